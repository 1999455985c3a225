/*
 * Holds an idle inhibitor and a backlight between start() and stop(). m_bright remembers whether
 * the backlight was really raised, so that stop(), which the destructor also calls, restores only
 * what start() changed.
 */
#include "Managers/ScreenKeeper.h"

#include "Platform/Backlight.h"
#include "Platform/IdleInhibitor.h"

ScreenKeeper::ScreenKeeper(QObject* parent, std::unique_ptr<IdleInhibitor> inhibitor,
                           std::unique_ptr<Backlight> backlight)
    : QObject(parent)
    , m_inhibitor(inhibitor ? std::move(inhibitor) : IdleInhibitor::session())
    , m_backlight(backlight ? std::move(backlight) : Backlight::session())
{}

ScreenKeeper::~ScreenKeeper()
{
    stop();
}

void ScreenKeeper::start(bool fullBrightness)
{
    m_inhibitor->inhibit(QStringLiteral("Showing a code to a scanner"));
    // A repeated start doesn't raise again, and start(false) after start(true) leaves the screen
    // bright until stop().
    if (fullBrightness && !m_bright)
        m_bright = m_backlight->raiseToFull();
}

void ScreenKeeper::stop()
{
    m_inhibitor->release();
    if (m_bright)
        m_backlight->restore();
    m_bright = false;
}

bool ScreenKeeper::isKeepingAwake() const
{
    return m_inhibitor->isInhibiting();
}

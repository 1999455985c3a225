/*
 * Shows a message with an undo button at the bottom of a host and runs the given action if the
 * button is clicked in time. show() expires the toast still live on that host, then records the
 * start time and starts the timer. checkTime() decides on expiry by the clock, both when the timer
 * fires and after the button is released. undo() and expire() both end in close(), which lets only
 * the first of them take effect, emits closed() and schedules the deletion.
 */
#include "Kit/Popups/UndoToast.h"

#include "Kit/Drawing/AppColors.h"
#include "Platform/Clock.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {
constexpr int margin = 16;
constexpr int maxWidth = 480;
} // namespace

UndoToast::UndoToast(QWidget* host, const QString& message, const QString& actionTitle,
                     std::function<void()> action)
    : QWidget(host)
    , m_label(new QLabel(message, this))
    , m_button(new QPushButton(actionTitle, this))
    , m_action(std::move(action))
{
    setObjectName(QStringLiteral("undoToast"));
    // Leaves the corners outside the rounded shape of paintEvent() transparent, so the host shows
    // through them.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 8, 8, 8);
    layout->setSpacing(12);
    m_label->setWordWrap(true);
    m_label->setStyleSheet(QStringLiteral("color: white;"));
    layout->addWidget(m_label, 1);
    m_button->setObjectName(QStringLiteral("undoButton"));
    m_button->setAccessibleName(actionTitle);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setFlat(true);
    const QColor accent = AppColors::accentBlue();
    m_button->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-weight: bold; border: "
                                           "none; padding: 8px 12px; } QPushButton:focus { "
                                           "text-decoration: underline; }")
                                .arg(accent.lighter(130).name()));
    layout->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, &UndoToast::undo);
    // A press that began in time still undoes when released over Undo, past the time; let go
    // elsewhere, the time left decides once the button has had its say.
    m_button->installEventFilter(this);
    m_timer.setSingleShot(true);
    // A coarse timer may fire up to 5 % early; the clock decides anyway.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(displayMs);
    connect(&m_timer, &QTimer::timeout, this, &UndoToast::checkTime);
    host->installEventFilter(this);
}

UndoToast* UndoToast::show(QWidget* host, const QString& message, const QString& actionTitle,
                           std::function<void()> action)
{
    if (!host)
        return nullptr;
    // Keeps one live toast per host: the older one emits closed(false) before the new one is
    // built, and its action can no longer run.
    if (UndoToast* previous = current(host))
        previous->expire();
    auto* toast = new UndoToast(host, message, actionTitle, std::move(action));
    toast->place();
    toast->QWidget::show();
    toast->raise();
    // Must be set before checkTime() can run, since remainingMs() counts from it.
    toast->m_shownAt = Clock::steadyMs();
    toast->m_timer.start();
    return toast;
}

UndoToast* UndoToast::current(const QWidget* host)
{
    if (!host)
        return nullptr;
    for (UndoToast* toast : host->findChildren<UndoToast*>(Qt::FindDirectChildrenOnly)) {
        // A closed toast remains a child of the host until the event loop deletes it, so finished
        // ones are passed over.
        if (!toast->m_done)
            return toast;
    }
    return nullptr;
}

QString UndoToast::message() const
{
    return m_label->text();
}

void UndoToast::undo()
{
    if (m_done)
        return;
    // Taken out of the toast first, so the action lives in this call and does not depend on the
    // toast once close() has hidden it and scheduled its deletion.
    const auto action = std::move(m_action);
    close(true);
    if (action)
        action();
}

void UndoToast::expire()
{
    close(false);
}

qint64 UndoToast::remainingMs() const
{
    // If displayMs were 5000, a toast shown at 1000 would have 2000 left at 4000; the result is
    // zero or negative once the time is over.
    return m_shownAt + displayMs - Clock::steadyMs();
}

void UndoToast::checkTime()
{
    // A check queued by the button's release arrives here after the click has already undone and
    // closed the toast.
    if (m_done)
        return;
    const qint64 left = remainingMs();
    if (left > 0) {
        // Reached when the timer fires early or the button is released in time; the wait goes on
        // for just the remainder, not for a full displayMs.
        m_timer.start(int(left));
        return;
    }
    // Undo held down: its release decides (a click undoes, a release elsewhere expires).
    if (m_button->isDown())
        return;
    expire();
}

void UndoToast::close(bool undone)
{
    if (m_done)
        return;
    // Set before the signal, so a slot that calls current() no longer gets this toast and a nested
    // close() returns at once.
    m_done = true;
    m_timer.stop();
    hide();
    emit closed(undone);
    // Deferred because undo() runs inside the button's own clicked signal, where deleting the
    // toast would destroy the button under it.
    deleteLater();
}

void UndoToast::place()
{
    QWidget* host = parentWidget();
    if (!host)
        return;
    // A host 400 wide gives 400 - 32 = 368, one 1000 wide gives the limit of 480.
    const int width = std::min(host->width() - 2 * margin, maxWidth);
    // The message wraps, so a narrow toast needs more height; the size hint is the lower bound and
    // also covers a heightForWidth() of -1.
    const int height = std::max(heightForWidth(width), sizeHint().height());
    setGeometry((host->width() - width) / 2, host->height() - margin - height, width, height);
}

void UndoToast::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(path, QColor(44, 44, 46, 240));
}

bool UndoToast::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    // The filter sees the release before the button does. Queuing the check lets the button emit
    // clicked() first; a direct call would still find it down and leave the toast open with no
    // timer running.
    if (watched == m_button &&
        (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease))
        QMetaObject::invokeMethod(this, &UndoToast::checkTime, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

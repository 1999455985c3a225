/*
 * Runs a continuous scanning session and keeps its toggle and tray in step with it. Each code seen
 * goes through take(), where the duplicate filter drops repeats and a new code is filled in, given
 * its place, saved and added to m_codes, from which the tray is refreshed. setOn() is the one path
 * for switching, whether from the toggle or from code. The constructor restores the remembered
 * switch without starting a session, so the owner calls begin() before it offers codes.
 */
#include "Controllers/QRContinuousScan.h"

#include "Controllers/QRLocationCapture.h"
#include "Extensions/CodeReader.h"
#include "Extensions/CodeText.h"
#include "Kit/Controls/Button.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/BlurView.h"
#include "Kit/Drawing/Layer.h"
#include "Managers/MBHapticManager.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Platform/Permissions.h"
#include "Platform/PositionSource.h"
#include "Platform/ReverseGeocoder.h"
#include "Platform/Settings.h"
#include "Platform/Strings.h"
#include "Views/QRScanTray.h"

#include <QDebug>
#include <QSoundEffect>
#include <QWidget>
#include <algorithm>

QRContinuousScan::QRContinuousScan(QWidget* host, QObject* parent)
    : QObject(parent)
    , m_presenter(host)
    , m_on(Settings::shared().flag(Settings::Key::ScanContinuous))
{
    m_toggleBackground = new BlurView(BlurView::Style::Dark, host);
    Layer::of(m_toggleBackground)->setCornerRadius(22);
    Layer::of(m_toggleBackground)->setMasksToBounds(true);
    m_toggle = new Button(host);
    m_toggle->setObjectName(QStringLiteral("buttonContinuous"));
    m_toggle->setCheckable(true);
    // Set before toggled is connected, so restoring the remembered state neither writes the
    // setting nor emits switched.
    m_toggle->setChecked(m_on);
    m_toggle->setText(Strings::text("t_scan_continuously"));
    m_toggle->setAccessibleName(Strings::text("t_scan_continuously"));
    m_toggle->setFocusPolicy(Qt::StrongFocus);
    m_toggle->setAdjustsFontSizeToFitWidth(true);
    connect(m_toggle, &Button::toggled, this, &QRContinuousScan::setOn);
    m_tray = new QRScanTray(host);
    connect(m_tray, &QRScanTray::done, this, &QRContinuousScan::done);
    updateWidgets();
}

// Nothing is deleted by hand: the widgets are children of the host, and the sound and the place
// capture are children of this object.
QRContinuousScan::~QRContinuousScan() = default;

void QRContinuousScan::setOn(bool on)
{
    // Also ends the loop in which updateWidgets() checks the button and its toggled signal calls
    // back here with the same value.
    if (m_on == on)
        return;
    m_on = on;
    Settings::shared().setValue(Settings::Key::ScanContinuous, on);
    // The old session is cleared before switched is emitted. Turning off clears nothing, so
    // codes() still gives what was scanned.
    if (on)
        begin();
    updateWidgets();
    emit switched(on);
}

void QRContinuousScan::updateWidgets()
{
    if (m_toggle->isChecked() != m_on)
        m_toggle->setChecked(m_on);
    // A lit toggle while on: white on the accent, else white on the dark backing.
    m_toggle->setTitleColor(m_on ? AppColors::accentBlue().lighter(140) : QColor(Qt::white));
    m_toggle->setText((m_on ? QStringLiteral("\u25C9  ") : QStringLiteral("\u25CB  ")) +
                      Strings::text("t_scan_continuously"));
    m_tray->setVisible(m_on);
    m_tray->setCount(int(m_codes.size()));
    m_tray->setLastText(m_codes.isEmpty() ? QString()
                                          : m_codes.last()->rawValue().value_or(QString()));
}

void QRContinuousScan::layout(const QRect& top, const QRect& bottom)
{
    // The text width plus 40, at least 200, but never wider than the top area: a text of 230 gives
    // 270, one of 100 gives 200, and in an area of 180 both give 180.
    const int width =
        std::min(top.width(),
                 std::max(200, m_toggle->fontMetrics().horizontalAdvance(m_toggle->text()) + 40));
    QRect toggle(0, top.top(), width, top.height());
    toggle.moveLeft(top.center().x() - width / 2);
    m_toggleBackground->setGeometry(toggle);
    m_toggle->setGeometry(toggle);
    m_tray->setGeometry(bottom);
    // The backing is raised before the toggle, which has the same rectangle and would otherwise be
    // covered.
    m_toggleBackground->raise();
    m_toggle->raise();
    m_tray->raise();
}

void QRContinuousScan::begin()
{
    m_codes.clear();
    m_lastError.clear();
    // A new filter forgets the codes of the last session and takes up the current pause setting.
    m_filter = ScanDuplicateFilter(Settings::shared().number(Settings::Key::ScanRepeatPauseMs));
    updateWidgets();
    // Codes already in the store are given to the filter up front, so that they are not taken as
    // new.
    if (Settings::shared().flag(Settings::Key::ScanIgnoreHistory))
        m_filter.ignore(AMCoreData::fetch<Code>(AMCoreData::context()));
    m_withSound = Settings::shared().flag(Settings::Key::ScanSound);
    // Places only where the user allowed them already: a session asks nothing in between.
    const bool place = Settings::shared().flag(Settings::Key::ScanSavePlace) &&
                       Permissions::shared().state(Permissions::Capability::Location) ==
                           Permissions::State::Authorized;
    // An existing capture is kept from one session to the next; it is deleted when the setting or
    // the permission no longer allows places.
    if (place && !m_place) {
        m_place = new QRLocationCapture(m_presenter, {}, {}, this);
        m_place->start();
        // The capture starts with its switch off, and attachPlace() adds a place only when it is
        // on.
        m_place->switchChanged(true);
    } else if (!place && m_place) {
        delete m_place;
        m_place = nullptr;
    }
}

// Gives null for a code without text, for a repeat and for a failed save; only the last is
// reported through saveFailed.
std::shared_ptr<Code> QRContinuousScan::take(const MachineReadableCodeObject& object)
{
    if (!object.stringValue)
        return nullptr;
    // The filter compares text and stored type together, so forget() below must be given the same
    // pair as offer().
    const QRCodeType type = CodeReader::storedType(object.type);
    if (m_filter.offer(*object.stringValue, type) != ScanDuplicateFilter::Verdict::New)
        return nullptr;
    ManagedObjectContext* context = AMCoreData::context();
    const std::shared_ptr<Code> code = context->insert<Code>();
    CodeText::fillInSymbology(*code, *object.stringValue, object.type);
    // Attached before the save, because attachPlace() does not save the store itself.
    if (m_place)
        m_place->attachPlace(*code);
    StoreError error;
    if (!context->save(&error)) {
        // Nothing half-saved stays behind; the code may be read again.
        context->deleteObject(code);
        m_lastError = error.description;
        qWarning().noquote() << QStringLiteral("Data save error: ") + error.description;
        MBHapticManager::shared().error();
        // Read again when it comes back into view.
        m_filter.forget(*object.stringValue, type);
        emit saveFailed(error.description);
        return nullptr;
    }
    // The code joins the session only after the save succeeded, and before codeSaved is emitted,
    // so a listener finds it in codes() and count().
    m_codes << code;
    updateWidgets();
    MBHapticManager::shared().warning(0);
    if (m_withSound)
        playSound();
    emit codeSaved(code);
    return code;
}

CodeQuery::Codes QRContinuousScan::codes() const
{
    // Reverses a copy, as m_codes must stay oldest first for the tray's last text: A, B, C is
    // returned as C, B, A.
    CodeQuery::Codes newestFirst = m_codes;
    std::reverse(newestFirst.begin(), newestFirst.end());
    return newestFirst;
}

void QRContinuousScan::playSound()
{
    // Counts attempts, so it goes up even when nothing can be heard. The effect is created on the
    // first one and reused.
    ++m_soundsPlayed;
    if (!m_sound) {
        m_sound = new QSoundEffect(this);
        m_sound->setSource(QUrl(QStringLiteral("qrc:/sounds/scan.wav")));
        m_sound->setVolume(0.6f);
    }
    // Without an audio device the effect stays silent: the haptic and the flash remain.
    m_sound->play();
}

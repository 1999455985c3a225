#pragma once

#include "Managers/CodeQuery.h"
#include "Managers/MachineReadableCodeObject.h"
#include "Managers/ScanDuplicateFilter.h"

#include <QObject>
#include <QPointer>
#include <memory>

class BlurView;
class Button;
class Code;
class QRLocationCapture;
class QRScanTray;
class QSoundEffect;
class QWidget;

// Scanning continuously on the scanner: the "Scan continuously" toggle (remembered in the
// settings), the tray with the session's count and last code, and the session itself. Each
// new code (by the duplicate filter) is saved at once as a scanned code, with the place when
// places are allowed and the setting asks for it, and confirmed with the haptic and, unless
// turned off, a short sound. The toggle and the tray are children of the scanner's view.
class QRContinuousScan : public QObject
{
    Q_OBJECT
public:
    // `host` is the scanner's view: it gets the toggle and the tray.
    explicit QRContinuousScan(QWidget* host, QObject* parent = nullptr);
    ~QRContinuousScan() override;

    bool isOn() const { return m_on; }
    // Turns continuous scanning on or off, and remembers it.
    void setOn(bool on);

    Button* toggle() const { return m_toggle; }
    QRScanTray* tray() const { return m_tray; }
    // Places the toggle in `top` (centred) and the tray in `bottom`, and raises them.
    void layout(const QRect& top, const QRect& bottom);

    // A new session: no codes yet, the settings read again.
    void begin();

    // A code seen in a frame or an image. Gives the saved record when it was new.
    std::shared_ptr<Code> take(const MachineReadableCodeObject& object);

    // The session's codes, newest first.
    CodeQuery::Codes codes() const;
    int count() const { return int(m_codes.size()); }
    // Times the sound was started (it may still fail silently where there is no audio).
    int soundsPlayed() const { return m_soundsPlayed; }
    // The store refused a code: the message of the last failure.
    QString lastError() const { return m_lastError; }

signals:
    void codeSaved(const std::shared_ptr<Code>& code);
    void saveFailed(const QString& error);
    void switched(bool on);
    // Done on the tray: the session ends.
    void done();

private:
    void playSound();
    void updateWidgets();

    QPointer<QWidget> m_presenter;
    ScanDuplicateFilter m_filter;
    CodeQuery::Codes m_codes; // oldest first
    QRLocationCapture* m_place = nullptr;
    QSoundEffect* m_sound = nullptr;
    bool m_withSound = true;
    int m_soundsPlayed = 0;
    QString m_lastError;
    bool m_on = false;
    BlurView* m_toggleBackground = nullptr;
    Button* m_toggle = nullptr;
    QRScanTray* m_tray = nullptr;
};

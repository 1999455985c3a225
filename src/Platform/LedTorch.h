#pragma once

#include <QString>
#include <QStringList>

// The light of a phone's camera: a Linux LED-class device ("<colour>:torch" or
// "<colour>:flash" under /sys/class/leds, or GLIMMET_LED_DIR), else the torch mode of a V4L2
// flash control on one of the given video devices. Whatever it lit goes off when it is
// destroyed and when the application quits (Glimmet ends by signal through a quit too).
class LedTorch
{
public:
    explicit LedTorch(const QStringList& v4l2Devices = {});
    ~LedTorch();
    LedTorch(const LedTorch&) = delete;
    LedTorch& operator=(const LedTorch&) = delete;

    // The LED folder: GLIMMET_LED_DIR when set, else /sys/class/leds.
    static QString ledFolder();

    bool isAvailable() const { return !m_led.isEmpty() || !m_v4l2.isEmpty(); }
    // The LED's folder or the video device that carries the light.
    QString device() const { return m_led.isEmpty() ? m_v4l2 : m_led; }
    bool isOn() const { return m_on; }
    // False with the reason when the light cannot be switched.
    bool set(bool on, QString* error);

    // Every light still lit goes off (quitting).
    static void switchAllOff();

private:
    bool writeLed(int value, QString* error);
    bool writeV4l2(bool on, QString* error);

    QString m_led;  // the LED's folder
    QString m_v4l2; // a video device with a flash control
    int m_maxBrightness = 1;
    bool m_on = false;
};

#pragma once

#include <QDBusMessage>
#include <QObject>

// The desktop's colour scheme, as the desktop portal's Settings interface tells it
// (org.freedesktop.appearance color-scheme), at start and whenever it changes.
class AppearancePortal : public QObject
{
    Q_OBJECT
public:
    enum class Scheme
    {
        // No portal answered, or it states no preference.
        Unknown,
        Dark,
        Light,
    };

    explicit AppearancePortal(QObject* parent = nullptr);

    // Asks the portal (waiting for its answer, at most a short while) and starts listening.
    void start();
    Scheme scheme() const { return m_scheme; }

    static Scheme fromValue(uint value);

signals:
    void schemeChanged(AppearancePortal::Scheme scheme);

private slots:
    // SettingChanged(group, key, value).
    void onSettingChanged(const QDBusMessage& message);

private:
    Scheme m_scheme = Scheme::Unknown;
};

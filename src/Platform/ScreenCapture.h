#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>

class QTimer;

// A picture of the screen: through the desktop portal's Screenshot interface where it answers
// (Wayland desktops, sandboxes), else a grab of the primary screen (X11). Asynchronous; the
// answer comes on the main thread, with a null image and a reason when nothing could be had.
class ScreenCapture : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const QImage& image, const QString& error)>;

    explicit ScreenCapture(QObject* parent = nullptr);

    // How long the portal may take to answer before the capture gives up with a message (a
    // portal that never answers would otherwise keep the window hidden for good).
    static constexpr int defaultPortalTimeoutMs = 10000;

    // Whether the portal is tried first (tests switch it off to exercise the grab).
    void setUsePortal(bool use) { m_usePortal = use; }
    void setPortalTimeout(int ms) { m_portalTimeoutMs = ms; }
    void capture(Done done);

    // The grab of the primary screen, all windows included.
    static QImage grabScreen();

private slots:
    // The portal's answer to our request (D-Bus only calls slots by name).
    void handlePortalResponse(uint response, const QVariantMap& results);

private:
    bool requestFromPortal();
    void finish(const QImage& image, const QString& error);
    void fallBackToGrab();

    void stopListening();

    bool m_usePortal = true;
    int m_portalTimeoutMs = defaultPortalTimeoutMs;
    QTimer* m_portalTimer = nullptr;
    Done m_done;
    QString m_requestPath;
};

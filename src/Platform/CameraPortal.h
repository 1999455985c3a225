#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

// The desktop portal's Camera interface (org.freedesktop.portal.Camera on the session bus):
// whether there is a camera, the user's consent (AccessCamera, answered by the Request's
// Response signal), and then a PipeWire connection that shows the cameras only.
class CameraPortal : public QObject
{
    Q_OBJECT
public:
    explicit CameraPortal(QObject* parent = nullptr);

    // Whether Glimmet runs in a sandbox, where the portal is the only way to a camera.
    static bool sandboxed();
    // Whether the portal answers on the session bus, and its IsCameraPresent. Waits for the
    // answer (3 s at most): for the command line, never the interface thread.
    static bool isPresent(bool* hasCamera);
    // The same question without waiting: `answer` runs on `context`'s thread once the portal
    // answered, failed or did not answer in 3 s (unless `context` is gone by then).
    static void askPresence(QObject* context,
                            std::function<void(bool present, bool hasCamera)> answer);

    // Asks for access; answers with exactly one of granted, denied or failed (the portal
    // failed, or did not answer within the time-out).
    void requestAccess();
    static void setTimeoutMs(int ms);
    static int timeoutMs();

signals:
    // A descriptor of the PipeWire connection, the receiver's to close.
    void granted(int pipeWireFd);
    void denied();
    void failed(const QString& why);

private slots:
    void onResponse(uint response, const QVariantMap& results);

private:
    void finish();
    void openRemote();

    QString m_requestPath;
    QTimer m_timeout;
    bool m_pending = false;
};

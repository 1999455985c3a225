/*
 * Delivers a picture of the screen through a callback. capture() stores the callback and tries the
 * portal; if that cannot be asked, it grabs the primary screen, and the callback then runs before
 * capture() returns. Once the portal is asked, the Response, an error reply or the timer leads to
 * the result. These paths end in finish(), which empties m_done, while stopListening() ends the
 * timer and the subscription.
 */
#include "Platform/ScreenCapture.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QPixmap>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>
#include <QUrl>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString screenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

} // namespace

ScreenCapture::ScreenCapture(QObject* parent)
    : QObject(parent)
    , m_portalTimer(new QTimer(this))
{
    m_portalTimer->setSingleShot(true);
    connect(m_portalTimer, &QTimer::timeout, this, [this] {
        // The portal took our request but never answered (no dialog, a hung backend): give
        // up, and ignore an answer that comes later.
        stopListening();
        finish({}, tr("The screenshot service did not answer."));
    });
}

// May be called with nothing subscribed: the timer is stopped and an empty path ends it there. The
// arguments of disconnect() have to match those of the connect() in requestFromPortal().
void ScreenCapture::stopListening()
{
    m_portalTimer->stop();
    if (m_requestPath.isEmpty())
        return;
    QDBusConnection::sessionBus().disconnect(portalService, m_requestPath, requestInterface,
                                             QStringLiteral("Response"), this,
                                             SLOT(handlePortalResponse(uint, QVariantMap)));
    m_requestPath.clear();
}

QImage ScreenCapture::grabScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // Window 0 means the whole screen; where the platform cannot grab it, the pixmap is null and
    // so is the image.
    return screen->grabWindow(0).toImage();
}

void ScreenCapture::capture(Done done)
{
    m_done = std::move(done);
    if (m_usePortal && requestFromPortal())
        return;
    fallBackToGrab();
}

void ScreenCapture::fallBackToGrab()
{
    const QImage image = grabScreen();
    finish(image, image.isNull() ? tr("The screen could not be captured.") : QString());
}

// True means the request is on its way and the result comes later, perhaps still by a grab; false
// means nothing was started and the caller has to grab at once.
bool ScreenCapture::requestFromPortal()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() ||
        !bus.interface()->isServiceRegistered(portalService).value())
        return false;

    // The portal answers on a request object whose path it derives from our unique name and
    // this token; listening there before asking means no answer is missed.
    const QString token = QStringLiteral("glimmet%1").arg(QRandomGenerator::global()->generate());
    // The unique name ":1.87" becomes "1_87", as the portal spells it in a request path.
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    m_requestPath =
        QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    bus.connect(portalService, m_requestPath, requestInterface, QStringLiteral("Response"), this,
                SLOT(handlePortalResponse(uint, QVariantMap)));
    // Started before the call, so it covers both a call that gets no reply and a Response that
    // never comes.
    m_portalTimer->start(m_portalTimeoutMs);

    QDBusMessage call = QDBusMessage::createMethodCall(
        portalService, portalPath, screenshotInterface, QStringLiteral("Screenshot"));
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("interactive"), false);
    call << QString() << options;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *w;
        // m_done is empty once the timer or a Response has delivered, and a late error then starts
        // no grab. A successful reply needs nothing here, as the picture comes with the Response.
        if (reply.isError() && m_done) {
            // No Screenshot interface behind the portal: grab instead.
            stopListening();
            fallBackToGrab();
        }
    });
    return true;
}

void ScreenCapture::handlePortalResponse(uint response, const QVariantMap& results)
{
    stopListening();
    if (response != 0) {
        finish({}, tr("The screenshot was canceled."));
        return;
    }
    const QUrl uri(results.value(QStringLiteral("uri")).toString());
    // A missing URI, one that is not a local file and an unreadable picture all end as a null
    // image, reported by the message below.
    const QImage image(uri.toLocalFile());
    finish(image, image.isNull() ? tr("The screenshot could not be read.") : QString());
}

void ScreenCapture::finish(const QImage& image, const QString& error)
{
    // Taken out before it is called, so the callback may start another capture() without its new
    // callback being wiped. The explicit null is needed because a moved-from std::function has no
    // specified content.
    Done done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done(image, error);
}

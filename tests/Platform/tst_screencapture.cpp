#include "Platform/ScreenCapture.h"
#include "support/GlimmetTest.h"
#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QProcess>
#include <QStandardPaths>

// A desktop portal that takes the screenshot request and never answers (a hung backend, a
// dialog nobody sees), on a private session bus of this test's own.
class SilentPortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")

public:
    int requests = 0;
    QString lastRequest;

public slots:
    QDBusObjectPath Screenshot(const QString& /*parent*/, const QVariantMap& options,
                               const QDBusMessage& message)
    {
        ++requests;
        QString sender = message.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        lastRequest = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                          .arg(sender, options.value(QStringLiteral("handle_token")).toString());
        return QDBusObjectPath(lastRequest);
    }
};

class TestScreenCapture : public QObject
{
    Q_OBJECT

    GlimmetTest::PrivateBus m_bus;
    SilentPortal m_portal;
    std::unique_ptr<QDBusConnection> m_portalConnection;

private slots:
    void initTestCase()
    {
        QVERIFY2(m_bus.start(), qPrintable(m_bus.why()));
        const QByteArray address = m_bus.address().toUtf8();
        // Before anything asks for the session bus, so ScreenCapture gets this one.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        m_portalConnection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QString::fromUtf8(address), QStringLiteral("portal")));
        QVERIFY(m_portalConnection->isConnected());
        QVERIFY(
            m_portalConnection->registerObject(QStringLiteral("/org/freedesktop/portal/desktop"),
                                               &m_portal, QDBusConnection::ExportAllSlots));
        QVERIFY(
            m_portalConnection->registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    }

    void cleanupTestCase()
    {
        m_portalConnection.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
        m_bus.stop();
    }

    // The capture gives up with a message instead of waiting for good, and an answer that
    // comes after that is not taken for a second result.
    void silentPortalTimesOut()
    {
        ScreenCapture capture;
        capture.setPortalTimeout(300);
        QStringList errors;
        int answers = 0;
        capture.capture([&](const QImage& image, const QString& error) {
            ++answers;
            QVERIFY(image.isNull());
            errors << error;
        });
        QTRY_COMPARE(answers, 1);
        QCOMPARE(m_portal.requests, 1);
        QCOMPARE(errors.first(), QStringLiteral("The screenshot service did not answer."));

        // The portal wakes up at last: its answer goes nowhere.
        QDBusMessage late = QDBusMessage::createSignal(
            m_portal.lastRequest, QStringLiteral("org.freedesktop.portal.Request"),
            QStringLiteral("Response"));
        late << 0u << QVariantMap{{QStringLiteral("uri"), QStringLiteral("file:///nonexistent")}};
        QVERIFY(m_portalConnection->send(late));
        // Round trips after the signal, first from the sender (the bus has routed it), then
        // from the receiver (it has read it): it has arrived by then.
        const QDBusMessage ping = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
        m_portalConnection->call(ping);
        QDBusConnection::sessionBus().call(ping);
        QCoreApplication::processEvents();
        QCOMPARE(answers, 1);
    }
};

GLIMMET_TEST_GUILESS_MAIN(TestScreenCapture)
#include "tst_screencapture.moc"

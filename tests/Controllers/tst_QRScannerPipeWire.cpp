#include "App/MainStoryboard.h"
#include "Controllers/QRCodeTVC.h"
#include "Controllers/QRContinuousScan.h"
#include "Controllers/QRScannerVC.h"
#include "Kit/Animation/Animator.h"
#include "Kit/Controls/Button.h"
#include "Kit/Navigation/AppWindow.h"
#include "Kit/Navigation/NavigationController.h"
#include "Kit/Navigation/Storyboard.h"
#include "Managers/FrameScanner.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Model/ManagedObjectContext.h"
#include "Platform/CameraPortal.h"
#include "Platform/CameraSource.h"
#include "Platform/GstCameraSource.h"
#include "Platform/Permissions.h"
#include "Platform/Settings.h"
#include "Platform/Strings.h"
#include "support/GlimmetTest.h"
#include "support/PipeWireHarness.h"
#include "support/ScannerScreen.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

// The scanner with the machine's camera, no GLIMMET_CAMERA and no test double: a private
// PipeWire with virtual cameras, and a stand-in camera portal.
class TestQRScannerPipeWire : public QObject
{
    Q_OBJECT

    GlimmetTest::PipeWireHarness m_pipewire;
    ScannerScreen m_screen;

    QString scene(const QString& symbol) const
    {
        return m_pipewire.scene(
            symbol.isEmpty()
                ? QString()
                : GlimmetTest::testDataPath(QStringLiteral("symbols/%1.png").arg(symbol)));
    }

    bool addCamera(const char* node, const char* symbol)
    {
        return m_pipewire.addCamera(QLatin1String(node), QLatin1String(node),
                                    scene(QLatin1String(symbol)));
    }

    void presentScanner() { m_screen.present(); }

    QRCodeTVC* codePage() const { return m_screen.codePage(); }

    QString readText() const
    {
        QRCodeTVC* page = codePage();
        return page && page->code() && page->code()->rawValue() ? *page->code()->rawValue()
                                                                : QString();
    }

    bool showsNoCamera() const
    {
        return m_screen.scanner &&
               m_screen.scanner->message() == Strings::text("t_scan_no_camera") &&
               m_screen.scanner->findChild<Button*>(QStringLiteral("buttonOpenImage"))->isVisible();
    }

private slots:
    void initTestCase()
    {
        qunsetenv("GLIMMET_CAMERA");
        Animator::setInstant(true);
        Strings::install();
        MainStoryboard::registerScreens();
        QRScannerVC::setCameraFactory({});
        QVERIFY2(m_pipewire.start(), qPrintable(m_pipewire.why()));
    }

    void init()
    {
        Permissions::shared().setState(Permissions::Capability::Camera,
                                       Permissions::State::Authorized);
        Settings::shared().setValue(Settings::Key::CameraChoice, QString());
        for (const auto& code : AMCoreData::fetch<Code>(AMCoreData::context()))
            AMCoreData::context()->deleteObject(code);
    }

    void cleanup()
    {
        m_screen.window.reset();
        Settings::shared().setValue(Settings::Key::ScanContinuous, false);
    }

    // The machine's camera is PipeWire's node: the code in it opens the code page to add.
    void readsTheVirtualCamera()
    {
        QVERIFY2(addCamera("glimmet-qr", "qr_code"), qPrintable(m_pipewire.why()));
        presentScanner();
        QTRY_VERIFY_WITH_TIMEOUT(codePage(), 20000);
        QTRY_COMPARE(m_screen.scanner->captureSession()->backendName(), QStringLiteral("pipewire"));
        QCOMPARE(codePage()->mode(), QRCodeTVCMode::add);
        QCOMPARE(readText(), QStringLiteral("Glimmet QR"));
        QVERIFY(m_screen.scanner->buttonCamera()->isHidden()); // one camera: nothing to switch
    }

    // Scanning continuously on the PipeWire camera: the code is saved at once, no page opens,
    // and a code that stays in view is saved once while the camera goes on.
    void scansContinuously()
    {
        Settings::shared().setValue(Settings::Key::ScanContinuous, true);
        QVERIFY2(addCamera("glimmet-qr", "qr_code"), qPrintable(m_pipewire.why()));
        presentScanner();
        QRContinuousScan* session = m_screen.scanner->continuousScan();
        QVERIFY(session->isOn());
        QTRY_COMPARE_WITH_TIMEOUT(session->codes().size(), 1, 20000);
        QCOMPARE(session->codes().first()->rawValue().value_or(QString()),
                 QStringLiteral("Glimmet QR"));
        // Many frames later, the same code in view: still one, and still scanning.
        const qint64 read = m_screen.scanner->frameScanner()->framesRead();
        QTRY_VERIFY_WITH_TIMEOUT(m_screen.scanner->frameScanner()->framesRead() > read + 30, 20000);
        QCOMPARE(session->codes().size(), 1);
        QVERIFY(!codePage());
        QCOMPARE(AMCoreData::fetch<Code>(AMCoreData::context()).size(), 1);
    }

    // Two cameras: the switch goes to the other (button, then keyboard), which is
    // remembered; the next scanner starts there.
    void switchButtonChangesAndRemembers()
    {
        QVERIFY2(addCamera("glimmet-blank", ""), qPrintable(m_pipewire.why()));
        Settings::shared().setValue(Settings::Key::CameraChoice, QStringLiteral("glimmet-blank"));
        presentScanner();
        QTRY_VERIFY_WITH_TIMEOUT(m_screen.scanner->buttonCamera()->isVisible(), 20000);
        QCOMPARE(m_screen.scanner->captureSession()->currentCamera(),
                 QStringLiteral("glimmet-blank"));
        QCOMPARE(m_screen.scanner->buttonCamera()->accessibleName(),
                 Strings::text("b_scan_switch_camera"));
        QVERIFY(!codePage());
        m_screen.scanner->buttonCamera()->setFocus();
        QTest::keyClick(m_screen.scanner->buttonCamera(), Qt::Key_Space);
        QCOMPARE(m_screen.scanner->captureSession()->currentCamera(), QStringLiteral("glimmet-qr"));
        QCOMPARE(Settings::shared().text(Settings::Key::CameraChoice),
                 QStringLiteral("glimmet-qr"));
        QTRY_VERIFY_WITH_TIMEOUT(codePage(), 20000);
        QCOMPARE(readText(), QStringLiteral("Glimmet QR"));

        m_screen.window.reset();
        presentScanner();
        QTRY_VERIFY_WITH_TIMEOUT(codePage(), 20000);
        QCOMPARE(m_screen.scanner->captureSession()->currentCamera(), QStringLiteral("glimmet-qr"));
    }

    // Through the camera portal: granted reads, refused closes the scanner as a refusal at our
    // own question does, and a portal that never answers ends in the words.
    void portal_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("presenceDelayMs");
        QTest::newRow("granted") << "0" << 0;
        QTest::newRow("refused") << "1" << 0;
        QTest::newRow("silent") << "never" << 0;
        // The scanner is built while the portal takes its time to say it has a camera.
        QTest::newRow("granted, presence told late") << "0" << 1500;
    }

    void portal()
    {
        QFETCH(QString, answer);
        QFETCH(int, presenceDelayMs);
        QVERIFY(m_pipewire.launch(
            QStringLiteral("portal"), QStringLiteral("/usr/bin/python3"),
            {GlimmetTest::sourcePath(QStringLiteral("tests/support/camera_portal.py")), answer,
             m_pipewire.socketPath(), QString::number(presenceDelayMs)}));
        QVERIFY2(GlimmetTest::PipeWireHarness::waitFor(
                     [&] { return m_pipewire.output(QStringLiteral("portal")).contains("ready"); }),
                 qPrintable(m_pipewire.output(QStringLiteral("portal"))));
        CameraPortal::setTimeoutMs(answer == QLatin1String("never") ? 500 : 20000);
        if (answer == QLatin1String("never"))
            QTest::ignoreMessage(QtWarningMsg, "the camera portal did not answer");
        // The interface thread never waits for the portal: a zero timer keeps firing.
        int ticks = 0;
        QTimer idle;
        connect(&idle, &QTimer::timeout, &idle, [&] { ++ticks; });
        idle.start(0);
        presentScanner();
        if (presenceDelayMs > 0) {
            QCOMPARE(m_screen.scanner->message(), Strings::text("t_scan_looking_camera"));
            QTest::qWait(presenceDelayMs / 2);
            QVERIFY(m_screen.scanner->captureSession()->isLooking());
            QVERIFY2(ticks > 20, qPrintable(QString::number(ticks)));
        }
        // A refusal may close the scanner before this looks: the portal's log says it was asked.
        QTRY_VERIFY_WITH_TIMEOUT(!m_screen.scanner ||
                                     m_screen.scanner->captureSession()->backendName() ==
                                         QStringLiteral("portal"),
                                 10000);
        if (!m_screen.scanner)
            QVERIFY(m_pipewire.output(QStringLiteral("portal")).contains("AccessCamera"));
        if (answer == QLatin1String("0")) {
            QTRY_VERIFY_WITH_TIMEOUT(codePage(), 20000);
            QCOMPARE(readText(), QStringLiteral("Glimmet QR"));
        } else if (answer == QLatin1String("1")) {
            QTRY_VERIFY_WITH_TIMEOUT(!m_screen.root->presentedViewController(), 20000);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(showsNoCamera(), 20000);
            QVERIFY(m_screen.root->presentedViewController());
        }
        m_screen.window.reset();
        m_pipewire.end(QStringLiteral("portal"));
        QVERIFY(GlimmetTest::PipeWireHarness::waitFor([] {
            return !QDBusConnection::sessionBus().interface()->isServiceRegistered(
                QStringLiteral("org.freedesktop.portal.Desktop"));
        }));
    }

    // The camera goes away mid-scan: the words and the image actions, not a frozen picture;
    // when a camera comes, scanning goes on with it.
    void vanishedCameraAndReconnect()
    {
        QVERIFY(m_pipewire.removeCamera(QStringLiteral("glimmet-qr"))); // glimmet-blank stays
        presentScanner();
        QTRY_VERIFY_WITH_TIMEOUT(m_screen.scanner->captureSession()->isRunning(), 20000);
        QCOMPARE(m_screen.scanner->captureSession()->currentCamera(),
                 QStringLiteral("glimmet-blank"));
        QVERIFY(m_pipewire.removeCamera(QStringLiteral("glimmet-blank")));
        QTRY_VERIFY_WITH_TIMEOUT(showsNoCamera(), 20000);
        QVERIFY(!m_screen.scanner->videoPreviewLayer()); // no last picture left under the words
        QVERIFY2(addCamera("glimmet-qr", "qr_code"), qPrintable(m_pipewire.why()));
        QTRY_VERIFY_WITH_TIMEOUT(codePage(), 20000);
        QCOMPARE(readText(), QStringLiteral("Glimmet QR"));
    }

    // The camera stops answering mid-scan (its process frozen; its node stays): the words and
    // the image actions while the window goes on; once it answers, scanning goes on with it.
    void stalledCameraAndReconnect()
    {
        const QString node = QStringLiteral("glimmet-frozen");
        QVERIFY2(m_pipewire.addCamera(node, node, scene(QString())), qPrintable(m_pipewire.why()));
        Settings::shared().setValue(Settings::Key::CameraChoice, node);
        const auto restore = qScopeGuard([&] {
            GstCameraSource::setStallTimeoutMs(4000);
            GstCameraSource::setStartTimeoutMs(8000);
            m_pipewire.freeze(node, false);
            m_screen.window.reset();
            m_pipewire.removeCamera(node);
        });
        presentScanner();
        FrameScanner* frames = m_screen.scanner->frameScanner();
        QTRY_VERIFY_WITH_TIMEOUT(frames->framesRead() > 0, 20000);
        QCOMPARE(m_screen.scanner->captureSession()->currentCamera(), node);

        GstCameraSource::setStallTimeoutMs(200);
        GstCameraSource::setStartTimeoutMs(1000);
        int ticks = 0;
        QTimer idle;
        connect(&idle, &QTimer::timeout, &idle, [&] { ++ticks; });
        idle.start(0);
        QVERIFY(m_pipewire.freeze(node, true));
        QTRY_VERIFY_WITH_TIMEOUT(showsNoCamera(), 20000);
        QVERIFY(!m_screen.scanner->videoPreviewLayer()); // no frozen picture under the words
        const int before = ticks;
        QTRY_VERIFY(ticks > before + 10); // the window goes on while the camera is frozen

        GstCameraSource::setStallTimeoutMs(4000);
        GstCameraSource::setStartTimeoutMs(8000);
        QVERIFY(m_pipewire.freeze(node, false));
        QTRY_VERIFY_WITH_TIMEOUT(!showsNoCamera() && m_screen.scanner->videoPreviewLayer(), 30000);
        const qint64 read = m_screen.scanner->frameScanner()->framesRead();
        QTRY_VERIFY_WITH_TIMEOUT(m_screen.scanner->frameScanner()->framesRead() > read + 5, 20000);
        // The pipelines given up on end once the camera answers: only the playing one's
        // thread is left (one still inside GStreamer when the process ends trips the leak
        // checker).
        QTRY_COMPARE_WITH_TIMEOUT(GstCameraSource::pipelineThreads(), 1, 60000);
    }
};

GLIMMET_TEST_MAIN(TestQRScannerPipeWire)
#include "tst_QRScannerPipeWire.moc"

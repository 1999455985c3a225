/*
 * Runs one data-driven journey through the real interface: open the scanner from the tab bar, let
 * a camera read a code, check the page that opens, save, and find the code in the list. The
 * PipeWire cameras are started once for the whole run, while stored codes, permissions and
 * settings are reset before each row. A row steers its camera in two ways: the factory handed to
 * the Journey decides between video file and default source, and the CameraChoice setting names
 * the PipeWire camera. Both have to be in place before the scanner opens.
 */
#include "Kit/Controls/Button.h"
#include "Platform/FileCameraSource.h"
#include "support/GlimmetTest.h"
#include "support/Journey.h"
#include "support/PipeWireHarness.h"

using namespace Journeys;

// The scanning journeys with real cameras: the file camera playing a video, and a virtual
// PipeWire camera (no GLIMMET_CAMERA, no test double) showing a still picture. The code is
// in view from the first frame (read while the scanner still slides in: the animation clock
// stands until it is read), or comes into view once the scanner is up. Save keeps it.
class TestCameraJourneys : public QObject
{
    Q_OBJECT

    GlimmetTest::PipeWireHarness m_pipewire;

    static QString video(const char* name)
    {
        return GlimmetTest::testDataPath(QStringLiteral("camera/")) + QLatin1String(name);
    }

private slots:
    void initTestCase()
    {
        qunsetenv("GLIMMET_CAMERA");
        Strings::install();
        // Animations take real time here, because the rows with the code in view at once depend on
        // the scanner still sliding in when the code is read.
        Animator::setInstant(false);
        Settings::shared().setNextPromo(100);
        // A failure here or below ends the run before any row, as Qt Test skips the test functions
        // when initTestCase fails.
        QVERIFY2(m_pipewire.start(), qPrintable(m_pipewire.why()));
        const auto scene = [&](const QString& symbol) {
            return m_pipewire.scene(
                symbol.isEmpty()
                    ? QString()
                    : GlimmetTest::testDataPath(QStringLiteral("symbols/%1.png").arg(symbol)));
        };
        QVERIFY2(m_pipewire.addCamera(QStringLiteral("glimmet-blank"),
                                      QStringLiteral("glimmet-blank"), scene(QString())),
                 qPrintable(m_pipewire.why()));
        QVERIFY2(m_pipewire.addCamera(QStringLiteral("glimmet-qr"), QStringLiteral("glimmet-qr"),
                                      scene(QStringLiteral("qr_code"))),
                 qPrintable(m_pipewire.why()));
    }

    // Qt Test selects the data row before calling init, so the row's columns can already be
    // fetched here. The appearance has to be set now, before scan() builds the Journey.
    void init()
    {
        // The journey begins by expecting an empty list, so codes saved by an earlier row must go.
        for (const auto& code : AMCoreData::fetch<Code>(AMCoreData::context()))
            AMCoreData::context()->deleteObject(code);
        Permissions::shared().setState(Permissions::Capability::Camera,
                                       Permissions::State::Authorized);
        Permissions::shared().setState(Permissions::Capability::Location,
                                       Permissions::State::Denied);
        Settings::shared().setValue(Settings::Key::ScanContinuous, false);
        QFETCH(bool, dark);
        qputenv("GLIMMET_APPEARANCE", dark ? "dark" : "light");
    }

    // Also runs after a failed row, so neither the appearance nor the chosen camera carries over
    // to the next one.
    void cleanup()
    {
        qunsetenv("GLIMMET_APPEARANCE");
        Settings::shared().setValue(Settings::Key::CameraChoice, QString());
    }

    void scan_data()
    {
        // Adds the columns for size and dark first; the values streamed into each row below follow
        // that order.
        addLooks();
        QTest::addColumn<QString>("camera");
        QTest::addColumn<bool>("atOnce");
        for (const auto& [name, size, dark] : looks()) {
            for (const char* camera : {"file", "pipewire"}) {
                for (bool atOnce : {true, false}) {
                    const QString row =
                        QStringLiteral("%1, %2 camera, %3")
                            .arg(name, QLatin1String(camera), atOnce ? "in view at once" : "later");
                    QTest::newRow(qPrintable(row))
                        << size << dark << QString::fromLatin1(camera) << atOnce;
                }
            }
        }
    }

    void scan()
    {
        QFETCH(QSize, size);
        QFETCH(QString, camera);
        QFETCH(bool, atOnce);
        const bool file = camera == QLatin1String("file");
        // The file camera's later code: "Glimmet camera one" slides in after 3.5 s. The
        // PipeWire camera's: the person switches from a blank camera to the one on the code.
        const QString path = video(atOnce ? "still-qr.webm" : "scan-720p.webm");
        // Only the file camera's later row reads "Glimmet camera one"; the other three
        // combinations read "Glimmet QR".
        const QString text =
            file && !atOnce ? QStringLiteral("Glimmet camera one") : QStringLiteral("Glimmet QR");
        if (!file)
            Settings::shared().setValue(Settings::Key::CameraChoice,
                                        atOnce ? QStringLiteral("glimmet-qr")
                                               : QStringLiteral("glimmet-blank"));
        Journey app(size, {}, [file, path]() -> std::unique_ptr<CameraSource> {
            if (file)
                return std::make_unique<FileCameraSource>(path);
            return CameraSource::createDefault();
        });
        STEP(app.verifyList({}));

        // Polled while screens come and go, so each step tolerates a scanner or navigation
        // controller that isn't there.
        const auto pageUp = [&app] {
            auto* scanner = app.scanner();
            auto* stack = scanner ? scanner->navigationController() : nullptr;
            return stack && qobject_cast<QRCodeTVC*>(stack->topViewController());
        };
        STEP(app.clickMenu(app.tabs->buttonScan(), false));
        // Taken right after the click, to ask later whether this presentation has finished.
        ViewController* sliding = app.tabs->presentedViewController();
        QVERIFY(sliding);
        if (atOnce) {
            QTRY_VERIFY_WITH_TIMEOUT(pageUp(), 20000);
            QVERIFY(!sliding->isAppearing()); // read while it slid in
        } else {
            app.run(1000);
            QCOMPARE(app.shown(), app.scanner());
            if (!file) {
                QRScannerVC* scanner = app.scanner();
                QTRY_VERIFY_WITH_TIMEOUT(scanner->buttonCamera()->isVisible(), 20000);
                // The blank camera must not have opened a page, or the one awaited below would not
                // prove that switching cameras worked.
                QVERIFY(!pageUp());
                STEP(app.click(scanner->buttonCamera()));
            }
            QTRY_VERIFY_WITH_TIMEOUT(pageUp(), 20000);
        }
        app.run(1000);
        STEP(app.verifyNewCodePage(text));
        QVERIFY(!app.scanner()->captureSession()->isRunning());
        STEP(app.leavePage(true));
        STEP(app.verifyList({text}));
    }
};

GLIMMET_TEST_MAIN(TestCameraJourneys)
#include "tst_camerajourneys.moc"

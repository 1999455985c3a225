/*
 * Tests continuous scanning from camera frame to saved code: video frames go into a fake camera,
 * the frame scanner reads them, and the session's codes, tray, sounds and haptics are compared
 * with what the video holds. Time comes from a clock the test moves along with the video, so the
 * saved timestamps give the order of the codes. Each test starts from an empty store and fixed
 * settings, changes settings before it presents the scanner, and drops the window at the end. The
 * cases cover a whole session and its list, skipping known codes, a still image with two codes,
 * and turning the mode off.
 */
#include "App/MainStoryboard.h"
#include "Controllers/QRCodeTVC.h"
#include "Controllers/QRContinuousScan.h"
#include "Controllers/QRScanSessionTVC.h"
#include "Controllers/QRScannerVC.h"
#include "Kit/Animation/Animator.h"
#include "Kit/Controls/Button.h"
#include "Kit/Navigation/AppWindow.h"
#include "Kit/Navigation/NavigationController.h"
#include "Kit/Navigation/Storyboard.h"
#include "Kit/Popups/AlertController.h"
#include "support/AlertWatch.h"
#include "Managers/FrameScanner.h"
#include "Managers/MBHapticManager.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Platform/Clock.h"
#include "Platform/Permissions.h"
#include "Platform/Settings.h"
#include "Platform/Strings.h"
#include "Platform/VideoFileFrames.h"
#include "Views/QRScanTray.h"
#include "fakes/FakeCameraSource.h"
#include "fakes/Platform/RecordingHapticFeedback.h"
#include "support/GlimmetTest.h"
#include "support/ScannerScreen.h"

#include <QClipboard>
#include <QPainter>
#include <QSignalSpy>
#include <algorithm>

namespace {

// The five codes of continuous.webm in the order they first appear, with their kinds.
const QStringList five = {
    QStringLiteral("Glimmet batch one"),
    QStringLiteral("GLIMMET-0002"),
    QStringLiteral("https://glimmet.example/three"),
    QStringLiteral("4006381333931"),
    QStringLiteral("Glimmet batch five"),
};

// Reads back what is in the store, oldest first. The sort is stable, so codes with equal
// timestamps keep their fetch order; a code without a raw value appears as an empty string.
QStringList savedTexts()
{
    auto codes = AMCoreData::fetch<Code>(AMCoreData::context());
    std::stable_sort(codes.begin(), codes.end(),
                     [](const auto& a, const auto& b) { return a->timestamp() < b->timestamp(); });
    QStringList texts;
    for (const auto& code : codes)
        texts << code->rawValue().value_or(QString());
    return texts;
}

// Unlike savedTexts, this keeps the order it is given, so it can be used to check the order of a
// list.
QStringList textsOf(const CodeQuery::Codes& codes)
{
    QStringList texts;
    for (const auto& code : codes)
        texts << code->rawValue().value_or(QString());
    return texts;
}

} // namespace

// The window, camera and haptics are renewed for the tests, but m_now is set once and carries on
// from one test to the next.
class TestQRScanContinuous : public QObject
{
    Q_OBJECT

    ScannerScreen m_screen;
    // The scanner owns the camera through a unique_ptr; this pointer only watches it and turns
    // null when the camera is destroyed with its screen.
    QPointer<FakeCameraSource> m_camera;
    // Shared with the haptic manager and replaced in init(), so event counts start at zero in each
    // test.
    std::shared_ptr<RecordingHapticFeedback> m_haptics;
    // The time the whole program sees through Clock; assigning to it is how a test lets time pass.
    QDateTime m_now;

    void presentScanner()
    {
        // The factory must be in place before the screen is presented, since the scanner gets its
        // camera from it. The raw pointer is taken before ownership moves to the caller.
        QRScannerVC::setCameraFactory([this]() -> std::unique_ptr<CameraSource> {
            auto camera = std::make_unique<FakeCameraSource>();
            m_camera = camera.get();
            return camera;
        });
        m_screen.present();
        // Within this helper a failed check returns only from the helper, not from the test that
        // called it.
        QVERIFY(m_camera && m_camera->running);
    }

    // Every frame of the video, in order, each read before the next comes; the clock runs
    // with the video.
    void playVideo(const char* name)
    {
        VideoFileFrames video(GlimmetTest::testDataPath(QStringLiteral("camera/")) +
                              QLatin1String(name));
        QString error;
        QVERIFY2(video.open(&error), qPrintable(error));
        // Frame times count from the start of the video, so each is added to this fixed start and
        // not to the moving clock: a frame at 500 ms is seen at start + 500 ms, whatever came
        // before it.
        const QDateTime start = m_now;
        VideoFileFrames::Frame frame;
        while (video.next(frame)) {
            m_now = start.addMSecs(frame.timeMs);
            m_camera->push(frame.luminance);
            // First the scanner finishes the frame, then its queued results are delivered, so a
            // code is handled while the clock still shows the time of its own frame.
            m_screen.scanner->frameScanner()->waitForIdle();
            QCoreApplication::processEvents();
        }
        // The loop ends both at the end of the video and on a read error; only the error text
        // tells the two apart.
        QVERIFY(video.errorString().isEmpty());
        // Leaves ten seconds after the last frame, so whatever follows gets a clearly later time.
        m_now = m_now.addSecs(10);
    }

    // Checked and reset in cleanup(), so alerts are judged separately for each test.
    GlimmetTest::AlertWatch m_alerts;

    // Looked up anew on each call, because a test may replace the scanner; it may only be called
    // while a scanner is presented.
    QRContinuousScan* session() const { return m_screen.scanner->continuousScan(); }

private slots:
    void initTestCase()
    {
        Animator::setInstant(true);
        Strings::install();
        MainStoryboard::registerScreens();
        m_now = QDateTime::fromMSecsSinceEpoch(1'760'000'000'000);
        // The source reads m_now each time it is called, so later assignments take effect without
        // setting it again.
        Clock::setSource([this] { return m_now; });
    }

    // These are the starting values for every test. Tests that need others set them in their body
    // before presentScanner().
    void init()
    {
        Permissions::shared().setState(Permissions::Capability::Camera,
                                       Permissions::State::Authorized);
        Settings::shared().setValue(Settings::Key::ScanContinuous, true);
        Settings::shared().setValue(Settings::Key::ScanSound, true);
        Settings::shared().setValue(Settings::Key::ScanIgnoreHistory, false);
        m_haptics = std::make_shared<RecordingHapticFeedback>();
        MBHapticManager::shared().setFeedback(m_haptics);
        ManagedObjectContext* context = AMCoreData::context();
        // Empties the store, because the tests compare its full contents and codes left by an
        // earlier test would be counted.
        for (const auto& code : context->fetch<Code>())
            context->deleteObject(code);
        QVERIFY(context->save());
    }

    void cleanup()
    {
        // Alerts are checked while the screen still exists. Then the window goes, and only after
        // it the factory, which captures this test object.
        GLIMMET_VERIFY_ALERTS(m_alerts);
        m_alerts.reset();
        m_screen.window.reset();
        QRScannerVC::setCameraFactory({});
    }

    void fiveCodesSavedInOrderThenTheSessionList()
    {
        presentScanner();
        QVERIFY(session()->isOn());
        QVERIFY(session()->tray()->isVisible());
        playVideo("continuous.webm");

        // The video is expected to yield each code once, however many of its frames show it, so
        // the full list is compared and not just searched.
        QCOMPARE(savedTexts(), five);
        QCOMPARE(m_screen.navigation->topViewController(), m_screen.scanner.data()); // no code page
        QVERIFY(m_camera->running);
        QCOMPARE(session()->tray()->count(), 5);
        QCOMPARE(session()->tray()->lastText(), five.last());
        QCOMPARE(session()->soundsPlayed(), 5);
        // Polled, unlike the sound count, because the haptic events may be recorded a little
        // later.
        QTRY_COMPARE(m_haptics->events.count(QStringLiteral("notify warning")), 5);
        QStringList kinds;
        // The session keeps its codes oldest first, so the kinds line up with the list of five:
        // the second and fourth are the barcodes.
        for (const auto& code : session()->codes())
            kinds << (code->type() == QRCodeType::bar ? QStringLiteral("bar")
                                                      : QStringLiteral("qr"));
        QCOMPARE(kinds, (QStringList{"qr", "bar", "qr", "bar", "qr"}));

        // Escape ends the session: its codes, newest first.
        QTest::keyClick(m_screen.scanner, Qt::Key_Escape);
        auto* list = qobject_cast<QRScanSessionTVC*>(m_screen.navigation->topViewController());
        QVERIFY(list);
        QVERIFY(!m_camera->running);
        // Reversed from the same list the store was checked against, so the page and the copied
        // text must both run from the fifth code to the first.
        QStringList newestFirst = five;
        std::reverse(newestFirst.begin(), newestFirst.end());
        QCOMPARE(textsOf(list->codes()), newestFirst);
        list->actionButton(QStringLiteral("sessionCopy"))->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), newestFirst.join(QLatin1Char('\n')));
        // In the newest-first list of five, index 1 is the second newest, which is five.at(3), the
        // barcode 4006381333931.
        list->openCode(list->codes().at(1));
        auto* presented = list->presentedViewController();
        QVERIFY(presented);
        // The page is presented inside its own navigation controller, so it has to be taken from
        // that controller's top.
        auto* page = qobject_cast<QRCodeTVC*>(
            qobject_cast<NavigationController*>(presented)->topViewController());
        QVERIFY(page);
        QCOMPARE(page->mode(), QRCodeTVCMode::view);
        QCOMPARE(*page->code()->rawValue(), five.at(3));
        presented->dismiss(false);
        // The page must be gone before the list is popped, or the scanner would return with
        // something still presented over the list.
        QTRY_VERIFY(!list->presentedViewController());

        // Back to the camera: a new session, where the same codes count again.
        m_screen.navigation->popViewController(false);
        QCOMPARE(m_screen.navigation->topViewController(), m_screen.scanner.data());
        QVERIFY(m_camera->running);
        // The count and the tray are both checked, as the tray keeps its own number that has to be
        // reset with the session.
        QCOMPARE(session()->count(), 0);
        QCOMPARE(session()->tray()->count(), 0);
    }

    void ignoringTheHistory()
    {
        // This code is in the store before the scanner opens. Its timestamp of 1 is far older than
        // the test clock, so it sorts first in savedTexts.
        const auto saved = AMCoreData::context()->insert<Code>();
        saved->setRawValue(QStringLiteral("GLIMMET-0002"));
        saved->setType(QRCodeType::bar);
        saved->setTimestamp(1);
        QVERIFY(AMCoreData::context()->save());
        Settings::shared().setValue(Settings::Key::ScanIgnoreHistory, true);
        Settings::shared().setValue(Settings::Key::ScanSound, false);
        presentScanner();
        playVideo("continuous.webm");
        QStringList expected = five;
        // Dropping index 1 leaves four new codes. The store then holds five again: the old one
        // first, then these four, with no second copy of GLIMMET-0002.
        expected.removeAt(1);
        QCOMPARE(textsOf(session()->codes()).size(), 4);
        QCOMPARE(savedTexts(), QStringList{five.at(1)} + expected);
        // The sound is off; the haptic stays.
        QCOMPARE(session()->soundsPlayed(), 0);
        QTRY_COMPARE(m_haptics->events.count(QStringLiteral("notify warning")), 4);
    }

    void imageWithSeveralCodesSavesAll()
    {
        presentScanner();
        QImage image(1280, 720, QImage::Format_RGB32);
        image.fill(QColor(190, 186, 178));
        QPainter painter(&image);
        int x = 120;
        for (const char* name : {"qr_code", "ean_13"}) {
            const QImage symbol(GlimmetTest::testDataPath(QStringLiteral("symbols/")) +
                                QLatin1String(name) + QStringLiteral(".png"));
            // The scale is a whole number so that all modules and bars grow evenly: a symbol 100
            // pixels wide is drawn at 3 times its size, and one of 290 stays as it is. It never
            // falls below 1.
            const int scale = std::max(1, 300 / std::max(symbol.width(), symbol.height()));
            const QRect target(QPoint(x, 200), symbol.size() * scale);
            // The white border of 30 pixels gives each symbol a quiet zone against the darker
            // background, which readers need to find its edges.
            painter.fillRect(target.adjusted(-30, -30, 30, 30), Qt::white);
            painter.drawImage(target, symbol);
            // The symbols start at 120 and 720; at up to 300 pixels wide plus borders, the first
            // ends by 450 and the second begins at 690, so they do not touch.
            x += 600;
        }
        painter.end();
        // The spy is connected before the scan starts, so the signal is caught even if it is
        // emitted during the call.
        QSignalSpy scanned(m_screen.scanner.data(), &QRScannerVC::imageScanned);
        m_screen.scanner->scanImage(image);
        QTRY_COMPARE(scanned.size(), 1);
        QCOMPARE(scanned.first().first().toInt(), 2);
        QCOMPARE(session()->count(), 2);
        // With several codes in one image, the session takes them all and must not ask the user to
        // pick one.
        QVERIFY(!m_screen.scanner->pickerView());
        QCOMPARE(m_screen.navigation->topViewController(), m_screen.scanner.data());
        QVERIFY(m_camera->running);
        QCOMPARE(savedTexts().size(), 2);
    }

    void toggleByKeyboardIsRemembered()
    {
        presentScanner();
        Button* toggle = session()->toggle();
        QCOMPARE(toggle->accessibleName(), Strings::text("t_scan_continuously"));
        QVERIFY(toggle->isCheckable() && toggle->isChecked());
        QCOMPARE(toggle->focusPolicy(), Qt::StrongFocus);
        // Space goes to the toggle with focus set on it, so the key press alone has to switch the
        // mode and hide the tray.
        toggle->setFocus();
        QTest::keyClick(toggle, Qt::Key_Space);
        QVERIFY(!session()->isOn());
        QVERIFY(!session()->tray()->isVisible());
        QCOMPARE(Settings::shared().flag(Settings::Key::ScanContinuous), false);

        // Off: the first code opens its page as always.
        VideoFileFrames video(GlimmetTest::testDataPath(QStringLiteral("camera/continuous.webm")));
        QVERIFY(video.open(nullptr));
        VideoFileFrames::Frame frame;
        // The page is tested before the next frame is read, so the loop stops feeding frames once
        // the first code has opened it. The clock stands still here, as this case does not depend
        // on time.
        while (!qobject_cast<QRCodeTVC*>(m_screen.navigation->topViewController()) &&
               video.next(frame)) {
            m_camera->push(frame.luminance);
            m_screen.scanner->frameScanner()->waitForIdle();
            QCoreApplication::processEvents();
        }
        QTRY_VERIFY(qobject_cast<QRCodeTVC*>(m_screen.navigation->topViewController()));
        // Not saved until the page saves it.
        QCOMPARE(
            qobject_cast<QRCodeTVC*>(m_screen.navigation->topViewController())->code()->objectID(),
            0);

        // A new scanner comes up as the toggle was left.
        m_screen.window.reset();
        presentScanner();
        QVERIFY(!session()->isOn());
        QVERIFY(!session()->toggle()->isChecked());
    }
};

// As the test class is declared in this .cpp, its generated .moc has to be included after it.
GLIMMET_TEST_MAIN(TestQRScanContinuous)
#include "tst_QRScanContinuous.moc"

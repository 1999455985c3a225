/*
 * Tests the scanner screen from camera frame to stored record, and its other sources: image files,
 * clipboard, drops, the screen and a replayed video. presentScanner() installs a camera factory
 * that uses m_nextCamera or else a fake camera; showToCamera() then pushes drawn pictures through
 * the real frame scanner until a code page opens. Images are read apart from the camera and report
 * through imageScanned. The tests share the code store, the camera permission and the factory,
 * which init() and cleanup() reset. A special camera has to be set before presentScanner() is
 * called.
 */
#include "App/MainStoryboard.h"
#include "Controllers/QRCodeTVC.h"
#include "Controllers/QRNavigationController.h"
#include "Controllers/QRScannerVC.h"
#include "Kit/Animation/Animator.h"
#include "Kit/Controls/Button.h"
#include "Kit/Drawing/BlurView.h"
#include "Kit/Navigation/AppWindow.h"
#include "Kit/Navigation/BarButtonItem.h"
#include "Kit/Navigation/NavigationBar.h"
#include "Kit/Navigation/NavigationItem.h"
#include "Kit/Navigation/Storyboard.h"
#include "Kit/Popups/AlertController.h"
#include "Kit/Popups/ModalLayer.h"
#include "Kit/Popups/OpenFileSheet.h"
#include "Kit/Table/TableView.h"
#include "Managers/FrameScanner.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Model/Location.h"
#include "Model/ManagedObjectContext.h"
#include "Platform/FileCameraSource.h"
#include "Platform/Permissions.h"
#include "Platform/ScreenCapture.h"
#include "Platform/Settings.h"
#include "Platform/Strings.h"
#include "Views/QRCellCodeItem.h"
#include "Views/QRCellSwitch.h"
#include "Views/QRSwitch.h"
#include "fakes/FakeCameraSource.h"
#include "fakes/FakeNominatimServer.h"
#include "support/GlimmetTest.h"
#include "support/ScanPlace.h"
#include "support/ScannerScreen.h"
#include "support/WindowSystem.h"

#include <QClipboard>
#include <QDropEvent>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

namespace {

// The names passed here are also the symbol column of the symbology test, so a row there needs a
// PNG of that name.
QString symbolPath(const QString& name)
{
    return GlimmetTest::testDataPath(QStringLiteral("symbols/")) + name + QStringLiteral(".png");
}

// Takes plain characters read as Latin-1, so the names of the recordings have to stay within that
// set.
QString videoPath(const char* name)
{
    return GlimmetTest::testDataPath(QStringLiteral("camera/")) + QLatin1String(name);
}

// A 1280 × 720 camera picture with the symbols drawn (enlarged, on white paper) at the points.
QImage scene(const QList<QPair<QString, QPoint>>& symbols)
{
    // The fixed size is what the points passed by the tests refer to: (640, 360) is the middle,
    // and 330 and 930 lie well apart on the left and the right.
    QImage image(1280, 720, QImage::Format_RGB32);
    // A grey ground instead of white makes the reader find the symbol's white paper within the
    // picture, as with a camera.
    image.fill(QColor(190, 186, 178));
    QPainter painter(&image);
    for (const auto& [name, centre] : symbols) {
        const QImage symbol(symbolPath(name));
        // A whole factor keeps the edges of the bars and modules sharp. The longer side ends at
        // 300 pixels or just below: a symbol of 70 × 40 is enlarged 4 times to 280 × 160, and one
        // longer than 300 keeps its size.
        const int scale = std::max(1, 300 / std::max(symbol.width(), symbol.height()));
        QRect target(QPoint(), symbol.size() * scale);
        target.moveCenter(centre);
        // Thirty pixels of white on every side give the symbol the quiet zone that readers need to
        // tell it from its surroundings.
        painter.fillRect(target.adjusted(-30, -30, 30, 30), Qt::white);
        painter.drawImage(target, symbol);
    }
    return image;
}

// The symbol is centred in the picture, so the scanner's frame is expected near the middle of the
// screen when the code is read.
QImage scene(const QString& name)
{
    return scene({{name, QPoint(640, 360)}});
}

// Goes through the application's context, so records that were made but not yet saved are counted
// too; several tests rely on that.
QList<std::shared_ptr<Code>> allCodes()
{
    return AMCoreData::fetch<Code>(AMCoreData::context());
}

} // namespace

// Each test gets a new window and scanner. Tests that need a special camera put a lambda in
// m_nextCamera that captures their locals by reference, which holds because presentScanner() calls
// it while the test is still running.
class TestQRScannerVC : public QObject
{
    Q_OBJECT

    ScannerScreen m_screen;
    // Points at the camera inside the scanner, which owns it, and turns null when it is destroyed.
    // With m_nextCamera set, the test's lambda has to fill this in itself.
    QPointer<FakeCameraSource> m_camera;
    // What the next scanner gets; null = a fake camera.
    std::function<std::unique_ptr<CameraSource>()> m_nextCamera;

    // Presents "QRScannerNC" as the add menu does and waits for the access answer.
    // `settle`: let the events the presentation posted run, as a shown window would.
    void presentScanner(bool settle = true)
    {
        // m_nextCamera is looked at when the scanner asks for a camera and not when the factory is
        // set, so it must hold the wanted lambda by the time of present().
        QRScannerVC::setCameraFactory([this]() -> std::unique_ptr<CameraSource> {
            if (m_nextCamera)
                return m_nextCamera();
            // The pointer is stored before the unique_ptr is returned, as the scanner owns the
            // camera from then on.
            auto camera = std::make_unique<FakeCameraSource>();
            m_camera = camera.get();
            return camera;
        });
        m_screen.present(settle);
    }

    QRCodeTVC* codePage() const { return m_screen.codePage(); }

    // Pushes the picture as camera frames until a code page shows or `frames` went by.
    void showToCamera(const QImage& image, int frames = 8)
    {
        // One round is a whole scan step: push a frame, wait until the frame scanner is done with
        // it, then run the event loop so that the result reaches the scanner. The code page is
        // checked before each push, so no frame follows the one that opened it. Tests of
        // unreadable pictures get all their frames.
        for (int i = 0; i < frames && !codePage(); ++i) {
            m_camera->push(image);
            m_screen.scanner->frameScanner()->waitForIdle();
            QCoreApplication::processEvents();
        }
    }

    // Needs a scanner that shows its frame; without a camera qrCodeFrameView() is null, as
    // noCamera() checks.
    QPoint frameCentre() const { return m_screen.scanner->qrCodeFrameView()->geometry().center(); }
    // Worked out from the scanner's size at each call, so it follows the window.
    QPoint screenCentre() const
    {
        return QPoint(m_screen.scanner->width() / 2, m_screen.scanner->height() / 2);
    }

private slots:
    void initTestCase()
    {
        // Pages and the frame would otherwise be caught in mid-movement by checks that compare
        // positions and visible pages right after an action.
        Animator::setInstant(true);
        Strings::install();
        MainStoryboard::registerScreens();
        // No desktop portal here (a test has no session bus): "Scan from screen" grabs the screen.
    }

    void init()
    {
        // Set for each test and not once, because access() and the tests of the camera question
        // leave another state behind.
        Permissions::shared().setState(Permissions::Capability::Camera,
                                       Permissions::State::Authorized);
        // A lambda left by the test before would refer to locals that are gone.
        m_nextCamera = nullptr;
        // Records outlive the scanner, and the counts in the tests start from zero.
        for (const auto& code : allCodes())
            AMCoreData::context()->deleteObject(code);
    }

    void cleanup()
    {
        // The scanner and its camera go with the window, before the factory that refers to this
        // object is taken away.
        m_screen.window.reset();
        QRScannerVC::setCameraFactory({});
    }

    void layoutAtStart()
    {
        presentScanner();
        // With access already granted the camera is open and running once presentScanner()
        // returns, with no further waiting.
        QVERIFY(m_camera->opened && m_camera->running);
        QVERIFY(m_screen.navigation->isNavigationBarHidden());
        QWidget* frame = m_screen.scanner->qrCodeFrameView();
        QVERIFY(frame);
        // 200 × 200 is the size at rest; the frame leaves it when it jumps onto a code and returns
        // to it when the code is gone.
        QCOMPARE(frame->size(), QSize(200, 200));
        QCOMPARE(frameCentre(), screenCentre());
        QVERIFY(m_screen.scanner->isPulsing());
        // The picture fills the whole scanner and the controls lie over it, which is why the
        // stacking order is checked below.
        QCOMPARE(m_screen.scanner->videoPreviewLayer()->geometry(), m_screen.scanner->rect());
        QVERIFY(m_screen.scanner->buttonTorch()->isVisible());
        QCOMPARE(m_screen.scanner->buttonTorch()->imageName(), QStringLiteral("ic_flash_off"));
        QVERIFY(m_screen.scanner->buttonCancel()->isVisible());
        // Thirteen names, one for each row of the symbology test; a type added to the scanner
        // should get a row there as well.
        QCOMPARE(QRScannerVC::supportedCodeTypes().size(), 13);
        QCOMPARE(QRScannerVC::supportedCodeTypes().last(), QStringLiteral("QR Code"));
        // Preview, frame and buttons: the buttons lie above the frame, the frame above the
        // picture.
        const QList<QObject*> order = m_screen.scanner->children();
        // Qt keeps sibling widgets in stacking order, the later ones on top, so the position in
        // the list of children tells which covers which.
        QVERIFY(order.indexOf(m_screen.scanner->videoPreviewLayer()) < order.indexOf(frame));
        QVERIFY(order.indexOf(frame) < order.indexOf(m_screen.scanner->buttonTorch()));
    }

    // The row name is compared with the symbology stored in the record, so it is part of the
    // expected result and can't be reworded.
    void eachSymbologyIsStoredWithItsKind_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        // Every kind but QR Code is stored as bar, the two-dimensional Aztec, PDF417 and Data
        // Matrix included.
        const int bar = int(QRCodeType::bar);
        QTest::newRow("UPC-E") << "upc_e"
                               << "01234565" << bar;
        QTest::newRow("Code 39") << "code_39"
                                 << "GLIMMET 39" << bar;
        // The check character stays in the text. In Code 39 the letters of GLIMMET count 16 + 21 +
        // 18 + 22 + 22 + 14 + 29 = 142, and 142 modulo 43 is 13, which is D.
        QTest::newRow("Code 39 Mod 43") << "code_39_mod43"
                                        << "GLIMMETD" << bar;
        QTest::newRow("Code 93") << "code_93"
                                 << "Glimmet 93" << bar;
        QTest::newRow("Code 128") << "code_128"
                                  << "Glimmet-128" << bar;
        QTest::newRow("EAN-8") << "ean_8"
                               << "12345670" << bar;
        QTest::newRow("EAN-13") << "ean_13"
                                << "4006381333931" << bar;
        QTest::newRow("Aztec") << "aztec"
                               << "Glimmet Aztec" << bar;
        QTest::newRow("PDF417") << "pdf417"
                                << "Glimmet PDF417" << bar;
        QTest::newRow("ITF-14") << "itf_14"
                                << "12345678901231" << bar;
        QTest::newRow("Data Matrix") << "data_matrix"
                                     << "Glimmet DM" << bar;
        // The text and the type are the same as in the EAN-8 row, so the symbology name alone
        // tells these two apart.
        QTest::newRow("Interleaved 2 of 5") << "interleaved_2of5"
                                            << "12345670" << bar;
        QTest::newRow("QR Code") << "qr_code"
                                 << "Glimmet QR" << int(QRCodeType::qr);
    }

    void eachSymbologyIsStoredWithItsKind()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, text);
        QFETCH(int, type);
        presentScanner();
        // Up to eight frames are pushed, so a symbol that isn't read on the first one gets more
        // tries.
        showToCamera(scene(symbol));
        QRCodeTVC* page = codePage();
        QVERIFY2(page, "no code page after the frames");
        QCOMPARE(page->mode(), QRCodeTVCMode::add);
        QVERIFY(page->code());
        // Compared as an optional, so a record without a value fails the check instead of being
        // dereferenced.
        QCOMPARE(page->code()->rawValue(), std::optional<QString>(text));
        QCOMPARE(int(page->code()->type()), type);
        // Kept as the reader named it (each row is named after its symbology).
        QCOMPARE(page->code()->symbology(),
                 std::optional<QString>(QString::fromLatin1(QTest::currentDataTag())));
        QVERIFY(!page->code()->isOwn());
        QVERIFY(page->code()->timestamp() > 0);
        // Not saved: the page decides.
        QVERIFY(AMCoreData::context()->hasChanges());
        // Reading makes the record before the user has decided; it lives in the context until the
        // page saves it or it is dropped on the way back to the camera.
        QCOMPARE(allCodes().size(), 1);
        // The read stopped the camera and froze the frame on the code.
        QVERIFY(!m_camera->running);
        QVERIFY(!m_screen.scanner->isPulsing());
        // (A linear code's corners span the rows it was read on, somewhere along its bars.)
        QVERIFY(qAbs(frameCentre().x() - screenCentre().x()) < 30);
        // The vertical tolerance is wider because a linear code may be read on rows that are not
        // in its middle; sideways its bars fix the position to within 30 pixels.
        QVERIFY(qAbs(frameCentre().y() - screenCentre().y()) < 150);
    }

    // Whichever of the two the reader lists first is taken, so both texts are accepted; what
    // matters is that one frame makes one record and not two.
    void twoCodesInOneFrameUseTheFirst()
    {
        presentScanner();
        showToCamera(scene({{QStringLiteral("qr_code"), QPoint(330, 360)},
                            {QStringLiteral("code_128"), QPoint(930, 360)}}));
        QVERIFY(codePage());
        QCOMPARE(allCodes().size(), 1);
        const QString text = *allCodes().first()->rawValue();
        QVERIFY2(text == QStringLiteral("Glimmet QR") || text == QStringLiteral("Glimmet-128"),
                 qPrintable(text));
    }

    void unreadableCodeMovesTheFrameOnly()
    {
        presentScanner();
        // The undecodable Code 128 of the test video, off the centre of the picture.
        QImage picture(1280, 720, QImage::Format_RGB32);
        // White all over, so the bars drawn below are the only thing in the picture to be found.
        picture.fill(Qt::white);
        {
            QPainter painter(&picture);
            int x = 100;
            bool bar = true;
            // Each digit is the width of a bar or a gap in modules of 6 pixels, starting with a
            // bar. The first 2 paints x 100 to 112, the following 1 leaves a gap up to 118. The
            // digits add up to 46 modules, or 276 pixels, so the code ends at x 376.
            for (char width : QByteArrayLiteral("2112141113231313212331112")) {
                // Stops at a terminating zero, which taken as a digit would give a width of (0 −
                // 48) × 6 = −288.
                if (!width)
                    break;
                const int w = (width - '0') * 6;
                if (bar)
                    painter.fillRect(x, 150, w, 200, Qt::black);
                // The position moves on for gaps as well as for bars; only the bars are painted.
                x += w;
                bar = !bar;
            }
        }
        // Three frames are enough, as none of them may open a page and end the loop early.
        showToCamera(picture, 3);
        QVERIFY(!codePage());
        QCOMPARE(allCodes().size(), 0);
        // A code that is located but not decoded must not stop the camera, since the next frame
        // may be readable.
        QVERIFY(m_camera->running);
        // The frame jumped onto the code, which lies left of and above the middle.
        QVERIFY(frameCentre().x() < screenCentre().x() - 50);
        // The bars span y 150 to 350 and x 100 to 376 in a picture whose middle is (640, 360), so
        // their centre at (238, 250) lies to the left of it and above it.
        QVERIFY(frameCentre().y() < screenCentre().y());
        QVERIFY(m_screen.scanner->isPulsing());

        // The code leaves the picture: the frame returns to the middle, at rest size.
        QImage empty(1280, 720, QImage::Format_RGB32);
        empty.fill(Qt::white);
        // A single frame with nothing in it has to be enough to send the frame back.
        showToCamera(empty, 1);
        QCOMPARE(m_screen.scanner->qrCodeFrameView()->size(), QSize(200, 200));
        QCOMPARE(frameCentre(), screenCentre());
    }

    // Checks the mapping by itself with known numbers, then hands a made-up detection to
    // captureOutput(), so neither camera nor reader is involved.
    void frameCornersMapThroughAspectFill()
    {
        // A 1280 × 720 frame on an 800 × 600 screen: scaled by 600 / 720 and cropped at the
        // sides, as the picture is drawn.
        const QTransform fill = QRCameraPreviewView::aspectFill(QSize(1280, 720), QSizeF(800, 600));
        QCOMPARE(fill.map(QPointF(640, 360)), QPointF(400, 300));
        // The scaled picture is 1280 × 600 / 720 ≈ 1066.7 wide on a screen of 800, so about 133.3
        // is cut off at each side and the left edge falls at x −133.3. The height fits exactly, so
        // y stays 0.
        QCOMPARE(fill.map(QPointF(0, 0)), QPointF(400 - 640 * 600.0 / 720, 0));
        presentScanner();
        MetadataDelivery delivery;
        delivery.frameSize = QSize(1280, 720);
        MachineReadableCodeObject object;
        // The object has a type and corners but no text, as for a code that was found and not
        // decoded; it may move the frame but must not make a record.
        object.type = QStringLiteral("QR Code");
        object.corners = {QPointF(640, 360), QPointF(760, 360), QPointF(760, 480),
                          QPointF(640, 480)};
        delivery.objects = {object};
        m_screen.scanner->captureOutput(delivery);
        // The square of 120 picture pixels becomes one of 100 on the screen, starting at (400,
        // 300). This holds for a scanner of 800 × 600, the size that fill was made for.
        QCOMPARE(m_screen.scanner->qrCodeFrameView()->geometry(),
                 fill.map(object.polygon()).boundingRect().toAlignedRect());
        // A type the scanner was not asked for changes nothing.
        object.type = QStringLiteral("MaxiCode");
        object.corners = {QPointF(0, 0), QPointF(10, 0), QPointF(10, 10), QPointF(0, 10)};
        object.stringValue = QStringLiteral("x");
        const QRect before = m_screen.scanner->qrCodeFrameView()->geometry();
        m_screen.scanner->captureOutput({{object}, QSize(1280, 720), 0});
        QCOMPARE(m_screen.scanner->qrCodeFrameView()->geometry(), before);
        QCOMPARE(allCodes().size(), 0);
    }

    // Covers the way there, back and there again; the scanner keeps no memory of the last code
    // that would hold back a second read of it.
    void sameCodeTwiceMakesTwoRecordsAndScanningResumes()
    {
        presentScanner();
        showToCamera(scene(QStringLiteral("qr_code")));
        QVERIFY(codePage());
        // Back from the code page: scanning starts again with a centred, pulsing frame.
        m_screen.navigation->popViewController(false);
        // The code page may be taken down through the event loop, so its end is waited for before
        // the scanner's state is checked.
        QTRY_VERIFY(!codePage());
        QVERIFY(m_camera->running);
        QVERIFY(m_screen.scanner->isPulsing());
        QCOMPARE(frameCentre(), screenCentre());
        // Going back to the camera dropped the unsaved first record; the same code read
        // again is a new record of its own.
        QCOMPARE(allCodes().size(), 0);
        // The same picture as before is read again, which shows that frames reach the reader after
        // the return and not just that the camera is marked as running.
        showToCamera(scene(QStringLiteral("qr_code")));
        QVERIFY(codePage());
        QCOMPARE(allCodes().size(), 1);
    }

    // An empty message means that no warning is expected. The last two columns give the state
    // after the presses: a failed press must leave the torch off and the button's image unchanged.
    void torch_data()
    {
        QTest::addColumn<bool>("deviceFound");
        QTest::addColumn<bool>("torch");
        QTest::addColumn<QString>("torchError");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("torchIsOn");
        QTest::addColumn<QString>("image");
        QTest::newRow("one press")
            << true << true << QString() << 1 << QString() << true << "ic_flash";
        QTest::newRow("two presses")
            << true << true << QString() << 2 << QString() << false << "ic_flash_off";
        QTest::newRow("no torch") << true << false << QString() << 1 << "Torch is not available"
                                  << false << "ic_flash_off";
        // The camera's own error is put into the warning, so "busy" in the third column comes back
        // at the end of the message.
        QTest::newRow("lock fails") << true << true << "busy" << 1
                                    << "Torch could not be used: busy" << false << "ic_flash_off";
        QTest::newRow("no device")
            << false << true << QString() << 1 << QString() << false << "ic_flash_off";
    }

    void torch()
    {
        QFETCH(bool, deviceFound);
        QFETCH(bool, torch);
        QFETCH(QString, torchError);
        QFETCH(int, presses);
        QFETCH(QString, message);
        QFETCH(bool, torchIsOn);
        QFETCH(QString, image);
        // The lambda copies the row's values into the fake camera before the scanner opens it;
        // later changes would come too late for the button's visibility.
        m_nextCamera = [&]() -> std::unique_ptr<CameraSource> {
            auto camera = std::make_unique<FakeCameraSource>();
            camera->deviceFound = deviceFound;
            camera->torch = torch;
            camera->torchError = torchError;
            m_camera = camera.get();
            return camera;
        };
        // Must be announced before the scanner is shown, because the warning is written while it
        // opens the camera.
        if (!deviceFound)
            QTest::ignoreMessage(QtWarningMsg, "Failed to get the camera device");
        presentScanner();
        // The button depends on a device with a torch being there, not on whether it can be used:
        // in the "lock fails" row it is shown, and the press then fails.
        QCOMPARE(m_screen.scanner->buttonTorch()->isHidden(), !(deviceFound && torch));
        QCOMPARE(m_screen.scanner->viewTorchBackground()->isHidden(), !(deviceFound && torch));
        if (!message.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, qPrintable(message));
        // The handler is called directly, so a press can be tried in the rows where the button is
        // hidden and can't be clicked.
        for (int i = 0; i < presses; ++i)
            m_screen.scanner->onButtonTorch();
        QCOMPARE(m_screen.scanner->torchIsOn(), torchIsOn);
        QCOMPARE(m_screen.scanner->buttonTorch()->imageName(), image);
        // Each press reaches the camera once, so two presses make two calls: on and then off.
        if (deviceFound && torch && torchError.isEmpty())
            QCOMPARE(m_camera->torchCalls.size(), presses);
    }

    // Both ways of having no camera, none found and one that won't open, must end in the same
    // screen; they differ only in the warning written.
    void noCamera_data()
    {
        QTest::addColumn<bool>("deviceFound");
        QTest::addColumn<QString>("openError");
        QTest::addColumn<QString>("console");
        QTest::newRow("none found") << false << QString() << "Failed to get the camera device";
        QTest::newRow("cannot open") << true << "Device busy"
                                     << "Device busy";
    }

    void noCamera()
    {
        QFETCH(bool, deviceFound);
        QFETCH(QString, openError);
        QFETCH(QString, console);
        // The camera object exists in both rows; it reports the failure when the scanner tries to
        // use it.
        m_nextCamera = [&]() -> std::unique_ptr<CameraSource> {
            auto camera = std::make_unique<FakeCameraSource>();
            camera->deviceFound = deviceFound;
            camera->openError = openError;
            m_camera = camera.get();
            return camera;
        };
        // For a camera that can't be opened the warning is the camera's own error text, with
        // nothing added.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(console));
        presentScanner();
        // No picture and no frame; words instead of a black screen, images still in reach.
        QVERIFY(!m_screen.scanner->videoPreviewLayer());
        QVERIFY(!m_screen.scanner->qrCodeFrameView());
        QVERIFY(m_screen.scanner->message().contains(QStringLiteral("No camera")));
        QVERIFY(
            m_screen.scanner->findChild<Button*>(QStringLiteral("buttonOpenImage"))->isVisible());
        QVERIFY(m_screen.scanner->buttonCancel()->isVisible());
        // An image without a code: its message, then the words and no frame over black again.
        QImage blank(640, 480, QImage::Format_RGB32);
        blank.fill(Qt::white);
        // The blank image is read in the background; the signal marks the point where its message
        // is on the screen.
        QSignalSpy scanned(m_screen.scanner.data(), &QRScannerVC::imageScanned);
        m_screen.scanner->scanImage(blank);
        QTRY_COMPARE(scanned.size(), 1);
        QCOMPARE(m_screen.scanner->message(), Strings::text("t_scan_no_code"));
        QVERIFY(!m_screen.scanner->videoPreviewLayer());
        QVERIFY(!m_screen.scanner->qrCodeFrameView());
        // Six seconds leave room for the message to run out. One row is enough for this wait,
        // which would otherwise be added to both.
        if (!deviceFound) // the same path for both; the message stays four seconds
            QTRY_VERIFY_WITH_TIMEOUT(
                m_screen.scanner->message().contains(QStringLiteral("No camera")), 6000);
        // An image still goes the way of a camera read.
        m_screen.scanner->scanImageFile(symbolPath(QStringLiteral("qr_code")));
        QTRY_VERIFY(codePage());
        QCOMPARE(*codePage()->code()->rawValue(), QStringLiteral("Glimmet QR"));
        // Back from the code page: still no frame over black.
        m_screen.navigation->popViewController(false);
        QTRY_VERIFY(!codePage());
        QVERIFY(!m_screen.scanner->qrCodeFrameView());
        QVERIFY(!m_screen.scanner->videoPreviewLayer());
    }

    // A camera that fails while running leaves the words, not its last picture under the frame.
    void cameraFailingWhileRunning()
    {
        presentScanner();
        QVERIFY(m_screen.scanner->videoPreviewLayer() && m_screen.scanner->qrCodeFrameView());
        QTest::ignoreMessage(QtWarningMsg, "Internal data stream error.");
        emit m_camera->errorOccurred(QStringLiteral("Internal data stream error."));
        QVERIFY(!m_camera->running);
        // Both views are dropped as if there had been no camera, so a failure in mid-scan ends in
        // the state that noCamera() describes.
        QVERIFY(!m_screen.scanner->videoPreviewLayer());
        QVERIFY(!m_screen.scanner->qrCodeFrameView());
        QVERIFY(m_screen.scanner->message().contains(QStringLiteral("No camera")));
    }

    // Frames keep coming from the camera's thread while the camera fails and comes back: the
    // preview, replaced each time, never gets a frame once it is gone (the sanitized run
    // catches a frame that reaches a deleted preview).
    void framesWhileTheCameraFailsAndReturns()
    {
        presentScanner();
        QImage blank(640, 480, QImage::Format_RGB32);
        blank.fill(Qt::gray);
        m_camera->stream(blank);
        // At least one frame must have been shown before the first failure, or the rounds could
        // run before the stream has begun.
        QTRY_VERIFY(m_screen.scanner->videoPreviewLayer() &&
                    m_screen.scanner->videoPreviewLayer()->framesShown() > 0);
        for (int round = 0; round < 20; ++round) {
            // The guarded pointer follows this round's preview, so its deletion can be seen even
            // after the scanner has let go of it.
            QPointer<QRCameraPreviewView> shown = m_screen.scanner->videoPreviewLayer();
            QTest::ignoreMessage(QtWarningMsg, "Internal data stream error.");
            emit m_camera->errorOccurred(QStringLiteral("Internal data stream error."));
            QVERIFY(!m_screen.scanner->videoPreviewLayer());
            // The scanner forgets the preview at once, but the object may be deleted by a later
            // event; waiting here gives frames on the camera's thread a chance to meet it in
            // between.
            QTRY_VERIFY(!shown);
            // The announcement that the cameras have changed makes the scanner try again, and a
            // new preview is there when the signal returns.
            emit m_camera->camerasChanged();
            QVERIFY(m_screen.scanner->videoPreviewLayer());
            // Waits until at least three more frames have been sent, so that each new preview gets
            // traffic before it is torn down in the next round.
            const qint64 streamed = m_camera->framesStreamed();
            QTRY_VERIFY(m_camera->framesStreamed() > streamed + 2);
        }
        // The last preview must receive frames too: coming through the rounds without a crash is
        // not enough if the stream no longer reaches the screen.
        QTRY_VERIFY(m_screen.scanner->videoPreviewLayer()->framesShown() > 0);
        // The stream ends before cleanup() destroys the window and the camera with it.
        m_camera->stopStream();
    }

    void access_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("granted") << int(Permissions::State::Authorized) << true;
        QTest::newRow("denied") << int(Permissions::State::Denied) << false;
    }

    void access()
    {
        QFETCH(int, state);
        QFETCH(bool, staysOpen);
        // Replaces what init() has set, and has to come before the scanner is shown and asks for
        // access.
        Permissions::shared().setState(Permissions::Capability::Camera, Permissions::State(state));
        presentScanner();
        QTRY_COMPARE(bool(m_screen.root->presentedViewController()), staysOpen);
        // After a refusal the scanner may be gone and its camera with it, which leaves the pointer
        // null; if the camera is still there, it must not have been opened.
        if (m_camera)
            QCOMPARE(m_camera->opened, staysOpen);
    }

    // Leaving without a read must close the whole presentation and leave no record behind.
    void closeButtonDismisses()
    {
        presentScanner();
        QTest::mouseClick(m_screen.scanner->buttonCancel(), Qt::LeftButton);
        QTRY_VERIFY(!m_screen.root->presentedViewController());
        QCOMPARE(allCodes().size(), 0);
    }

    void severalCodesInAnImageAreMarkedForPicking()
    {
        presentScanner();
        const QString file = QDir(GlimmetTest::runDirectory().path()).filePath("two.png");
        // The QR code lies left and the Code 128 right of the picture's middle, far enough apart
        // for a mark's position to tell which code it belongs to.
        QVERIFY(scene({{QStringLiteral("qr_code"), QPoint(330, 360)},
                       {QStringLiteral("code_128"), QPoint(930, 360)}})
                    .save(file));
        QSignalSpy scanned(m_screen.scanner.data(), &QRScannerVC::imageScanned);
        m_screen.scanner->scanImageFile(file);
        QTRY_COMPARE(scanned.size(), 1);
        // For an image the first argument is the number of codes found in it.
        QCOMPARE(scanned.first().first().toInt(), 2);
        QRCodePickerView* picker = m_screen.scanner->pickerView();
        QVERIFY(picker);
        QCOMPARE(picker->marks().size(), 2);
        // Two codes are a choice to be made, so neither page nor record may appear yet; the camera
        // rests meanwhile, or it could read a code behind the picker.
        QVERIFY(!codePage());
        QVERIFY(!m_camera->running);
        // A click on the second mark takes that code.
        const QPointF second = picker->marks().at(1).boundingRect().center();
        // The order of the marks is left open, so the expected text is worked out from the
        // position: a mark to the right of x 400 is the Code 128 drawn at 930, any other the QR
        // code at 330.
        const QString secondText = picker->marks().at(1).boundingRect().center().x() > 400
                                       ? QStringLiteral("Glimmet-128")
                                       : QStringLiteral("Glimmet QR");
        QTest::mouseClick(picker, Qt::LeftButton, {}, second.toPoint());
        QTRY_VERIFY(codePage());
        QCOMPARE(*codePage()->code()->rawValue(), secondText);
        QCOMPARE(allCodes().size(), 1);

        // Return takes the first.
        m_screen.navigation->popViewController(false);
        QTRY_VERIFY(!codePage());
        m_screen.scanner->scanImageFile(file);
        QTRY_VERIFY(m_screen.scanner->pickerView());
        // Taken before the key is pressed, since the picker and its marks may be gone afterwards.
        const QPointF first = m_screen.scanner->pickerView()->marks().at(0).boundingRect().center();
        QTest::keyClick(m_screen.scanner->pickerView(), Qt::Key_Return);
        QTRY_VERIFY(codePage());
        QCOMPARE(*codePage()->code()->rawValue(),
                 first.x() > 400 ? QStringLiteral("Glimmet-128") : QStringLiteral("Glimmet QR"));
    }

    // Open (Ctrl+O) chooses a file inside the window: a sheet over the scanner, starting in
    // the desktop's pictures folder, or the home folder where that folder is not there, with
    // no name typed and the filters for pictures and documents; the file chosen is read.
    void openChoosesAFileInsideTheWindow_data()
    {
        QTest::addColumn<bool>("picturesExist");
        QTest::newRow("pictures folder") << true;
        QTest::newRow("no pictures folder") << false;
    }

    void openChoosesAFileInsideTheWindow()
    {
        QFETCH(bool, picturesExist);
        // The folder is not named Pictures, so a dialog that starts there must have got the path
        // from the configuration written below.
        const QString pictures = GlimmetTest::runDirectory().filePath(QStringLiteral("Bilder"));
        // The row before may have created the folder, and the second row depends on its being
        // absent.
        QDir(pictures).removeRecursively();
        if (picturesExist)
            QVERIFY(QDir().mkpath(pictures));
        // The file is overwritten here and removed at the end, so XDG_CONFIG_HOME has to name a
        // folder that belongs to the test run.
        const QString userDirs = QDir(qEnvironmentVariable("XDG_CONFIG_HOME"))
                                     .filePath(QStringLiteral("user-dirs.dirs"));
        QFile config(userDirs);
        QVERIFY(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Written in both rows: in the second the entry names a folder that doesn't exist, which
        // is the case that falls back to the home folder.
        config.write("XDG_PICTURES_DIR=\"" + QFile::encodeName(pictures) + "\"\n");
        config.close();

        presentScanner();
        m_screen.scanner->openImage();
        QWidget* window = m_screen.scanner->window();
        // The sheet is looked up as the window's shown card, so it must be there as soon as
        // openImage() returns.
        auto* sheet = qobject_cast<OpenFileSheet*>(ModalLayer::shownCard(window));
        QVERIFY(sheet);
        QFileDialog* dialog = sheet->dialog();
        QCOMPARE(dialog->objectName(), QStringLiteral("openImageDialog"));
        // Neither may be a window of its own, and the dialog's window must be the scanner's; a
        // child widget by itself could still be a top-level dialog.
        QVERIFY(!dialog->isWindow() && !sheet->isWindow());
        QCOMPARE(dialog->window(), window);
        QTRY_VERIFY(dialog->isVisible());
        // The sheet is mapped into the window and must fit inside it whole, as nothing beyond the
        // window's edge could be seen or clicked.
        QVERIFY(window->rect().contains(QRect(sheet->mapTo(window, QPoint()), sheet->size())));
        // Canonical paths are compared because the run directory may be reached through a symbolic
        // link, and the two sides could then spell the same folder differently.
        QCOMPARE(QFileInfo(dialog->directory().absolutePath()).canonicalFilePath(),
                 QFileInfo(picturesExist ? pictures : QDir::homePath()).canonicalFilePath());
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        QCOMPARE(name->text(), QString());
        const QStringList filters = dialog->nameFilters();
        // Pictures and documents together, pictures alone, documents alone. The first is selected,
        // so both kinds are listed without a choice.
        QCOMPARE(filters.size(), 3);
        QVERIFY(filters.at(0).startsWith(Strings::text("t_scan_images_documents")));
        for (const QString pattern : {"*.png", "*.jpg", "*.pdf", "*.svg"})
            QVERIFY2(filters.at(0).contains(pattern), qPrintable(pattern));
        QVERIFY(filters.at(1).startsWith(Strings::text("t_scan_images")));
        // The filter for pictures alone must leave documents out, or it would be the same as the
        // combined one.
        QVERIFY(!filters.at(1).contains(QStringLiteral("*.pdf")));
        QVERIFY(filters.at(2).startsWith(Strings::text("t_scan_documents")));
        QCOMPARE(dialog->selectedNameFilter(), filters.at(0));

        // The file typed and opened is scanned; the sheet goes.
        QSignalSpy scanned(m_screen.scanner.data(), &QRScannerVC::imageScanned);
        name->setText(symbolPath(QStringLiteral("qr_code")));
        // accept() is protected in QFileDialog and public in QDialog, hence the cast; as it is
        // virtual, the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept(); // as its Open button does
        QTRY_VERIFY(!ModalLayer::shownCard(window));
        QTRY_COMPARE(scanned.size(), 1);
        // Later tests that open the dialog shouldn't find the folder set by this one.
        QFile::remove(userDirs);
    }

    // Opened to pick a file (Ctrl+O from the tabs), the scanner asks for the camera once the
    // file dialog has closed, not over it.
    void cameraIsAskedForAfterTheFileDialog()
    {
        Permissions::shared().setState(Permissions::Capability::Camera,
                                       Permissions::State::NotDetermined);
        QList<QPointer<AlertController>> alerts;
        // The hook collects the alerts in a local list that it captures by reference, so it has to
        // be removed before the test returns.
        AlertController::setPresentationHook(
            [&alerts](AlertController* alert) { alerts << alert; });
        // Without settling, the events posted by the presentation stay in the queue. With it the
        // camera question could come before openImage() had a chance to hold it back.
        presentScanner(false);
        m_screen.scanner->openImage();
        auto* dialog =
            m_screen.scanner->window()->findChild<QFileDialog*>(QStringLiteral("openImageDialog"));
        QTRY_VERIFY(dialog && dialog->isVisible());
        // The question was due before this later event: it did not come.
        bool later = false;
        // Posted after the presentation's events, and Qt delivers posted events of equal priority
        // in order, so once this has run the question has had its turn.
        QMetaObject::invokeMethod(
            this, [&later] { later = true; }, Qt::QueuedConnection);
        QTRY_VERIFY(later);
        QVERIFY(alerts.isEmpty());
        QVERIFY(!m_camera->opened);

        // Closing the dialog without a file is enough; the question must come then, once and not
        // once for each delay.
        dialog->reject();
        QTRY_COMPARE(alerts.size(), 1);
        QVERIFY(alerts.first());
        QCOMPARE(alerts.first()->title(), Strings::text("t_allow_camera"));
        // The action with index 1 is the one that grants access: the camera opens after it.
        alerts.first()->triggerAction(1);
        QTRY_VERIFY(m_camera->opened && m_camera->running);
        AlertController::setPresentationHook({});
    }

    // A camera that comes (or is found missing) while an image's codes wait to be picked
    // leaves the picture's words alone; once the picture is left, the camera's state shows.
    void cameraChangesKeepThePicturesWords()
    {
        m_nextCamera = [&]() -> std::unique_ptr<CameraSource> {
            auto camera = std::make_unique<FakeCameraSource>();
            // The camera object is there but reports no device. The test changes this later on the
            // same object, as when a camera is plugged in.
            camera->deviceFound = false;
            m_camera = camera.get();
            return camera;
        };
        QTest::ignoreMessage(QtWarningMsg, "Failed to get the camera device");
        presentScanner();
        QTRY_COMPARE(m_screen.scanner->message(), Strings::text("t_scan_no_camera"));
        const QString file = QDir(GlimmetTest::runDirectory().path()).filePath("two.png");
        QVERIFY(scene({{QStringLiteral("qr_code"), QPoint(330, 360)},
                       {QStringLiteral("code_128"), QPoint(930, 360)}})
                    .save(file));
        // Connected after the scanner has shown its words about the missing camera, so just the
        // read of the picture is counted.
        QSignalSpy scanned(m_screen.scanner.data(), &QRScannerVC::imageScanned);
        m_screen.scanner->scanImageFile(file);
        QTRY_COMPARE(scanned.size(), 1);
        QVERIFY(m_screen.scanner->pickerView());
        QCOMPARE(m_screen.scanner->message(), Strings::text("t_scan_pick_code"));

        // The camera comes: the marks and their words stay, the camera waits.
        m_camera->deviceFound = true;
        emit m_camera->camerasChanged();
        // Lets anything the change has posted run, so that a late restart of the camera would show
        // up in the checks below.
        QCoreApplication::processEvents();
        QVERIFY(m_screen.scanner->pickerView());
        QCOMPARE(m_screen.scanner->message(), Strings::text("t_scan_pick_code"));
        // The camera is available now but held back, as its picture would take the place of the
        // image whose codes are being offered.
        QVERIFY(!m_camera->running);
        // Escape leaves the picture: the camera scans, with no words left over.
        QTest::keyClick(m_screen.scanner->pickerView(), Qt::Key_Escape);
        QTRY_VERIFY(!m_screen.scanner->pickerView());
        QTRY_VERIFY(m_camera->running);
        // The words about the missing camera must not return either, since there is a camera by
        // now.
        QCOMPARE(m_screen.scanner->message(), QString());
        m_nextCamera = {};
    }

    // Minimising and restoring the window while an image is read (or its codes wait to be
    // picked) is no navigation: the picture, its marks and the stopped camera stay.
    void restoringTheWindowKeepsTheImageRead_data()
    {
        // Both rows matter because restoring a window resumes a running camera in one and looks
        // for a missing one in the other; neither may replace the image.
        QTest::addColumn<bool>("withCamera");
        QTest::newRow("camera") << true;
        QTest::newRow("no camera") << false;
    }

    void restoringTheWindowKeepsTheImageRead()
    {
        QFETCH(bool, withCamera);
        if (!withCamera) {
            // Same arrangement as in cameraChangesKeepThePicturesWords(), but here the device
            // stays missing throughout.
            m_nextCamera = [&]() -> std::unique_ptr<CameraSource> {
                auto camera = std::make_unique<FakeCameraSource>();
                camera->deviceFound = false;
                m_camera = camera.get();
                return camera;
            };
            QTest::ignoreMessage(QtWarningMsg, "Failed to get the camera device");
        }
        presentScanner();
        const QString file = QDir(GlimmetTest::runDirectory().path()).filePath("two.png");
        QVERIFY(scene({{QStringLiteral("qr_code"), QPoint(330, 360)},
                       {QStringLiteral("code_128"), QPoint(930, 360)}})
                    .save(file));
        QSignalSpy scanned(m_screen.scanner.data(), &QRScannerVC::imageScanned);
        m_screen.scanner->scanImageFile(file);
        // The read's answer comes through the event loop, so after both of these.
        WindowSystem::minimise(m_screen.window.get());
        WindowSystem::restore(m_screen.window.get());
        QTRY_COMPARE(scanned.size(), 1);
        // The image must have survived both window changes, which happened before its result came
        // in.
        QVERIFY(m_screen.scanner->isShowingImage());
        QVERIFY(m_screen.scanner->pickerView());
        QCOMPARE(m_screen.scanner->pickerView()->marks().size(), 2);
        QVERIFY(!m_camera->running);
        // Again while the marks wait for a choice.
        WindowSystem::minimise(m_screen.window.get());
        WindowSystem::restore(m_screen.window.get());
        // Runs what restoring the window has posted, so a delayed return to the camera would be
        // noticed before the marks are checked.
        QCoreApplication::processEvents();
        QVERIFY(m_screen.scanner->pickerView());
        QVERIFY(!m_camera->running);
        // Taking the first mark shows that the picker still works after the restores and isn't
        // just visible.
        QTest::keyClick(m_screen.scanner->pickerView(), Qt::Key_Return);
        QTRY_VERIFY(codePage());
        QCOMPARE(allCodes().size(), 1);
    }

    // With the camera's picture on screen, it pauses while the window is minimised.
    void minimisedWindowPausesTheCamera()
    {
        presentScanner();
        QVERIFY(m_camera->running);
        // Checked with no event loop in between, so the camera must stop and start again together
        // with the change of the window's state.
        WindowSystem::minimise(m_screen.window.get());
        QVERIFY(!m_camera->running);
        WindowSystem::restore(m_screen.window.get());
        QVERIFY(m_camera->running);
        // After the pause a code is still read, so the frame scanner is connected to the camera
        // again and not just the running flag set.
        showToCamera(scene(QStringLiteral("qr_code")));
        QVERIFY(codePage());
    }

    void imageWithoutCodeKeepsScanning()
    {
        presentScanner();
        QImage blank(640, 480, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QSignalSpy scanned(m_screen.scanner.data(), &QRScannerVC::imageScanned);
        m_screen.scanner->scanImage(blank);
        // The signal comes for an image with nothing in it too; without that, a listener would
        // wait for ever.
        QTRY_COMPARE(scanned.size(), 1);
        QCOMPARE(m_screen.scanner->message(), Strings::text("t_scan_no_code"));
        QVERIFY(m_camera->running);
        // The still picture has made way for the camera's, and the frame is back in the middle as
        // at the start.
        QVERIFY(!m_screen.scanner->videoPreviewLayer()->isShowingStillImage());
        QCOMPARE(frameCentre(), screenCentre());
        QCOMPARE(allCodes().size(), 0);
        // A file that is no image says so and loses nothing.
        const QString bogus = QDir(GlimmetTest::runDirectory().path()).filePath("bogus.png");
        QFile out(bogus);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The name says PNG and the content does not, so the failure comes from decoding the
        // bytes.
        out.write("not a picture");
        out.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cannot read ")));
        m_screen.scanner->scanImageFile(bogus);
        // There is no waiting here: a file that can't be decoded is refused inside
        // scanImageFile(), before any background read.
        QCOMPARE(m_screen.scanner->message(), Strings::text("t_scan_unreadable_image"));
        QVERIFY(m_camera->running);
        // One that claims more pixels than Glimmet reads is refused from its header.
        const QString huge = QDir(GlimmetTest::runDirectory().path()).filePath("huge.pbm");
        QFile hugeFile(huge);
        QVERIFY(hugeFile.open(QIODevice::WriteOnly));
        // The 15 bytes claim 10000 × 10000, or 100 million pixels. If the size were not checked
        // first, the reader would set aside memory for a picture that isn't there.
        hugeFile.write("P4\n10000 10000\n"); // the header is all that is looked at
        hugeFile.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cannot read ")));
        m_screen.scanner->scanImageFile(huge);
        // The limit is written into the message, so a change of the limit has to be made here too.
        QCOMPARE(m_screen.scanner->message(), Strings::text("t_scan_image_too_large").arg(64));
        QCOMPARE(allCodes().size(), 0);
    }

    // The first word selects how the data arrives and the second what it carries; pasteAndDrop()
    // looks at the start and the end of the string.
    void pasteAndDrop_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("paste image") << "paste image";
        QTest::newRow("paste file") << "paste file";
        QTest::newRow("drop file") << "drop file";
        QTest::newRow("drop image") << "drop image";
    }

    void pasteAndDrop()
    {
        QFETCH(QString, how);
        presentScanner();
        const QString file = QDir(GlimmetTest::runDirectory().path()).filePath("dm.png");
        QVERIFY(scene(QStringLiteral("data_matrix")).save(file));
        // Made on the heap because the clipboard takes ownership of it; in the drop branch it
        // stays with the test and is deleted there.
        auto* data = new QMimeData;
        if (how.endsWith(QStringLiteral("image")))
            data->setImageData(scene(QStringLiteral("data_matrix")));
        else
            data->setUrls({QUrl::fromLocalFile(file)});
        if (how.startsWith(QStringLiteral("paste"))) {
            QGuiApplication::clipboard()->setMimeData(data);
            QTest::keyClick(m_screen.scanner, Qt::Key_V, Qt::ControlModifier);
        } else {
            // Both events go straight to the scanner, the enter event first, since a real drop
            // happens only where the enter was accepted.
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(m_screen.scanner, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(m_screen.scanner, &drop);
            delete data;
        }
        QTRY_VERIFY(codePage());
        QCOMPARE(*codePage()->code()->rawValue(), QStringLiteral("Glimmet DM"));
        QCOMPARE(codePage()->code()->type(), QRCodeType::bar);
    }

    // A picture the scanner is opened on (the main screen's Ctrl+V, a file, a document) is
    // read with no camera question; the question comes once the camera shows again.
    void picturesAskForNoCamera_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("paste image") << "paste image";
        QTest::newRow("image file") << "image file";
        QTest::newRow("document") << "document";
    }

    void picturesAskForNoCamera()
    {
        QFETCH(QString, how);
        // Access is undecided, so any use of the camera would have to ask first, and a question
        // asked too early can be caught.
        Permissions::shared().setState(Permissions::Capability::Camera,
                                       Permissions::State::NotDetermined);
        QList<QPointer<AlertController>> alerts;
        AlertController::setPresentationHook(
            [&alerts](AlertController* alert) { alerts << alert; });
        // The guard also runs when a check fails and the test returns early. It is declared after
        // the list and so destroyed before it: the hook is gone before the list it refers to, and
        // alerts still alive are deleted.
        const auto unhook = qScopeGuard([&alerts] {
            AlertController::setPresentationHook({});
            for (const auto& alert : alerts)
                delete alert.data();
        });
        const QString file = QDir(GlimmetTest::runDirectory().path()).filePath("dm.png");
        QVERIFY(scene(QStringLiteral("data_matrix")).save(file));
        // The posted events are held back, as the picture has to reach the scanner before the
        // camera question is due.
        presentScanner(false);
        if (how == QLatin1String("paste image")) {
            auto* data = new QMimeData;
            data->setImageData(scene(QStringLiteral("data_matrix")));
            QGuiApplication::clipboard()->setMimeData(data);
            m_screen.scanner->pasteImage();
        } else if (how == QLatin1String("image file")) {
            m_screen.scanner->scanImageFile(file); // as a dropped file or `glimmet IMAGE`
        } else {
            QFile image(file);
            QVERIFY(image.open(QIODevice::ReadOnly));
            // The picture is embedded as base64 in an SVG of the same 1280 × 720, so the document
            // shows the same code as the other two rows at the same scale.
            const QByteArray svg =
                QByteArrayLiteral("<svg xmlns='http://www.w3.org/2000/svg' "
                                  "xmlns:xlink='http://www.w3.org/1999/xlink' width='1280' "
                                  "height='720'><image width='1280' height='720' "
                                  "xlink:href='data:image/png;base64,") +
                image.readAll().toBase64() + QByteArrayLiteral("'/></svg>");
            m_screen.scanner->scanDocument(svg, DocumentReader::Format::Svg);
        }
        QTRY_VERIFY_WITH_TIMEOUT(codePage(), 20000);
        QCOMPARE(*codePage()->code()->rawValue(), QStringLiteral("Glimmet DM"));
        // The code page is open by now, so the whole read went by without a question and without
        // the camera being opened.
        QVERIFY(alerts.isEmpty());
        QVERIFY(!m_camera->opened);

        // Leaving the code page brings the camera view back, and this is the first moment when
        // access is needed.
        m_screen.navigation->popViewController(false);
        QTRY_COMPARE(alerts.size(), 1);
        QVERIFY(alerts.first());
        QCOMPARE(alerts.first()->title(), Strings::text("t_allow_camera"));
    }

    void scanFromScreen()
    {
        // A code shown by another window; the grab of the screen finds it.
        QLabel other;
        // Drawn at half size: the symbol of up to 300 pixels becomes about 150 on the screen,
        // which is still large enough to be read from the grab.
        other.setPixmap(QPixmap::fromImage(scene(QStringLiteral("qr_code")).scaled(640, 360)));
        other.setGeometry(0, 0, 640, 360);
        other.show();
        // The grab takes what is on the screen, so the label must really be painted there before
        // the scan starts.
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        presentScanner();
        QSignalSpy scanned(m_screen.scanner.data(), &QRScannerVC::imageScanned);
        m_screen.scanner->findChild<Button*>(QStringLiteral("buttonScanScreen"))->click();
        // Ends as soon as the grab was read, whether or not it held a code; the next line then
        // insists on the code page, so a scan that finds nothing fails sooner than the full ten
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(codePage() || !scanned.isEmpty(), 10000);
        QTRY_VERIFY(codePage());
        QCOMPARE(*codePage()->code()->rawValue(), QStringLiteral("Glimmet QR"));
    }

    void realPhotos_data()
    {
        // Skipping while the rows are made skips the test as a whole, so a clone without the
        // samples doesn't report failures.
        if (!GlimmetTest::hasShared())
            QSKIP("needs the shared samples (../shared), which are not beside this clone");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QStringList>("accepted");
        QFile manifest(GlimmetTest::sharedPath(QStringLiteral("samples/barcodes/MANIFEST.tsv")));
        QVERIFY(manifest.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = manifest.readAll().split('\n');
        // Begins at 1 because the first line holds the column names.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> fields = lines[i].split('\t');
            // Leaves out lines with fewer than four fields, such as the empty one after the last
            // newline.
            if (fields.size() < 4)
                continue;
            QStringList accepted;
            // The third field is a single JSON string, and the brackets make it an array of one,
            // because a document is parsed as an object or an array. The field "abc" becomes
            // ["abc"], which also resolves its escapes.
            accepted << QJsonDocument::fromJson("[" + fields[2] + "]").array().at(0).toString();
            // The fourth field is a JSON array already and adds further texts that are right for
            // the same photo; an empty one adds nothing.
            for (const auto& value : QJsonDocument::fromJson(fields[3]).array())
                accepted << value.toString();
            QTest::newRow(fields[0].constData()) << QString::fromUtf8(fields[0]) << accepted;
        }
    }

    void realPhotos()
    {
        QFETCH(QString, image);
        QFETCH(QStringList, accepted);
        const QString samples = GlimmetTest::sharedPath(QStringLiteral("samples/barcodes/"));
        // Names the missing sample at once instead of letting the read run into its timeout.
        QVERIFY2(QFile::exists(samples + image),
                 qPrintable(samples + image + QStringLiteral(" is missing")));
        presentScanner();
        m_screen.scanner->scanImageFile(samples + image);
        QTRY_VERIFY(codePage());
        // Any text listed for the photo will do, since a picture may be read correctly in more
        // than one way.
        QVERIFY2(accepted.contains(*codePage()->code()->rawValue()),
                 qPrintable(*codePage()->code()->rawValue()));
    }

    void fileCameraReadsTheVideo()
    {
        const QString video = videoPath("scan-720p.webm");
        QVERIFY(QFile::exists(video));
        // A pointer of the concrete type, as the player needed further down is not part of
        // m_camera, which this test leaves alone.
        QPointer<FileCameraSource> file;
        m_nextCamera = [&]() -> std::unique_ptr<CameraSource> {
            auto camera = std::make_unique<FileCameraSource>(video);
            file = camera.get();
            return camera;
        };
        presentScanner();
        QVERIFY(file);
        // The unreadable code comes first: the frame goes to it, no record is made.
        QTRY_VERIFY_WITH_TIMEOUT(frameCentre() != screenCentre() || codePage(), 15000);
        QCOMPARE(allCodes().size(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(codePage(), 20000);
        // The picture in its own colours: the video's grey-beige ground, not tinted.
        const QImage shown = m_screen.scanner->videoPreviewLayer()->currentImage();
        QVERIFY(!shown.isNull());
        // The pixel near the corner belongs to the ground and not to a code. A ground like the one
        // scene() paints, 190, 186, 178, passes with differences of 4 and 8, while a colour cast
        // or swapped channels would push them past 12 or 16.
        const QColor ground = shown.pixelColor(5, 5);
        QVERIFY2(std::abs(ground.red() - ground.green()) < 12 &&
                     std::abs(ground.green() - ground.blue()) < 16 && ground.red() > 180,
                 qPrintable(ground.name()));
        QCOMPARE(*codePage()->code()->rawValue(), QStringLiteral("Glimmet camera one"));
        QCOMPARE(codePage()->code()->type(), QRCodeType::qr);
        QCOMPARE(codePage()->mode(), QRCodeTVCMode::add);
        QVERIFY(m_screen.scanner->frameScanner()->framesRead() > 0);
        // Back to the camera once the first code is out of the picture: the second follows.
        file->player()->setPosition(6500);
        // A seek takes effect later and may land slightly before the position asked for, hence the
        // wait and the margin of 100 ms.
        QTRY_VERIFY(file->player()->position() >= 6400);
        m_screen.navigation->popViewController(false);
        QTRY_VERIFY_WITH_TIMEOUT(codePage(), 20000);
        QCOMPARE(*codePage()->code()->rawValue(), QStringLiteral("https://glimmet.example/two"));
        QCOMPARE(codePage()->code()->contentKind(), QRCodeContentType::url);
        // The first, unsaved, went when the page went back to the camera.
        QCOMPARE(allCodes().size(), 1);
    }

    // The whole way of a scan: the file camera shows a code, its page opens in add mode, the
    // place is switched on (positions replayed from a recorded walk, addresses from a
    // stand-in geocoding service), Save and confirm: the store holds the code and its place.
    void fileCameraCodeKeepsWhereItWasScanned()
    {
        // Declared first, so that it outlives everything else in the test that uses the replayed
        // positions and the addresses.
        ScanPlace place;
        const QString video = videoPath("scan-720p.webm");
        m_nextCamera = [&]() -> std::unique_ptr<CameraSource> {
            return std::make_unique<FileCameraSource>(video);
        };
        presentScanner();
        QTRY_VERIFY_WITH_TIMEOUT(codePage(), 20000);
        // Guarded, because the lambda below uses the page over several waits during which events
        // run.
        QPointer<QRCodeTVC> page = codePage();
        QCOMPARE(page->mode(), QRCodeTVCMode::add);
        // Kept to be compared with the stored record, whose time must be that of the scan and not
        // that of saving.
        const double scannedAt = page->code()->timestamp();
        // The row is scrolled into view and laid out first, so that cellForRow() has a cell to
        // return for a section further down the page.
        const auto cell = [&page](QRCodeSection section) {
            TableView* table = page->tableView();
            const IndexPath path{int(section), 0};
            table->scrollToRow(path, TableView::ScrollPosition::None, false);
            table->layoutIfNeeded();
            return table->cellForRow(path);
        };
        auto* toggle = qobject_cast<QRCellSwitch*>(cell(QRCodeSection::saveLocation));
        QVERIFY(toggle);
        // Clicks the switch as a user would; the location permission is granted as a result and
        // isn't set by the test.
        QTest::mouseClick(toggle->switcher(), Qt::LeftButton);
        QTRY_COMPARE(Permissions::shared().state(Permissions::Capability::Location),
                     Permissions::State::Authorized);
        const QString line = ScanPlace::addressLine();
        // The cell is looked up again on each try, since the table may replace it when the address
        // arrives.
        QTRY_COMPARE_WITH_TIMEOUT(
            qobject_cast<QRCellCodeItem*>(cell(QRCodeSection::location))->labelSubtitle()->text(),
            line, 5000);
        // value(0) returns null for an empty list, so a missing button fails the next check
        // instead of reading past the end.
        BarButtonItem* save = page->navigationItem()->rightBarButtonItems().value(0);
        QVERIFY(save);
        QTest::mouseClick(page->navigationController()->navigationBar()->buttonFor(save),
                          Qt::LeftButton);

        // Read back from the file, apart from the application's own context.
        const auto saved = [&]() -> std::shared_ptr<Code> {
            StoreError error;
            // A second context reads the store file from disk, so a record that is still unsaved
            // in the application's context is not found.
            auto store = ManagedObjectContext::open(AMCoreData::storePath(), &error);
            // If the store can't be opened the list is empty and the function returns null, so the
            // wait below simply tries again.
            for (const auto& record :
                 store ? store->fetch<Code>({}, &error) : QList<std::shared_ptr<Code>>()) {
                // Requires the place as well as the text, so a code stored without its location
                // doesn't count as saved.
                if (record->rawValue() == QStringLiteral("Glimmet camera one") &&
                    record->location())
                    return record;
            }
            return nullptr;
        };
        // Each try opens the file anew, so a save that finishes a little later is still seen.
        QTRY_VERIFY_WITH_TIMEOUT(saved(), 5000);
        const auto record = saved();
        QCOMPARE(record->type(), QRCodeType::qr);
        QCOMPARE(record->contentKind(), QRCodeContentType::string);
        // Compared exactly: the time of the scan must go to disk and back without being rounded.
        QCOMPARE(record->timestamp(), scannedAt);
        // A thousandth of a degree of latitude is about 111 metres, so the stored place may be any
        // point close to the expected one and not just its exact position.
        QVERIFY(qAbs(record->location()->lat() - ScanPlace::latitude) < 0.001);
        QVERIFY(qAbs(record->location()->lon() - ScanPlace::longitude) < 0.001);
        QCOMPARE(record->location()->address(), line);
    }
};

// As the Q_OBJECT class stands in this source file, the .moc file generated for it is included
// below; without it the program has no meta-object to run the slots from.
GLIMMET_TEST_MAIN(TestQRScannerVC)
#include "tst_QRScannerVC.moc"

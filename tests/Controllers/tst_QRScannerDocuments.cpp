/*
 * Drives the scanner screen with PDF and SVG input instead of camera frames, and checks what it
 * does with the codes found. presentScanner() swaps in a fake camera and shows the screen; a test
 * then hands over a file, clipboard content or a drop and waits for documentScanned, the picker's
 * marks or a code page. Reading goes on in the background, so results are polled with a timeout.
 * The tests share two PDFs written once at the start and one store of codes, which is emptied
 * before each test so that counts start at zero.
 */
#include "App/MainStoryboard.h"
#include "Controllers/QRCodeTVC.h"
#include "Controllers/QRContinuousScan.h"
#include "Controllers/QRScannerVC.h"
#include "Kit/Animation/Animator.h"
#include "Kit/Controls/Button.h"
#include "Kit/Navigation/AppWindow.h"
#include "Kit/Navigation/NavigationController.h"
#include "Kit/Navigation/Storyboard.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Model/ManagedObjectContext.h"
#include "Platform/Permissions.h"
#include "Platform/Strings.h"
#include "Views/QRCodePickerView.h"
#include "Views/QRPageStepper.h"
#include "fakes/FakeCameraSource.h"
#include "support/DocumentFixtures.h"
#include "support/GlimmetTest.h"
#include "support/ScannerScreen.h"

#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

using namespace DocumentFixtures;

namespace {

// Resolves a name inside the run directory, so a PDF written in initTestCase() is found again by
// the tests under the same short name.
QString runFile(const char* name)
{
    return QDir(GlimmetTest::runDirectory().path()).filePath(QLatin1String(name));
}

// Reads through the application's own context, the one init() deletes from, so the result is what
// the scanner itself has recorded.
QList<std::shared_ptr<Code>> allCodes()
{
    return AMCoreData::fetch<Code>(AMCoreData::context());
}

} // namespace

// Documents in the scanner: opened, dropped or pasted; one code is taken at once, several on
// several pages are offered page by page.
class TestQRScannerDocuments : public QObject
{
    Q_OBJECT

    ScannerScreen m_screen;
    // The scanner gets the camera as a unique_ptr and so owns it; this guarded pointer turns null
    // when the camera is destroyed instead of dangling.
    QPointer<FakeCameraSource> m_camera;

    void presentScanner()
    {
        // The factory has to be in place before present(), because the scanner takes its camera
        // from there. The raw pointer is kept before the unique_ptr is handed over.
        QRScannerVC::setCameraFactory([this]() -> std::unique_ptr<CameraSource> {
            auto camera = std::make_unique<FakeCameraSource>();
            m_camera = camera.get();
            return camera;
        });
        m_screen.present();
    }

    QRCodeTVC* codePage() const { return m_screen.codePage(); }

private slots:
    void initTestCase()
    {
        // With instant animations a page or stepper reaches its end state without a transition,
        // which the checks made right after a click rely on.
        Animator::setInstant(true);
        Strings::install();
        MainStoryboard::registerScreens();
        Permissions::shared().setState(Permissions::Capability::Camera,
                                       Permissions::State::Authorized);
        // A ticket with codes on pages 1 and 3 (page 2 has none), and one with one code.
        QVERIFY(writePdf(
            runFile("tickets.pdf"),
            {{{aztecTicket()}, {}, {}}, {{}, {}, {}}, {{pdf417Ticket(), qrTicket()}, {}, {}}}));
        // One code on one page is the case with nothing to choose; oneCodeIsTakenAtOnce() and
        // pasteAndDrop() both read this file.
        QVERIFY(writePdf(runFile("event.pdf"), {{{qrTicket()}, {}, {}}}));
    }

    void init()
    {
        // Tests compare allCodes().size() with fixed numbers, so a record left by the test before
        // would make them fail.
        for (const auto& code : allCodes())
            AMCoreData::context()->deleteObject(code);
    }

    void cleanup()
    {
        // The window goes first, and the scanner with it; after that the factory, whose lambda
        // captures this object, is replaced by an empty one.
        m_screen.window.reset();
        QRScannerVC::setCameraFactory({});
    }

    // Closing the scanner while it reads a long document neither waits for the read (the
    // window would freeze until it ends) nor leaves it running: it is told to stop.
    void closingMidDocumentDoesNotWait()
    {
        QFile file(runFile("print.pdf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Fifty pages keep the reader busy well past the wait of 200 ms below; with a short
        // document the read could end before the window closes and the test would prove nothing.
        file.write(handWrittenPdf(50, "0 0 595 842", printedMarks()));
        file.close();
        QThreadPool* pool = QThreadPool::globalInstance();
        // The checks below count the threads of the global pool, so one still busy from an earlier
        // test would be mistaken for this read.
        QTRY_COMPARE(pool->activeThreadCount(), 0);
        presentScanner();
        m_screen.scanner->scanImageFile(file.fileName());
        // The read has to be on the pool as soon as scanImageFile() returns, as no events are
        // processed in between.
        QVERIFY(pool->activeThreadCount() > 0);
        // Gives the read time to get into the document, so that the window closes in the middle of
        // it and not before it begins.
        QTest::qWait(200);
        m_screen.window.reset();
        // The scanner is destroyed together with the window, while the reading thread is still at
        // work; the thread must therefore not depend on the scanner being alive.
        QVERIFY(!m_screen.scanner);
        QVERIFY(pool->activeThreadCount() > 0); // still ending, not waited for
        QTRY_COMPARE_WITH_TIMEOUT(pool->activeThreadCount(), 0, 20000);
    }

    void oneCodeIsTakenAtOnce()
    {
        presentScanner();
        // The spy is connected before the read starts, so the signal can't be missed.
        QSignalSpy read(m_screen.scanner.data(), &QRScannerVC::documentScanned);
        m_screen.scanner->scanImageFile(runFile("event.pdf"));
        QVERIFY(!m_camera->running); // the camera rests while the document is read
        QTRY_COMPARE_WITH_TIMEOUT(read.size(), 1, 30000);
        QTRY_VERIFY(codePage());
        // The value is optional; the page waited for above comes from a code that was read, so it
        // is dereferenced directly.
        QCOMPARE(*codePage()->code()->rawValue(), qrTicket().text);
        QCOMPARE(codePage()->code()->type(), QRCodeType::qr);
    }

    void pagesWithCodesAreOfferedInTurn()
    {
        presentScanner();
        QSignalSpy read(m_screen.scanner.data(), &QRScannerVC::documentScanned);
        m_screen.scanner->scanImageFile(runFile("tickets.pdf"));
        QTRY_COMPARE_WITH_TIMEOUT(read.size(), 1, 30000);
        // The first argument is 3 here: tickets.pdf holds three codes, one on page 1 and two on
        // page 3, and it has three pages as well.
        QCOMPARE(read.first().first().toInt(), 3);
        QVERIFY(!codePage());
        // Pages count from 1; 0 is what documentPage() returns once no document is shown, as
        // checked further down.
        QCOMPARE(m_screen.scanner->documentPage(), 1);
        QRPageStepper* stepper = m_screen.scanner->pageStepper();
        QVERIFY(stepper && stepper->isVisibleTo(m_screen.scanner));
        // The words name the page's place in the whole document: page 1 of 3, although just two of
        // the pages have codes to offer.
        QCOMPARE(stepper->text(), Strings::text("t_scan_page").arg(1).arg(3));
        // It sits clear of the continuous toggle and the buttons at the top.
        const auto onScanner = [this](const QWidget* widget) {
            // The widgets may have different parents, so each rectangle is mapped into the
            // scanner's coordinates before two of them are compared.
            return QRect(widget->mapTo(m_screen.scanner.data(), QPoint()), widget->size());
        };
        for (const QWidget* other :
             {static_cast<QWidget*>(m_screen.scanner->continuousScan()->toggle()),
              static_cast<QWidget*>(m_screen.scanner->buttonCancel()),
              static_cast<QWidget*>(m_screen.scanner->buttonTorch())}) {
            // A hidden control still has a geometry, which may lie anywhere, so it is left out of
            // the comparison.
            if (other->isVisibleTo(m_screen.scanner))
                QVERIFY2(!onScanner(stepper).intersects(onScanner(other)),
                         qPrintable(other->objectName()));
        }
        QVERIFY(m_screen.scanner->pickerView());
        QCOMPARE(m_screen.scanner->pickerView()->marks().size(), 1);
        QCOMPARE(m_screen.scanner->message(), Strings::text("t_scan_pick_one_code"));
        // Page 1 is the first with codes, so there is nothing to go back to; in the same way the
        // next button is off on page 3.
        QVERIFY(!stepper->previousButton()->isEnabled());

        // The next page with codes is page 3 (page 2 has none); Page Up comes back.
        stepper->nextButton()->click();
        QCOMPARE(m_screen.scanner->documentPage(), 3);
        QCOMPARE(stepper->text(), Strings::text("t_scan_page").arg(3).arg(3));
        QCOMPARE(m_screen.scanner->pickerView()->marks().size(), 2);
        QCOMPARE(m_screen.scanner->message(), Strings::text("t_scan_pick_code"));
        QVERIFY(!stepper->nextButton()->isEnabled());
        // The keys go to the scanner itself and not to the picker, so turning pages must work
        // without the focus being on the marks.
        QTest::keyClick(m_screen.scanner, Qt::Key_PageUp);
        QCOMPARE(m_screen.scanner->documentPage(), 1);
        QTest::keyClick(m_screen.scanner, Qt::Key_PageDown);
        QCOMPARE(m_screen.scanner->documentPage(), 3);

        // A click inside a mark takes that code; the stepper goes with the document.
        QRCodePickerView* picker = m_screen.scanner->pickerView();
        // The polygon is copied, since the picker may go once the click is handled. Marks are in
        // the picker's own coordinates, which is why the click needs no mapping.
        const QPolygonF mark = picker->marks().at(1);
        QTest::mouseClick(picker, Qt::LeftButton, {}, mark.boundingRect().center().toPoint());
        QTRY_VERIFY(codePage());
        const QString taken = *codePage()->code()->rawValue();
        // The order in which the reader lists the two codes of page 3 is left open, so either text
        // is accepted for the second mark.
        QVERIFY(taken == qrTicket().text || taken == boardingPass());
        QVERIFY(!stepper->isVisibleTo(m_screen.scanner));
        QCOMPARE(m_screen.scanner->documentPage(), 0);
        // Of the three codes in the document only the one clicked becomes a record.
        QCOMPARE(allCodes().size(), 1);

        // Back from the code page, scanning goes on; Escape leaves a document's choice too.
        m_screen.navigation->popViewController(false);
        QTRY_VERIFY(!codePage());
        QVERIFY(m_camera->running);
        m_screen.scanner->scanImageFile(runFile("tickets.pdf"));
        QTRY_VERIFY_WITH_TIMEOUT(m_screen.scanner->pickerView(), 30000);
        QTest::keyClick(m_screen.scanner, Qt::Key_Escape);
        QTRY_VERIFY(!m_screen.scanner->pickerView());
        // This is the pointer taken while the first document was shown, so the test counts on the
        // scanner keeping one stepper for all its documents.
        QVERIFY(!stepper->isVisibleTo(m_screen.scanner));
        QVERIFY(m_camera->running);
        QVERIFY(m_screen.root->presentedViewController()); // the scanner itself stays
    }

    // Codes in a page's corners are never under the controls: the page is fitted between the
    // buttons and the stepper at the top and the words and the bar at the bottom, in a phone's
    // window too, and the marks follow the page when the window changes its size.
    void marksClearOfTheControls()
    {
        presentScanner();
        // (Clear of the lines of text the pages carry at the top, from 20 mm in.)
        const QList<PageSpec> pages = {{{qrTicket({189, 2})}, {}, {}},
                                       {{pdf417Ticket({4, 270}), qrTicket({2, 30})}, {}, {}}};
        // Page 1 carries one code and page 2 carries two, so the number of marks expected further
        // down equals the page number.
        QVERIFY(writePdf(runFile("corners.pdf"), pages));
        QSignalSpy read(m_screen.scanner.data(), &QRScannerVC::documentScanned);
        m_screen.scanner->scanImageFile(runFile("corners.pdf"));
        QTRY_COMPARE_WITH_TIMEOUT(read.size(), 1, 30000);
        QVERIFY(m_screen.scanner->pickerView());

        QRScannerVC* scanner = m_screen.scanner.data();
        const auto onScanner = [scanner](const QWidget* widget) {
            return QRect(widget->mapTo(scanner, QPoint()), widget->size());
        };
        // The open button stands for the whole bar it sits in, hence its parent widget; marks must
        // keep clear of the bar's empty parts too.
        const QList<QWidget*> controls = {
            scanner->buttonCancel(),
            scanner->buttonTorch(),
            scanner->buttonCamera(),
            scanner->continuousScan()->toggle(),
            scanner->pageStepper(),
            scanner->findChild<QWidget*>(QStringLiteral("buttonOpenImage"))->parentWidget(),
            scanner->findChild<QWidget*>(QStringLiteral("scannerMessage"))};
        // One narrow and tall, one in between, one wide and low: the last leaves the least height
        // between the controls at the top and at the bottom.
        for (const QSize size : {QSize(360, 720), QSize(800, 600), QSize(1024, 500)}) {
            m_screen.window->resize(size);
            // The window system may apply a new size later, and marks measured before that would
            // belong to the old layout.
            QTRY_COMPARE(scanner->window()->size(), size);
            for (int page : {1, 2}) {
                // A resize keeps the page shown. The first size starts on page 1; each later one
                // starts on page 2, where the size before ended, and so goes back by the previous
                // button.
                if (scanner->documentPage() != page)
                    (page == 1 ? scanner->pageStepper()->previousButton()
                               : scanner->pageStepper()->nextButton())
                        ->click();
                QCOMPARE(scanner->documentPage(), page);
                // Fetched again for each page and size, so that no picker from before a page turn
                // or a resize is used.
                QRCodePickerView* picker = scanner->pickerView();
                QVERIFY(picker);
                QCOMPARE(picker->marks().size(), page);
                const QRect still = scanner->videoPreviewLayer()->stillArea();
                for (const QPolygonF& mark : picker->marks()) {
                    // Marks are in picker coordinates with fractions; the bounds are rounded
                    // outwards to whole pixels and then moved into the scanner's coordinates,
                    // where the controls are measured.
                    const QRect bounds = mark.boundingRect().toAlignedRect().translated(
                        picker->mapTo(scanner, QPoint()));
                    // The bounds were rounded outwards and may stick out by up to a pixel, so they
                    // are drawn in by one on each side before the test against the still picture's
                    // area.
                    QVERIFY2(still.contains(bounds.adjusted(1, 1, -1, -1)),
                             qPrintable(QStringLiteral("%1 at %2×%3")
                                            .arg(page)
                                            .arg(size.width())
                                            .arg(size.height())));
                    for (const QWidget* control : controls) {
                        if (control->isVisibleTo(scanner))
                            QVERIFY2(!bounds.intersects(onScanner(control)),
                                     qPrintable(control->objectName() +
                                                QStringLiteral(" at %1×%2, page %3")
                                                    .arg(size.width())
                                                    .arg(size.height())
                                                    .arg(page)));
                    }
                }
            }
        }
    }

    void badDocumentSaysWhy()
    {
        presentScanner();
        QFile file(runFile("locked.pdf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The bytes start like a PDF but hold no objects, so the file is taken for a document and
        // fails in the reader.
        file.write("%PDF-1.4\nnothing readable\n");
        file.close();
        QSignalSpy read(m_screen.scanner.data(), &QRScannerVC::documentScanned);
        // Qt Test fails a test when an announced message doesn't come, so this also checks that
        // the warning is written.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cannot read")));
        m_screen.scanner->scanImageFile(runFile("locked.pdf"));
        // documentScanned is sent for a failed read as well, so a listener can't take the signal
        // alone as success.
        QTRY_COMPARE(read.size(), 1);
        // The text has a place for the reason; filled with nothing and trimmed, it leaves the
        // fixed words that the message must begin with.
        QVERIFY(m_screen.scanner->message().startsWith(
            Strings::text("t_scan_unreadable_document").arg(QString()).trimmed()));
        QVERIFY(m_screen.scanner->message().contains(QStringLiteral("not a readable PDF")));
        QVERIFY(m_camera->running);
        QCOMPARE(allCodes().size(), 0);
    }

    // The first word of a row selects how the data arrives and the rest selects what it is;
    // pasteAndDrop() tests for exactly these strings, so the two must be changed together.
    void pasteAndDrop_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("paste file") << "paste file";
        QTest::newRow("drop file") << "drop file";
        QTest::newRow("paste PDF data") << "paste data";
        QTest::newRow("drop SVG data") << "drop svg";
    }

    void pasteAndDrop()
    {
        QFETCH(QString, how);
        presentScanner();
        auto* data = new QMimeData;
        QString expected = qrTicket().text;
        if (how.endsWith(QStringLiteral("file"))) {
            data->setUrls({QUrl::fromLocalFile(runFile("event.pdf"))});
        } else if (how == QStringLiteral("paste data")) {
            // The bytes go over with their MIME type and no file name, so the format can't be told
            // from an extension.
            QFile file(runFile("event.pdf"));
            QVERIFY(file.open(QIODevice::ReadOnly));
            data->setData(QStringLiteral("application/pdf"), file.readAll());
        } else {
            // A text of its own, unlike the one in event.pdf, shows that the code read came from
            // the SVG.
            const Symbol symbol{
                ZXing::BarcodeFormat::DataMatrix, QStringLiteral("DROPPED SVG"), {}, 1};
            const ZXing::BitMatrix matrix = matrixOf(symbol);
            // The view box starts two modules outside the symbol and is four larger, which leaves
            // a margin of two on each side: a matrix 16 wide would give "-2 -2 20 20".
            QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"-2 -2 " +
                             QByteArray::number(matrix.width() + 4) + ' ' +
                             QByteArray::number(matrix.height() + 4) + "\">";
            // One unit square is drawn per dark module, so module (3, 5) becomes the rectangle at
            // x 3, y 5.
            for (int y = 0; y < matrix.height(); ++y)
                for (int x = 0; x < matrix.width(); ++x)
                    if (matrix.get(x, y))
                        svg += "<rect x=\"" + QByteArray::number(x) + "\" y=\"" +
                               QByteArray::number(y) + "\" width=\"1\" height=\"1\"/>";
            data->setData(QStringLiteral("image/svg+xml"), svg + "</svg>");
            expected = symbol.text;
        }
        if (how.startsWith(QStringLiteral("paste"))) {
            // The clipboard takes ownership of the data, so this branch must not delete it; the
            // drop branch has to.
            QGuiApplication::clipboard()->setMimeData(data);
            QTest::keyClick(m_screen.scanner, Qt::Key_V, Qt::ControlModifier);
        } else {
            // The events are sent straight to the scanner, with no real drag. As in a real one,
            // the drop follows only if the enter event was accepted.
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(m_screen.scanner, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(m_screen.scanner, &drop);
            // sendEvent() returns after the drop was handled, and the read continues later, so the
            // scanner must have taken what it needs from the data by now.
            delete data;
        }
        QTRY_VERIFY_WITH_TIMEOUT(codePage(), 30000);
        QCOMPARE(*codePage()->code()->rawValue(), expected);
    }
};

// The class with Q_OBJECT is declared in this source file, so the generated .moc file has to be
// included after it, or the program won't link.
GLIMMET_TEST_MAIN(TestQRScannerDocuments)
#include "tst_QRScannerDocuments.moc"

#include "Kit/Controls/Label.h"
#include "Model/Location.h"
#include "Views/QRCellCodeItem.h"
#include "Views/QRCellSwitch.h"
#include "support/GlimmetTest.h"
#include "support/Journey.h"
#include "support/ScanPlace.h"

using namespace Journeys;

// A person's whole journeys through Glimmet's window, each from the list back to the list,
// with the kit's real animations on a clock the test moves: what the screen shows at each
// step (the screen on top, its bar's title and items), and what the list shows after.
// Camera frames come when the test hands them over, so a code can be in view from the
// scanner's first frame, while the scanner is still sliding in.

class TestJourneys : public QObject
{
    Q_OBJECT

    QTemporaryDir m_files;

private slots:
    void initTestCase()
    {
        Strings::install();
        Animator::setInstant(false);
        Settings::shared().setNextPromo(100);
        QVERIFY(m_files.isValid());
    }

    void init()
    {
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

    void cleanup() { qunsetenv("GLIMMET_APPEARANCE"); }

    // The scanner from the add menu; the code in view from its first frame (read while the
    // scanner still slides in) or appearing later. Save keeps it, Cancel keeps nothing; the
    // person scans again, the code appearing later this time, and cancels.
    void scanWithTheCamera_data()
    {
        addLooks();
        QTest::addColumn<bool>("atOnce");
        QTest::addColumn<bool>("save");
        for (const auto& [name, size, dark] : looks()) {
            for (bool atOnce : {true, false}) {
                for (bool save : {true, false}) {
                    const QString row = QStringLiteral("%1, %2, %3")
                                            .arg(name, atOnce ? "in view at once" : "later",
                                                 save ? "save" : "cancel");
                    QTest::newRow(qPrintable(row)) << size << dark << atOnce << save;
                }
            }
        }
    }

    void scanWithTheCamera()
    {
        QFETCH(QSize, size);
        QFETCH(bool, atOnce);
        QFETCH(bool, save);
        Journey app(size);
        QVERIFY(app.tabs);
        STEP(app.verifyList({}));

        STEP(app.clickMenu(app.tabs->buttonScan(), false));
        auto* scannerStack =
            qobject_cast<NavigationController*>(app.tabs->presentedViewController());
        QVERIFY(scannerStack);
        QVERIFY(!scannerStack->isAppearing()); // still sliding in
        if (atOnce) {
            STEP(app.showToCamera(codeInView()));
            QVERIFY(qobject_cast<QRCodeTVC*>(scannerStack->topViewController()));
            QVERIFY(!scannerStack->isAppearing()); // read during the presentation
        } else {
            app.run(1000);
            QCOMPARE(app.shown(), app.scanner());
            QVERIFY(scannerStack->isNavigationBarHidden());
            STEP(app.showToCamera(scene({}), 3));
            QCOMPARE(app.shown(), app.scanner());
            STEP(app.showToCamera(codeInView()));
        }
        app.run(1000);
        STEP(app.verifyNewCodePage(qrText));
        // The scanner under the page: camera stopped, frame frozen on the code.
        QVERIFY(!app.camera->running);
        QVERIFY(!app.scanner()->isPulsing());
        QVERIFY(!app.scanner()->isAppearing());

        STEP(app.leavePage(save));
        const QStringList kept = save ? QStringList{qrText} : QStringList{};
        STEP(app.verifyList(kept));
        QCOMPARE(AMCoreData::fetch<Code>(AMCoreData::context()).size(), kept.size());

        // Again, the code coming into view once the scanner is up.
        STEP(app.clickMenu(app.tabs->buttonScan()));
        QCOMPARE(app.shown(), app.scanner());
        STEP(app.showToCamera(codeInView()));
        app.run(1000);
        STEP(app.verifyNewCodePage(qrText));
        STEP(app.leavePage(false));
        STEP(app.verifyList(kept));
    }

    // A code in view at once, kept with the place it was scanned at: the switch on the new
    // code's page, the address shown, Save (the user confirms every question here).
    void scanAndKeepThePlace_data()
    {
        addLooks();
        for (const auto& [name, size, dark] : looks())
            QTest::newRow(qPrintable(name)) << size << dark;
    }

    void scanAndKeepThePlace()
    {
        QFETCH(QSize, size);
        ScanPlace place;
        Journey app(size);
        STEP(app.clickMenu(app.tabs->buttonScan(), false));
        STEP(app.showToCamera(codeInView()));
        app.run(1000);
        STEP(app.verifyNewCodePage(qrText));
        auto* page = qobject_cast<QRCodeTVC*>(app.shown());
        const auto cell = [&page](QRCodeSection section) {
            TableView* table = page->tableView();
            const IndexPath path{int(section), 0};
            table->scrollToRow(path, TableView::ScrollPosition::None, false);
            table->layoutIfNeeded();
            return table->cellForRow(path);
        };
        auto* toggle = qobject_cast<QRCellSwitch*>(cell(QRCodeSection::saveLocation));
        QVERIFY(toggle);
        QTest::mouseClick(toggle->switcher(), Qt::LeftButton);
        QVERIFY(app.runUntil([&] {
            auto* shown = qobject_cast<QRCellCodeItem*>(cell(QRCodeSection::location));
            return shown && shown->labelSubtitle()->text() == ScanPlace::addressLine();
        }));
        NavigationBar* bar = page->navigationController()->navigationBar();
        STEP(app.click(barButton(bar, page->navigationItem()->rightBarButtonItems())));
        QVERIFY(app.runUntil([&] { return app.window.presentedViewControllers().isEmpty(); }));
        app.run(600);
        STEP(app.verifyList({qrText}));
        const std::shared_ptr<Code> kept = app.list()->codes().value(0);
        QVERIFY(kept && kept->location());
        QVERIFY(qAbs(kept->location()->lat() - ScanPlace::latitude) < 0.001);
        QCOMPARE(kept->location()->address(), ScanPlace::addressLine());
    }

    // `glimmet IMAGE` on a first start, no camera answer given: the image's code (picked
    // among several, or on a document's second page) opens with its bar, and nothing asks
    // for the camera; Cancel goes back to the list and keeps nothing, Save keeps the code.
    void openAnImageOnAFirstStart_data()
    {
        addLooks();
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        for (const auto& [name, size, dark] : looks()) {
            for (const char* file : {"one code", "several codes", "two-page document"}) {
                QTest::newRow(qPrintable(name + QStringLiteral(", ") + QLatin1String(file)))
                    << size << dark << QString::fromLatin1(file)
                    << (QLatin1String(file) == QLatin1String("two-page document")
                            ? QStringLiteral("second page")
                            : qrText);
            }
        }
    }

    void openAnImageOnAFirstStart()
    {
        QFETCH(QSize, size);
        QFETCH(QString, file);
        QFETCH(QString, text);
        Permissions::shared().setState(Permissions::Capability::Camera,
                                       Permissions::State::NotDetermined);
        QString path;
        if (file == QLatin1String("two-page document")) {
            path = m_files.filePath(QStringLiteral("two pages.pdf"));
            using DocumentFixtures::Symbol;
            const Symbol first{
                ZXing::BarcodeFormat::QRCode, QStringLiteral("first page"), {60, 60}, 0.8};
            const Symbol second{
                ZXing::BarcodeFormat::QRCode, QStringLiteral("second page"), {60, 60}, 0.8};
            QVERIFY(DocumentFixtures::writePdf(path, {{{first}, {}, {}}, {{second}, {}, {}}}));
        } else {
            path = m_files.filePath(file + QStringLiteral(".png"));
            const QImage image = file == QLatin1String("one code")
                                     ? codeInView()
                                     : scene({{QStringLiteral("qr_code"), QPoint(320, 360)},
                                              {QStringLiteral("code_128"), QPoint(960, 360)}});
            QVERIFY(image.save(path));
        }

        Journey app(size, path);
        QVERIFY(app.runUntil([&] { return app.scanner() != nullptr; }));
        QRScannerVC* scanner = app.scanner();
        if (file != QLatin1String("one code")) {
            QVERIFY(app.runUntil([&] { return scanner->pickerView() != nullptr; }));
            app.run(600);
            QCOMPARE(app.shown(), scanner);
            QVERIFY(!app.card());
            if (file == QLatin1String("two-page document")) {
                STEP(app.click(scanner->pageStepper()->nextButton()));
                QCOMPARE(scanner->documentPage(), 2);
            }
            QRCodePickerView* picker = scanner->pickerView();
            // The QR code's mark (of several codes, the QR code lies on the left).
            QVERIFY(picker && !picker->marks().isEmpty());
            QPolygonF mark = picker->marks().first();
            for (const QPolygonF& each : picker->marks()) {
                if (each.boundingRect().left() < mark.boundingRect().left())
                    mark = each;
            }
            STEP(app.click(picker, mark.boundingRect().center().toPoint()));
        }
        QVERIFY(app.runUntil([&] { return qobject_cast<QRCodeTVC*>(app.shown()) != nullptr; }));
        app.run(1000);
        STEP(app.verifyNewCodePage(text));
        // No camera is needed for a picture: nothing asked, nothing opened.
        QCOMPARE(Permissions::shared().state(Permissions::Capability::Camera),
                 Permissions::State::NotDetermined);
        QVERIFY(!app.camera->opened);
        STEP(app.leavePage(false));
        STEP(app.verifyList({}));
        QVERIFY(!app.card());
        QCOMPARE(Permissions::shared().state(Permissions::Capability::Camera),
                 Permissions::State::NotDetermined);
    }

    // A second start's image arrives while a screen is still sliding in: a new code's page
    // from the add menu or a code's page opened from the list (the image waits until it is
    // closed), or the scanner (it reads the image itself). Whatever was sliding in ends
    // whole, with its bar.
    void aSecondStartsImageDuringAPresentation_data()
    {
        addLooks();
        QTest::addColumn<QString>("opening");
        for (const auto& [name, size, dark] : looks()) {
            for (const char* opening : {"new code's page", "code from the list", "scanner"})
                QTest::newRow(qPrintable(name + QStringLiteral(", ") + QLatin1String(opening)))
                    << size << dark << QString::fromLatin1(opening);
        }
    }

    void aSecondStartsImageDuringAPresentation()
    {
        QFETCH(QSize, size);
        QFETCH(QString, opening);
        const QString path = m_files.filePath(QStringLiteral("second start.png"));
        QVERIFY(codeInView().save(path));
        const QString older = QStringLiteral("Saved before");
        ScreenTour::savedCode(older);
        Journey app(size);
        STEP(app.verifyList({older}));

        if (opening == QLatin1String("scanner"))
            STEP(app.clickMenu(app.tabs->buttonScan(), false));
        else if (opening == QLatin1String("new code's page"))
            STEP(app.clickMenu(app.tabs->buttonGenerate(), false));
        else
            STEP(app.tapCard(0, false));
        QCOMPARE(app.window.presentedViewControllers().size(), 1);
        ViewController* sliding = app.window.presentedViewControllers().first();
        QVERIFY(!sliding->isAppearing());
        Application::handleRequest(path);
        if (opening != QLatin1String("scanner")) {
            app.run(1000);
            const bool fromList = opening == QLatin1String("code from the list");
            STEP(app.verifyPage(fromList ? ::title(QRCodeType::qr) : Strings::text("t_new_qrcode"),
                                Strings::text("b_cancel"), {}));
            QCOMPARE(app.window.presentedViewControllers(), QList<ViewController*>{sliding});
            QVERIFY(!app.scanner());
            STEP(app.leavePage(false));
        }
        // The image's code, read while the scanner slid in or once the page had gone.
        QVERIFY(app.runUntil([&] {
            auto* page = qobject_cast<QRCodeTVC*>(app.shown());
            return page && page->mode() == QRCodeTVCMode::add && app.scanner();
        }));
        app.run(1000);
        STEP(app.verifyNewCodePage(qrText));
        STEP(app.leavePage(true));
        STEP(app.verifyList({qrText, older}));
    }

    // Scanning continuously: each code is kept as it is read; Escape ends the session with
    // the list of its codes, whose Done goes back to the main list.
    void aContinuousSessionEndsWithItsList_data()
    {
        addLooks();
        for (const auto& [name, size, dark] : looks())
            QTest::newRow(qPrintable(name)) << size << dark;
    }

    void aContinuousSessionEndsWithItsList()
    {
        QFETCH(QSize, size);
        Journey app(size);
        STEP(app.clickMenu(app.tabs->buttonScan()));
        QRScannerVC* scanner = app.scanner();
        QVERIFY(scanner);
        STEP(app.click(scanner->continuousScan()->toggle()));
        QVERIFY(scanner->continuousScan()->isOn());
        STEP(app.showToCamera(codeInView(), 4));
        STEP(app.showToCamera(scene({{QStringLiteral("code_128"), QPoint(640, 360)}}), 4));
        QCOMPARE(scanner->continuousScan()->count(), 2);
        QCOMPARE(app.shown(), scanner);

        QTest::keyClick(scanner, Qt::Key_Escape);
        app.run(1000);
        auto* session = qobject_cast<QRScanSessionTVC*>(app.shown());
        QVERIFY(session);
        QVERIFY(session->isAppearing());
        NavigationBar* bar = session->navigationController()->navigationBar();
        QVERIFY(!session->navigationController()->isNavigationBarHidden());
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->titleText(), Strings::text("t_scan_session_title").arg(2));
        QCOMPARE(session->codes().size(), 2);
        QToolButton* done = bar->buttonFor(session->doneButton());
        QVERIFY(done && done->isVisible());
        STEP(app.click(done));
        // Kept, both: the QR code in the QR codes' list, the barcode in the barcodes'.
        STEP(app.verifyList({QStringLiteral("Glimmet QR")}));
        QCOMPARE(AMCoreData::fetch<Code>(AMCoreData::context()).size(), 2);
    }

    // A code made from the add menu: typed, saved, opened from the list and closed again;
    // then deleted from the list, and brought back with Undo.
    void createOpenDeleteAndUndo_data()
    {
        addLooks();
        for (const auto& [name, size, dark] : looks())
            QTest::newRow(qPrintable(name)) << size << dark;
    }

    void createOpenDeleteAndUndo()
    {
        QFETCH(QSize, size);
        const QString text = QStringLiteral("Made on the way");
        Journey app(size);
        STEP(app.clickMenu(app.tabs->buttonGenerate()));
        STEP(app.verifyPage(Strings::text("t_new_qrcode"), Strings::text("b_cancel"),
                            Strings::text("b_save")));
        auto* page = qobject_cast<QRCodeTVC*>(app.shown());
        TableView* table = page->tableView();
        const IndexPath valueRow{int(QRCodeSection::values), 0};
        table->scrollToRow(valueRow, TableView::ScrollPosition::None, false);
        table->layoutIfNeeded();
        auto* field = qobject_cast<QRCellTextField*>(table->cellForRow(valueRow));
        QVERIFY(field);
        QWidget* label = field->labelTitle();
        STEP(app.click(field, label->mapTo(field, label->rect().center())));
        QVERIFY(field->textField()->hasFocus());
        QTest::keyClicks(field->textField(), text);
        QTest::keyClick(field->textField(), Qt::Key_Return);
        STEP(app.leavePage(true));
        STEP(app.verifyList({text}));

        STEP(app.tapCard(0));
        STEP(app.verifyPage(::title(QRCodeType::qr), Strings::text("b_cancel"), {}));
        QCOMPARE(qobject_cast<QRCodeTVC*>(app.shown())->code()->rawValue(), text);
        STEP(app.leavePage(false));
        STEP(app.verifyList({text}));

        QRCodeListTVC* list = app.list();
        STEP(app.click(
            list->navigationController()->navigationBar()->buttonFor(list->selectButton())));
        STEP(app.tapCard(0));
        QCOMPARE(list->selection()->count(), 1);
        STEP(app.click(list->selection()->actionButton(QStringLiteral("selectionDelete"))));
        STEP(app.answerAlert(Strings::text("b_delete")));
        STEP(app.verifyList({}));
        UndoToast* toast = UndoToast::current(list);
        QVERIFY(toast);
        STEP(app.click(toast->actionButton()));
        STEP(app.verifyList({text}));
    }
};

GLIMMET_TEST_MAIN(TestJourneys)
#include "tst_journeys.moc"

/*
 * Drives a code page as a user would, with simulated clicks and keys on real widgets, and checks
 * the result outside the page as well: in the store, on the clipboard, in exported files and
 * through another program. CodePageHost shows the page for a record, and the helpers find its
 * buttons and rows, act on them and let the page settle. Alerts are answered by callbacks that
 * have to be in place before the click that raises them. Much of the page's work finishes later in
 * the event loop, so results are often awaited with QTRY checks. The store, permissions and
 * contact store are shared by the tests in the process.
 */
#include "App/MainStoryboard.h"
#include "Controllers/QRCodeAddressTVC.h"
#include "Extensions/CodeImages.h"
#include "Extensions/CodeReader.h"
#include "Extensions/CodeText.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/Label.h"
#include "Kit/Controls/SPSegmentedControlCell.h"
#include "Kit/Navigation/BarButtonItem.h"
#include "Kit/Navigation/NavigationBar.h"
#include "Kit/Navigation/NavigationItem.h"
#include "Kit/Popups/ModalLayer.h"
#include "Kit/Popups/ShareSheetDialog.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Model/Location.h"
#include "Platform/ContactStore.h"
#include "Platform/Permissions.h"
#include "Platform/Settings.h"
#include "Platform/Strings.h"
#include "Platform/VdirContactStore.h"
#include "Views/QRCellButton.h"
#include "Views/QRCellCodeContent.h"
#include "Views/QRCellCodeItem.h"
#include "Views/QRCellImage.h"
#include "Views/QRCellSwitch.h"
#include "Views/QRCellTextField.h"
#include "Views/QRSwitch.h"
#include "fakes/FakeNominatimServer.h"
#include "support/AlertWatch.h"
#include "support/CodePageHost.h"
#include "support/GlimmetTest.h"
#include "support/ScanPlace.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace {

// Clicks at a point in the widget's own coordinates, or at its centre when none is given. A null
// QPoint is (0, 0), so that corner can't be asked for. A failed check here returns from the helper
// only; the test function goes on, already marked as failed.
void click(QWidget* widget, QPoint at = {})
{
    QVERIFY(widget);
    QVERIFY(widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
    CodePageHost::settle();
}

// Takes the first item on the chosen side. value(0) gives null for an empty list, which the check
// below reports instead of an access out of range.
void clickBarItem(QRCodeTVC* page, bool right)
{
    NavigationItem* item = page->navigationItem();
    BarButtonItem* barItem =
        (right ? item->rightBarButtonItems() : item->leftBarButtonItems()).value(0);
    QVERIFY(barItem);
    click(page->navigationController()->navigationBar()->buttonFor(barItem));
}

// Taps a value row where the user would: on its title.
void tapValueRow(CodePageHost& host, int row)
{
    auto* cell = host.cell<QRCellTextField>(QRCodeSection::values, row);
    QVERIFY(cell);
    // The event is sent to the cell and not to the label, so the title's centre has to be mapped
    // into the cell's coordinates.
    QWidget* title = cell->labelTitle();
    QTest::mouseClick(cell, Qt::LeftButton, {}, title->mapTo(cell, title->rect().center()));
    CodePageHost::settle();
    // Callers type right after this, so the row's field must have the focus first.
    QTRY_VERIFY(cell->textField()->hasFocus());
}

// Replaces the field's text with real key events, so that the handlers for typing run as they do
// for a user. The final Return commits the value; the address test leaves it out on purpose.
void typeInto(QLineEdit* field, const QString& text)
{
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// In view mode the first item on the right of the bar opens the share sheet; in add mode the same
// place holds Save. The result is null when the card shown is no share sheet, so callers check it.
ShareSheetDialog* openShareSheet(QRCodeTVC* page)
{
    clickBarItem(page, true);
    return qobject_cast<ShareSheetDialog*>(ModalLayer::shownCard(page));
}

// Compares the whole button text and returns the first match. Without a match it returns null,
// which click() reports as a failure.
QPushButton* buttonTitled(QWidget* parent, const QString& title)
{
    for (QPushButton* button : parent->findChildren<QPushButton*>()) {
        if (button->text() == title)
            return button;
    }
    return nullptr;
}

// Answers the next file dialog with `path`, as a user typing a name and pressing Save.
void answerFileDialogWith(const QString& path)
{
    // Must be called before the click that opens the dialog, since a modal dialog can hold that
    // click in its own event loop until it is closed. The timer fires once, so the dialog has to
    // be visible about 50 ms later.
    QTimer::singleShot(50, [path] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) {
                // Typed into the name field: selectFile() settles only once the folder has
                // been read, which may be after the dialog was accepted.
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QVERIFY(name);
                name->setText(path);
                // accept() is protected in QFileDialog but public in QDialog. It is virtual, so
                // the file dialog's own version still runs through the cast.
                static_cast<QDialog*>(dialog)->accept(); // as its Save button does
                return;
            }
        }
        QFAIL("no file dialog");
    });
}

// Returns the text of the first code found. An empty string stands for no code or no text, so a
// comparison with the expected text then fails and shows it.
QString readCode(const QImage& image)
{
    const auto found = CodeReader::read(image);
    return found.isEmpty() ? QString() : found[0].text.value_or(QString());
}

// The reader takes an image, so the SVG is drawn at its default size first. A new QImage holds
// undefined pixels; the white fill gives the code a clear background where the drawing leaves
// gaps.
QImage rasteriseSvg(const QString& path)
{
    QSvgRenderer renderer(path);
    QImage image(renderer.defaultSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// Looks in the application's shared context for an exact match of the raw text and returns null if
// there is none. The tests use texts that differ from each other, so the first match is the right
// one.
std::shared_ptr<Code> storedCode(const QString& text)
{
    for (const auto& code : AMCoreData::fetch<Code>(AMCoreData::context())) {
        if (code->rawValue() == text)
            return code;
    }
    return nullptr;
}

} // namespace

// A person makes a web-link code, saves it, opens it again from the store, edits it, copies
// and shares it, and deletes it, with mouse and keyboard on the real widgets.
class TestCodePageEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests. The strings and screens must be there before a page is made, and
    // instant animations keep the tests from depending on how long a transition takes.
    void initTestCase()
    {
        Strings::install();
        MainStoryboard::registerScreens();
        Animator::setInstant(true);
    }

    void webLinkFromCreationToDeletion()
    {
        FeedbackRecorder feedback;
        GlimmetTest::AlertWatch alerts;
        // The user confirms every question with its first button (Save, Delete); an error
        // alert fails the test.
        alerts.expectAnyQuestion([&feedback](AlertController* alert) {
            feedback.alerts << alert;
            // The zero timer presses the button from the event loop, after this callback has
            // returned and not in the middle of it. With the alert as context object, the call is
            // dropped if the alert is gone by then.
            QTimer::singleShot(0, alert, [alert] { alert->triggerAction(0); });
        });
        const QString first = QStringLiteral("https://glimmet.example/first");
        const QString second = QStringLiteral("https://glimmet.example/second?x=1");
        QTemporaryDir dir;

        // Create: a new own QR code, as the add menu inserts it.
        {
            auto code = AMCoreData::context()->insert<Code>();
            code->setIsOwn(true);
            CodePageHost host(code, QRCodeTVCMode::add);
            QCOMPARE(host.page->title(), Strings::text("t_new_qrcode"));
            auto* kinds = host.cell<QRCellCodeContent>(QRCodeSection::contentType);
            QVERIFY(kinds);
            SPSegmentedControl* control = kinds->segmentedControl();
            // The geometry of the second segment is in the control's coordinates, which is what
            // click() expects. The content kind checked next shows that the click reached it.
            click(control, control->cells()[1]->geometry().center());
            QCOMPARE(code->contentKind(), QRCodeContentType::url);
            QCOMPARE(host.page->content().value(0).title, Strings::text("t_url"));

            tapValueRow(host, 0);
            auto* field = host.cell<QRCellTextField>(QRCodeSection::values)->textField();
            // These hints keep an on-screen keyboard from capitalising or completing text, either
            // of which could spoil a web address.
            QCOMPARE(field->inputMethodHints(),
                     Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
            typeInto(field, first);
            QCOMPARE(code->rawValue(), first);
            QVERIFY(code->objectID() == 0); // add mode: nothing saved yet

            clickBarItem(host.page, true); // Save, then the alert's Save
            // The alert's button is pressed later from the event loop, so the page is still open
            // when the click returns. Its closing has to be awaited.
            QTRY_VERIFY(!host.isPageShown());
            QCOMPARE(feedback.alerts.size(), 1);
        }
        auto saved = storedCode(first);
        QVERIFY(saved);
        // The id was 0 while the record was only inserted, so another value shows that it has been
        // saved.
        QVERIFY(saved->objectID() != 0);
        QVERIFY(saved->timestamp() > 0);
        QVERIFY(!AMCoreData::context()->hasChanges());

        // Reopen from the store and edit: saved as it happens.
        CodePageHost host(saved, QRCodeTVCMode::view);
        QCOMPARE(host.page->title(), Strings::text("t_qrcode"));
        QCOMPARE(host.rows(QRCodeSection::delete_), 1);
        const double stamped = saved->timestamp();
        tapValueRow(host, 0);
        typeInto(host.cell<QRCellTextField>(QRCodeSection::values)->textField(), second);
        QCOMPARE(saved->rawValue(), second);
        QVERIFY(!AMCoreData::context()->hasChanges());
        // Equality is allowed, so an edit that keeps the time or falls on the same clock value
        // passes; only a step back in time fails.
        QVERIFY(saved->timestamp() >= stamped);

        // Open: the web address goes straight to the system.
        auto* actions = host.cell<QRCellButton>(QRCodeSection::actions);
        click(actions->buttonAlt()->button());
        QCOMPARE(feedback.opened, QList<QUrl>{QUrl(second)});

        // Share: save the PNG, then copy the image, then save the SVG; all read back.
        const QString png = dir.filePath(QStringLiteral("shared.png"));
        ShareSheetDialog* sheet = openShareSheet(host.page);
        QVERIFY(sheet);
        answerFileDialogWith(png);
        click(buttonTitled(sheet, Strings::text("b_save_png")));
        QTRY_VERIFY(QFile::exists(png));
        // Decoding the written file shows that the export holds the edited address and not the
        // first one.
        QCOMPARE(readCode(QImage(png)), second);

        // The sheet is opened anew for each action, so nothing relies on the previous one after
        // its button was pressed.
        sheet = openShareSheet(host.page);
        QVERIFY(sheet);
        click(buttonTitled(sheet, Strings::text("b_copy_image")));
        QCOMPARE(readCode(QApplication::clipboard()->image()), second);

        const QString svg = dir.filePath(QStringLiteral("shared.svg"));
        sheet = openShareSheet(host.page);
        QVERIFY(sheet);
        answerFileDialogWith(svg);
        click(buttonTitled(sheet, Strings::text("b_save_svg")));
        QTRY_VERIFY(QFile::exists(svg));
        QCOMPARE(readCode(rasteriseSvg(svg)), second);

        // Delete, confirmed: gone from the store and the page closes.
        click(host.cell<QRCellButton>(QRCodeSection::delete_)->button()->button());
        QTRY_VERIFY(!host.isPageShown());
        QVERIFY(!storedCode(second));
        QVERIFY(!AMCoreData::context()->hasChanges());
        GLIMMET_VERIFY_ALERTS(alerts);
    }

    // A code read by the scanner is saved with the place it was read at: positions replayed
    // from a recorded walk, addresses from a stand-in geocoding service.
    void scannedCodeKeepsWhereItWasScanned()
    {
        FeedbackRecorder feedback;
        ScanPlace place([&feedback](AlertController* alert) { feedback.alerts << alert; });
        const QString text = QStringLiteral("Glimmet scanned this at the corner");
        const QString line = ScanPlace::addressLine();

        // As the scanner does on a read: a new record, its page in add mode.
        auto code = AMCoreData::context()->insert<Code>();
        CodeText::fillFromText(*code, text, QRCodeType::qr);
        // Noted before the page opens, to show further down that saving keeps the moment of the
        // scan and does not stamp the record again.
        const double scannedAt = code->timestamp();
        {
            CodePageHost host(code, QRCodeTVCMode::add);
            auto* location = host.cell<QRCellCodeItem>(QRCodeSection::location);
            QVERIFY(location);
            QCOMPARE(location->labelSubtitle()->text(), Strings::text("t_na"));
            auto* toggle = host.cell<QRCellSwitch>(QRCodeSection::saveLocation);
            QVERIFY(toggle);
            click(toggle->switcher());
            // Turning the switch on leads to the permission question, whose answer arrives later,
            // so the state is awaited.
            QTRY_COMPARE(Permissions::shared().state(Permissions::Capability::Location),
                         Permissions::State::Authorized);
            // The cell is looked up again instead of using the earlier pointer, because the table
            // may have rebuilt its rows after the change.
            QVERIFY(host.cell<QRCellSwitch>(QRCodeSection::saveLocation)->switcher()->isOn());
            // Both a position and its address have to arrive before the line appears, hence a time
            // limit of its own.
            QTRY_COMPARE_WITH_TIMEOUT(
                host.cell<QRCellCodeItem>(QRCodeSection::location)->labelSubtitle()->text(), line,
                5000);

            clickBarItem(host.page, true); // Save, then the alert's Save
            QTRY_VERIFY(!host.isPageShown());
        }

        // Read back from the file, apart from the application's own context.
        StoreError error;
        // A second context opened on the same file sees only what was written to it, so changes
        // left in the application's memory can't make the checks below pass.
        auto store = ManagedObjectContext::open(AMCoreData::storePath(), &error);
        QVERIFY2(store, qPrintable(error.description));
        std::shared_ptr<Code> saved;
        for (const auto& record : store->fetch<Code>({}, &error)) {
            if (record->rawValue() == text)
                saved = record;
        }
        QVERIFY(saved);
        QCOMPARE(saved->contentKind(), QRCodeContentType::string);
        QCOMPARE(saved->type(), QRCodeType::qr);
        QVERIFY(!saved->isOwn());
        QCOMPARE(saved->timestamp(), scannedAt);
        QVERIFY(saved->location());
        // A fix of the walk, which stays within 100 m of its start.
        QVERIFY(qAbs(saved->location()->lat() - ScanPlace::latitude) < 0.001);
        QVERIFY(qAbs(saved->location()->lon() - ScanPlace::longitude) < 0.001);
        QCOMPARE(saved->location()->address(), line);
    }

    // An address part typed and left with the bar's back button, without Return: the page
    // shows the new address at once, in its row and in the code's image.
    void addressTypedThenBackShowsAtOnce()
    {
        FeedbackRecorder feedback;
        auto code = AMCoreData::context()->insert<Code>();
        CodeText::fillFromText(*code,
                               QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:;Ada;;;\r\n"
                                              "ADR:;;1 Main St;Springfield;;;\r\nEND:VCARD\r\n"),
                               QRCodeType::qr);
        code->setIsOwn(true);
        code->save();
        CodePageHost host(code, QRCodeTVCMode::view);
        // The row is found by its tag, since its position depends on which parts the card has.
        // Without a match the index stays -1 and the check after the loop fails.
        int addressRow = -1;
        for (int i = 0; i < host.page->content().size(); ++i) {
            if (host.page->content().at(i).tag == 7)
                addressRow = i;
        }
        QVERIFY(addressRow >= 0);
        host.tapRow(QRCodeSection::values, addressRow);
        host.settle();
        auto* editor = qobject_cast<QRCodeAddressTVC*>(host.navigation->topViewController());
        QVERIFY(editor);
        // A table has cells only for rows it has laid out, so this comes before the lookup of the
        // city's cell.
        editor->tableView()->layoutIfNeeded();
        auto* city = qobject_cast<QRCellTextField*>(editor->tableView()->cellForRow(
            IndexPath{QRCodeAddressTVC::fields, int(QRAddressContent::city)}));
        QVERIFY(city);
        QTest::mouseClick(city, Qt::LeftButton, {}, QPoint(40, city->height() / 2));
        QTRY_VERIFY(city->textField()->hasFocus());
        // With the old text selected, the first key typed replaces "Springfield". No Return
        // follows, so leaving the editor is what has to commit the text.
        city->textField()->selectAll();
        QTest::keyClicks(city->textField(), QStringLiteral("Shelbyville"));

        click(host.navigation->navigationBar()->backButton());
        QTRY_COMPARE(host.navigation->topViewController(), host.page.data());
        QVERIFY(code->rawValue()->contains(QStringLiteral("Shelbyville")));
        auto* row = host.cell<QRCellCodeItem>(QRCodeSection::values, addressRow);
        QVERIFY(row);
        QVERIFY2(row->labelSubtitle()->text().contains(QStringLiteral("Shelbyville")),
                 qPrintable(row->labelSubtitle()->text()));
        auto* image = host.cell<QRCellImage>(QRCodeSection::code);
        QVERIFY(image);
        // The expected image is drawn from the record as it is now. A picture still made from the
        // old address would differ.
        QCOMPARE(image->imageViewCode()->image(), CodeImages::codeImage(*code));
        // Takes the record out of the shared store again, so that later tests do not find it.
        AMCoreData::deleteObject(code, AMCoreData::context());
    }

    // A scanned contact card goes into the user's address book (a vdir here), where another
    // program reading that folder (khard) finds it.
    void scannedContactCardIntoTheAddressBook()
    {
        const QString khard = QStandardPaths::findExecutable(QStringLiteral("khard"));
        // Fails instead of skipping, so that a setup without khard can't pass for one where the
        // address book was checked.
        if (khard.isEmpty())
            QFAIL("khard is missing (Debian package khard; scripts/test installs it): nothing "
                  "reads the vdir back");
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("addressbook"));
        // Puts a store that writes into a temporary folder in place of the shared one, so the
        // user's own contacts are not touched. The permission is reset next, so that the page has
        // to ask for it.
        ContactStore::setShared(std::make_unique<VdirContactStore>(folder));
        Permissions::shared().setState(Permissions::Capability::Contacts,
                                       Permissions::State::NotDetermined);
        FeedbackRecorder feedback;
        GlimmetTest::AlertWatch alerts;
        alerts.expectAnyQuestion([&feedback](AlertController* alert) {
            feedback.alerts << alert;
            // The user lets Glimmet use the contacts and confirms the save.
            QTimer::singleShot(0, alert, [alert] {
                // One callback serves two kinds of alert. triggerAction() returns false when there
                // is no button titled Allow, and the first button, Save, is pressed then.
                if (!alert->triggerAction(Strings::text("b_allow")))
                    alert->triggerAction(0);
            });
        });
        const QString card = QStringLiteral(
            "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Hopper;Grace;;;\r\nFN:Grace Hopper\r\n"
            "TEL;TYPE=CELL:+1 202 555 0143\r\nEMAIL:grace@navy.example\r\nEND:VCARD\r\n");

        auto code = AMCoreData::context()->insert<Code>();
        CodeText::fillFromText(*code, card, QRCodeType::qr);
        QCOMPARE(code->contentKind(), QRCodeContentType::vcard);
        {
            CodePageHost host(code, QRCodeTVCMode::add);
            QStringList rows;
            for (const QRCodeContent& entry : host.page->content())
                rows << entry.value;
            // A vCard's N field has the family name first, while the page lists the given name
            // first. "N:Hopper;Grace;;;" therefore becomes Grace, then Hopper, and FN gets no row
            // of its own.
            QCOMPARE(rows, (QStringList{QStringLiteral("Grace"), QStringLiteral("Hopper"),
                                        QStringLiteral("+1 202 555 0143"),
                                        QStringLiteral("grace@navy.example")}));
            auto* actions = host.cell<QRCellButton>(QRCodeSection::actions);
            QVERIFY(actions);
            QCOMPARE(actions->button()->button()->text(), Strings::text("b_save_contact"));
            click(actions->button()->button());
            // The toast follows the permission question and the writing of the contact, so it is
            // awaited before the permission is checked.
            QTRY_COMPARE(feedback.toasts.size(), 1);
            QCOMPARE(Permissions::shared().state(Permissions::Capability::Contacts),
                     Permissions::State::Authorized);

            // Saving the contact does not save the code: the page is still in add mode and the
            // record needs its own Save.
            clickBarItem(host.page, true); // Save, then the alert's Save
            QTRY_VERIFY(!host.isPageShown());
        }
        GLIMMET_VERIFY_ALERTS(alerts);
        // The contact store and the permission belong to the whole process, so both are put back
        // before the temporary folder goes away.
        ContactStore::setShared(nullptr);
        Permissions::shared().setState(Permissions::Capability::Contacts,
                                       Permissions::State::NotDetermined);
        QVERIFY(storedCode(card));

        // One file, the user's own, listed by khard.
        const QStringList files = QDir(folder).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        // Masks out all but the read rights of group and others, which must leave nothing. Mode
        // 0600 passes; 0644 leaves both bits set and fails.
        QCOMPARE(QFile(QDir(folder).filePath(files[0])).permissions() &
                     (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        const QString config = root.filePath(QStringLiteral("khard.conf"));
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Gives khard a configuration of its own that names just this folder, so that the user's
        // settings and contacts play no part. The book's name, glimmet, appears again in the
        // listing checked below.
        file.write("[addressbooks]\n[[glimmet]]\npath = " + folder.toUtf8() +
                   "\n[general]\ndefault_action = list\n");
        // Flushes the text to disk before khard reads the file.
        file.close();
        QProcess process;
        process.start(khard, {QStringLiteral("-c"), config, QStringLiteral("list"),
                              QStringLiteral("--parsable")});
        QVERIFY(process.waitForFinished(30000));
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY2(process.exitCode() == 0, qPrintable(process.readAllStandardError()));
        // The parsable list separates its columns with tabs, so the match requires the full name
        // as a whole column, followed by the name of the address book.
        QVERIFY2(out.contains(QLatin1String("\tGrace Hopper\tglimmet")), qPrintable(out));
        // The same QProcess can be started again because the first run has finished. This query
        // shows that the email address was stored too, not only the name.
        process.start(khard, {QStringLiteral("-c"), config, QStringLiteral("email"),
                              QStringLiteral("--parsable")});
        QVERIFY(process.waitForFinished(30000));
        const QString emails = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY2(emails.contains(QLatin1String("grace@navy.example")), qPrintable(emails));
    }
};

GLIMMET_TEST_MAIN(TestCodePageEndToEnd)
#include "tst_CodePageEndToEnd.moc"

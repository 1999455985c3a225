/*
 * Checks the page for a single code, scanned or created, while it is being added and when it is
 * viewed later. Most tests make a Code, hand it to a CodePageHost that shows the page, act through
 * taps, keys or the page's own delegate methods, and then compare the rows with the stored record.
 * An edit goes from the field to the page and on to the record, and in view mode it is also
 * stamped and saved. The tests share AMCoreData::context(), which is not emptied between them, so
 * they look at their own code or at pending changes and not at how many codes are stored.
 */
#include "App/MainStoryboard.h"
#include "Controllers/QRMapVC.h"
#include "Controllers/QRScannerVC.h"
#include "Extensions/CodeReader.h"
#include "Extensions/CodeText.h"
#include "Kit/Controls/Button.h"
#include "Kit/Drawing/ViewTag.h"
#include "Kit/Navigation/BarButtonItem.h"
#include "Kit/Navigation/NavigationItem.h"
#include "Kit/Popups/FQValuePicker.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Model/Location.h"
#include "Platform/CameraSource.h"
#include "Platform/Clock.h"
#include "Platform/Permissions.h"
#include "Platform/Strings.h"
#include "Views/QRCellButton.h"
#include "Views/QRCellCodeItem.h"
#include "Views/QRCellImage.h"
#include "Views/QRCellTextField.h"
#include "Views/QRCodeFullScreenView.h"
#include "Views/QRImageView.h"
#include "support/CodePageHost.h"
#include "support/GlimmetTest.h"

#include <QLabel>
#include <QLineEdit>
#include <QSet>

namespace {

// The code is inserted but not saved, so it starts as a pending change of the shared context;
// tests that need a stored record save it themselves. A created code gets timestamp 0, which makes
// a later stamp easy to tell from none. The content is filled in from the text and the type before
// the code is marked as created or scanned.
std::shared_ptr<Code> makeCode(const QString& text, QRCodeType type, bool own)
{
    auto code = AMCoreData::context()->insert<Code>();
    CodeText::fillFromText(*code, text, type);
    code->setIsOwn(own);
    if (own)
        code->setTimestamp(0);
    return code;
}

// A vCard name lists the family name first, so this one reads as first name Ada and last name
// Lovelace. With the phone number and the e-mail address, four of the contact fields have a value.
const QString card =
    QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lovelace;Ada;;;\r\nFN:Ada Lovelace\r\n"
                   "TEL:+44 20 1234\r\nEMAIL:ada@example.org\r\nEND:VCARD\r\n");

// Walks the sections by their enum value, so a place in the string stands for a section: the fifth
// number counts the value rows, the sixth the action rows, and the ninth the delete row. One
// comparison then covers the whole page.
QString rowCounts(const CodePageHost& host)
{
    QStringList counts;
    for (int s = 0; s < qrCodeSectionCount; ++s)
        counts << QString::number(host.rows(QRCodeSection(s)));
    return counts.join(QLatin1Char(' '));
}

// "title=value" per value row.
QStringList valueRows(const QRCodeTVC& page)
{
    QStringList rows;
    for (const QRCodeContent& entry : page.content())
        rows << entry.title + QLatin1Char('=') + entry.value;
    return rows;
}

// The action row as it is drawn: identifier and "title:tag" of each visible button.
QString actionRow(const CodePageHost& host)
{
    // A page without an action row gives an empty string, which differs from each expected value
    // in the table below.
    auto* cell = host.cell<QRCellButton>(QRCodeSection::actions);
    if (!cell)
        return {};
    QStringList parts{static_cast<TableViewCell*>(cell)->reuseIdentifier()};
    // The null test covers a layout without a second button. Visibility is asked relative to the
    // cell, so the answer does not depend on whether the window itself is on screen. The tag is
    // the number of the button's QRCodeAction, so "Open:1 Copy:0" fixes the titles, the actions
    // and their order.
    for (QRGradientButton* button : {cell->button(), cell->buttonAlt()}) {
        if (button && button->isVisibleTo(cell))
            parts << button->button()->text() + QLatin1Char(':') +
                         QString::number(QRCellButton::tag(button));
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestQRCodeTVC : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Fixes the locale for the whole run, so that expected texts with numbers, such as the
        // coordinates "52.52091° N", do not change with the settings of the machine.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        Strings::install();
        MainStoryboard::registerScreens();
        Animator::setInstant(true);
    }
    // Two tests install a fixed clock. Clearing it here works even when one of them fails halfway,
    // because Qt Test calls cleanup in that case too.
    void cleanup() { Clock::setSource({}); }

    // Which rows the page shows, and what the rows say, in every situation.
    void rowsPerSituation_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("own");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("counts"); // rows of the ten sections, in order
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("actions");
        // The enums travel through the data table as plain ints and are turned back into enums
        // when the page is built.
        const int add = int(QRCodeTVCMode::add), view = int(QRCodeTVCMode::view);
        const int qr = int(QRCodeType::qr), bar = int(QRCodeType::bar);
        const QString text = Strings::text("t_content");

        QTest::newRow("scanned text, add")
            << add << false << qr << "hello"
            << "1 1 0 0 1 1 1 1 0 1" << QStringList{text + "=hello"} << "QRCellButton Copy:0";
        // Compared with add mode, the sixth number grows to 2 for the row that shows the code in
        // full, and the ninth becomes 1 for the delete row. The two zeros after the first two
        // numbers are the rows for choosing type and content, which a scanned code does not have.
        QTest::newRow("scanned text, view")
            << view << false << qr << "hello"
            << "1 1 0 0 1 2 0 1 1 1" << QStringList{text + "=hello"} << "QRCellButton Copy:0";
        QTest::newRow("scanned link, view")
            << view << false << qr << "https://example.org"
            << "1 1 0 0 1 2 0 1 1 1" << QStringList{Strings::text("t_url") + "=https://example.org"}
            << "QRCellButton2 Open:1 Copy:0";
        // A scanned card lists only the fields that have a value, so four rows. The created card
        // at the end of this table lists all eight.
        QTest::newRow("scanned card, add")
            << add << false << qr << card << "1 1 0 0 4 1 1 1 0 1"
            << QStringList{Strings::text("t_first_name") + "=Ada",
                           Strings::text("t_last_name") + "=Lovelace",
                           Strings::text("t_phone") + "=+44 20 1234",
                           Strings::text("t_email") + "=ada@example.org"}
            << "QRCellButton Save contact:2";
        // The kind of code outweighs its text: as a QR code the same text gets a link row and
        // Open, but as a barcode it is plain content with Copy alone.
        QTest::newRow("scanned barcode that reads as a link")
            << add << false << bar << "https://example.org"
            << "1 1 0 0 1 1 1 1 0 1" << QStringList{text + "=https://example.org"}
            << "QRCellButton Copy:0";
        // A Wi-Fi code keeps the text's rows, adds its network below and Connect beside copy.
        const QString wifi = QStringLiteral("WIFI:T:WPA;S:Caf\\;e;P:s3cret;;");
        // The text row shows the password as dots: it has its own row with a reveal.
        const QString wifiShown = "WIFI:T:WPA;S:Caf\\;e;P:" + QString(8, QChar(0x2022)) + ";;";
        // The backslash in the code's text escapes the semicolon, so the network row reads "Caf;e"
        // and the name does not end early. The mask has eight dots although the sample password
        // has six characters, so the row does not give away the length.
        QTest::newRow("scanned Wi-Fi, add")
            << add << false << qr << wifi << "1 1 0 0 2 1 1 1 0 1"
            << QStringList{text + "=" + wifiShown, Strings::text("t_wifi") + "=Caf;e"}
            << "QRCellButton2 Copy:0 Connect:6";
        QTest::newRow("scanned Wi-Fi, view")
            << view << false << qr << wifi << "1 1 0 0 2 2 0 1 1 1"
            << QStringList{text + "=" + wifiShown, Strings::text("t_wifi") + "=Caf;e"}
            << "QRCellButton2 Copy:0 Connect:6";
        // The prefix alone is not enough: without the fields of a Wi-Fi code the text stays plain,
        // with one value row and no Connect.
        QTest::newRow("scanned text that only starts like Wi-Fi")
            << add << false << qr << "WIFI: the password is on the fridge"
            << "1 1 0 0 1 1 1 1 0 1" << QStringList{text + "=WIFI: the password is on the fridge"}
            << "QRCellButton Copy:0";
        // The same text in a created code is something to edit, so it stays in one field in full,
        // with no dots and no network row.
        QTest::newRow("created Wi-Fi text")
            << add << true << qr << wifi << "1 1 2 1 1 1 0 0 0 1" << QStringList{text + "=" + wifi}
            << "QRCellButton Customize:4";
        // A created code has two type rows, for the kind and the symbology. The fourth number is 0
        // because a barcode offers no choice of content.
        QTest::newRow("created barcode")
            << add << true << bar << ""
            << "1 1 2 0 1 1 0 0 0 1" << QStringList{text + "="} << "QRCellButton Customize:4";
        QTest::newRow("created link")
            << add << true << qr << "https://example.org"
            << "1 1 2 1 1 1 0 0 0 1" << QStringList{Strings::text("t_url") + "=https://example.org"}
            << "QRCellButton2 Customize:4 Open:1";
        // A created card shows all eight fields so that the empty ones can be filled in. An empty
        // field is just empty, while the address row, which is not typed into directly, says that
        // there is none.
        QTest::newRow("created card, view")
            << view << true << qr << card << "1 1 2 1 8 2 0 0 1 1"
            << QStringList{Strings::text("t_first_name") + "=Ada",
                           Strings::text("t_last_name") + "=Lovelace",
                           Strings::text("t_phone") + "=+44 20 1234",
                           Strings::text("t_email") + "=ada@example.org",
                           Strings::text("t_org_name") + "=",
                           Strings::text("t_job_title") + "=",
                           Strings::text("t_web_site") + "=",
                           Strings::text("t_address") + "=" + Strings::text("t_na")}
            << "QRCellButton2 Customize:4 Pick contact:3";
    }
    void rowsPerSituation()
    {
        QFETCH(int, mode);
        QFETCH(bool, own);
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QString, counts);
        QFETCH(QStringList, values);
        QFETCH(QString, actions);
        CodePageHost host(makeCode(text, QRCodeType(type), own), QRCodeTVCMode(mode));
        QCOMPARE(rowCounts(host), counts);
        QCOMPARE(valueRows(*host.page), values);
        QCOMPARE(actionRow(host), actions);
        // Created codes edit their values in fields; scanned ones show them as text.
        auto* first = host.cell(QRCodeSection::values);
        QVERIFY(first);
        QCOMPARE(qobject_cast<QRCellTextField*>(first) != nullptr, own);
        // Add mode has no delete row, so the cell is looked up in view mode only.
        if (mode == int(QRCodeTVCMode::view)) {
            auto* remove = host.cell<QRCellButton>(QRCodeSection::delete_);
            QVERIFY(remove);
            QCOMPARE(static_cast<TableViewCell*>(remove)->reuseIdentifier(),
                     QStringLiteral("QRCellButton3"));
            QCOMPARE(QRCellButton::tag(remove->button()), int(QRCodeAction::delete_));
        }
    }

    // A wide symbol takes the card's width (at least 2 device pixels a module on a phone);
    // a square one keeps its square.
    void wideSymbolsTakeTheCardsWidth_data()
    {
        QTest::addColumn<QString>("symbology");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wide");
        QTest::newRow("EAN-13") << "EAN-13"
                                << "4006381333931" << true;
        // PDF417 and Aztec carry the same text here, so the difference in width can only come from
        // the symbology.
        QTest::newRow("PDF417") << "PDF417"
                                << "M1LEE/ANN EABC123 LHRCDGAF" << true;
        QTest::newRow("Aztec") << "Aztec"
                               << "M1LEE/ANN EABC123 LHRCDGAF" << false;
        QTest::newRow("QR Code") << "QR Code"
                                 << "https://example.org" << false;
    }
    void wideSymbolsTakeTheCardsWidth()
    {
        QFETCH(QString, symbology);
        QFETCH(QString, text);
        QFETCH(bool, wide);
        const auto code = AMCoreData::context()->insert<Code>();
        // Filled in with its symbology by name, which makeCode does not set; the width of the
        // picture depends on it.
        CodeText::fillInSymbology(*code, text, symbology);
        CodePageHost host(code, QRCodeTVCMode::add, QSize(360, 720));
        auto* cell = host.cell<QRCellImage>(QRCodeSection::code);
        QVERIFY(cell);
        const QRImageView* image = cell->imageViewCode();
        // In a window 360 wide, more than 300 means that the picture takes nearly the full width
        // of the card. A square symbol must keep the fixed side exactly.
        if (wide)
            QVERIFY2(image->width() > 300, qPrintable(QString::number(image->width())));
        else
            QCOMPARE(image->width(), QRCodeTVC::codeImageSide);
    }

    // A created code is made in any of the thirteen symbologies, offered QR Code first and
    // then by name; the choice decides the kind. One of another kind clears the text, as the
    // kind selector does; one of the same kind keeps it.
    void symbologyRowChoosesTheSymbologyAndTheKind()
    {
        auto code = makeCode(QStringLiteral("hello"), QRCodeType::qr, true);
        CodePageHost host(code, QRCodeTVCMode::add);
        QCOMPARE(host.rows(QRCodeSection::type), 2);
        auto* row = host.cell<QRCellCodeItem>(QRCodeSection::type, 1);
        QVERIFY(row);
        QCOMPARE(row->labelTitle()->text(), Strings::text("t_symbology"));
        QCOMPARE(row->labelSubtitle()->text(), QStringLiteral("QR Code"));

        host.tapRow(QRCodeSection::type, 1);
        FQValuePicker* picker = host.page->symbologyPicker();
        QVERIFY(picker);
        const QStringList offered{
            "QR Code",  "Aztec",       "Code 39", "Code 39 Mod 43", "Code 93",
            "Code 128", "Data Matrix", "EAN-8",   "EAN-13",         "Interleaved 2 of 5",
            "ITF-14",   "PDF417",      "UPC-E"};
        QCOMPARE(picker->items(), QList<QStringList>{offered});
        // Index 0 is QR Code, the symbology the code has at this point.
        QCOMPARE(picker->selectedIndexes(), QList<int>{0});
        // Compares sets, because the reader's list may have another order. What can be read and
        // what can be made must be the same symbologies, so adding one to only one side fails
        // here.
        const QStringList read = CodeReader::symbologies();
        QCOMPARE(QSet<QString>(offered.begin(), offered.end()),
                 QSet<QString>(read.begin(), read.end()));

        // The position is looked up in the list, where EAN-13 has index 8, so the test does not
        // depend on that number. The choice moves the code from QR to barcode: the text goes, the
        // content becomes plain text and the row for choosing the content disappears.
        host.page->valuePickerDidFinish(picker, {int(offered.indexOf("EAN-13"))}, {});
        QCOMPARE(code->type(), QRCodeType::bar);
        QCOMPARE(code->symbology(), QStringLiteral("EAN-13"));
        QCOMPARE(code->contentType(), QRCodeContentType::string);
        QVERIFY(!code->rawValue());
        QCOMPARE(host.rows(QRCodeSection::contentType), 0);
        QCOMPARE(host.page->title(), Strings::text("t_new_barcode") + QStringLiteral(" · EAN-13"));
        QCOMPARE(host.cell<QRCellCodeItem>(QRCodeSection::type, 1)->labelSubtitle()->text(),
                 QStringLiteral("EAN-13"));

        // The previous choice cleared the text, so a new one is put straight into the record.
        // Going from EAN-13 to Code 39 stays within barcodes and has to keep it.
        code->setRawValue(QStringLiteral("CARD 42"));
        host.page->symbologyChosen(QStringLiteral("Code 39"));
        QCOMPARE(code->symbology(), QStringLiteral("Code 39"));
        QCOMPARE(code->rawValue(), QStringLiteral("CARD 42"));

        host.page->symbologyChosen(QStringLiteral("QR Code"));
        QCOMPARE(code->type(), QRCodeType::qr);
        QCOMPARE(code->symbology(), QStringLiteral("QR Code"));
        QCOMPARE(host.rows(QRCodeSection::contentType), 1);
        // Choosing a symbology in add mode must not stamp the code: while changes are pending, the
        // timestamp is still the 0 that makeCode set.
        QVERIFY(!AMCoreData::context()->hasChanges() || code->timestamp() == 0);
    }

    // What a finished edit stores for each symbology: a check digit left out is added where
    // the user sees it, bad text is kept as typed with the rule under the field.
    void contentIsCheckedAsItsSymbologyRequires_data()
    {
        QTest::addColumn<QString>("symbology"); // empty: a barcode without one (Code 128)
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message"); // what the message under the field holds
        // The check digit weighs the twelve digits 1 and 3 in turn: 4+0+3+1+3+9 = 20, and
        // 0+6+8+3+3+3 = 23 times 3 is 69. Together that is 89, and 1 is missing to the next
        // multiple of ten, so 1 is added at the end.
        QTest::newRow("EAN-13 check digit added") << "EAN-13"
                                                  << "400638133393"
                                                  << "4006381333931"
                                                  << "";
        QTest::newRow("EAN-13 complete stays") << "EAN-13"
                                               << "4006381333931"
                                               << "4006381333931"
                                               << "";
        // The same twelve digits with a wrong last one. The typed digit is kept and not replaced,
        // and the message names the right one.
        QTest::newRow("EAN-13 wrong check digit") << "EAN-13"
                                                  << "4006381333932"
                                                  << "4006381333932"
                                                  << "The check digit of 400638133393 is 1, not 2";
        QTest::newRow("EAN-8 letters") << "EAN-8"
                                       << "1234567A"
                                       << "1234567A"
                                       << "EAN-8 holds digits only";
        // A UPC-E number gets the check digit of its long form. Ending in 6, 0123456 stands for
        // 01234500006: (0+2+4+0+0+6) times 3 is 36, plus 1+3+5+0+0 = 9 makes 45, so the digit is
        // 5.
        QTest::newRow("UPC-E check digit added") << "UPC-E"
                                                 << "0123456"
                                                 << "01234565"
                                                 << "";
        // For these first thirteen digits the weighted sum is 29 times 3 plus 22, which is 109, so
        // the right last digit would be 1 and not 4.
        QTest::newRow("ITF-14 wrong check digit") << "ITF-14"
                                                  << "12345678901234"
                                                  << "12345678901234"
                                                  << "The check digit of";
        // This symbology encodes digits in pairs, so five digits cannot be drawn. No leading zero
        // is put in; the text stays as typed.
        QTest::newRow("Interleaved 2 of 5 odd count") << "Interleaved 2 of 5"
                                                      << "12345"
                                                      << "12345"
                                                      << "even number of digits";
        // Code 39 has no lower case letters. The text is refused as it stands and not turned into
        // capitals.
        QTest::newRow("Code 39 lower case") << "Code 39"
                                            << "Glimmet"
                                            << "Glimmet"
                                            << "Code 39 holds 0-9, A-Z";
        // The check character comes from the sum of the character values modulo 43: G 16, L 21, I
        // 18, M 22, M 22, E 14 and T 29 make 142, and 142 - 3 × 43 = 13, the value of D.
        QTest::newRow("Code 39 Mod 43 check added") << "Code 39 Mod 43"
                                                    << "GLIMMET"
                                                    << "GLIMMETD"
                                                    << "";
        // The text already ends in its check character. Ending an edit again must not append a
        // second one, or the code would grow with each visit to the field.
        QTest::newRow("Code 39 Mod 43 edited again") << "Code 39 Mod 43"
                                                     << "GLIMMETD"
                                                     << "GLIMMETD"
                                                     << "";
        QTest::newRow("Code 128 not ASCII") << ""
                                            << "Smørrebrød"
                                            << "Smørrebrød"
                                            << "ASCII";
        // The largest QR code holds 2953 bytes, so 2954 letters of one byte each are exactly one
        // too many.
        QTest::newRow("QR Code over its capacity")
            << "QR Code" << QString(2954, u'a') << QString(2954, u'a') << "at most 2953";
        QTest::newRow("Aztec") << "Aztec"
                               << "M1LEE/ANN"
                               << "M1LEE/ANN"
                               << "";
    }
    void contentIsCheckedAsItsSymbologyRequires()
    {
        QFETCH(QString, symbology);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        // Made before the page, so that it is in place for the alert that onDone raises at the
        // end.
        FeedbackRecorder feedback;
        auto code = makeCode(QString(), QRCodeType::bar, true);
        // An empty name leaves a barcode without a symbology. Otherwise the kind follows from the
        // name, so the "QR Code" row turns this barcode into a QR code before the page sees it.
        if (!symbology.isEmpty()) {
            code->setType(CodeReader::storedType(symbology));
            code->setSymbology(symbology);
        }
        CodePageHost host(code, QRCodeTVCMode::add);
        auto* cell = host.cell<QRCellTextField>(QRCodeSection::values);
        QVERIFY(cell);
        cell->textField()->setText(typed);
        // Ends the edit by calling the page directly. The text was set without tapping the row,
        // and a field that has not been tapped is disabled and would not take keys.
        host.page->textFieldDidEnd(cell, typed);
        // The record and the field must agree, so a check digit that was added is not only stored
        // but also seen.
        QCOMPARE(code->rawValue(), stored);
        QCOMPARE(cell->textField()->text(), stored);
        if (message.isEmpty()) {
            QCOMPARE(cell->message(), QString());
        } else {
            QVERIFY2(cell->message().contains(message), qPrintable(cell->message()));
            // Having the text is not enough: the label has to be shown in the row as well.
            QVERIFY(cell->findChild<QLabel*>(QStringLiteral("labelMessage"))->isVisibleTo(cell));
        }
        // Where the symbol cannot be drawn, the picture says the same rule (not Code 128's).
        const QString placeholder =
            host.cell<QRCellImage>(QRCodeSection::code)->imageViewCode()->placeholderText();
        if (!message.isEmpty() && !symbology.isEmpty() && symbology != QLatin1String("QR Code"))
            QVERIFY2(placeholder.contains(message), qPrintable(placeholder));
        // The row drawn again (a reload, a return from the style editor) says it still.
        host.table()->reloadData();
        // A reload may hand out another cell for the row, so it is fetched again and the earlier
        // pointer is not used any more.
        cell = host.cell<QRCellTextField>(QRCodeSection::values);
        QCOMPARE(cell->message().isEmpty(), message.isEmpty());

        // Save asks to keep a good code; a refused one is not saved, and the alert says why.
        host.page->onDone();
        AlertController* alert = feedback.lastAlert();
        QVERIFY(alert);
        // A good code leads to the question whether to save it. A refused one leads to an error,
        // the page stays open and the record keeps what was typed, so the user can go on
        // correcting it.
        if (message.isEmpty()) {
            QCOMPARE(alert->message(), Strings::text("msg_save_code"));
        } else {
            QCOMPARE(alert->title(), Strings::text("t_error"));
            QVERIFY2(alert->message().contains(message), qPrintable(alert->message()));
            QVERIFY(host.isPageShown());
            QCOMPARE(code->rawValue(), stored);
        }
    }

    // Show code: the code over the whole window, inside it, read back as what it is, with
    // whole device pixels a module; Escape, Back or a tap closes it.
    void showCodeFillsTheWindowAndCloses_data()
    {
        QTest::addColumn<QString>("symbology");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("close");
        QTest::addColumn<bool>("turned"); // a wide symbol on the phone's tall window
        QTest::newRow("EAN-13, Escape") << "EAN-13"
                                        << "4007817327098"
                                        << "escape" << true;
        QTest::newRow("Aztec, tap") << "Aztec"
                                    << "M1LEE/ANN EABC123 LHRCDGAF 0123"
                                    << "tap" << false;
        QTest::newRow("PDF417, Back") << "PDF417"
                                      << "M1LEE/ANN EABC123 LHRCDGAF"
                                      << "back" << true;
        QTest::newRow("QR Code, Escape") << "QR Code"
                                         << "https://example.org"
                                         << "escape" << false;
    }
    void showCodeFillsTheWindowAndCloses()
    {
        QFETCH(QString, symbology);
        QFETCH(QString, text);
        QFETCH(QString, close);
        QFETCH(bool, turned);
        const auto code = AMCoreData::context()->insert<Code>();
        CodeText::fillInSymbology(*code, text, symbology);
        // View mode stands for a code that is already stored, so it is saved before the page
        // opens.
        code->save();
        CodePageHost host(code, QRCodeTVCMode::view, QSize(360, 720));
        // Show code is the last of the actions and stands alone in its row, hence the empty second
        // half of the pair.
        QCOMPARE(host.page->actions().last(), (QRCodeActionPair{QRCodeAction::showCode, {}}));
        auto* row = host.cell<QRCellButton>(QRCodeSection::actions, 1);
        QVERIFY(row);
        QCOMPARE(row->button()->button()->text(), Strings::text("b_show_code"));

        host.page->buttonTapped(row, int(QRCodeAction::showCode));
        CodePageHost::settle();
        // The view goes away when it is closed. The QPointer then turns null, which the check
        // after closing relies on; a plain pointer would be left dangling.
        QPointer<QRCodeFullScreenView> view = host.page->fullScreenView();
        QVERIFY(view);
        // The view is a child that covers the host window and not a window of its own, so it has
        // the same window and the same size. It also needs the focus, since Escape and Back reach
        // it as key presses.
        QVERIFY(!view->isWindow());
        QCOMPARE(view->window(), &host.window);
        QCOMPARE(view->geometry(), host.window.rect());
        QVERIFY(view->hasFocus());
        QVERIFY(view->modulePixels() >= 2);
        QCOMPARE(view->isTurned(), turned);
        // The grabbed image is measured in device pixels, the same unit as the picture and
        // modulePixels below. The point near the corner must be white, which shows that the
        // background reaches to the edge.
        const QImage shot = view->grab().toImage();
        QCOMPARE(shot.pixelColor(2, 2), QColor(Qt::white));
        // Reading the grabbed image back proves that the symbol on screen can be decoded, turned
        // or not, and carries the same symbology and text.
        const auto codes = CodeReader::read(shot);
        QCOMPARE(codes.size(), 1);
        QCOMPARE(codes.first().symbology, symbology);
        QCOMPARE(codes.first().text.value_or(QString()), text);
        // The picture is as large as fits: one more device pixel a module would not.
        const QSize picture = view->picture().size();
        // Dividing the width by modulePixels gives the number of modules, and multiplying by next
        // gives the width one step larger. A picture of 330 pixels at 10 a module has 33 modules;
        // at 11 it would need 363 and no longer fit a width of 360. It is enough that one of the
        // two sides would not fit.
        const int next = view->modulePixels() + 1;
        QVERIFY(picture.width() <= shot.width() && picture.height() <= shot.height());
        QVERIFY(picture.width() / view->modulePixels() * next > shot.width() ||
                picture.height() / view->modulePixels() * next > shot.height());

        if (close == QLatin1String("tap")) {
            QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center());
        } else {
            // Key_Back is what the Back button of an Android device sends.
            QTest::keyClick(view, close == QLatin1String("back") ? Qt::Key_Back : Qt::Key_Escape);
        }
        // Lets the closing finish before the pointer is read. The page underneath must still be
        // open, so the key or tap may close only the view.
        CodePageHost::settle();
        QVERIFY(!view);
        QVERIFY(!host.page->fullScreenView());
        QVERIFY(host.isPageShown());
    }

    void heightsTitlesAndBarItems_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("rightItem");
        QTest::addColumn<QString>("symbology"); // "" = none
        QTest::newRow("new QR code")
            << int(QRCodeTVCMode::add) << int(QRCodeType::qr) << Strings::text("t_new_qrcode")
            << int(BarButtonItem::SystemItem::Save) << QString();
        QTest::newRow("new barcode")
            << int(QRCodeTVCMode::add) << int(QRCodeType::bar) << Strings::text("t_new_barcode")
            << int(BarButtonItem::SystemItem::Save) << QString();
        QTest::newRow("saved QR code")
            << int(QRCodeTVCMode::view) << int(QRCodeType::qr) << Strings::text("t_qrcode")
            << int(BarButtonItem::SystemItem::Action) << QString();
        QTest::newRow("saved barcode")
            << int(QRCodeTVCMode::view) << int(QRCodeType::bar) << Strings::text("t_barcode")
            << int(BarButtonItem::SystemItem::Action) << QString();
        // A scanned code's symbology beside its kind (a QR code's says nothing more).
        QTest::newRow("scanned EAN-13")
            << int(QRCodeTVCMode::add) << int(QRCodeType::bar)
            << Strings::text("t_new_barcode") + QStringLiteral(" · EAN-13")
            << int(BarButtonItem::SystemItem::Save) << QStringLiteral("EAN-13");
        QTest::newRow("saved Aztec")
            << int(QRCodeTVCMode::view) << int(QRCodeType::bar)
            << Strings::text("t_barcode") + QStringLiteral(" · Aztec")
            << int(BarButtonItem::SystemItem::Action) << QStringLiteral("Aztec");
        QTest::newRow("scanned QR code")
            << int(QRCodeTVCMode::view) << int(QRCodeType::qr) << Strings::text("t_qrcode")
            << int(BarButtonItem::SystemItem::Action) << QStringLiteral("QR Code");
    }
    void heightsTitlesAndBarItems()
    {
        QFETCH(int, mode);
        QFETCH(int, type);
        QFETCH(QString, title);
        QFETCH(int, rightItem);
        QFETCH(QString, symbology);
        // A text each symbology takes (a refused one gets a taller row, with its message).
        const QString text = symbology == QLatin1String("EAN-13") ? QStringLiteral("4006381333931")
                                                                  : QStringLiteral("x");
        const auto code = makeCode(text, QRCodeType(type), true);
        if (!symbology.isEmpty())
            code->setSymbology(symbology);
        // The code is a created one in each row, so the type and value rows asked about below
        // exist in both modes.
        CodePageHost host(code, QRCodeTVCMode(mode));
        QRCodeTVC& page = *host.page;
        QCOMPARE(page.title(), title);
        QCOMPARE(page.navigationItem()->leftBarButtonItems().value(0)->systemItem(),
                 BarButtonItem::SystemItem::Cancel);
        QCOMPARE(int(page.navigationItem()->rightBarButtonItems().value(0)->systemItem()),
                 rightItem);
        TableView* table = host.table();
        // Asks the page for the height directly and does not measure a cell, so it also answers
        // for rows that are not shown. In add mode there is only one action row, yet row 1 still
        // has its height.
        const auto height = [&](QRCodeSection s, int row) {
            return page.heightForRow(table, {int(s), row});
        };
        QCOMPARE(height(QRCodeSection::code, 0), 150.0);
        QCOMPARE(height(QRCodeSection::type, 0), 60.0);
        QCOMPARE(height(QRCodeSection::values, 0), 76.0);
        QCOMPARE(height(QRCodeSection::actions, 0), 60.0);
        QCOMPARE(height(QRCodeSection::actions, 1), 52.0);
        // The header has no fixed height; automaticDimension leaves it to the row's content.
        QCOMPARE(height(QRCodeSection::header, 0), TableView::automaticDimension);
    }

    void contactAddressRowSizesItselfAndOpensTheAddressEditor()
    {
        // The name has an empty family part, and the address holds its street in the third place
        // and its town in the fourth. That leaves two value rows, the first name and the address.
        const QString scanned = QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:;Ada;;;\r\n"
                                               "ADR:;;1 Main St;Springfield;;;\r\nEND:VCARD\r\n");
        CodePageHost host(makeCode(scanned, QRCodeType::qr, false), QRCodeTVCMode::add);
        QCOMPARE(host.rows(QRCodeSection::values), 2);
        // The tag is the field's place among all eight contact fields, where the address is the
        // last with 7. The row number is only 1 here, because a scanned card leaves out the empty
        // fields, so the two must not be mixed up.
        QCOMPARE(host.page->content().value(1).tag, 7);
        QCOMPARE(host.page->heightForRow(host.table(), {int(QRCodeSection::values), 1}),
                 TableView::automaticDimension);
        auto* address = host.cell<QRCellCodeItem>(QRCodeSection::values, 1);
        QCOMPARE(static_cast<TableViewCell*>(address)->reuseIdentifier(),
                 QStringLiteral("FKCellBasic4"));
        QCOMPARE(address->labelSubtitle()->text(), QStringLiteral("1 Main St, Springfield"));
        // Only the address row reacts to a tap. The first name above it is plain text in a scanned
        // code and is not highlighted.
        QVERIFY(host.page->shouldHighlightRow(host.table(), {int(QRCodeSection::values), 1}));
        QVERIFY(!host.page->shouldHighlightRow(host.table(), {int(QRCodeSection::values), 0}));
        host.tapRow(QRCodeSection::values, 1);
        host.settle();
        // The page and the address editor on top of it.
        QCOMPARE(host.navigation->viewControllers().size(), 2);
        QCOMPARE(host.navigation->topViewController()->storyboardIdentifier(),
                 QStringLiteral("QRCodeAddressTVC"));
    }

    // Only value rows of created codes and the location row of a saved scanned code react.
    void selectingRows()
    {
        {
            // Each block has its own host, so the window of one case is gone before the next one
            // opens.
            CodePageHost host(makeCode(QStringLiteral("hi"), QRCodeType::qr, false),
                              QRCodeTVCMode::add);
            // Taps the first row of these sections in turn. Sections that have no rows for a
            // scanned code, such as the type, are left out.
            for (QRCodeSection s :
                 {QRCodeSection::header, QRCodeSection::code, QRCodeSection::values,
                  QRCodeSection::actions, QRCodeSection::location, QRCodeSection::footer})
                host.tapRow(s);
            host.settle();
            QCOMPARE(host.navigation->viewControllers().size(), 1);
            QVERIFY(
                !host.page->shouldHighlightRow(host.table(), {int(QRCodeSection::location), 0}));
            // Without a place the row still stands there, but says that there is none and does not
            // lead to a map.
            QCOMPARE(host.cell<QRCellCodeItem>(QRCodeSection::location)->labelSubtitle()->text(),
                     Strings::text("t_na"));
        }
        {
            auto code = makeCode(QStringLiteral("hi"), QRCodeType::qr, false);
            auto place = AMCoreData::context()->insert<Location>();
            place->setAddress(QStringLiteral("Bahnhofstrasse 1, Zürich"));
            code->setLocation(place);
            CodePageHost host(code, QRCodeTVCMode::view);
            QCOMPARE(host.cell<QRCellCodeItem>(QRCodeSection::location)->labelSubtitle()->text(),
                     QStringLiteral("Bahnhofstrasse 1, Zürich"));
            // With a place and in view mode the same row opens the map, which must be given this
            // very code.
            host.tapRow(QRCodeSection::location);
            host.settle();
            auto* map = qobject_cast<QRMapVC*>(host.navigation->topViewController());
            QVERIFY(map);
            QCOMPARE(map->code(), code);
        }
        {
            // Saved offline: no address, but the place is known and its row says where.
            auto code = makeCode(QStringLiteral("hi"), QRCodeType::qr, false);
            auto place = AMCoreData::context()->insert<Location>();
            // The row shows five decimals: 52.520906 is rounded up to 52.52091 and 13.404954 down
            // to 13.40495. Positive values read as north and east.
            place->setLat(52.520906);
            place->setLon(13.404954);
            code->setLocation(place);
            CodePageHost host(code, QRCodeTVCMode::view);
            QCOMPARE(host.cell<QRCellCodeItem>(QRCodeSection::location)->labelSubtitle()->text(),
                     QStringLiteral("52.52091° N, 13.40495° E"));
        }
        {
            CodePageHost host(makeCode(QStringLiteral("hi"), QRCodeType::qr, true),
                              QRCodeTVCMode::add);
            auto* cell = host.cell<QRCellTextField>(QRCodeSection::values);
            // The field is disabled until its row is tapped. The tap enables it, gives it the
            // focus and shows the toolbar; onTextFieldDone has to disable the field and hide the
            // toolbar again.
            QVERIFY(!cell->textField()->isEnabled());
            host.tapRow(QRCodeSection::values);
            QVERIFY(cell->textField()->isEnabled());
            QVERIFY(cell->textField()->hasFocus());
            QVERIFY(host.page->toolbarTextField()->isVisible());
            host.page->onTextFieldDone();
            QVERIFY(!cell->textField()->isEnabled());
            QVERIFY(!host.page->toolbarTextField()->isVisible());
        }
    }

    void inputHintsFollowTheKind_data()
    {
        QTest::addColumn<int>("kind");
        // The field number counts as the rows of a created card do: 0 first name, 2 phone, 3
        // e-mail, 6 web site. A link or a plain text has just field 0.
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("hints");
        // A link also turns off capitals at the start and word prediction, which would alter an
        // address while it is typed. The web site field of a contact has the character hint alone.
        const int url =
            int(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
        QTest::newRow("text") << int(QRCodeContentType::string) << 0 << int(Qt::ImhNone);
        QTest::newRow("link") << int(QRCodeContentType::url) << 0 << url;
        QTest::newRow("first name") << int(QRCodeContentType::vcard) << 0 << int(Qt::ImhNone);
        QTest::newRow("phone") << int(QRCodeContentType::vcard) << 2
                               << int(Qt::ImhDialableCharactersOnly);
        QTest::newRow("e-mail") << int(QRCodeContentType::vcard) << 3
                                << int(Qt::ImhEmailCharactersOnly);
        QTest::newRow("web site") << int(QRCodeContentType::vcard) << 6
                                  << int(Qt::ImhUrlCharactersOnly);
    }
    void inputHintsFollowTheKind()
    {
        QFETCH(int, kind);
        QFETCH(int, field);
        QFETCH(int, hints);
        QCOMPARE(int(QRCodeTVC::inputHints(QRCodeContentType(kind), field)), hints);
    }

    void valueFieldsCarryTagsAndHints()
    {
        CodePageHost host(makeCode(card, QRCodeType::qr, true), QRCodeTVCMode::add);
        // A created card lists all eight fields, so row 2 is the phone and has tag 2 as well. The
        // page can tell from the tag which field an edit belongs to.
        auto* phone = host.cell<QRCellTextField>(QRCodeSection::values, 2);
        QCOMPARE(ViewTag::tag(phone->textField()), 2);
        QCOMPARE(phone->textField()->text(), QStringLiteral("+44 20 1234"));
        QCOMPARE(phone->textField()->placeholderText(), Strings::text("t_type_here"));
        QCOMPARE(phone->textField()->inputMethodHints(), Qt::ImhDialableCharactersOnly);
    }

    void kindChangesClearTheTextAndSaveInViewMode()
    {
        // A whole number of seconds, which a double holds exactly, so the timestamp can be
        // compared for equality below. The product with 1000 is turned into a qint64 because it
        // does not fit into 32 bits.
        const double now = 1.8e9;
        Clock::setSource([now] { return QDateTime::fromMSecsSinceEpoch(qint64(now * 1000)); });
        auto code = makeCode(QStringLiteral("https://example.org"), QRCodeType::qr, true);
        // Saved first, so that pending changes found later can only come from the edits below.
        code->save();
        CodePageHost host(code, QRCodeTVCMode::view);
        // Reports that come before the page has appeared are ignored, so without this check the
        // steps below could fail for the wrong reason.
        QVERIFY(host.page->didAppear());

        // Going from a link to a contact clears the text. An empty contact still has its eight
        // rows, the last of which, the address, says that there is none. In view mode the change
        // is stamped with the clock and saved at once.
        host.page->contentTypeDidChange(nullptr, QRCodeContentType::vcard);
        QVERIFY(!code->rawValue());
        QCOMPARE(host.rows(QRCodeSection::values), 8);
        QCOMPARE(host.page->content().last().value, Strings::text("t_na"));
        QCOMPARE(code->timestamp(), now);
        QVERIFY(!AMCoreData::context()->hasChanges());

        // A barcode holds plain text only, so the content falls back from contact to text and the
        // row for choosing it disappears.
        host.page->codeTypeDidChange(QRCodeType::bar);
        QCOMPARE(code->type(), QRCodeType::bar);
        QCOMPARE(code->contentType(), QRCodeContentType::string);
        QCOMPARE(host.rows(QRCodeSection::contentType), 0);
        QCOMPARE(host.page->title(), Strings::text("t_barcode"));
        QCOMPARE(actionRow(host), QStringLiteral("QRCellButton Customize:4"));

        // Switching back brings the content row again but not the earlier choice: the code stays
        // plain text, neither contact nor link.
        host.page->codeTypeDidChange(QRCodeType::qr);
        QCOMPARE(host.rows(QRCodeSection::contentType), 1);
        QCOMPARE(code->contentKind(), QRCodeContentType::string);
        QVERIFY(!AMCoreData::context()->hasChanges());
    }

    // Reports while the page is not on screen (cells being configured) change nothing.
    void reportsBeforeAppearingAreIgnored()
    {
        auto code = makeCode(QStringLiteral("hello"), QRCodeType::qr, true);
        // Built by hand without a host, so the view is loaded but not shown. The code is a created
        // one in view mode, where the same reports would be carried out once the page has
        // appeared.
        QRCodeTVC page;
        page.setCode(code);
        page.setMode(QRCodeTVCMode::view);
        page.loadViewIfNeeded();
        QVERIFY(!page.didAppear());
        page.codeTypeDidChange(QRCodeType::bar);
        page.contentTypeDidChange(nullptr, QRCodeContentType::url);
        QCOMPARE(code->type(), QRCodeType::qr);
        QCOMPARE(code->contentType(), QRCodeContentType::string);
        QCOMPARE(code->rawValue(), QStringLiteral("hello"));
    }

    // In view mode an own code is stamped and saved after each edit; in add mode nothing is.
    void commitRule_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("saved");
        QTest::newRow("view") << int(QRCodeTVCMode::view) << true;
        QTest::newRow("add") << int(QRCodeTVCMode::add) << false;
    }
    void commitRule()
    {
        QFETCH(int, mode);
        QFETCH(bool, saved);
        Clock::setSource([] { return QDateTime::fromSecsSinceEpoch(1'900'000'000); });
        auto code = makeCode(QStringLiteral("old"), QRCodeType::qr, true);
        // An old stamp of 5 can be told both from the fixed clock and from the 0 of a new code.
        code->setTimestamp(5);
        code->save();
        // The code is saved before this, so a pending change after the edit can only come from the
        // edit itself.
        CodePageHost host(code, QRCodeTVCMode(mode));
        auto* cell = host.cell<QRCellTextField>(QRCodeSection::values);
        host.tapRow(QRCodeSection::values);
        // The row was tapped first, since its field takes no keys before that. With the old text
        // selected, typing replaces it and does not add to it; Return then ends the edit.
        cell->textField()->selectAll();
        QTest::keyClicks(cell->textField(), QStringLiteral("new"));
        QTest::keyClick(cell->textField(), Qt::Key_Return);
        QCOMPARE(code->rawValue(), QStringLiteral("new"));
        QCOMPARE(host.page->content().value(0).value, QStringLiteral("new"));
        QCOMPARE(code->timestamp(), saved ? 1'900'000'000.0 : 5.0);
        // Both modes write the new text into the record. In view mode it has been saved by now,
        // while in add mode it waits in the context for the user to save.
        QCOMPARE(AMCoreData::context()->hasChanges(), !saved);
        // Leaves nothing pending for the next test, since the context is shared and other tests
        // check hasChanges().
        AMCoreData::context()->save();
    }

    void tabMovesToTheNextField()
    {
        CodePageHost host(makeCode(card, QRCodeType::qr, true), QRCodeTVCMode::add);
        host.tapRow(QRCodeSection::values, 0);
        auto* first = host.cell<QRCellTextField>(QRCodeSection::values, 0);
        first->textField()->selectAll();
        QTest::keyClicks(first->textField(), QStringLiteral("Augusta"));
        // Tab does two things: it ends the edit in this field, which stores the name, and it opens
        // the field of the next row.
        QTest::keyClick(first->textField(), Qt::Key_Tab);
        QVERIFY(!first->textField()->isEnabled());
        // Reads the contact back out of the code, so the new name has to be in the record and not
        // just in the field.
        QCOMPARE(CodeText::contact(*host.page->code())->givenName, QStringLiteral("Augusta"));
        auto* second = host.cell<QRCellTextField>(QRCodeSection::values, 1);
        QVERIFY(second->textField()->hasFocus());
        // Escape ends the edit in this field without moving on to another one.
        QTest::keyClick(second->textField(), Qt::Key_Escape);
        QVERIFY(!second->textField()->isEnabled());
    }

    void goingBackToTheScannerDropsTheUnsavedCode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("scannerRoot");
        QTest::addColumn<bool>("deleted");
        // The code is dropped only when both conditions hold: it is still being added and the page
        // goes back to the camera. The other two rows change one condition each and must keep the
        // code.
        QTest::newRow("add, back to the camera") << int(QRCodeTVCMode::add) << true << true;
        QTest::newRow("view, back to the camera") << int(QRCodeTVCMode::view) << true << false;
        QTest::newRow("add, back to another screen") << int(QRCodeTVCMode::add) << false << false;
    }
    void goingBackToTheScannerDropsTheUnsavedCode()
    {
        QFETCH(int, mode);
        QFETCH(bool, scannerRoot);
        QFETCH(bool, deleted);
        auto code = makeCode(QStringLiteral("scanned"), QRCodeType::qr, false);
        AppWindow window;
        // The real camera screen, without a camera: no device is opened.
        Permissions::shared().setState(Permissions::Capability::Camera,
                                       Permissions::State::Authorized);
        QRScannerVC::setCameraFactory([] { return std::unique_ptr<CameraSource>(); });
        ViewController* root = scannerRoot ? new QRScannerVC : new ViewController;
        auto* navigation = new QRNavigationController(root);
        window.setRootViewController(navigation);
        window.show();
        auto* page = new QRCodeTVC;
        page->setCode(code);
        page->setMode(QRCodeTVCMode(mode));
        // Tells after the pop whether the page has really been destroyed and not just taken off
        // the stack.
        QPointer<QRCodeTVC> guard(page);
        navigation->pushViewController(page, false);
        QVERIFY(navigation->popViewController(false));
        CodePageHost::settle();
        QVERIFY(!guard);
        // Either sign counts as deleted: the record is marked so, or it no longer belongs to a
        // context.
        QCOMPARE(code->isDeleted() || !code->managedObjectContext(), deleted);
        const auto stored = AMCoreData::fetch<Code>(AMCoreData::context());
        // Codes from earlier tests may still be in the store, so this looks for the one code and
        // does not count.
        QCOMPARE(stored.contains(code), !deleted);
    }

    // A page whose record is gone still shows and says why its actions cannot run.
    void pageWithoutACode()
    {
        FeedbackRecorder feedback;
        CodePageHost host(nullptr, QRCodeTVCMode::view);
        // Only the first two sections and the last one keep a row; nothing that would need a code
        // is shown.
        QCOMPARE(rowCounts(host), QStringLiteral("1 1 0 0 0 0 0 0 0 1"));
        host.page->onShare();
        QCOMPARE(feedback.lastAlert()->message(), Strings::text("t_no_data"));
        // Adds a second alert to the one from onShare, so each refused action tells the user once.
        host.page->runAction(QRCodeAction::customize);
        QCOMPARE(feedback.alerts.size(), 2);
        // Cancel needs no code and must still close the page, or the user could not leave it.
        host.page->onCancel();
        host.settle();
        QVERIFY(!host.isPageShown());
    }
};

// As the class has Q_OBJECT and is declared in this source file, its generated .moc has to be
// included after it.
GLIMMET_TEST_MAIN(TestQRCodeTVC)
#include "tst_QRCodeTVC.moc"

/*
 * Checks the address page of a code by putting contact cards into Code records, showing the page
 * on them and reading back either the rows or the card as rewritten. makeCode() builds the record,
 * fieldRow() finds the cell of a row, and finishTyping() plays a whole edit, so a typed text
 * travels from the cell through the page into the card. The records live in one context shared by
 * the tests, and the strings and screens set up in initTestCase() must be in place before a page
 * is made.
 */
#include "App/MainStoryboard.h"
#include "Controllers/QRCodeAddressTVC.h"
#include "Extensions/CodeText.h"
#include "Kit/Navigation/Storyboard.h"
#include "Kit/Table/TableView.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Model/ManagedObjectContext.h"
#include "Platform/Clock.h"
#include "Platform/Strings.h"
#include "Views/QRCellTextField.h"
#include "support/GlimmetTest.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {

// Two addresses with different labels let the tests tell that the rows come from the first one and
// that a rewrite drops the second. The street is the third part of an ADR value, hence the two
// empty parts before "1 Main St".
const QByteArray twoAddresses =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Hopper;Grace;;;\r\nFN:Grace Hopper\r\n"
    "item1.ADR;TYPE=HOME:;;1 Main St;Springfield;IL;62701;USA\r\n"
    "item2.ADR;TYPE=WORK:;;2 Side St;Arlington;VA;22201;USA\r\nEND:VCARD\r\n";

// The code is inserted but not saved, so a test that needs a clean context has to save it first.
// An empty card gives a code with no raw value at all, which is a different case from a card that
// has no address.
std::shared_ptr<Code> makeCode(bool own, const QByteArray& card)
{
    auto code = AMCoreData::context()->insert<Code>();
    CodeText::fillFromText(*code, QString::fromUtf8(card), QRCodeType::qr);
    code->setContentType(QRCodeContentType::vcard);
    code->setIsOwn(own);
    if (card.isEmpty())
        code->setRawValue(std::nullopt);
    return code;
}

// The row number is the enum value itself. Layout runs first so that the cell exists when it is
// asked for; the result is null when there is no cell or it has another type.
QRCellTextField* fieldRow(QRCodeAddressTVC& page, QRAddressContent content)
{
    page.tableView()->layoutIfNeeded();
    return qobject_cast<QRCellTextField*>(
        page.tableView()->cellForRow(IndexPath{QRCodeAddressTVC::fields, int(content)}));
}

// A failed check in here returns from this helper only, and the calling test goes on to its own
// comparisons.
void finishTyping(QRCodeAddressTVC& page, QRAddressContent content, const QString& text)
{
    QRCellTextField* cell = fieldRow(page, content);
    QVERIFY(cell);
    // The click goes to the cell and not to the text field, which is disabled until its row is
    // tapped. Keys typed before the field has focus would be lost, so the next line waits for it.
    QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(40, cell->height() / 2));
    QTRY_VERIFY(cell->textField()->hasFocus());
    // With the old text selected, the typed keys replace it instead of being added to it.
    cell->textField()->selectAll();
    QTest::keyClicks(cell->textField(), text);
    QTest::keyClick(cell->textField(), Qt::Key_Return);
    QVERIFY(!cell->textField()->isEnabled());
}

} // namespace

class TestQRCodeAddressTVC : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        Strings::install();
        MainStoryboard::registerScreens();
    }

    // Runs after each test and each data row, also a failed one, so a fixed time set by one test
    // does not reach the next.
    void cleanup() { Clock::setSource({}); }

    void rowsShowTheFirstAddress_data()
    {
        QTest::addColumn<bool>("own");
        QTest::addColumn<QByteArray>("card");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("created, no address")
            << true
            << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nN:;Ada;;;\r\nFN:Ada\r\nEND:VCARD\r\n")
            << QStringList{"", "", "", "", "", "", ""};
        QTest::newRow("created, no card")
            << true << QByteArray() << QStringList{"", "", "", "", "", "", ""};
        QTest::newRow("scanned, two addresses")
            << false << twoAddresses
            << QStringList{"1 Main St", "", "Springfield", "", "IL", "USA", "62701"};
    }

    void rowsShowTheFirstAddress()
    {
        QFETCH(bool, own);
        QFETCH(QByteArray, card);
        QFETCH(QStringList, texts);
        // Made by identifier instead of by constructor, so this also proves that the page is
        // registered under that name.
        auto* made =
            Storyboard::main().instantiateViewController(QStringLiteral("QRCodeAddressTVC"));
        std::unique_ptr<QRCodeAddressTVC> page(qobject_cast<QRCodeAddressTVC*>(made));
        QVERIFY(page);
        page->setCode(makeCode(own, card));
        page->resize(390, 844);
        page->show();
        QCOMPARE(page->title(), Strings::text("t_address"));
        QCOMPARE(page->tableView()->numberOfSections(), 3);
        QCOMPARE(page->tableView()->numberOfRows(QRCodeAddressTVC::fields), 7);
        // Indexed by the enum value, like the expected texts, so both must keep its order. City is
        // 2, which gives "t_city" and "Springfield". The card has the postal code before the
        // country, but the rows show the country (5) before the postal code (6).
        const char* titles[] = {"t_street", "t_locality", "t_city",       "t_admin_area",
                                "t_state",  "t_country",  "t_postal_code"};
        for (QRAddressContent content : AddressContent::all()) {
            QRCellTextField* cell = fieldRow(*page, content);
            QVERIFY(cell);
            QCOMPARE(cell->labelTitle()->text(), Strings::text(titles[int(content)]));
            QCOMPARE(cell->textField()->text(), texts[int(content)]);
            QCOMPARE(cell->textField()->placeholderText(),
                     own ? Strings::text("t_type_here") : Strings::text("t_na"));
            QCOMPARE(cell->textField()->property("tag").toInt(), int(content));
            // isVisibleTo() asks whether the separator would show if the cell did, so the answer
            // does not depend on the window. The last row, the postal code, has none.
            QCOMPARE(cell->viewSeparator()->isVisibleTo(cell),
                     content != QRAddressContent::postalCode);
            QCOMPARE(page->tableView()
                         ->rectForRow(IndexPath{QRCodeAddressTVC::fields, int(content)})
                         .height(),
                     76);
        }
        // A scanned card's fields never open.
        if (!own) {
            QRCellTextField* city = fieldRow(*page, QRAddressContent::city);
            QTest::mouseClick(city, Qt::LeftButton, {}, QPoint(40, city->height() / 2));
            QVERIFY(!city->textField()->isEnabled());
        }
    }

    // One edited field rebuilds the address part of the card: the first address keeps its street,
    // takes the new city, and loses its HOME type for the label "other". The name is left as it
    // was.
    void aFinishedFieldRewritesTheCard()
    {
        QRCodeAddressTVC page;
        auto code = makeCode(true, twoAddresses);
        page.setCode(code);
        page.resize(390, 844);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        finishTyping(page, QRAddressContent::city, QStringLiteral("Shelbyville"));

        const Contact contact = CodeText::contact(*code).value();
        QCOMPARE(contact.postalAddresses.size(), 1); // the second address is gone
        QCOMPARE(contact.postalAddresses[0].label, ContactLabel::other);
        QCOMPARE(contact.postalAddresses[0].value.city, QStringLiteral("Shelbyville"));
        QCOMPARE(contact.postalAddresses[0].value.street, QStringLiteral("1 Main St"));
        QCOMPARE(contact.givenName, QStringLiteral("Grace"));
        QVERIFY(!contact.postalAddresses[0].types.contains(QStringLiteral("HOME")));
    }

    // Works on the record without any page, starting from no raw value, so writeField() has to
    // create the contact. Note that the locality row is kept as the subLocality, not as the city.
    void writeFieldOnACodeWithoutCard()
    {
        auto code = makeCode(true, QByteArray());
        QRCodeAddressTVC::writeField(*code, QRAddressContent::locality, QStringLiteral("Downtown"));
        const Contact contact = CodeText::contact(*code).value();
        QCOMPARE(contact.postalAddresses.size(), 1);
        QCOMPARE(contact.postalAddresses[0].value.subLocality, QStringLiteral("Downtown"));
        QCOMPARE(QRCodeAddressTVC::fieldText(*code, QRAddressContent::locality),
                 QStringLiteral("Downtown"));
    }

    void savingFollowsTheMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("saved");
        QTest::newRow("view, created") << int(QRCodeTVCMode::view) << true << true;
        QTest::newRow("add, created") << int(QRCodeTVCMode::add) << true << false;
    }

    void savingFollowsTheMode()
    {
        QFETCH(int, mode);
        QFETCH(bool, own);
        QFETCH(bool, saved);
        auto code = makeCode(own, twoAddresses);
        QVERIFY(AMCoreData::context()->save());
        // Set after the save, so the context has a pending change before the page opens. If the
        // edit saves, that change is gone too; if it does not, hasChanges() stays true.
        code->setTimestamp(100);
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC);
        Clock::setSource([now] { return now; });
        QRCodeAddressTVC page;
        page.setCode(code);
        page.setMode(QRCodeTVCMode(mode));
        page.resize(390, 844);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        finishTyping(page, QRAddressContent::street, QStringLiteral("9 New Rd"));
        QCOMPARE(AMCoreData::context()->hasChanges(), !saved);
        // A saved edit also stamps the code with the clock's time, 1800000000 seconds, while an
        // unsaved one leaves the 100 set above.
        QCOMPARE(code->timestamp(), saved ? 1.8e9 : 100.0);
    }

    // Ends the edit by the bar's button instead of Return. The text is then read from the code and
    // not from the cell, which shows that it reached the record.
    void doneOnTheKeyboardBarEndsEditing()
    {
        QRCodeAddressTVC page;
        auto code = makeCode(true, QByteArray());
        page.setCode(code);
        page.resize(390, 844);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.activateWindow();
        QRCellTextField* cell = fieldRow(page, QRAddressContent::country);
        QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(40, cell->height() / 2));
        // The bar shows up once editing has begun, so waiting for it keeps the keys from being
        // typed too early.
        QTRY_VERIFY(page.toolbarTextField()->isVisible());
        QTest::keyClicks(cell->textField(), QStringLiteral("Iceland"));
        auto* done = page.toolbarTextField()->findChild<QAbstractButton*>();
        QVERIFY(done);
        QTest::mouseClick(done, Qt::LeftButton);
        QTRY_VERIFY(!page.toolbarTextField()->isVisible());
        QCOMPARE(QRCodeAddressTVC::fieldText(*code, QRAddressContent::country),
                 QStringLiteral("Iceland"));
    }
};

GLIMMET_TEST_MAIN(TestQRCodeAddressTVC)
#include "tst_QRCodeAddressTVC.moc"

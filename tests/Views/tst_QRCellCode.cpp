/*
 * Tests the table cell that shows one scanned code: its labels, image, favourite button, selection
 * mark and colours. Most tests insert a Code into the shared AMCoreData context, hand it to a cell
 * with setCode and read the cell's widgets back. A click on the favourite button goes from the
 * cell to its delegate, which changes and saves the record, and the button then shows the record's
 * new state. Because the context is shared, a record left behind by one test can be seen by the
 * next.
 */
#include "Extensions/CodeImages.h"
#include "Extensions/CodeText.h"
#include "Kit/Animation/Animator.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Drawing/ImageView.h"
#include "Kit/Table/TableViewCellAccessible.h"
#include "Managers/RunAfter.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Model/Location.h"
#include "Model/Style.h"
#include "Platform/Strings.h"
#include "Views/FQTableViewCell.h"
#include "Views/QRCellCode.h"
#include "support/GlimmetTest.h"

#include <QTest>

namespace {

// Owns the rows as the code list does: sets the mark and saves it.
class Owner : public QObject, public QRCellCodeDelegate
{
public:
    int taps = 0;
    void tableViewCellDidTap(FQTableViewCell*) override { ++taps; }
    // Does the write the cell leaves to its delegate. Saving at once matters to the test, which
    // expects no unsaved changes in the context after the click.
    void codeCellDidToggleFavorite(QRCellCode* cell, bool favorite) override
    {
        cell->code()->setFavorite(favorite);
        cell->code()->save();
    }
};

// The record is inserted but not saved; a test that needs it stored calls save() itself. A
// timestamp of 0 stands for a code that was never stamped.
std::shared_ptr<Code> makeCode(QRCodeType type, const QString& text, double timestamp)
{
    auto code = AMCoreData::context()->insert<Code>();
    CodeText::fillFromText(*code, text, type);
    code->setTimestamp(timestamp);
    return code;
}

} // namespace

class TestQRCellCode : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Strings::install();
        Animator::setInstant(true);
    }

    void fillShowsTheCode_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("timestamp");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("typeKey");

        QTest::newRow("plain text, never stamped") << int(QRCodeType::qr) << "hello" << 0.0 << ""
                                                   << "t_data";
        QTest::newRow("link with a place")
            << int(QRCodeType::qr) << "https://example.org" << 1.7e9 << "1 Main Street, Springfield"
            << "t_url";
        // Same text as the row above, but the bar type keeps it plain data: t_data instead of
        // t_url.
        QTest::newRow("barcode that looks like a link")
            << int(QRCodeType::bar) << "https://example.org" << 1.7e9 << ""
            << "t_data";
        QTest::newRow("contact card")
            << int(QRCodeType::qr) << "BEGIN:VCARD\nVERSION:3.0\nFN:Ada Lovelace\nEND:VCARD"
            << 1.7e9 << ""
            << "t_contact";
    }
    void fillShowsTheCode()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(double, timestamp);
        QFETCH(QString, address);
        QFETCH(QString, typeKey);
        auto code = makeCode(QRCodeType(type), text, timestamp);
        // An empty address means no Location record at all, and the cell is built in the variant
        // to match.
        if (!address.isEmpty()) {
            auto location = AMCoreData::context()->insert<Location>();
            location->setAddress(address);
            code->setLocation(location);
        }
        QRCellCode cell(address.isEmpty() ? QRCellCode::Variant::WithoutAddress
                                          : QRCellCode::Variant::WithAddress);
        cell.setCode(code);
        QCOMPARE(cell.labelType()->text(), Strings::text(typeKey.toLatin1().constData()));
        QCOMPARE(cell.labelContent()->text(), CodeText::displayText(*code));
        // The date label is empty exactly when the timestamp is 0, so an unstamped code does not
        // show a date in 1970.
        QCOMPARE(cell.labelDate()->text().isEmpty(), timestamp == 0);
        // The label is filled in both variants: without a location it holds the t_na text, not an
        // empty string.
        QCOMPARE(cell.labelAddress()->text(), address.isEmpty() ? Strings::text("t_na") : address);
        QCOMPARE(cell.imageViewCode()->code(), code);
        QCOMPARE(cell.buttonFavorite()->imageName(), QStringLiteral("ic_favorite_off"));
        QCOMPARE(cell.labelContent()->numberOfLines(), 2);
        // Takes the record out of the shared context, so later tests do not find it there.
        AMCoreData::deleteObject(code, AMCoreData::context());
    }

    // A card shows what its code says, labelled with the kind, and neither the card nor what
    // a screen reader says for it holds a secret.
    void kindsShowTheirTextNeverASecret_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("titleKey");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("secret");
        // The network name (S) is shown and the password (P) is the part that must not appear.
        QTest::newRow("Wi-Fi") << "WIFI:S:Home;T:WPA;P:s3cret-pw;;"
                               << "t_wifi"
                               << "Home"
                               << "s3cret-pw";
        // Only the label is shown, with a space put after the issuer's colon; the secret parameter
        // must stay out.
        QTest::newRow("otp key")
            << "otpauth://totp/Example:alice@example.com?secret=JBFHX9CSUMMI2IFV&issuer=Example"
            << "t_kind_otp"
            << "Example: alice@example.com"
            << "JBFHX9CSUMMI2IFV";
        // The expected date is built with QLocale rather than written out, so the row holds
        // whatever locale the test runs in. 20270314 becomes 14 March 2027 on a second line.
        QTest::newRow("event")
            << "BEGIN:VEVENT\nDTSTART;VALUE=DATE:20270314\nSUMMARY:Pi Day\nEND:VEVENT"
            << "t_kind_event"
            << "Pi Day\n" + QLocale().toString(QDate(2027, 3, 14), QLocale::ShortFormat) << "";
        // The amount EUR12.3 is expected as 12.3 with a euro sign in the locale's currency format,
        // below the payee's name.
        QTest::newRow("payment") << "BCD\n002\n1\nSCT\n\nRed Cross\nBE72000000001616\nEUR12.3"
                                 << "t_kind_payment"
                                 << "Red Cross\n" +
                                        QLocale().toCurrencyString(12.3, QStringLiteral("€"))
                                 << "";
        QTest::newRow("phone, a link") << "tel:+1-201-555-0123"
                                       << "t_kind_tel"
                                       << "+1-201-555-0123"
                                       << "";
        // MECARD puts the family name first, so "Tanaka,Hanako" has to be turned round for
        // display.
        QTest::newRow("MECARD") << "MECARD:N:Tanaka,Hanako;TEL:0312345678;;"
                                << "t_contact"
                                << "Hanako Tanaka"
                                << "";
    }
    void kindsShowTheirTextNeverASecret()
    {
        QFETCH(QString, text);
        QFETCH(QString, titleKey);
        QFETCH(QString, shown);
        QFETCH(QString, secret);
        auto code = makeCode(QRCodeType::qr, text, 1.7e9);
        QRCellCode cell(QRCellCode::Variant::WithoutAddress);
        cell.setCode(code);
        cell.show();
        QCOMPARE(cell.labelType()->text(), Strings::text(titleKey.toLatin1().constData()));
        QCOMPARE(cell.labelContent()->text(), shown);
        // What a screen reader says for the row in a list.
        const QString spoken = TableViewCellAccessible::shownText(&cell);
        // Only the first line has to be spoken as it stands, "Pi Day" for the event; how the
        // second line is joined on is left open.
        QVERIFY2(spoken.contains(shown.section(QLatin1Char('\n'), 0, 0)), qPrintable(spoken));
        QVERIFY2(spoken.contains(cell.labelType()->text()), qPrintable(spoken));
        // Every string contains the empty string, so without this guard the rows that have no
        // secret would fail.
        if (!secret.isEmpty())
            QVERIFY2(!spoken.contains(secret), qPrintable(spoken));
        AMCoreData::deleteObject(code, AMCoreData::context());
    }

    void favouriteButtonAsksTheOwnerAndShowsTheRecord()
    {
        auto code = makeCode(QRCodeType::qr, QStringLiteral("favourite me"), 1.7e9);
        // Saved before the click, so that the hasChanges() check further down is about the toggle
        // and not about the insertion.
        code->save();
        QRCellCode cell;
        cell.resize(375, 128);
        cell.setCode(code);
        cell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cell));

        // Without an owner nothing changes: the row never writes the record itself.
        QTest::mouseClick(cell.buttonFavorite(), Qt::LeftButton);
        QVERIFY(!code->favorite());
        QCOMPARE(cell.buttonFavorite()->imageName(), QStringLiteral("ic_favorite_off"));

        Owner owner;
        cell.setDelegate(&owner);
        QTest::mouseClick(cell.buttonFavorite(), Qt::LeftButton);
        QVERIFY(code->favorite());
        QVERIFY(!AMCoreData::context()->hasChanges());
        QCOMPARE(cell.buttonFavorite()->imageName(), QStringLiteral("ic_favorite_on"));
        // The button keeps its click: no row tap is reported. A tap on the row, later, is
        // the one and only: one the button had let through would have come before it.
        QCOMPARE(owner.taps, 0);
        // The point is in subContentView's own coordinates. The tap is reported with a delay,
        // hence the wait for the count.
        QTest::mouseClick(cell.subContentView(), Qt::LeftButton, {}, QPoint(200, 100));
        QTRY_COMPARE(owner.taps, 1);
        bool later = false;
        // Waits one more full report delay after the first tap has arrived, so that a second one
        // still pending would be counted too.
        runAfter(FQTableViewCell::tapReportDelay, [&later] { later = true; });
        QTRY_VERIFY(later);
        QCOMPARE(owner.taps, 1);
        AMCoreData::deleteObject(code, AMCoreData::context());
    }

    // In selection mode the check mark shows where the star was, clear of the code's image.
    void selectionMarkTakesTheStarsPlace()
    {
        auto code = makeCode(QRCodeType::qr, QStringLiteral("select me"), 1.7e9);
        QRCellCode cell;
        cell.resize(375, 128);
        cell.setCode(code);
        cell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cell));
        // Taken while the star is still shown and after the window is exposed, when the layout has
        // given it its real place.
        const QRect star = cell.buttonFavorite()->geometry();
        ImageView* mark = cell.checkMark();

        cell.setSelectionMark(QRCellCode::SelectionMark::Checked);
        QTRY_VERIFY(mark->isVisible());
        QTRY_COMPARE(mark->geometry(), star);
        QVERIFY(!cell.buttonFavorite()->isVisible());
        // Widgets with different parents have geometries that cannot be compared; mapping both to
        // the cell gives them common coordinates.
        const auto inCell = [&cell](const QWidget* widget) {
            return QRect(widget->mapTo(&cell, QPoint()), widget->size());
        };
        for (auto* image : cell.findChildren<ImageView*>()) {
            // The code's image (the large one) stays clear of the mark.
            if (image != mark && image->isVisible() && image->width() > 40)
                QVERIFY2(!inCell(image).intersects(inCell(mark)), qPrintable(image->objectName()));
        }
        // Leaving selection mode must undo both halves of the swap: the mark goes and the star
        // returns.
        cell.setSelectionMark(QRCellCode::SelectionMark::None);
        QVERIFY(!mark->isVisible());
        QVERIFY(cell.buttonFavorite()->isVisible());
        AMCoreData::context()->deleteObject(code);
    }

    // In the dark the text reads light on the dark card; the image keeps the code's own
    // background (white for a plain code, so it still scans), rounded with the card.
    void appearanceFollowsThePalette_data()
    {
        // An empty background means the style is left as ensureStyle made it, and white is then
        // expected.
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("background");
        QTest::newRow("light, plain code") << false << "";
        QTest::newRow("dark, plain code") << true << "";
        QTest::newRow("dark, recoloured code") << true << "#1E2A78";
    }
    void appearanceFollowsThePalette()
    {
        QFETCH(bool, dark);
        QFETCH(QString, background);
        auto code = makeCode(QRCodeType::qr, QStringLiteral("hello"), 1.7e9);
        // Gives the code a style first, since the lines below write through code->style().
        CodeImages::ensureStyle(*code);
        if (!background.isEmpty()) {
            code->style()->setBackground(background);
            code->style()->setForeground(QStringLiteral("#FFFFFF"));
        }
        QRCellCode cell;
        cell.setPalette(Appearance::palette(dark));
        cell.setCode(code);
        // The text colour follows the palette, while the image background follows the code's style
        // alone: white stays white in the dark, and #1E2A78 stays #1E2A78.
        QCOMPARE(cell.labelContent()->textColor(), dark ? QColor(Qt::white) : QColor(Qt::black));
        QCOMPARE(cell.imageViewCode()->backgroundColor(),
                 background.isEmpty() ? QColor(Qt::white) : QColor(background));
        // The image's corners must be rounded, but less than the card's own.
        QVERIFY(cell.imageViewCode()->backgroundCornerRadius() < QRCellCode::cardCornerRadius);
        QVERIFY(cell.imageViewCode()->backgroundCornerRadius() > 0);
    }

    // The two variants need different identifiers, or a cell reused by identifier could come back
    // with the wrong layout. The literals pin both names against an accidental change.
    void prototypesHaveTheirIdentifiers()
    {
        QCOMPARE(QRCellCode::reuseIdentifier(), QStringLiteral("QRCellCode"));
        QCOMPARE(QRCellCode::reuseIdentifierWithoutAddress(), QStringLiteral("QRCellCode2"));
    }
};

// The cells are widgets, which Qt cannot create without a GUI application, so this is not the
// guiless main.
GLIMMET_TEST_MAIN(TestQRCellCode)
#include "tst_QRCellCode.moc"

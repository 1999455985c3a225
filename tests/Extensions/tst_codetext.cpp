/*
 * Checks how a scanned or typed text becomes a code's stored fields and how those fields turn back
 * into a contact or a display text. Codes are inserted into a context opened on a temporary SQLite
 * store, which initTestCase sets up before the other tests run. Classification, contact parsing,
 * contact writing and display are tested as separate steps, and several tests chain them, so a
 * contact is written to the payload and read back from it. The last test covers the coordinates
 * text, which needs no store.
 */
#include "Extensions/CodeText.h"
#include "Extensions/PlaceText.h"
#include "Extensions/VCardWriter.h"
#include "Model/Code.h"
#include "Model/ManagedObjectContext.h"
#include "Platform/Clock.h"
#include "Platform/Strings.h"
#include "support/GlimmetTest.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// addColumn and QFETCH find a column's type through Qt's meta-type system, so the enums are
// declared to it. The macro specialises a global template and therefore has to stay outside the
// unnamed namespace.
Q_DECLARE_METATYPE(QRCodeType)
Q_DECLARE_METATYPE(QRCodeContentType)

namespace {

// A minimal card with CRLF line ends. The N line puts the family name first, so it reads back as
// family name Doe and given name John.
const QString card = QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Doe;John;;;\r\n"
                                    "TEL:123\r\nEND:VCARD\r\n");

// Sets the value only; a test that needs a label assigns it afterwards.
LabeledValue<QString> entry(const QString& value)
{
    LabeledValue<QString> labeled;
    labeled.value = value;
    return labeled;
}

} // namespace

// The tests share one context, but each takes fresh codes from newCode, so no test depends on
// fields another one has set.
class TestCodeText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fillFromText_data();
    void fillFromText();
    void fillFromTextTouchesNothingElse();
    void contact_data();
    void contact();
    void setContact();
    void displayTextOfContacts_data();
    void displayTextOfContacts();
    void displayTextOfOtherCodes();
    void placeCoordinates_data();
    void placeCoordinates();

private:
    std::shared_ptr<Code> newCode();

    // Declared before the context on purpose of lifetime: members are destroyed in reverse order,
    // so the context goes first and the directory holding its store is removed after it.
    QTemporaryDir m_dir;
    std::unique_ptr<ManagedObjectContext> m_context;
};

// Qt Test runs this slot first and skips the others if it fails, so they can use m_context without
// checking it. The strings are installed here because later tests compare with Strings::text.
void TestCodeText::initTestCase()
{
    Strings::install();
    QVERIFY(m_dir.isValid());
    StoreError error;
    m_context = ManagedObjectContext::open(QDir(m_dir.path()).filePath("t.sqlite"), &error);
    QVERIFY2(m_context, qPrintable(error.description));
}

// The context must already be open. Codes made here are not deleted by the tests; their store lies
// in the temporary directory.
std::shared_ptr<Code> TestCodeText::newCode()
{
    return m_context->insert<Code>();
}

// The rows fix the order of decisions: a barcode is always a plain string, a QR text with both
// card markers is a vcard, and a QR text that is a link from its first to its last character is a
// url.
void TestCodeText::fillFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRCodeType>("type");
    QTest::addColumn<QRCodeContentType>("expected");
    const auto qr = QRCodeType::qr;
    const auto bar = QRCodeType::bar;
    const auto string = QRCodeContentType::string;
    const auto url = QRCodeContentType::url;
    const auto vcard = QRCodeContentType::vcard;

    QTest::newRow("web address") << QStringLiteral("https://example.com/a?b=1") << qr << url;
    QTest::newRow("host") << QStringLiteral("example.com") << qr << url;
    // A bare e-mail address is classed as url, just like a web address.
    QTest::newRow("e-mail") << QStringLiteral("ann@example.com") << qr << url;
    // From here to the full stop row, one extra character or word around the link is enough to
    // make the text a plain string; nothing is trimmed before the decision.
    QTest::newRow("leading space") << QStringLiteral(" https://example.com") << qr << string;
    QTest::newRow("trailing newline") << QStringLiteral("https://example.com\n") << qr << string;
    QTest::newRow("word before") << QStringLiteral("see https://example.com") << qr << string;
    QTest::newRow("full stop after") << QStringLiteral("https://example.com.") << qr << string;
    QTest::newRow("vcard") << card << qr << vcard;
    // Only the presence of both markers counts, not their order or whether the card can be parsed.
    // The next rows show that one marker alone is not enough and that the match is case-sensitive.
    QTest::newRow("markers any order") << QStringLiteral("END:VCARD x BEGIN:VCARD") << qr << vcard;
    QTest::newRow("begin only") << QStringLiteral("BEGIN:VCARD\nN:Doe\n") << qr << string;
    QTest::newRow("lower case markers") << QStringLiteral("begin:vcard\nend:vcard") << qr << string;
    QTest::newRow("plain text") << QStringLiteral("Hello world") << qr << string;
    QTest::newRow("wifi") << QStringLiteral("WIFI:S:Home;T:WPA;P:secret;;") << qr << string;
    QTest::newRow("empty") << QString() << qr << string;
    // The same payloads as in the QR rows above, so only the type can cause the different result.
    QTest::newRow("bar web address") << QStringLiteral("https://example.com") << bar << string;
    QTest::newRow("bar vcard") << card << bar << string;
}

void TestCodeText::fillFromText()
{
    QFETCH(QString, text);
    QFETCH(QRCodeType, type);
    QFETCH(QRCodeContentType, expected);
    auto code = newCode();
    // The stamp is the clock's time, to the millisecond.
    Clock::setSource([] { return QDateTime::fromMSecsSinceEpoch(1765432109876, Qt::UTC); });
    CodeText::fillFromText(*code, text, type);
    // The source is cleared before the first check because a failing QCOMPARE leaves the function,
    // and the fixed time would then stay in force for later tests.
    Clock::setSource({});
    QCOMPARE(code->contentType(), expected);
    QCOMPARE(code->type(), type);
    QVERIFY(code->rawValue().has_value());
    QCOMPARE(*code->rawValue(), text);
    // The stamp is in seconds with a fraction: 1765432109876 ms becomes 1765432109.876. QCOMPARE
    // allows doubles a relative difference of about 1e-12, here roughly 2 ms, so a stamp cut to
    // whole seconds would fail.
    QCOMPARE(code->timestamp(), 1765432109.876);
    if (text.isEmpty())
        QCOMPARE(CodeText::displayText(*code), Strings::text("t_no_data"));
}

void TestCodeText::fillFromTextTouchesNothingElse()
{
    auto code = newCode();
    code->setIsOwn(true);
    code->setFavorite(true);
    // The spaces at both ends must survive, since the raw value is the payload exactly as it was
    // given. The flags set above must keep their values, and no location or style may appear.
    CodeText::fillFromText(*code, QStringLiteral("  spaced text  "), QRCodeType::qr);
    QCOMPARE(*code->rawValue(), QStringLiteral("  spaced text  "));
    QVERIFY(code->isOwn());
    QVERIFY(code->favorite());
    QVERIFY(!code->location());
    QVERIFY(!code->style());
}

// A contact needs three things together: the QR type, the vcard kind and a payload that parses.
// Each failing row breaks just one of them.
void TestCodeText::contact_data()
{
    QTest::addColumn<QRCodeType>("type");
    QTest::addColumn<QRCodeContentType>("kind");
    QTest::addColumn<std::optional<QString>>("raw");
    QTest::addColumn<QString>("family"); // empty: no contact

    // With several cards in one payload the first one wins, so the family name is Doe and not
    // Second.
    const QString two = card + QStringLiteral("BEGIN:VCARD\r\nN:Second;;;;\r\nEND:VCARD\r\n");
    QTest::newRow("card") << QRCodeType::qr << QRCodeContentType::vcard
                          << std::optional<QString>(card) << QStringLiteral("Doe");
    QTest::newRow("two cards: the first") << QRCodeType::qr << QRCodeContentType::vcard
                                          << std::optional<QString>(two) << QStringLiteral("Doe");
    QTest::newRow("barcode") << QRCodeType::bar << QRCodeContentType::vcard
                             << std::optional<QString>(card) << QString();
    QTest::newRow("string kind") << QRCodeType::qr << QRCodeContentType::string
                                 << std::optional<QString>(card) << QString();
    QTest::newRow("absent payload")
        << QRCodeType::qr << QRCodeContentType::vcard << std::optional<QString>() << QString();
    QTest::newRow("unreadable") << QRCodeType::qr << QRCodeContentType::vcard
                                << std::optional<QString>(QStringLiteral("BEGIN:VCARD N:x"))
                                << QString();
}

void TestCodeText::contact()
{
    QFETCH(QRCodeType, type);
    QFETCH(QRCodeContentType, kind);
    QFETCH(std::optional<QString>, raw);
    QFETCH(QString, family);
    auto code = newCode();
    // The fields are set directly instead of through fillFromText, which allows combinations it
    // would not produce, such as a barcode with the vcard kind.
    code->setType(type);
    code->setContentType(kind);
    code->setRawValue(raw);
    const auto contact = CodeText::contact(*code);
    // The expected family name doubles as a flag: an empty one means that no contact may be
    // returned.
    QCOMPARE(contact.has_value(), !family.isEmpty());
    if (contact)
        QCOMPARE(contact->familyName, family);
}

void TestCodeText::setContact()
{
    auto code = newCode();
    // The type is left as insert made it. contact gives nothing for a barcode, so this test relies
    // on a new code not being one.
    code->setContentType(QRCodeContentType::vcard);
    code->setRawValue(card);

    // Read, edit one field, write back: the whole payload is rewritten, the rest kept.
    auto contact = CodeText::contact(*code);
    QVERIFY(contact);
    contact->givenName = QStringLiteral("Jane");
    contact->emailAddresses = {entry(QStringLiteral("jane@example.com"))};
    contact->emailAddresses[0].label = ContactLabel::email;
    CodeText::setContact(*code, contact);
    QVERIFY(code->rawValue());
    QVERIFY(code->rawValue()->startsWith(QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\n")));
    // The payload must be exactly what VCardWriter makes of the edited contact, so nothing of the
    // old text is patched or kept beside it.
    QCOMPARE(*code->rawValue(), QString::fromUtf8(VCardWriter::write({*contact})));
    QCOMPARE(code->contentType(), QRCodeContentType::vcard);
    const auto back = CodeText::contact(*code);
    QVERIFY(back);
    QCOMPARE(back->givenName, QStringLiteral("Jane"));
    QCOMPARE(back->familyName, QStringLiteral("Doe"));
    // value(0) returns a default entry when the list is empty, so a lost phone number or address
    // fails the comparison instead of reading out of bounds.
    QCOMPARE(back->phoneNumbers.value(0).value, QStringLiteral("123"));
    QCOMPARE(back->emailAddresses.value(0).label, QStringLiteral("E-mail"));

    // None clears the payload and leaves the kind.
    CodeText::setContact(*code, std::nullopt);
    QVERIFY(!code->rawValue());
    QCOMPARE(code->contentType(), QRCodeContentType::vcard);
    QVERIFY(!CodeText::contact(*code));
    QCOMPARE(CodeText::displayText(*code), Strings::text("t_no_data"));
}

// The expected text is built in lines: the given and family names joined by a space, then
// organisation and title joined by a comma. Phones and e-mails, a line each, appear when those are
// absent, and a name is enough to hide them. Parts holding only white space count as absent.
void TestCodeText::displayTextOfContacts_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("organization");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("phones");
    QTest::addColumn<QStringList>("emails");
    QTest::addColumn<QString>("expected");

    QTest::newRow("names") << "John"
                           << "Doe"
                           << ""
                           << "" << QStringList{} << QStringList{} << "John Doe";
    // The joining space is added even when one name is missing, and the result is not trimmed:
    // "Ann" with no family name gives "Ann " and "Doe" alone gives " Doe".
    QTest::newRow("given only keeps its space") << "Ann"
                                                << ""
                                                << ""
                                                << "" << QStringList{} << QStringList{} << "Ann ";
    QTest::newRow("family only") << ""
                                 << "Doe"
                                 << ""
                                 << "" << QStringList{} << QStringList{} << " Doe";
    QTest::newRow("organisation and title")
        << ""
        << ""
        << "ACME"
        << "CEO" << QStringList{} << QStringList{} << "ACME, CEO";
    QTest::newRow("title alone") << ""
                                 << ""
                                 << ""
                                 << "CEO" << QStringList{} << QStringList{} << "CEO";
    // A title of two spaces adds neither text nor a comma, so "ACME" stands alone.
    QTest::newRow("blank title") << ""
                                 << ""
                                 << "ACME"
                                 << "  " << QStringList{} << QStringList{} << "ACME";
    // The phone number is present but must not show, as the name already identifies the contact.
    QTest::newRow("name and organisation")
        << "Ann"
        << "Lee"
        << "ACME"
        << "" << QStringList{"1"} << QStringList{} << "Ann Lee\nACME";
    QTest::newRow("names hide phones")
        << "Ann"
        << "Lee"
        << ""
        << "" << QStringList{"1", "2"} << QStringList{"a@b.c"} << "Ann Lee";
    QTest::newRow("phones and e-mails")
        << ""
        << ""
        << ""
        << "" << QStringList{"+1 555", "+1 666"} << QStringList{"a@example.com", "b@example.com"}
        << "+1 555, +1 666\na@example.com, b@example.com";
    QTest::newRow("e-mail only") << ""
                                 << ""
                                 << ""
                                 << "" << QStringList{} << QStringList{"a@example.com"}
                                 << "a@example.com";
    // A contact with nothing to show gives an empty text, not the "t_no_data" text: the payload
    // exists and parses, it only has no visible part.
    QTest::newRow("only white space") << " "
                                      << "\n"
                                      << " "
                                      << " " << QStringList{" "} << QStringList{"\t"} << "";
    QTest::newRow("nothing") << ""
                             << ""
                             << ""
                             << "" << QStringList{} << QStringList{} << "";
}

void TestCodeText::displayTextOfContacts()
{
    QFETCH(QString, given);
    QFETCH(QString, family);
    QFETCH(QString, organization);
    QFETCH(QString, title);
    QFETCH(QStringList, phones);
    QFETCH(QStringList, emails);
    QFETCH(QString, expected);
    Contact contact;
    contact.givenName = given;
    contact.familyName = family;
    contact.organizationName = organization;
    contact.jobTitle = title;
    for (const QString& phone : phones)
        contact.phoneNumbers.append(entry(phone));
    for (const QString& email : emails)
        contact.emailAddresses.append(entry(email));
    auto code = newCode();
    // The kind must be vcard for the payload to be read as a contact; with the string kind contact
    // returns nothing.
    code->setContentType(QRCodeContentType::vcard);
    CodeText::setContact(*code, contact);
    // displayText receives only the code, so the fields reach it through the written payload. A
    // row can therefore fail in the writing or the parsing as well as in the formatting.
    QCOMPARE(CodeText::displayText(*code), expected);
}

void TestCodeText::displayTextOfOtherCodes()
{
    auto code = newCode();
    QCOMPARE(CodeText::displayText(*code), Strings::text("t_no_data")); // absent
    // This stores a value that is present but empty, unlike the absent one above; both must show
    // the same text.
    code->setRawValue(QString());
    QCOMPARE(CodeText::displayText(*code), Strings::text("t_no_data")); // empty
    code->setRawValue(QStringLiteral(" text "));
    // Plain text is shown with its outer spaces, as it is stored.
    QCOMPARE(CodeText::displayText(*code), QStringLiteral(" text "));
    // A card that does not parse shows its raw text.
    code->setContentType(QRCodeContentType::vcard);
    code->setRawValue(QStringLiteral("BEGIN:VCARD broken"));
    QCOMPARE(CodeText::displayText(*code), QStringLiteral("BEGIN:VCARD broken"));
    // A barcode holding a card shows its raw text.
    code->setType(QRCodeType::bar);
    // The kind is still vcard from the step above and this card does parse, so the barcode type
    // alone is what keeps the raw text on display.
    code->setRawValue(card);
    QCOMPARE(CodeText::displayText(*code), card);
    // Guards the comparisons above: if the lookup merely returned its key, both sides would be
    // equal without any real text being installed.
    QVERIFY(Strings::text("t_no_data") != QLatin1String("t_no_data"));
}

// Where an address would stand and none is known: the coordinates, each hemisphere by its
// letter, in the locale's decimal sign.
void TestCodeText::placeCoordinates_data()
{
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    // Five decimals, rounded: 52.520906 becomes 52.52091 and 13.404954 becomes 13.40495.
    QTest::newRow("north east") << 52.520906 << 13.404954 << "en_US"
                                << QStringLiteral("52.52091° N, 13.40495° E");
    // The sign turns into the letter and is dropped from the number, so -33.4489 reads 33.44890°
    // S, padded to five decimals.
    QTest::newRow("south west") << -33.4489 << -70.6693 << "en_US"
                                << QStringLiteral("33.44890° S, 70.66930° W");
    QTest::newRow("decimal comma")
        << 48.8584 << 2.2945 << "de_DE" << QStringLiteral("48,85840° N, 2,29450° E");
    // Zero belongs to the positive side and gives N and E.
    QTest::newRow("null island") << 0.0 << 0.0 << "en_US"
                                 << QStringLiteral("0.00000° N, 0.00000° E");
}

void TestCodeText::placeCoordinates()
{
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    // The locale is passed in explicitly, so the result does not depend on the settings of the
    // machine that runs the test.
    QCOMPARE(PlaceText::coordinates(latitude, longitude, QLocale(locale)), expected);
}

// The test class is declared in a .cpp file with Q_OBJECT, so the moc output has to be included
// here, after the class, for its slots to be found and linked.
GLIMMET_TEST_GUILESS_MAIN(TestCodeText)
#include "tst_codetext.moc"

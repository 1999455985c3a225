/*
 * Feeds VCardReader with sample files, hand-written cards and damaged bytes, and checks the
 * contacts that come back. Many tests put one short card together and pass it through only(),
 * which demands exactly one contact; tests that expect none or several call the reader directly.
 * Properties that Contact has fields for are compared there, and the rest are expected in
 * otherProperties, in card order and in 3.0 form. The sample test compares with JSON files kept
 * beside the cards. The nested-card and damage tests also send contacts through VCardWriter and
 * read them again, so a change in the writer can fail them too.
 */
#include "Extensions/VCardReader.h"
#include "Extensions/VCardWriter.h"
#include "support/GlimmetTest.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTest>

namespace {

QString samplesDir()
{
    return GlimmetTest::sharedPath(QStringLiteral("samples/vcards"));
}

// A file that cannot be opened gives an empty array, the same as an empty file. The callers check
// for that before they use the bytes, so a missing sample fails there and not in a later
// comparison.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QStringList values(const QList<LabeledValue<QString>>& entries)
{
    QStringList result;
    for (const auto& entry : entries)
        result.append(entry.value);
    return result;
}

// A value that is not an array counts as an empty list. A null or absent "tels" in an expected
// file therefore demands that the contact has no phone numbers.
QStringList strings(const QJsonValue& array)
{
    QStringList result;
    for (const QJsonValue& value : array.toArray())
        result.append(value.toString());
    return result;
}

// The one contact of a card; any other count fails the test that asked.
Contact only(const QByteArray& text)
{
    // qFail records the failure but does not leave the calling test. With no contact at all,
    // value(0) returns a default Contact and the caller runs on, so callers have to compare a
    // list's size before they index into it.
    const auto contacts = VCardReader::read(text);
    if (contacts.size() != 1)
        QTest::qFail(
            qPrintable(QStringLiteral("expected one contact, got %1").arg(contacts.size())),
            __FILE__, __LINE__);
    return contacts.value(0);
}

} // namespace

class TestVCardReader : public QObject
{
    Q_OBJECT

private slots:
    void samples_data();
    void samples();
    void parameterStyles_data();
    void parameterStyles();
    void escapes_data();
    void escapes();
    void groupedLabels();
    void lineEndsAndFolding();
    void quotedPrintable();
    void charsets();
    void utf16Input();
    void versions();
    void severalCards();
    void keepsUnmodelledProperties();
    void nestedAgentCard();
    void malformedGivesNoContact_data();
    void malformedGivesNoContact();
    void damagedSamplesNeverCrash();
};

void TestVCardReader::samples_data()
{
    GLIMMET_REQUIRE_SHARED("samples/vcards");
    QTest::addColumn<QString>("name");
    const QStringList files =
        QDir(samplesDir()).entryList({QStringLiteral("*.vcf")}, QDir::Files, QDir::Name);
    // Without a lower bound, an empty or half-copied sample folder would give few rows or none,
    // and the test would pass having checked little.
    QVERIFY2(files.size() >= 23, qPrintable(QStringLiteral("samples missing in ") + samplesDir()));
    for (const QString& file : files)
        QTest::newRow(qPrintable(file)) << file.chopped(4);
}

// Every sample card gives the fields an independent reader saw, except the ones its
// reviewer marked as ambiguous.
void TestVCardReader::samples()
{
    QFETCH(QString, name);
    const QByteArray vcf =
        readFile(samplesDir() + QLatin1Char('/') + name + QStringLiteral(".vcf"));
    const QJsonObject expected =
        QJsonDocument::fromJson(
            readFile(samplesDir() + QStringLiteral("/expected/") + name + QStringLiteral(".json")))
            .object();
    QVERIFY(!vcf.isEmpty());
    QVERIFY(!expected.isEmpty());
    // Entries are paths such as "cards[0].given" or "cards[0].adr.street", and a listed path is
    // left out of the comparison.
    const QStringList uncertain = strings(expected.value(QStringLiteral("uncertain_fields")));
    const QJsonArray cards = expected.value(QStringLiteral("cards")).toArray();

    const QList<Contact> contacts = VCardReader::read(vcf);
    // The loop below indexes contacts by the position in cards, so the two counts must agree
    // first.
    QCOMPARE(contacts.size(), cards.size());
    for (int i = 0; i < cards.size(); ++i) {
        const QJsonObject card = cards[i].toObject();
        const Contact& contact = contacts[i];
        const QString prefix = QStringLiteral("cards[%1].").arg(i);
        // A failing QVERIFY2 returns from this lambda only, so the fields after it are still
        // checked and reported. A null or absent JSON value turns into an empty string, which
        // demands an empty field in the contact.
        auto check = [&](const char* field, const QString& actual) {
            if (uncertain.contains(prefix + QLatin1String(field)))
                return;
            const QString wanted = card.value(QLatin1String(field)).toString();
            QVERIFY2(actual == wanted,
                     qPrintable(QStringLiteral("%1%2: got \"%3\", want \"%4\"")
                                    .arg(prefix, QLatin1String(field), actual, wanted)));
        };
        check("given", contact.givenName);
        check("family", contact.familyName);
        check("org", contact.organizationName);
        check("title", contact.jobTitle);
        if (!uncertain.contains(prefix + QStringLiteral("tels")))
            QCOMPARE(values(contact.phoneNumbers), strings(card.value(QStringLiteral("tels"))));
        if (!uncertain.contains(prefix + QStringLiteral("urls")))
            QCOMPARE(values(contact.urlAddresses), strings(card.value(QStringLiteral("urls"))));
        // One sample has an e-mail with a leading space in the file; the reader keeps it.
        QStringList emails = values(contact.emailAddresses);
        // Both sides are trimmed, on copies, so that outer spaces cannot decide the result; number
        // and order of the addresses still count.
        for (QString& email : emails)
            email = email.trimmed();
        QStringList wantedEmails = strings(card.value(QStringLiteral("emails")));
        for (QString& email : wantedEmails)
            email = email.trimmed();
        if (!uncertain.contains(prefix + QStringLiteral("emails")))
            QCOMPARE(emails, wantedEmails);

        const QJsonValue adr = card.value(QStringLiteral("adr"));
        // Only an explicit null means that the card has no address. An absent key is undefined in
        // Qt's JSON classes, not null, and would go on to demand an address.
        if (adr.isNull()) {
            QVERIFY(contact.postalAddresses.isEmpty());
            continue;
        }
        QVERIFY(!contact.postalAddresses.isEmpty());
        // Only the first address of a contact is compared.
        const PostalAddress& address = contact.postalAddresses.first().value;
        const QJsonObject parts = adr.toObject();
        auto uncertainPart = [&](const char* part) {
            return uncertain.contains(prefix + QStringLiteral("adr.") + QLatin1String(part));
        };
        // Post-office box and extended address are read as street lines before the street.
        if (!uncertainPart("pobox") && !uncertainPart("extended") && !uncertainPart("street")) {
            // The three parts share one field, so one uncertain part rules out the whole
            // comparison. Empty parts leave no blank line: a box "PO 1", no extended address and
            // the street "Main St 1" are expected as "PO 1", a line break and "Main St 1".
            QStringList street;
            for (const char* part : {"pobox", "extended", "street"}) {
                const QString text = parts.value(QLatin1String(part)).toString();
                if (!text.isEmpty())
                    street.append(text);
            }
            QCOMPARE(address.street, street.join(QLatin1Char('\n')));
        }
        const std::pair<const char*, QString> others[] = {{"locality", address.city},
                                                          {"region", address.state},
                                                          {"postal", address.postalCode},
                                                          {"country", address.country}};
        for (const auto& [part, actual] : others) {
            if (!uncertainPart(part))
                QCOMPARE(actual, parts.value(QLatin1String(part)).toString());
        }
    }
}

void TestVCardReader::parameterStyles_data()
{
    // Each line carries the value 1, and the columns split its parameters in two: types takes the
    // TYPE values and the bare words of version 2.1, with their case kept, and parameters takes
    // the others as written.
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QStringList>("parameters");

    QTest::newRow("list") << QByteArray("TEL;TYPE=cell,voice:1") << QStringList{"cell", "voice"}
                          << QStringList{};
    QTest::newRow("repeated") << QByteArray("TEL;TYPE=cell;TYPE=voice:1")
                              << QStringList{"cell", "voice"} << QStringList{};
    QTest::newRow("2.1 bare") << QByteArray("TEL;CELL;VOICE:1") << QStringList{"CELL", "VOICE"}
                              << QStringList{};
    QTest::newRow("lower case") << QByteArray("tel;type=HOME:1") << QStringList{"HOME"}
                                << QStringList{};
    // The quotes around a TYPE list are removed and the list is split at its comma. VALUE and PREF
    // are no types and stay whole.
    QTest::newRow("quoted list") << QByteArray("TEL;VALUE=uri;PREF=1;TYPE=\"voice,home\":1")
                                 << QStringList{"voice", "home"}
                                 << QStringList{"VALUE=uri", "PREF=1"};
    // Nothing between two semicolons, or between a semicolon and the colon, adds no entry.
    QTest::newRow("empty parameter")
        << QByteArray("TEL;HOME;;PREF;:1") << QStringList{"HOME", "PREF"} << QStringList{};
    // Inside quotes neither the colon nor the semicolon separates. Split at its first colon, this
    // line would have the value b;c":1 and not 1. The quotes are kept as part of the parameter.
    QTest::newRow("quoted colon") << QByteArray("TEL;X-NOTE=\"a:b;c\":1") << QStringList{}
                                  << QStringList{"X-NOTE=\"a:b;c\""};
}

void TestVCardReader::parameterStyles()
{
    QFETCH(QByteArray, line);
    QFETCH(QStringList, types);
    QFETCH(QStringList, parameters);
    // The card says version 3.0 in every row, so the bare 2.1 types must be understood there as
    // well.
    const Contact contact = only("BEGIN:VCARD\r\nVERSION:3.0\r\n" + line + "\r\nEND:VCARD\r\n");
    QCOMPARE(contact.phoneNumbers.size(), 1);
    QCOMPARE(contact.phoneNumbers[0].value, QStringLiteral("1"));
    QCOMPARE(contact.phoneNumbers[0].types, types);
    QCOMPARE(contact.phoneNumbers[0].parameters, parameters);
}

void TestVCardReader::escapes_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<QByteArray>("note");
    QTest::addColumn<QString>("expected");

    // As the reader sees it, the note is a\,b\;c\nd\Ne\\f\:g. Both \n and \N become a line break,
    // a doubled backslash becomes one, and \: gives a plain colon.
    QTest::newRow("3.0 all") << QByteArray("3.0") << QByteArray("a\\,b\\;c\\nd\\Ne\\\\f\\:g")
                             << QStringLiteral("a,b;c\nd\ne\\f:g");
    // \t is no vCard escape, so the backslash stays and the path is not damaged.
    QTest::newRow("3.0 unknown escape kept")
        << QByteArray("3.0") << QByteArray("C:\\temp") << QStringLiteral("C:\\temp");
    QTest::newRow("3.0 trailing backslash")
        << QByteArray("3.0") << QByteArray("end\\") << QStringLiteral("end\\");
    QTest::newRow("4.0") << QByteArray("4.0") << QByteArray("x\\ny") << QStringLiteral("x\ny");
    // In version 2.1 the escaped semicolon and backslash are decoded, but \n stays as two
    // characters.
    QTest::newRow("2.1 semicolon")
        << QByteArray("2.1") << QByteArray("a\\;b\\\\c\\nd") << QStringLiteral("a;b\\c\\nd");
}

void TestVCardReader::escapes()
{
    QFETCH(QByteArray, version);
    QFETCH(QByteArray, note);
    QFETCH(QString, expected);
    // The N line is the same for each version. It must be split at unescaped semicolons before the
    // escapes are decoded; the other way round, "Doe;Smith" would break into a family name and a
    // given name.
    const Contact contact = only("BEGIN:VCARD\nVERSION:" + version + "\nNOTE:" + note +
                                 "\nN:Doe\\;Smith;Jo\\,hn;;;\nEND:VCARD\n");
    QCOMPARE(contact.note, expected);
    QCOMPARE(contact.familyName, QStringLiteral("Doe;Smith"));
    QCOMPARE(contact.givenName, QStringLiteral("Jo,hn"));
}

void TestVCardReader::groupedLabels()
{
    // Labels are tied to entries by group name and not by position: item2 has its label before the
    // number, and item1 has it after the address. Group and property names match in any case,
    // since ITEM1.x-ablabel labels the item1 e-mail. The two X-GLIMMET lines complete the address
    // of their group and so do not turn up among the kept properties.
    const Contact contact = only("BEGIN:VCARD\r\nVERSION:3.0\r\n"
                                 "item2.X-ABLabel:mobile\r\n" // label before its property
                                 "item2.TEL:+41 79 000 00 00\r\n"
                                 "item1.EMAIL;type=INTERNET:a@example.com\r\n"
                                 "ITEM1.x-ablabel:E-mail\r\n"
                                 "TEL:123\r\n"
                                 "item3.X-ABDATE:2000-01-01\r\n"
                                 "item3.X-ABLabel:_$!<Anniversary>!$_\r\n"
                                 "item4.ADR:;;Main St 1;Town;;1234;CH\r\n"
                                 "item4.X-GLIMMET-SUBLOCALITY:Old Town\r\n"
                                 "item4.X-GLIMMET-SUBADMINAREA:District\r\n"
                                 "item4.X-ABADR:ch\r\n"
                                 "END:VCARD\r\n");
    QCOMPARE(contact.phoneNumbers.size(), 2);
    QCOMPARE(contact.phoneNumbers[0].label, QStringLiteral("mobile"));
    QCOMPARE(contact.phoneNumbers[0].group, QStringLiteral("item2"));
    // An entry without a group cannot pick up a label from its neighbours.
    QCOMPARE(contact.phoneNumbers[1].label, QString());
    QCOMPARE(contact.emailAddresses.value(0).label, QStringLiteral("E-mail"));
    QCOMPARE(contact.postalAddresses.size(), 1);
    const PostalAddress& address = contact.postalAddresses[0].value;
    QCOMPARE(address.subLocality, QStringLiteral("Old Town"));
    QCOMPARE(address.subAdministrativeArea, QStringLiteral("District"));
    // A label of a group without a modelled property stays with that group.
    const QList<VCardProperty> kept{
        {"item3", "X-ABDATE", {}, "2000-01-01"},
        {"item3", "X-ABLabel", {}, "_$!<Anniversary>!$_"},
        {"item4", "X-ABADR", {}, "ch"},
    };
    QCOMPARE(contact.otherProperties, kept);
}

void TestVCardReader::lineEndsAndFolding()
{
    // The bar stands for a line end and is replaced by each of the three styles in turn, so it
    // must not be used for anything else in this text.
    const QByteArray body = "BEGIN:VCARD|VERSION:3.0|FN:Jo|  hn|NOTE:a long|  note|\twith tab|"
                            "N:Doe;J|\tohn;;;|END:VCARD|";
    for (const QByteArray& end : {QByteArray("\r\n"), QByteArray("\n"), QByteArray("\r")}) {
        QByteArray text = body;
        text.replace('|', end);
        const Contact contact = only(text);
        // Unfolding removes the line end and exactly one space or tab. The second space after "Jo"
        // belongs to the value, which gives "Jo hn", while the tab before "with tab" disappears
        // and joins it to "note".
        QCOMPARE(contact.formattedName(), QStringLiteral("Jo hn"));
        QCOMPARE(contact.note, QStringLiteral("a long notewith tab"));
        QCOMPARE(contact.givenName, QStringLiteral("John"));
    }
}

void TestVCardReader::quotedPrintable()
{
    // Soft line breaks, one in the middle of a UTF-8 sequence; a hard =0D=0A line break.
    const Contact contact =
        only("BEGIN:VCARD\r\nVERSION:2.1\r\n"
             "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=\r\n=C3=BCrg;;;\r\n"
             "NOTE;QUOTED-PRINTABLE;CHARSET=UTF-8:line one=0D=0Aline =C3=\r\n=A4 two=\r\n"
             "\r\n"
             "TEL;CELL:1\r\n"
             "END:VCARD\r\n");
    // The soft break inside the N line must be joined before the value is split and decoded, or
    // the given name would end after "J".
    QCOMPARE(contact.familyName, QStringLiteral("Müller"));
    QCOMPARE(contact.givenName, QStringLiteral("Jürg"));
    // The bytes C3 and A4 make one "ä" only if the lines are joined before the bytes are turned
    // into text. The coded CR LF pair comes out as a single line break.
    QCOMPARE(contact.note, QStringLiteral("line one\nline ä two"));
    // The note ends in a soft break followed by an empty line. That empty line finishes the value,
    // and the phone number after it must still be read as a property of its own.
    QCOMPARE(contact.phoneNumbers.size(), 1);
}

void TestVCardReader::charsets()
{
    // Named charsets, and Windows-1252 for bytes that are not UTF-8 and name none.
    const Contact contact = only("BEGIN:VCARD\nVERSION:2.1\n"
                                 "N;CHARSET=ISO-8859-1:M\xfcller;J\xfcrg\n"
                                 "ORG;CHARSET=SHIFT_JIS:\x88\xc0\x93\xa1\n"
                                 "TITLE:Chef \x96 Caf\xe9\n"
                                 "NOTE;CHARSET=nonsense:caf\xc3\xa9\n"
                                 "X-UNIT;CHARSET=UTF-7:+2w1\n"
                                 "END:VCARD\n");
    QCOMPARE(contact.familyName, QStringLiteral("Müller"));
    QCOMPARE(contact.givenName, QStringLiteral("Jürg"));
    QCOMPARE(contact.organizationName, QStringLiteral("安藤"));
    // The byte 96 is an en dash in Windows-1252 but a control character in ISO-8859-1, so this
    // value tells the two apart.
    QCOMPARE(contact.jobTitle, QStringLiteral("Chef – Café"));
    // An unknown charset name is passed over and the bytes are read as UTF-8.
    QCOMPARE(contact.note, QStringLiteral("café"));
    // Half a surrogate pair is no character: the replacement character, as in broken UTF-8.
    QCOMPARE(contact.otherProperties.last().value, QString(QChar::ReplacementCharacter));
}

void TestVCardReader::utf16Input()
{
    const QString text = QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Bj\u00f6rk;\u00c5sa\r\n"
                                        "EMAIL:a@b.example\r\nEND:VCARD\r\n");
    for (const auto encoding :
         {QStringConverter::Utf16LE, QStringConverter::Utf16BE, QStringConverter::Utf32LE}) {
        for (const bool bom : {true, false}) {
            // UTF-32 is expected to work only with a byte order mark. In little-endian form that
            // mark is FF FE 00 00 and begins with the UTF-16 mark FF FE, so the reader has to look
            // for the longer one first.
            if (encoding == QStringConverter::Utf32LE && !bom)
                continue;
            QStringEncoder encoder(encoding, bom ? QStringConverter::Flag::WriteBom
                                                 : QStringConverter::Flag::Default);
            const QByteArray bytes = encoder.encode(text);
            // Without a mark the byte order has to come from the text itself: the first letter is
            // 42 00 in little-endian and 00 42 in big-endian UTF-16.
            const Contact contact = only(bytes);
            QCOMPARE(contact.familyName, QStringLiteral("Björk"));
            QCOMPARE(contact.givenName, QStringLiteral("Åsa"));
        }
    }
    // A UTF-8 mark has to be removed as well, or the first line would not read as BEGIN:VCARD.
    QCOMPARE(only("\xef\xbb\xbf" + text.toUtf8()).givenName, QStringLiteral("Åsa"));
}

void TestVCardReader::versions()
{
    // Without VERSION, or with one we do not know, the card is read by the 3.0 rules.
    for (const QByteArray& version : {QByteArray(), QByteArray("VERSION:5.0\n")}) {
        const Contact contact =
            only("BEGIN:VCARD\n" + version + "N:Doe;John\\, Jr.\nTEL:1\nEND:VCARD\n");
        QCOMPARE(contact.familyName, QStringLiteral("Doe"));
        QCOMPARE(contact.givenName, QStringLiteral("John, Jr."));
        QCOMPARE(contact.phoneNumbers.size(), 1);
        // The unknown VERSION line is dropped and not kept as a property, so it cannot be written
        // out again later.
        QVERIFY(contact.otherProperties.isEmpty());
    }
}

void TestVCardReader::severalCards()
{
    // Text before and between cards is skipped, and the BEGIN, END and N keywords are recognized
    // in lower case too.
    const auto contacts = VCardReader::read("junk before\nBEGIN:VCARD\nN:A\nEND:VCARD\n"
                                            "between\nbegin:vcard\nn:B\nend:vcard\n"
                                            "BEGIN:VCARD\nN:C\n"); // cut off: left out
    QCOMPARE(contacts.size(), 2);
    QCOMPARE(contacts[0].familyName, QStringLiteral("A"));
    QCOMPARE(contacts[1].familyName, QStringLiteral("B"));
}

void TestVCardReader::keepsUnmodelledProperties()
{
    const Contact contact = only("BEGIN:VCARD\r\nVERSION:2.1\r\n"
                                 "N:Doe;John\r\n"
                                 "FN:John Doe\r\n"
                                 "FN:Second FN\r\n"
                                 "BDAY:19720131\r\n"
                                 "X-WAB-SPOUSE_NAME:Partner\r\n"
                                 "LABEL;HOME;ENCODING=QUOTED-PRINTABLE:Street 1=0D=0ATown\r\n"
                                 "PHOTO;ENCODING=BASE64;JPEG:AAAA\r\n"
                                 "BBBB\r\n" // 2.1 base64 may go on without indentation
                                 " CCCC\r\n"
                                 "\r\n"
                                 "URL:http://example.com\r\n"
                                 "END:VCARD\r\n");
    // The first FN becomes the formatted name. A second one has no field to go to and is kept
    // below.
    QCOMPARE(contact.formattedName(), QStringLiteral("John Doe"));
    QCOMPARE(contact.urlAddresses.size(), 1);
    // Kept values are in 3.0 form whatever the card's version. The quoted-printable LABEL is
    // decoded, loses its ENCODING parameter and has its line break written as \n; the bare HOME
    // becomes TYPE=HOME and BASE64 becomes b. The PHOTO lines are joined up to the empty line, so
    // the URL after it is not taken for more data.
    const QList<VCardProperty> kept{
        {"", "FN", {}, "Second FN"},
        {"", "BDAY", {}, "19720131"},
        {"", "X-WAB-SPOUSE_NAME", {}, "Partner"},
        {"", "LABEL", {"TYPE=HOME"}, "Street 1\\nTown"},
        {"", "PHOTO", {"ENCODING=b", "TYPE=JPEG"}, "AAAABBBBCCCC"},
    };
    QCOMPARE(contact.otherProperties, kept);
}

void TestVCardReader::nestedAgentCard()
{
    // The inner END:VCARD closes only the assistant's card. The phone number after it belongs to
    // the outer contact, so the reader has to keep track of the nesting.
    const auto contacts = VCardReader::read("BEGIN:VCARD\nVERSION:2.1\nN:Boss\nAGENT:\n"
                                            "BEGIN:VCARD\nVERSION:2.1\nN:Assistant\nEND:VCARD\n"
                                            "TEL:1\nEND:VCARD\n");
    QCOMPARE(contacts.size(), 1);
    QCOMPARE(contacts[0].familyName, QStringLiteral("Boss"));
    QCOMPARE(contacts[0].phoneNumbers.size(), 1);
    QCOMPARE(contacts[0].otherProperties.size(), 1);
    QCOMPARE(contacts[0].otherProperties[0].name, QStringLiteral("AGENT"));
    // The whole inner card is kept as one value, its lines joined by the two characters \n, so no
    // line of it can later be taken for a real END.
    QCOMPARE(contacts[0].otherProperties[0].value,
             QStringLiteral("BEGIN:VCARD\\nVERSION:2.1\\nN:Assistant\\nEND:VCARD"));

    // Written as 3.0, the embedded card is one escaped value, which reads back as such
    // (it used to swallow the rest of the file as an unfinished nested card).
    const auto again =
        VCardReader::read(VCardWriter::write(contacts) + "BEGIN:VCARD\nN:Next\nEND:VCARD\n");
    QCOMPARE(again.size(), 2);
    QCOMPARE(again[0].familyName, QStringLiteral("Boss"));
    QCOMPARE(again[0].phoneNumbers, contacts[0].phoneNumbers);
    QCOMPARE(again[0].otherProperties, contacts[0].otherProperties);
    QCOMPARE(again[1].familyName, QStringLiteral("Next"));
}

void TestVCardReader::malformedGivesNoContact_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("plain text") << QByteArray("hello world");
    QTest::newRow("no end") << QByteArray("BEGIN:VCARD\nVERSION:3.0\nN:Doe;John\n");
    QTest::newRow("end first") << QByteArray("END:VCARD\nN:Doe\nBEGIN:VCARD");
    QTest::newRow("only colons") << QByteArray(":::\n;;;\n===");
    // The single END closes the inner card, so the outer one never ends and is left out.
    QTest::newRow("nested never closed")
        << QByteArray("BEGIN:VCARD\nAGENT:\nBEGIN:VCARD\nN:x\nEND:VCARD");
    QTest::newRow("lone bom") << QByteArray("\xff\xfe");
    // The length is given because the text holds a zero byte, at which a plain C string would
    // stop. It leaves a big-endian mark and half a code unit.
    QTest::newRow("odd utf-16") << QByteArray("\xfe\xff\x00", 3);
}

void TestVCardReader::malformedGivesNoContact()
{
    QFETCH(QByteArray, text);
    QVERIFY(VCardReader::read(text).isEmpty());
}

// Cut-off and damaged cards (a QR code read in part) never bring the reader down. A file cut
// short gives exactly the cards that end before the cut, as read from the whole file; a damaged
// one gives no more cards than it began, each of which the writer keeps as read.
void TestVCardReader::damagedSamplesNeverCrash()
{
    GLIMMET_REQUIRE_SHARED("samples/vcards");
    const QByteArray sample =
        readFile(samplesDir() + QStringLiteral("/ezvcard_John_Doe_ANDROID.vcf"));
    QVERIFY(!sample.isEmpty());
    // The contacts of the undamaged file are the yardstick for the cuts below, so their number is
    // first checked against the BEGIN lines.
    const QList<Contact> whole = VCardReader::read(sample);
    const qsizetype cards = sample.count("BEGIN:VCARD");
    QCOMPARE(whole.size(), cards);
    // Cuts fall every seventh byte, starting with an empty text. A card counts as complete as soon
    // as its END:VCARD is there, even when the cut removed the line break behind it.
    for (qsizetype cut = 0; cut <= sample.size(); cut += 7) {
        const QByteArray part = sample.left(cut);
        const QList<Contact> read = VCardReader::read(part);
        QVERIFY2(read == whole.mid(0, part.count("END:VCARD")),
                 qPrintable(QStringLiteral("cut at %1: %2 cards").arg(cut).arg(read.size())));
    }
    // The fixed seed gives the same damage on each run, so a failing round number can be repeated.
    QRandomGenerator random(42);
    const char specials[] = {'\r', '\n', ';', ':', '=', '"', '\\', ' ', ',', '.', '\0', '\xff'};
    for (int round = 0; round < 300; ++round) {
        QByteArray damaged = sample;
        // Bytes are replaced and not inserted, so the length stays the same, and one place may be
        // hit twice. The replacements contain no letters, so they can break a BEGIN:VCARD but
        // cannot supply the letters for a new one.
        for (int i = 0; i < 20; ++i)
            damaged[random.bounded(int(damaged.size()))] =
                specials[random.bounded(int(sizeof specials))];
        const QList<Contact> read = VCardReader::read(damaged);
        QVERIFY2(read.size() <= cards, qPrintable(QStringLiteral("round %1").arg(round)));
        // The first writing may tidy what the damage left, so its result is compared with the
        // input only by count. From then on nothing may change: writing and reading once more must
        // give equal contacts.
        const QList<Contact> written = VCardReader::read(VCardWriter::write(read));
        QVERIFY2(written.size() == read.size() &&
                     VCardReader::read(VCardWriter::write(written)) == written,
                 qPrintable(QStringLiteral("round %1").arg(round)));
    }
}

GLIMMET_TEST_GUILESS_MAIN(TestVCardReader)
#include "tst_vcardreader.moc"

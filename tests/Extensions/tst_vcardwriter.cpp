/*
 * Checks VCardWriter mostly by writing contacts and reading them back with VCardReader, so a
 * failure may come from either side. Where the exact text matters to other programs, as with line
 * ends, folding, groups and labels, the written bytes are examined directly. The contact built by
 * hand in fullContact() is filled with separators, umlauts, line breaks and a group that is
 * already taken. Further tests try to break out of a value into the card's structure, and the real
 * sample cards must come through an edit with the rest of their content unchanged.
 */
#include "Extensions/VCardReader.h"
#include "Extensions/VCardWriter.h"
#include "support/GlimmetTest.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTest>

namespace {

QString samplesDir()
{
    return GlimmetTest::sharedPath(QStringLiteral("samples/vcards"));
}

// Everything a contact carries, field by field, so that a failure names the field.
void compareContacts(const Contact& actual, const Contact& expected)
{
    QCOMPARE(actual.givenName, expected.givenName);
    QCOMPARE(actual.familyName, expected.familyName);
    QCOMPARE(actual.middleName, expected.middleName);
    QCOMPARE(actual.namePrefix, expected.namePrefix);
    QCOMPARE(actual.nameSuffix, expected.nameSuffix);
    QCOMPARE(actual.formattedName(), expected.formattedName());
    QCOMPARE(actual.organizationName, expected.organizationName);
    QCOMPARE(actual.organizationalUnits, expected.organizationalUnits);
    QCOMPARE(actual.jobTitle, expected.jobTitle);
    QCOMPARE(actual.phoneNumbers, expected.phoneNumbers);
    QCOMPARE(actual.emailAddresses, expected.emailAddresses);
    QCOMPARE(actual.urlAddresses, expected.urlAddresses);
    QCOMPARE(actual.postalAddresses, expected.postalAddresses);
    QCOMPARE(actual.note, expected.note);
    QCOMPARE(actual.otherProperties, expected.otherProperties);
}

// The contact written and read back; any other count than one fails the test that asked.
Contact readBack(const Contact& contact)
{
    // When nothing was read back, a default Contact is returned after the failure is recorded, and
    // the calling test runs on with it.
    const auto contacts = VCardReader::read(VCardWriter::write({contact}));
    if (contacts.size() != 1)
        QTest::qFail(qPrintable(QStringLiteral("read back %1 contacts").arg(contacts.size())),
                     __FILE__, __LINE__);
    return contacts.value(0);
}

Contact fullContact()
{
    Contact contact;
    contact.givenName = QStringLiteral("Zoë");
    contact.familyName = QStringLiteral("Müller-Lüdenscheidt");
    contact.middleName = QStringLiteral("Anna");
    contact.namePrefix = QStringLiteral("Dr.");
    contact.nameSuffix = QStringLiteral("PhD");
    // The semicolon belongs to the name. Left unescaped, it would make "Inc." look like an
    // organizational unit, because ORG uses semicolons to separate the name from its units.
    contact.organizationName = QStringLiteral("ACME; Inc.");
    contact.organizationalUnits = {QStringLiteral("R&D"), QStringLiteral("Labs")};
    contact.jobTitle = QStringLiteral("Chief, Tester");
    // The braces fill value, label and types first, with the group last. The first number has a
    // label but no group and the second has types but no label, so only the first one needs a new
    // group.
    contact.phoneNumbers = {{QStringLiteral("+41 79 123 45 67"), ContactLabel::mobile, {}, {}, {}},
                            {QStringLiteral("+41 44 000 00 00"), {}, {"WORK", "VOICE"}, {}, {}}};
    contact.emailAddresses = {{QStringLiteral("zoe@example.com"), ContactLabel::email, {}, {}, {}}};
    contact.urlAddresses = {
        {QStringLiteral("https://example.com/a,b;c?d=\\e"), ContactLabel::webSite, {}, {}, {}}};
    PostalAddress address;
    address.street = QStringLiteral("Bahnhofstrasse 1\nPostfach 12");
    address.subLocality = QStringLiteral("Altstadt");
    address.city = QStringLiteral("Zürich");
    address.subAdministrativeArea = QStringLiteral("Bezirk Zürich");
    address.state = QStringLiteral("ZH");
    address.postalCode = QStringLiteral("8001");
    address.country = QStringLiteral("Switzerland");
    contact.postalAddresses = {{address, ContactLabel::other, {}, {}, {}}};
    contact.note = QStringLiteral("Line one\nLine two, with \"quotes\"; and \\ backslash");
    // These two entries occupy the group item1, which new groups have to avoid. The photo of 200
    // letters is too long for one line and must survive folding.
    contact.otherProperties = {
        {{}, QStringLiteral("BDAY"), {}, QStringLiteral("1980-01-31")},
        {QStringLiteral("item1"), QStringLiteral("X-ABDATE"), {}, QStringLiteral("2001-02-03")},
        {QStringLiteral("item1"),
         QStringLiteral("X-ABLabel"),
         {},
         QStringLiteral("_$!<Anniversary>!$_")},
        {{}, QStringLiteral("PHOTO"), {"ENCODING=b", "TYPE=JPEG"}, QString(200, QLatin1Char('A'))}};
    return contact;
}

} // namespace

class TestVCardWriter : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip();
    void labelsAndGroups();
    void lineFormat();
    void valuesCannotInject_data();
    void valuesCannotInject();
    void keptPropertiesCannotInject();
    void samplesSurviveAnEdit_data();
    void samplesSurviveAnEdit();
    void formattedNameFollowsNames();
};

void TestVCardWriter::roundTrip()
{
    const Contact contact = fullContact();
    // The empty second contact shows that a card without data is still written, and is read back
    // as an empty contact.
    const QByteArray written = VCardWriter::write({contact, Contact()});
    const auto contacts = VCardReader::read(written);
    QCOMPARE(contacts.size(), 2);
    Contact expected = contact;
    // Labelled entries without a group get one so that their label can go beside them.
    expected.phoneNumbers[0].group = QStringLiteral("item2");
    expected.emailAddresses[0].group = QStringLiteral("item3");
    expected.urlAddresses[0].group = QStringLiteral("item4");
    expected.postalAddresses[0].group = QStringLiteral("item5");
    compareContacts(contacts[0], expected);
    compareContacts(contacts[1], Contact());
    // Writing what was read gives the same text again.
    QCOMPARE(VCardWriter::write(contacts), written);
}

void TestVCardWriter::labelsAndGroups()
{
    const QByteArray written = VCardWriter::write({fullContact()});
    // Standard components where other readers look; the extra address parts beside them.
    QVERIFY(written.contains("\r\nitem5.ADR:;;Bahnhofstrasse 1\\nPostfach 12;Zürich;ZH;8001;"
                             "Switzerland\r\n"));
    QVERIFY(written.contains("\r\nitem5.X-GLIMMET-SUBLOCALITY:Altstadt\r\n"));
    QVERIFY(written.contains("\r\nitem5.X-GLIMMET-SUBADMINAREA:Bezirk Zürich\r\n"));
    // The standard label "other" is written in the _$!<...>!$_ form, while "mobile" below goes out
    // as plain text.
    QVERIFY(written.contains("\r\nitem5.X-ABLabel:_$!<Other>!$_\r\n"));
    QVERIFY(written.contains("\r\nitem2.TEL:+41 79 123 45 67\r\nitem2.X-ABLabel:mobile\r\n"));
    QVERIFY(written.contains("\r\nTEL;TYPE=WORK,VOICE:+41 44 000 00 00\r\n"));
    QVERIFY(written.contains("\r\nitem3.EMAIL:zoe@example.com\r\nitem3.X-ABLabel:E-mail\r\n"));
    // In a URL only the backslash is doubled. The comma and semicolon stay as they are, so
    // programs that do not decode escapes there still get a working address.
    QVERIFY(written.contains("\r\nitem4.URL:https://example.com/a,b;c?d=\\\\e\r\n"
                             "item4.X-ABLabel:Web-site\r\n"));
    // item1 belongs to a kept property: a new entry must not join that group.
    QCOMPARE(written.count("item1."), 2);

    // An entry keeps its own group, unless another entry took it first.
    Contact contact;
    // Group names match in any case, so "g" and "G" are one group. If both entries kept theirs,
    // the labels "a" and "b" would land in the same group and could not be told apart. The first
    // entry keeps the name and the second gets another.
    contact.phoneNumbers = {
        {QStringLiteral("1"), QStringLiteral("a"), {}, {}, QStringLiteral("g")},
        {QStringLiteral("2"), QStringLiteral("b"), {}, {}, QStringLiteral("G")}};
    const Contact back = readBack(contact);
    QCOMPARE(back.phoneNumbers.size(), 2);
    QCOMPARE(back.phoneNumbers[0].label, QStringLiteral("a"));
    QCOMPARE(back.phoneNumbers[0].group, QStringLiteral("g"));
    QCOMPARE(back.phoneNumbers[1].label, QStringLiteral("b"));
    QVERIFY(back.phoneNumbers[1].group.compare(QStringLiteral("g"), Qt::CaseInsensitive) != 0);
}

// CR LF line ends, at most 75 octets a line, folds never inside a UTF-8 sequence.
void TestVCardWriter::lineFormat()
{
    Contact contact;
    QString note;
    for (int i = 0; i < 60; ++i)
        note += QStringLiteral("aé€😀"); // one, two, three and four octets
    // Each round of the loop adds 1 + 2 + 3 + 4 = 10 octets, 600 in all, so the note alone takes
    // several folds.
    contact.note = note;
    contact.givenName = QString(300, QLatin1Char('x'));
    const QByteArray written = VCardWriter::write({contact});
    QVERIFY(written.startsWith("BEGIN:VCARD\r\nVERSION:3.0\r\n"));
    QVERIFY(written.endsWith("END:VCARD\r\n"));
    // If the line feeds, the carriage returns and the CR LF pairs are equal in number, none of the
    // two stands alone.
    QCOMPARE(written.count('\n'), written.count("\r\n"));
    QCOMPARE(written.count('\r'), written.count("\r\n"));
    int folded = 0;
    // Splitting at the line feed leaves the carriage return at the end of each piece, and it is
    // removed before the octets are counted. The leading space of a folded line does count towards
    // the 75.
    for (const QByteArray& line : written.split('\n')) {
        const QByteArray content = line.endsWith('\r') ? line.chopped(1) : line;
        QVERIFY2(content.size() <= 75, content.constData());
        QStringDecoder strict(QStringConverter::Utf8);
        strict.decode(content);
        QVERIFY2(!strict.hasError(), content.constData());
        folded += content.startsWith(' ');
    }
    QVERIFY(folded > 5);
    // Unfolding must give back the same text, with no space added or lost at the folds.
    QCOMPARE(readBack(contact).note, note);
    QCOMPARE(readBack(contact).givenName, contact.givenName);
}

void TestVCardWriter::valuesCannotInject_data()
{
    QTest::addColumn<QString>("value");
    // Written without escaping, this would end the card and start a second one with a name and
    // number of its own.
    QTest::newRow("end card") << QStringLiteral("x\nEND:VCARD\nBEGIN:VCARD\nFN:Mallory\nTEL:666");
    QTest::newRow("new property") << QStringLiteral("x\r\nTEL;TYPE=CELL:666\r\nitem9.X-ABLabel:y");
    // The text already holds the sequences \; and \n as plain characters. Its backslashes must be
    // doubled on writing, or reading would turn them into a semicolon and a line break.
    QTest::newRow("separators") << QStringLiteral("a;b,c:d\\e\\;f\\n");
    QTest::newRow("only breaks") << QStringLiteral("\n\n");
    // A continuation line begins with a space, so a line break followed by a space must not be
    // taken for a fold.
    QTest::newRow("fold lookalike") << QStringLiteral("line\n END:VCARD");
    QTest::newRow("quotes") << QStringLiteral("\"a\";\"b:c\"");
    // An equals sign at the end is a soft line break in quoted-printable. Here it is plain text
    // and must not pull in the next line.
    QTest::newRow("quoted printable") << QStringLiteral("=0D=0AEND:VCARD=");
}

// Every text the user types (in any field or label) reads back as the same text, and
// nothing else appears in the card.
void TestVCardWriter::valuesCannotInject()
{
    QFETCH(QString, value);
    Contact contact;
    // The same text goes into each part of the name, so a separator that slipped through would
    // move the later parts and show up in the comparison.
    contact.givenName = contact.familyName = contact.middleName = contact.namePrefix =
        contact.nameSuffix = value;
    contact.organizationName = contact.jobTitle = contact.note = value;
    contact.organizationalUnits = {value};
    contact.phoneNumbers = {{value, value, {value}, {}, {}}};
    contact.emailAddresses = {{value, value, {}, {}, {}}};
    contact.urlAddresses = {{value, value, {}, {}, {}}};
    PostalAddress address;
    address.street = address.subLocality = address.city = address.subAdministrativeArea =
        address.state = address.postalCode = address.country = value;
    contact.postalAddresses = {{address, value, {}, {}, {}}};
    // Set explicitly, so the FN line carries the raw text too and not a name put together from the
    // parts.
    contact.setFormattedName(value);

    const auto contacts = VCardReader::read(VCardWriter::write({contact}));
    QCOMPARE(contacts.size(), 1);
    const Contact& back = contacts[0];
    // A written line break is the single escape \n, so a CR LF pair comes back as one line feed
    // and the expected text is changed to match.
    const QString same = QString(value).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QString& field :
         {back.givenName, back.familyName, back.middleName, back.namePrefix, back.nameSuffix,
          back.organizationName, back.jobTitle, back.note, back.formattedName()})
        QCOMPARE(field, same);
    QCOMPARE(back.organizationalUnits, QStringList{same});
    QCOMPARE(back.phoneNumbers.size(), 1);
    QCOMPARE(back.phoneNumbers[0].value, same);
    QCOMPARE(back.phoneNumbers[0].label, same);
    QCOMPARE(back.emailAddresses.size(), 1);
    QCOMPARE(back.emailAddresses[0].value, same);
    QCOMPARE(back.emailAddresses[0].label, same);
    QCOMPARE(back.urlAddresses.size(), 1);
    QCOMPARE(back.urlAddresses[0].value, same);
    QCOMPARE(back.postalAddresses.size(), 1);
    const PostalAddress& backAddress = back.postalAddresses[0].value;
    for (const QString& part : {backAddress.street, backAddress.subLocality, backAddress.city,
                                backAddress.subAdministrativeArea, backAddress.state,
                                backAddress.postalCode, backAddress.country})
        QCOMPARE(part, same);
    QCOMPARE(back.postalAddresses[0].label, same);
    // Text that escaped from a value and formed an unknown property would be kept by the reader
    // and show up here.
    QVERIFY(back.otherProperties.isEmpty());
}

// Kept properties are trusted to be what the reader produced, but one built by hand still
// cannot break the card open.
void TestVCardWriter::keptPropertiesCannotInject()
{
    Contact contact;
    contact.familyName = QStringLiteral("Doe");
    contact.otherProperties = {
        {{},
         QStringLiteral("X-A"),
         {QStringLiteral("X-P=a:b;c\r\nEND:VCARD")},
         QStringLiteral("v\r\nEND:VCARD\nTEL:1")},
        // Without their control characters these would say how to decode the value (a
        // quoted-printable "=" at the end of a line swallowed the card's END); a parameter
        // without a name came back as others.
        {{},
         QStringLiteral("X-Q"),
         {QStringLiteral("ENCODIN\u0000G=QUOTED-PRINTABLE"),
          QStringLiteral("CHAR\u0001SET=ISO-8859-1"), QStringLiteral("QUOTED\u0002-PRINTABLE"),
          QStringLiteral("\"=;")},
         QStringLiteral("Ü=")},
        {{}, QStringLiteral("END"), {}, QStringLiteral("VCARD")},
        {{}, QStringLiteral("X-B:evil"), {}, QStringLiteral("1")},
        {QStringLiteral("g.h"), QStringLiteral("X-C"), {}, QStringLiteral("2")},
    };
    const auto contacts = VCardReader::read(VCardWriter::write({contact}));
    // One contact means that neither the END inside the parameter and the value nor the property
    // named END closed the card early.
    QCOMPARE(contacts.size(), 1);
    QCOMPARE(contacts[0].familyName, QStringLiteral("Doe"));
    QVERIFY(contacts[0].phoneNumbers.isEmpty());
    // In the parameter the line break is removed, and quotes are put round the value because it
    // holds a colon and a semicolon. In the property value each line break becomes \n, with CR LF
    // counted as one. The four parameters of X-Q are dropped. The properties named END and
    // X-B:evil are left out whole, whereas X-C loses only its group, whose name contains a dot.
    const QList<VCardProperty> kept{
        {{},
         QStringLiteral("X-A"),
         {QStringLiteral("X-P=\"a:b;cEND:VCARD\"")},
         QStringLiteral("v\\nEND:VCARD\\nTEL:1")},
        {{}, QStringLiteral("X-Q"), {}, QStringLiteral("Ü=")},
        {{}, QStringLiteral("X-C"), {}, QStringLiteral("2")},
    };
    QCOMPARE(contacts[0].otherProperties, kept);
}

void TestVCardWriter::samplesSurviveAnEdit_data()
{
    GLIMMET_REQUIRE_SHARED("samples/vcards");
    QTest::addColumn<QString>("file");
    for (const QString& file :
         QDir(samplesDir()).entryList({QStringLiteral("*.vcf")}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(file)) << file;
}

// Reading a real card, changing one field and writing it back keeps everything else.
void TestVCardWriter::samplesSurviveAnEdit()
{
    QFETCH(QString, file);
    QFile input(samplesDir() + QLatin1Char('/') + file);
    QVERIFY(input.open(QIODevice::ReadOnly));
    const auto contacts = VCardReader::read(input.readAll());
    QVERIFY(!contacts.isEmpty());
    for (const Contact& original : contacts) {
        Contact edited = original;
        edited.jobTitle = QStringLiteral("Edited title");
        // The edited contact itself is the yardstick, so groups, labels and kept properties must
        // come back exactly as they were read.
        Contact expected = edited;
        compareContacts(readBack(edited), expected);
        // Stops at the first contact that differs; otherwise the loop would go on and report
        // further contacts of a card file that has already failed.
        if (QTest::currentTestFailed())
            return;
    }
}

void TestVCardWriter::formattedNameFollowsNames()
{
    Contact contact = VCardReader::read("BEGIN:VCARD\nVERSION:3.0\nN:伊能;圭一;;;\n"
                                        "FN:伊能 圭一\nEND:VCARD\n")
                          .value(0);
    // Unchanged names keep the card's own formatted name (here in family-first order).
    QCOMPARE(readBack(contact).formattedName(), QStringLiteral("伊能 圭一"));
    // After a name part changes, the card's stored formatted name no longer applies and a new one
    // is put together with the given name first.
    contact.givenName = QStringLiteral("Taro");
    QCOMPARE(readBack(contact).formattedName(), QStringLiteral("Taro 伊能"));
    // A card with only an organisation is named after it.
    Contact company;
    company.organizationName = QStringLiteral("ACME");
    // The text itself is checked because the name is made up by the writer: the contact has
    // neither name parts nor a formatted name to take it from.
    QVERIFY(VCardWriter::write({company}).contains("\r\nFN:ACME\r\n"));
}

GLIMMET_TEST_GUILESS_MAIN(TestVCardWriter)
#include "tst_vcardwriter.moc"

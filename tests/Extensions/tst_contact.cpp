/*
 * Checks how an address is put on one line and how a contact's display name is derived. Each
 * address row gives seven parts, which the test copies by index into a PostalAddress before it
 * compares the one-line text. The name test takes one Contact through a chain of changes, so each
 * step depends on the state the steps before it left.
 */
#include "support/GlimmetTest.h"
#include "Extensions/Contact.h"

#include <QTest>

class TestContact : public QObject
{
    Q_OBJECT

private slots:
    void oneLineAddress_data();
    void oneLineAddress();
    void formattedName();
};

void TestContact::oneLineAddress_data()
{
    QTest::addColumn<QStringList>("parts"); // street, sub-locality, city, sub-admin, state,
                                            // postal code, country
    QTest::addColumn<QString>("expected");
    QTest::newRow("all, country before postal code")
        << QStringList{"1 Main St", "Old Town", "Springfield", "Sangamon", "IL", "62701", "USA"}
        << "1 Main St, Old Town, Springfield, Sangamon, IL, USA, 62701";
    // Three spaces count as blank and take their separator with them, yet the city's own spaces
    // survive, so the expected line starts with a space.
    QTest::newRow("blank street skipped, spaces kept")
        << QStringList{"   ", "", " Springfield ", "", "", "62701", ""} << " Springfield , 62701";
    QTest::newRow("line break only is blank")
        << QStringList{"\n", "", "", "", "", "", "CH"} << "CH";
    QTest::newRow("street lines unchanged")
        << QStringList{"Line 1\nLine 2", "", "Bern", "", "", "", ""} << "Line 1\nLine 2, Bern";
    QTest::newRow("nothing") << QStringList{"", "", "", "", "", "", ""} << "";
}

void TestContact::oneLineAddress()
{
    QFETCH(QStringList, parts);
    QFETCH(QString, expected);
    PostalAddress address;
    address.street = parts[0];
    address.subLocality = parts[1];
    address.city = parts[2];
    address.subAdministrativeArea = parts[3];
    address.state = parts[4];
    address.postalCode = parts[5];
    address.country = parts[6];
    QCOMPARE(address.oneLine(), expected);
}

void TestContact::formattedName()
{
    Contact contact;
    QCOMPARE(contact.formattedName(), QString());
    // The organisation stands in only while no name part is set; with prefix, given and family
    // name filled in, ACME is gone from the result.
    contact.organizationName = QStringLiteral("ACME");
    QCOMPARE(contact.formattedName(), QStringLiteral("ACME"));
    contact.namePrefix = QStringLiteral("Dr.");
    contact.givenName = QStringLiteral("Ann");
    contact.familyName = QStringLiteral("Lee");
    QCOMPARE(contact.formattedName(), QStringLiteral("Dr. Ann Lee"));
    // A text set for the current names stands until a name part changes.
    contact.setFormattedName(QStringLiteral("Lee Ann"));
    QCOMPARE(contact.formattedName(), QStringLiteral("Lee Ann"));
    // The organisation is not a name part, so changing it must leave the set text alone.
    contact.organizationName = QStringLiteral("Other");
    QCOMPARE(contact.formattedName(), QStringLiteral("Lee Ann"));
    contact.familyName = QStringLiteral("Kim");
    QCOMPARE(contact.formattedName(), QStringLiteral("Dr. Ann Kim"));
}

GLIMMET_TEST_GUILESS_MAIN(TestContact)
#include "tst_contact.moc"

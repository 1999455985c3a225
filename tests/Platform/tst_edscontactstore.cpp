#include "Platform/ContactStore.h"
#include "Platform/EdsContactStore.h"
#include "Platform/Settings.h"
#include "support/EdsSession.h"
#include "support/GlimmetTest.h"

#include <QFile>
#include <QtTest>

// Runs against a real Evolution Data Server: the test starts itself again inside a private
// session bus (dbus-run-session), where the bus starts the source registry and the
// address-book factory on demand with this test's temporary data folders. Nothing reaches
// the user's own address book.

namespace {

QByteArray card(const QByteArray& given, const QByteArray& family, const QByteArray& extra = {})
{
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + family + ";" + given + ";;;\r\nFN:" + given + " " +
           family + "\r\n" + extra + "END:VCARD\r\n";
}

int countOf(const QList<QByteArray>& cards, const QByteArray& text)
{
    int count = 0;
    for (const QByteArray& each : cards)
        count += each.contains(text) ? 1 : 0;
    return count;
}

} // namespace

class TestEdsContactStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QString why;
        QVERIFY2(GlimmetTest::EdsSession::installed(
                     {QStringLiteral("org.gnome.evolution.dataserver.Sources5"),
                      QStringLiteral("org.gnome.evolution.dataserver.AddressBook10")},
                     &why),
                 qPrintable(why));
        if (!GlimmetTest::EdsSession::onPrivateBus())
            QFAIL(qPrintable(GlimmetTest::EdsSession::runAgainOnPrivateBus()));
        QVERIFY2(EdsContactStore::serviceAnswers(),
                 "the private session bus does not know Evolution Data Server");
    }

    void addedContactsAreListed()
    {
        EdsContactStore store;
        QString error;
        const QByteArray grace = card("Grace", "Hopper",
                                      "UID:grace-1\r\nTEL;TYPE=CELL:+1 555 0100\r\n"
                                      "EMAIL:grace@example.org\r\n");
        QVERIFY2(store.add(grace, &error), qPrintable(error));
        // The same card again, UID included, is a second contact.
        QVERIFY2(store.add(grace, &error), qPrintable(error));
        QVERIFY2(store.add(card("Alan", "Turing"), &error), qPrintable(error));
        QVERIFY(!store.defaultAddressBookName().isEmpty());

        const QList<QByteArray> cards = store.cards(&error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(countOf(cards, "FN:Grace Hopper"), 2);
        QCOMPARE(countOf(cards, "FN:Alan Turing"), 1);
        QCOMPARE(countOf(cards, "+1 555 0100"), 2);
        QCOMPARE(countOf(cards, "grace@example.org"), 2);
        QCOMPARE(countOf(cards, "UID:grace-1\r\n"), 0);

        // Another store object (Glimmet started again) sees them too.
        EdsContactStore again;
        QCOMPARE(countOf(again.cards(&error), "FN:Grace Hopper"), 2);
    }

    void aCardThatIsNoCardIsRefused()
    {
        EdsContactStore store;
        QString error;
        QVERIFY(!store.add("hello", &error));
        QVERIFY(!error.isEmpty());
    }

    void autoChoosesTheService()
    {
        Settings::shared().setValue(Settings::Key::ContactsBackend, QStringLiteral("auto"));
        QCOMPARE(ContactStore::fromSettings()->backend(),
                 ContactStore::Backend::EvolutionDataServer);
    }
};

GLIMMET_TEST_GUILESS_MAIN(TestEdsContactStore)
#include "tst_edscontactstore.moc"

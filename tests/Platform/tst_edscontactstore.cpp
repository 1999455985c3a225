#include "Platform/ContactStore.h"
#include "Platform/EdsContactStore.h"
#include "Platform/Settings.h"
#include "support/GlimmetTest.h"
#include "support/PrivateBus.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <cstdlib>

// Runs against a real Evolution Data Server: the test starts itself again inside a private
// session bus (dbus-run-session), where the bus starts the source registry and the
// address-book factory on demand with this test's temporary data folders. Nothing reaches
// the user's own address book.

namespace {

const char* const privateBusMark = "GLIMMET_TEST_PRIVATE_BUS";

// The program the bus starts for a service, from its service file; empty when none.
QString serviceProgram(const QString& service)
{
    QStringList dirs =
        QString::fromLocal8Bit(qgetenv("XDG_DATA_DIRS")).split(u':', Qt::SkipEmptyParts);
    dirs << QStringLiteral("/usr/local/share") << QStringLiteral("/usr/share");
    for (const QString& dir : std::as_const(dirs)) {
        const QString path =
            dir + QStringLiteral("/dbus-1/services/") + service + QStringLiteral(".service");
        if (!QFile::exists(path))
            continue;
        QSettings file(path, QSettings::IniFormat);
        const QString exec = file.value(QStringLiteral("D-BUS Service/Exec")).toString();
        return exec.section(u' ', 0, 0);
    }
    return {};
}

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
        for (const char* service : {"org.gnome.evolution.dataserver.Sources5",
                                    "org.gnome.evolution.dataserver.AddressBook10"}) {
            const QString program = serviceProgram(QString::fromLatin1(service));
            if (program.isEmpty() || !QFile::exists(program))
                QFAIL(qPrintable(QStringLiteral("Evolution Data Server's service %1 is missing "
                                                "(Debian package evolution-data-server)")
                                     .arg(QString::fromLatin1(service))));
        }
        if (qgetenv(privateBusMark) != "1")
            runAgainOnAPrivateBus();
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

private:
    // Starts this test again inside `dbus-run-session` and ends with its result.
    void runAgainOnAPrivateBus()
    {
        const QString runner = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
        if (runner.isEmpty())
            QFAIL("dbus-run-session is missing (Debian package dbus-daemon)");
        // The bus offers Evolution Data Server's services and nothing else of the machine's.
        QTemporaryDir busFolder;
        const QString config = GlimmetTest::PrivateBus::writeConfiguration(busFolder.path());
        if (config.isEmpty())
            QFAIL("cannot write the private bus's configuration");
        QString why;
        if (!GlimmetTest::PrivateBus::offerSystemServices(
                busFolder.path(), {QStringLiteral("org.gnome.evolution.dataserver.")}, &why))
            QFAIL(qPrintable(why + QStringLiteral(" (Debian package evolution-data-server)")));
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(privateBusMark), QStringLiteral("1"));
        // GLib would otherwise look for a settings daemon that is not on the private bus.
        environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        child.setProcessEnvironment(environment);
        child.start(runner,
                    QStringList{QStringLiteral("--config-file=") + config, QStringLiteral("--"),
                                QCoreApplication::applicationFilePath()} +
                        QCoreApplication::arguments().mid(1));
        if (!child.waitForStarted())
            QFAIL(qPrintable(QStringLiteral("cannot start dbus-run-session: ") +
                             child.errorString()));
        child.waitForFinished(-1);
        const int code = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : 1;
        std::fflush(stdout);
        std::exit(code);
    }
};

GLIMMET_TEST_GUILESS_MAIN(TestEdsContactStore)
#include "tst_edscontactstore.moc"

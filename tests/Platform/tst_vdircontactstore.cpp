/*
 * Checks a contact store that keeps vCards as files in a folder, against real files in temporary
 * directories. Adding a card is followed from the text handed in to the file on disk: its name,
 * its UID and its permission bits. Listing is checked against a folder of mixed content written by
 * hand. Later tests go through ContactStore, first to see which backend the settings choose, then
 * to run the same work off the calling thread. The last one lets the khard program read a folder
 * the store has written.
 */
#include "Platform/ContactStore.h"
#include "Platform/Settings.h"
#include "Platform/VdirContactStore.h"
#include "support/GlimmetTest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>
#include <sys/stat.h>

namespace {

// A card with awkward parts: CRLF line ends, a UID folded over two lines (the second starts with a
// space, which marks a continuation), and two item1 lines that belong together and must stay so.
const QByteArray ada = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lovelace;Ada;;;\r\nFN:Ada Lovelace\r\n"
                       "UID:old-uid-that-\r\n goes-on\r\nitem1.TEL:+44 20 7946 0000\r\n"
                       "item1.X-ABLabel:mobile\r\nEND:VCARD\r\n";

// The mask keeps the permission, setuid, setgid and sticky bits and drops the file type, so a
// directory gives 0700 and not 040700. A failed stat gives -1, which equals no real mode, so a
// comparison with it fails.
int modeOf(const QString& path)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// A file that cannot be opened reads as empty, so a check that some text is absent means something
// only beside one that other text is present.
QByteArray fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the parent folders first, so a path such as work/b.vcf needs no setup. A failed QVERIFY
// here returns from this helper alone: the test is marked as failed, but its caller runs on. The
// file is flushed and closed when it goes out of scope.
void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// The smallest card used here, with bare LF line ends, unlike the CRLF of the card above.
// card("A") has the lines N:;A;;; (empty family name, given name A) and FN:A, and the listing test
// looks for the latter.
QByteArray card(const char* given)
{
    return QByteArray("BEGIN:VCARD\nVERSION:3.0\nN:;") + given + ";;;\nFN:" + given +
           "\nEND:VCARD\n";
}

} // namespace

class TestVdirContactStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The folder lies two levels below the temporary directory and neither level exists, so the
    // first add has to make both.
    void addWritesOneCardPerFileWithAFreshUid()
    {
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("contacts/personal"));
        VdirContactStore store(folder);
        QString error;
        QVERIFY2(store.add(ada, &error), qPrintable(error));
        QVERIFY2(store.add(ada, &error), qPrintable(error));

        // The folder was made, for the user alone.
        QCOMPARE(modeOf(folder), 0700);
        const QStringList files = QDir(folder).entryList(QDir::Files);
        QCOMPARE(files.size(), 2); // the same card twice is two contacts
        QSet<QString> uids;
        for (const QString& name : files) {
            QVERIFY(name.endsWith(QLatin1String(".vcf")));
            const QString path = QDir(folder).filePath(name);
            QCOMPARE(modeOf(path), 0600);
            const QByteArray text = fileText(path);
            // Dropping the four characters of ".vcf" leaves the UID, which ties the file's name to
            // the line looked for inside it.
            const QString uid = name.chopped(4);
            uids.insert(uid);
            // One UID, the file's name; the card's old one (folded over two lines) is gone.
            QCOMPARE(text.count("UID:"), 1);
            // Matching the line ends on both sides pins the UID as a whole line right before
            // END:VCARD, not as the tail of some other line.
            QVERIFY(text.contains("\r\nUID:" + uid.toUtf8() + "\r\nEND:VCARD\r\n"));
            // The second half is looked for as well: removing only the line that starts with UID:
            // would leave " goes-on" behind as a continuation of the line before it.
            QVERIFY(!text.contains("old-uid") && !text.contains("goes-on"));
            QVERIFY(text.contains("item1.TEL:+44 20 7946 0000\r\nitem1.X-ABLabel:mobile\r\n"));
            QVERIFY(text.startsWith("BEGIN:VCARD\r\nVERSION:3.0\r\n"));
        }
        // Two different names prove that the UID is not derived from the card's text, which was
        // the same both times.
        QCOMPARE(uids.size(), 2);
        // No temporary file is left behind.
        QCOMPARE(
            QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
            2);
    }

    // The rows cover too little and too much: no text, text without a card, a BEGIN without its
    // END, and two whole cards joined together.
    void addRefusesWhatIsNotOneCard_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no card") << QByteArray("hello\n");
        QTest::newRow("cut off") << QByteArray("BEGIN:VCARD\nVERSION:3.0\nFN:A\n");
        QTest::newRow("two cards") << card("A") + card("B");
    }

    // A refusal has three parts: add returns false, the error says something, and the folder holds
    // no file, not even a partly written one.
    void addRefusesWhatIsNotOneCard()
    {
        QFETCH(QByteArray, text);
        QTemporaryDir root;
        VdirContactStore store(root.path());
        QString error;
        QVERIFY(!store.add(text, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QDir(root.path()).entryList(QDir::Files).isEmpty());
    }

    // A regular file stands where a parent folder is needed, so mkdir fails whoever runs the test.
    // Taking away write permission would not stop root.
    void addReportsAFolderItCannotMake()
    {
        QTemporaryDir root;
        writeFile(root.filePath(QStringLiteral("file")), "x");
        VdirContactStore store(root.filePath(QStringLiteral("file/contacts")));
        QString error;
        QVERIFY(!store.add(card("A"), &error));
        // The message has to name the folder, so that the user can tell which path to correct.
        QVERIFY2(error.contains(QLatin1String("file/contacts")), qPrintable(error));
    }

    void cardsReadsEveryVcfFileAndSkipsTheRest()
    {
        QTemporaryDir root;
        const QString folder = root.path();
        writeFile(folder + QStringLiteral("/a.vcf"), card("A"));
        // A vdirsyncer collection in a subfolder, one file holding two cards.
        writeFile(folder + QStringLiteral("/work/b.vcf"), card("B") + card("C"));
        // The extension counts in either case: card D is expected in the result.
        writeFile(folder + QStringLiteral("/UPPER.VCF"), card("D"));
        writeFile(folder + QStringLiteral("/notes.txt"), card("not a vcf"));
        writeFile(folder + QStringLiteral("/.hidden.vcf"), card("hidden"));
        writeFile(folder + QStringLiteral("/.status/x.vcf"), card("state"));
        // From here on come entries that match by name but hold no card: an empty file, a
        // directory and a link to nothing. They must add no entry and set no error.
        writeFile(folder + QStringLiteral("/empty.vcf"), QByteArray());
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/folder.vcf")));
        QVERIFY(QFile::link(folder + QStringLiteral("/missing"),
                            folder + QStringLiteral("/broken.vcf")));

        VdirContactStore store(folder);
        QString error;
        const QList<QByteArray> cards = store.cards(&error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The order of the list is left open, so the texts are joined and searched as one.
        QByteArray all;
        for (const QByteArray& text : cards)
            all += text;
        // The list has one entry per file, not per card: a.vcf, work/b.vcf and UPPER.VCF make
        // three, though four names are found in them.
        QCOMPARE(cards.size(), 3);
        for (const char* name : {"FN:A", "FN:B", "FN:C", "FN:D"})
            QVERIFY2(all.contains(name), name);
        for (const char* name : {"not a vcf", "hidden", "state"})
            QVERIFY2(!all.contains(name), name);
    }

    // Listing before anything was saved is an ordinary state: the result is empty and so is the
    // error, which lets a caller tell it from a failed read.
    void aMissingFolderHasNoContacts()
    {
        QTemporaryDir root;
        VdirContactStore store(root.filePath(QStringLiteral("nothing")));
        QString error;
        QVERIFY(store.cards(&error).isEmpty());
        QVERIFY(error.isEmpty());
    }

    // Each step writes the shared settings and then asks fromSettings() for a store, so a choice
    // takes effect in the next store made. The backend goes back to "auto" at the end because the
    // settings object outlives this test.
    void settingsChooseTheBackend()
    {
        // Away from any session bus (a test has none), "auto" has only the folder.
        Settings& settings = Settings::shared();
        settings.setValue(Settings::Key::ContactsBackend, QStringLiteral("auto"));
        // An empty folder setting selects the default, kpeoplevcard under the generic data
        // location.
        settings.setValue(Settings::Key::ContactsFolder, QString());
        std::unique_ptr<ContactStore> store = ContactStore::fromSettings();
        QCOMPARE(store->backend(), ContactStore::Backend::Vdir);
        QCOMPARE(store->description(),
                 QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                     QStringLiteral("/kpeoplevcard"));
        // Shows that the default follows XDG_DATA_HOME, here as the test environment sets it.
        QVERIFY(store->description().startsWith(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"))));

        settings.setValue(Settings::Key::ContactsBackend, QStringLiteral("vdir"));
        settings.setValue(Settings::Key::ContactsFolder, QStringLiteral("/tmp/some/collection"));
        QCOMPARE(ContactStore::fromSettings()->description(),
                 QStringLiteral("/tmp/some/collection"));

        settings.setValue(Settings::Key::ContactsBackend, QStringLiteral("eds"));
        QCOMPARE(ContactStore::fromSettings()->backend(),
                 ContactStore::Backend::EvolutionDataServer);
        settings.setValue(Settings::Key::ContactsBackend, QStringLiteral("auto"));
    }

    void backgroundWorkAnswersOnTheCallersThread()
    {
        QTemporaryDir root;
        ContactStore::setShared(std::make_unique<VdirContactStore>(root.path()));
        // The answers are tied to this object, which lives on the test's thread.
        QObject context;
        bool added = false;
        QThread* addedOn = nullptr;
        ContactStore::addInBackground(card("A"), &context, [&](bool ok, const QString& error) {
            // QVERIFY2 returns from the lambda only. On failure, added stays false and the wait
            // below runs out instead of going on.
            QVERIFY2(ok, qPrintable(error));
            added = true;
            addedOn = QThread::currentThread();
        });
        // Waiting with QTRY_VERIFY runs the event loop, without which an answer posted to this
        // thread would not be delivered.
        QTRY_VERIFY(added);
        QCOMPARE(addedOn, QThread::currentThread());

        QList<QByteArray> listed;
        bool answered = false;
        ContactStore::cardsInBackground(&context,
                                        [&](const QList<QByteArray>& cards, const QString&) {
                                            listed = cards;
                                            answered = true;
                                        });
        QTRY_VERIFY(answered);
        QCOMPARE(listed.size(), 1);

        // A context gone before the answer hears nothing.
        bool heard = false;
        {
            // Destroyed at the closing brace, right after the work was queued, while heard lives
            // on for the check.
            QObject gone;
            ContactStore::cardsInBackground(
                &gone, [&](const QList<QByteArray>&, const QString&) { heard = true; });
        }
        // Once the work is done and what it posted is delivered, nothing was heard.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(!heard);
        ContactStore::setShared(nullptr);
    }

    // A check by another reader: khard has to find the name, the UID and the phone number in a
    // file the store wrote. A missing khard fails the test instead of skipping it, so the check
    // cannot drop out unnoticed.
    void khardListsTheSavedContact()
    {
        const QString khard = QStandardPaths::findExecutable(QStringLiteral("khard"));
        if (khard.isEmpty())
            QFAIL("khard is missing (Debian package khard; scripts/test installs it)");
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("addressbook"));
        VdirContactStore store(folder);
        QString error;
        QVERIFY2(store.add(ada, &error), qPrintable(error));

        const QString config = root.filePath(QStringLiteral("khard.conf"));
        writeFile(config, "[addressbooks]\n[[glimmet]]\npath = " + folder.toUtf8() +
                              "\n[general]\ndefault_action = list\n");
        QProcess process;
        process.start(khard, {QStringLiteral("-c"), config, QStringLiteral("list"),
                              QStringLiteral("--parsable")});
        // Up to 30 seconds, given in milliseconds. A program that does not start or finish fails
        // here, before its exit code is read.
        QVERIFY(process.waitForFinished(30000));
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY2(process.exitCode() == 0, qPrintable(process.readAllStandardError()));
        // value(0) gives an empty string when there is no file, where indexing would be out of
        // range.
        const QString uid = QDir(folder).entryList(QDir::Files).value(0).chopped(4);
        // --parsable: uid, name, address book, tab-separated.
        QVERIFY2(out.contains(QRegularExpression(QStringLiteral("^%1\\tAda Lovelace\\tglimmet$")
                                                     .arg(QRegularExpression::escape(uid)),
                                                 QRegularExpression::MultilineOption)),
                 qPrintable(out));

        // The same process object can be started again because the first run has finished.
        process.start(khard, {QStringLiteral("-c"), config, QStringLiteral("phone"),
                              QStringLiteral("--parsable")});
        QVERIFY(process.waitForFinished(30000));
        const QString phones = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY2(phones.contains(QLatin1String("+44 20 7946 0000")), qPrintable(phones));
    }
};

GLIMMET_TEST_GUILESS_MAIN(TestVdirContactStore)
#include "tst_vdircontactstore.moc"

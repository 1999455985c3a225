/*
 * Checks that glimmet fails cleanly when its history cannot be written or read: exit code 2, an
 * error naming the store file, nothing on standard output and no data lost. Each test builds a
 * store in a temporary folder with makeStore(), spoils it or its surroundings, and runs the
 * program on that folder through glimmet(). What is left is then judged through a further run, by
 * history(), or byte by byte, by contents(). The user's own history is not touched, because
 * GLIMMET_DATA_DIR points each run at the temporary folder.
 */
#include "Model/Code.h"
#include "Model/ManagedObjectContext.h"
#include "support/ChildProcess.h"
#include "support/GlimmetTest.h"
#include "support/Unwritable.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <optional>
#include <sqlite3.h>

namespace {

struct Result
{
    // Remains -1 when the program does not start or does not finish within 60 seconds, which no
    // test accepts as a result.
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs glimmet on the history in `dataDirectory`; with `fileLimit`, on a disk that takes no
// file past that many bytes.
Result glimmet(const QString& dataDirectory, const QStringList& arguments,
               std::optional<rlim_t> fileLimit = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("GLIMMET_DATA_DIR"), dataDirectory);
    process.setProcessEnvironment(environment);
    if (fileLimit) {
        // Copied out of the optional so that the modifier, which runs between fork and exec,
        // captures a plain number and does nothing there but make system calls.
        const rlim_t bytes = *fileLimit;
        // In the child before exec: what a full disk does to every write that grows a file.
        process.setChildProcessModifier([bytes] {
            // By default the signal for going past the limit kills the process. Ignored, it lets
            // the write fail with an error that the program can report. Both the ignored signal
            // and the limit survive exec.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit = {};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            // Lowers the soft limit only; the hard limit read just before is passed back
            // unchanged.
            limit.rlim_cur = bytes;
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    process.start(GlimmetTest::glimmetBinary(), arguments);
    if (!process.waitForStarted() || !process.waitForFinished(60000))
        return {};
    const Result result{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                        QString::fromUtf8(process.readAllStandardError())};
    GlimmetTest::showSanitizerReport(result.exitCode, result.err);
    return result;
}

// Texts of the saved codes, oldest first. A run that fails prints no JSON, which gives an empty
// list, so a comparison with "kept" also proves that the store can be read.
QStringList history(const QString& dataDirectory)
{
    QStringList texts;
    const Result result =
        glimmet(dataDirectory, {QStringLiteral("history"), QStringLiteral("--json"),
                                QStringLiteral("--sort"), QStringLiteral("oldest")});
    for (const QJsonValue& value : QJsonDocument::fromJson(result.out.toUtf8()).array())
        texts << value.toObject().value(QLatin1String("text")).toString();
    return texts;
}

// A store holding `count` codes ("kept" first), closed cleanly.
bool makeStore(const QString& file, int count)
{
    StoreError error;
    auto context = ManagedObjectContext::open(file, &error);
    if (!context)
        return false;
    // The number makes each text distinct and the 200 letters give the store bulk: 200 codes come
    // to about 40,000 characters, enough to spread over many database pages. The context is closed
    // on return, before glimmet opens the file.
    for (int i = 0; i < count; ++i)
        context->insert<Code>()->setRawValue(i == 0 ? QStringLiteral("kept")
                                                    : QStringLiteral("code %1 ").arg(i) +
                                                          QString(200, QLatin1Char('x')));
    return context->save(&error);
}

QByteArray contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestStoreFailures : public QObject
{
    Q_OBJECT

private slots:
    // A history that cannot take a save: the command says so, naming the file, exits 2 and
    // every earlier code is still there; once it can, the same command works.
    void unwritableHistory_data()
    {
        // The failure column says what refuses the write: "file" the store itself, "folder" the
        // directory around it, "disk" the size limit. The last column is a part of the message
        // expected for it. "FILE" stands for the path of the JSON file, known only once the test
        // runs.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("why");
        const QStringList add{"add", "new"};
        const QStringList import{"import", "FILE"};
        QTest::newRow("add, read-only store") << add << "file"
                                              << "readonly database";
        // The store file itself stays writable here, but SQLite has to create a journal beside it,
        // which a read-only folder does not allow.
        QTest::newRow("add, read-only folder") << add << "folder"
                                               << "unable to open";
        QTest::newRow("add, disk full") << add << "disk"
                                        << "disk I/O error";
        QTest::newRow("import, read-only store") << import << "file"
                                                 << "readonly database";
        QTest::newRow("import, disk full") << import << "disk"
                                           << "disk I/O error";
    }
    void unwritableHistory()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, failure);
        QFETCH(QString, why);
        QTemporaryDir dir;
        // The store gets a folder of its own, so that making it read-only does not affect the JSON
        // file next to it.
        const QString data = dir.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(data));
        const QString store = data + QStringLiteral("/Glimmet.sqlite");
        QVERIFY(makeStore(store, 1));
        const QString json = dir.filePath(QStringLiteral("new.json"));
        QFile file(json);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"([{"kind":"qr","text":"new","timestamp":1700000000}])");
        file.close();
        // Changes only the import rows; the arguments of add do not contain "FILE".
        arguments.replaceInStrings(QStringLiteral("FILE"), json);

        Result result;
        {
            // Lives only in this block: the file or folder has to be writable again for the second
            // run below. It stays empty in the disk rows, where the limit of 1024 bytes applies to
            // the one child process alone.
            std::optional<GlimmetTest::Unwritable> readOnly;
            if (failure != QLatin1String("disk")) {
                readOnly.emplace(failure == QLatin1String("file") ? store : data);
                if (!readOnly->ok())
                    QSKIP(qPrintable(readOnly->why()));
            }
            result = glimmet(data, arguments,
                             failure == QLatin1String("disk") ? std::optional<rlim_t>(1024)
                                                              : std::nullopt);
        }
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains(store) && result.err.contains(why), qPrintable(result.err));
        QVERIFY(result.out.isEmpty());
        QCOMPARE(history(data), QStringList{"kept"});

        // The same command without the obstacle. The exact list shows that the failed run left
        // neither a half-saved "new" nor anything that blocks a later save.
        QCOMPARE(glimmet(data, arguments).exitCode, 0);
        QCOMPARE(history(data), (QStringList{"kept", "new"}));
    }

    // Files in the store's place that Glimmet cannot read: reading and saving both stop with
    // a message naming the file and exit 2, and the file keeps every byte.
    void foreignStoreIsLeftAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("why");
        // Two commands by three kinds of file make six rows. One command only reads and the other
        // saves, since both have to stop at such a file.
        for (const char* command : {"history", "add"}) {
            QTest::addRow("%s, not SQLite", command) << "text" << command << "not a database";
            QTest::addRow("%s, newer Glimmet", command)
                << "newer" << command << "newer version of Glimmet";
            QTest::addRow("%s, cut short", command) << "truncated" << command << "malformed";
        }
    }
    void foreignStoreIsLeftAlone()
    {
        QFETCH(QString, kind);
        QFETCH(QString, command);
        QFETCH(QString, why);
        QTemporaryDir dir;
        const QString store = dir.filePath(QStringLiteral("Glimmet.sqlite"));
        if (kind == QLatin1String("text")) {
            QFile file(store);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Repeated 100 times, the 37 bytes make 3,700, a file of some length that lacks the
            // header of an SQLite database.
            file.write(QByteArray("My shopping list: bread, milk, eggs.\n").repeated(100));
        } else {
            QVERIFY(makeStore(store, 200));
            if (kind == QLatin1String("newer")) {
                sqlite3* db = nullptr;
                QCOMPARE(sqlite3_open(store.toUtf8().constData(), &db), SQLITE_OK);
                // A valid store in every other respect: only the schema number in its header is
                // raised, far beyond what this program writes.
                QCOMPARE(sqlite3_exec(db, "PRAGMA user_version = 999", nullptr, nullptr, nullptr),
                         SQLITE_OK);
                sqlite3_close(db);
            } else {
                QFile file(store);
                // The first half keeps the SQLite header, so the file still opens as a database,
                // but pages it refers to are gone.
                QVERIFY(file.resize(file.size() / 2));
            }
        }
        // Taken after the file has been prepared and before glimmet runs, so any difference at the
        // end is the program's doing.
        const QByteArray before = contents(store);

        const Result result =
            glimmet(dir.path(), command == QLatin1String("add")
                                    ? QStringList{QStringLiteral("add"), QStringLiteral("new")}
                                    : QStringList{QStringLiteral("history")});
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains(store) && result.err.contains(why), qPrintable(result.err));
        QVERIFY(result.out.isEmpty());
        QCOMPARE(contents(store), before);
    }
};

GLIMMET_TEST_GUILESS_MAIN(TestStoreFailures)
#include "tst_storefailures.moc"

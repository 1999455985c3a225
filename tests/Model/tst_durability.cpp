#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Model/ManagedObjectContext.h"
#include "Platform/AppPaths.h"
#include "Platform/Settings.h"
#include "support/GlimmetTest.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <csignal>
#include <cstdio>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// The child: saves one new code after another into the store of its data folder, one save
// each, and says "saved N" once save() returned true. It runs until it is killed.
int saveForever()
{
    StoreError error;
    auto context = ManagedObjectContext::open(AMCoreData::storePath(), &error);
    if (!context)
        return 3;
    for (qint64 n = 0;; ++n) {
        auto code = context->insert<Code>();
        code->setRawValue(QStringLiteral("code %1").arg(n));
        code->setTimestamp(double(n));
        if (context->save(&error)) {
            std::printf("saved %lld\n", static_cast<long long>(n));
            std::fflush(stdout);
        }
    }
}

mode_t modeOf(const QString& path)
{
    struct stat info = {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 0777;
}

} // namespace

class TestDurability : public QObject
{
    Q_OBJECT
private slots:
    void survivesBeingKilled();
    void filesAreTheUsersAlone();
};

// Kills a writing process at random moments, 200 times: the store stays consistent and keeps
// every save the process saw succeed.
void TestDurability::survivesBeingKilled()
{
    QTemporaryDir data;
    QVERIFY(data.isValid());
    const QString store = data.filePath(QStringLiteral("Glimmet.sqlite"));
    QSet<QString> reported;
    auto* random = QRandomGenerator::global();

    for (int round = 0; round < 200; ++round) {
        QProcess child;
        GlimmetTest::startChild(child, data.path());
        QVERIFY(child.waitForStarted());
        // Let it get somewhere first, then kill it at a random moment of its work.
        QVERIFY(child.waitForReadyRead(20000));
        QTest::qWait(int(random->bounded(0, 25)));
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
        for (const QByteArray& line : lines) {
            if (line.startsWith("saved "))
                reported.insert(QString::fromLatin1(line.mid(6)));
        }
    }
    QVERIFY(!reported.isEmpty());

    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(store).constData(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    QCOMPARE(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_step(statement), SQLITE_ROW);
    QCOMPARE(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))),
             QStringLiteral("ok"));
    sqlite3_finalize(statement);
    sqlite3_close(db);

    // Every reported save is there, as the store itself reads it back.
    StoreError error;
    auto context = ManagedObjectContext::open(store, &error);
    QVERIFY2(context, qPrintable(error.description));
    QSet<QString> stored;
    for (const auto& code : context->fetch<Code>({}, &error))
        stored.insert(code->rawValue().value_or(QString()));
    for (const QString& n : std::as_const(reported))
        QVERIFY2(stored.contains(QStringLiteral("code ") + n), qPrintable(n));
}

void TestDurability::filesAreTheUsersAlone()
{
    QTemporaryDir home;
    const QString data = home.filePath(QStringLiteral("new/Glimmet"));
    qputenv("GLIMMET_DATA_DIR", QFile::encodeName(data));
    QCOMPARE(AppPaths::dataDirectory(), data);
    QCOMPARE(modeOf(data), mode_t(0700));
    Settings::shared().setOrder(1);
    QVERIFY(Settings::shared().fileName().startsWith(data));
    QCOMPARE(modeOf(Settings::shared().fileName()), mode_t(0600));

    StoreError error;
    const QString store = AppPaths::filePath(QStringLiteral("Glimmet.sqlite"));
    auto context = ManagedObjectContext::open(store, &error);
    QVERIFY(context);
    context->insert<Code>()->setRawValue(QStringLiteral("private"));
    QVERIFY(context->save(&error));
    QCOMPARE(modeOf(store), mode_t(0600));
    QVERIFY(QFile::exists(store + QStringLiteral("-wal")));
    QCOMPARE(modeOf(store + QStringLiteral("-wal")), mode_t(0600));

    // A store left readable by others by an earlier version is closed up when opened.
    context.reset();
    QVERIFY(::chmod(QFile::encodeName(store).constData(), 0644) == 0);
    context = ManagedObjectContext::open(store, &error);
    QVERIFY(context);
    QCOMPARE(modeOf(store), mode_t(0600));
}

static int child()
{
    return saveForever();
}

GLIMMET_TEST_GUILESS_MAIN_WITH_CHILD(TestDurability, child)
#include "tst_durability.moc"

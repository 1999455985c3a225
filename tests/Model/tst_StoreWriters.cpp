#include "Model/Code.h"
#include "Model/ManagedObjectContext.h"
#include "support/GlimmetTest.h"

#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

// This binary doubles as the second process: started with these variables set it writes
// codes into the store and ends, without running the tests.
constexpr const char* writerStoreVariable = "GLIMMET_TEST_WRITER_STORE";
constexpr const char* writerCountVariable = "GLIMMET_TEST_WRITER_COUNT";

int runWriter()
{
    StoreError error;
    auto context = ManagedObjectContext::open(qEnvironmentVariable(writerStoreVariable), &error);
    if (!context)
        return 3;
    const int count = qEnvironmentVariableIntValue(writerCountVariable);
    // One save per code, as `glimmet add` does, so the two processes interleave.
    for (int i = 0; i < count; ++i) {
        auto code = context->insert<Code>();
        code->setRawValue(QStringLiteral("other-%1").arg(i));
        code->setTimestamp(1000 + i);
        if (!context->save(&error))
            return 4;
    }
    return 0;
}

QProcess* startWriter(const QString& store, int count)
{
    auto* process = new QProcess;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(writerStoreVariable), store);
    environment.insert(QString::fromLatin1(writerCountVariable), QString::number(count));
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(QCoreApplication::applicationFilePath(), {});
    return process;
}

int countOf(ManagedObjectContext& context, const QString& prefix)
{
    int count = 0;
    for (const auto& code : context.fetch<Code>()) {
        if (code->rawValue().value_or(QString()).startsWith(prefix))
            ++count;
    }
    return count;
}

} // namespace

class TestStoreWriters : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsSet(writerStoreVariable))
            std::exit(runWriter());
    }

    // Both processes save at the same moment: every code of both reaches the file, and
    // the running context sees the other's codes at its next fetch.
    void concurrentWritersLoseNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Glimmet.sqlite"));
        StoreError error;
        auto context = ManagedObjectContext::open(path, &error);
        QVERIFY(context);
        QCOMPARE(context->fetch<Code>().size(), 0); // loaded: from here on, memory is the store

        std::unique_ptr<QProcess> writer(startWriter(path, 200));
        QVERIFY(writer->waitForStarted());
        for (int i = 0; i < 200; ++i) {
            auto code = context->insert<Code>();
            code->setRawValue(QStringLiteral("mine-%1").arg(i));
            QVERIFY2(context->save(&error), qPrintable(error.description));
            if (i % 20 == 0)
                context->fetch<Code>(); // read while the other process writes
        }
        QVERIFY(writer->waitForFinished(60000));
        QCOMPARE(writer->exitCode(), 0);

        QCOMPARE(countOf(*context, QStringLiteral("mine-")), 200);
        QCOMPARE(countOf(*context, QStringLiteral("other-")), 200);
        QVERIFY(!context->changedElsewhere());

        // A fresh reader of the file agrees.
        auto reader = ManagedObjectContext::open(path, &error);
        QCOMPARE(reader->fetch<Code>().size(), 400);
    }

    // Records already handed out stay the same objects, take the other writer's values
    // unless changed here too, and leave the context when the other writer deletes them.
    void refetchKeepsObjectsAndFollowsChanges()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Glimmet.sqlite"));
        StoreError error;
        auto mine = ManagedObjectContext::open(path, &error);
        for (const char* text : {"kept", "changed-there", "changed-both", "deleted-there"}) {
            mine->insert<Code>()->setRawValue(QString::fromLatin1(text));
        }
        QVERIFY(mine->save(&error));
        const auto before = mine->fetch<Code>();
        QCOMPARE(before.size(), 4);

        auto other = ManagedObjectContext::open(path, &error);
        const auto theirs = other->fetch<Code>();
        theirs[1]->setFavorite(true);
        theirs[2]->setFavorite(true);
        other->deleteObject(theirs[3]);
        QVERIFY(other->save(&error));

        before[2]->setIsOwn(true); // a change still pending here
        QVERIFY(mine->changedElsewhere());
        const auto after = mine->fetch<Code>();
        QCOMPARE(after.size(), 3);
        QCOMPARE(after[0].get(), before[0].get());
        QCOMPARE(after[1].get(), before[1].get());
        QVERIFY(after[1]->favorite());
        QVERIFY(!after[2]->favorite()); // the pending change here wins
        QVERIFY(after[2]->isOwn());
        QVERIFY(!before[3]->managedObjectContext());
        QVERIFY(mine->save(&error));
        QVERIFY(!mine->changedElsewhere());
    }
};

GLIMMET_TEST_GUILESS_MAIN(TestStoreWriters)
#include "tst_StoreWriters.moc"

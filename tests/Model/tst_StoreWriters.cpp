#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Model/ManagedObjectContext.h"
#include "support/GlimmetTest.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

constexpr int writerCount = 200;

// The second process: this binary started by GlimmetTest::startChild writes codes into the
// store of the data folder it is given, one save per code as `glimmet add` does, so the two
// processes interleave.
int runWriter()
{
    StoreError error;
    auto context = ManagedObjectContext::open(AMCoreData::storePath(), &error);
    if (!context)
        return 3;
    for (int i = 0; i < writerCount; ++i) {
        auto code = context->insert<Code>();
        code->setRawValue(QStringLiteral("other-%1").arg(i));
        code->setTimestamp(1000 + i);
        if (!context->save(&error))
            return 4;
    }
    return 0;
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

        auto writer = std::make_unique<QProcess>();
        writer->setProcessChannelMode(QProcess::ForwardedChannels);
        GlimmetTest::startChild(*writer, dir.path());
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
        QCOMPARE(countOf(*context, QStringLiteral("other-")), writerCount);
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

GLIMMET_TEST_GUILESS_MAIN_WITH_CHILD(TestStoreWriters, runWriter)
#include "tst_StoreWriters.moc"

#include "FuzzTargets.h"
#include "Platform/Strings.h"
#include "support/GlimmetTest.h"

#include <QDirIterator>
#include <QFile>

// Every file of every fuzz corpus (the seeds and each input that once found a fault) through
// the entry point its fuzzer drives, without libFuzzer: a fault found once stays fixed, in the
// normal test run and on machines without clang.
class TestFuzzCorpus : public QObject
{
    Q_OBJECT

private slots:
    // Messages are built from the string tables, as in the program.
    void initTestCase() { Strings::install(); }

    void replay_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("file");
        for (const FuzzTargets::Target& target : FuzzTargets::all()) {
            const QString folder = GlimmetTest::sourcePath(QStringLiteral("tests/fuzz/corpus/")) +
                                   QLatin1String(target.name);
            QDirIterator files(folder, QDir::Files);
            int count = 0;
            while (files.hasNext()) {
                const QString file = files.next();
                QTest::addRow("%s/%s", target.name, qPrintable(files.fileName()))
                    << QString::fromLatin1(target.name) << file;
                ++count;
            }
            if (count == 0)
                qFatal("the fuzz target %s has no corpus in %s", target.name, qPrintable(folder));
        }
    }
    void replay()
    {
        QFETCH(QString, target);
        QFETCH(QString, file);
        QFile input(file);
        QVERIFY(input.open(QIODevice::ReadOnly));
        const QByteArray bytes = input.readAll();
        const FuzzTargets::Entry entry = FuzzTargets::find(qPrintable(target));
        QVERIFY(entry);
        QCOMPARE(entry(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                       std::size_t(bytes.size())),
                 0);
    }
};

GLIMMET_TEST_GUILESS_MAIN(TestFuzzCorpus)
#include "tst_fuzzcorpus.moc"

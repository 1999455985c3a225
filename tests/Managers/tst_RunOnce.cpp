/*
 * Checks that runOnce runs the action of a token a single time, first with repeated calls on one
 * thread, then with eight threads going through the same 200 tokens. The threads work on counters
 * and flags of the test by reference, so it waits for them before reading the totals.
 */
#include "Managers/RunOnce.h"
#include "support/GlimmetTest.h"

#include <QThread>
#include <atomic>
#include <vector>

class TestRunOnce : public QObject
{
    Q_OBJECT

private slots:
    void runsOncePerToken()
    {
        int first = 0;
        int second = 0;
        runOnce(QStringLiteral("token-a"), [&] { ++first; });
        runOnce(QStringLiteral("token-a"), [&] { ++first; });
        runOnce(QStringLiteral("token-b"), [&] { ++second; });
        QCOMPARE(first, 1);
        QCOMPARE(second, 1);
    }

    // Many threads racing for the same tokens: each action runs exactly once, and no thread
    // returns from runOnce before the action of its token has finished.
    void threadsRaceForTheSameTokens()
    {
        constexpr int threads = 8;
        constexpr int tokens = 200;
        std::vector<std::atomic<int>> runs(tokens);
        std::vector<std::atomic<bool>> finished(tokens);
        std::atomic<int> early{0};
        // Holds the started threads back until all eight exist, so that they reach the first token
        // at nearly the same moment.
        std::atomic<bool> go{false};
        std::vector<QThread*> workers;
        for (int t = 0; t < threads; ++t) {
            workers.push_back(QThread::create([&] {
                while (!go.load())
                    QThread::yieldCurrentThread();
                for (int i = 0; i < tokens; ++i) {
                    runOnce(QStringLiteral("race-%1").arg(i), [&, i] {
                        runs[i].fetch_add(1);
                        // The pause between counting and setting the flag gives a thread that
                        // returned too soon time to find finished[i] still false and to count
                        // itself in early.
                        QThread::usleep(50);
                        finished[i] = true;
                    });
                    if (!finished[i].load())
                        early.fetch_add(1);
                }
            }));
            workers.back()->start();
        }
        go = true;
        for (QThread* worker : workers) {
            QVERIFY(worker->wait(60000));
            delete worker;
        }
        for (int i = 0; i < tokens; ++i)
            QCOMPARE(runs[i].load(), 1);
        QCOMPARE(early.load(), 0);
    }
};

GLIMMET_TEST_GUILESS_MAIN(TestRunOnce)
#include "tst_RunOnce.moc"

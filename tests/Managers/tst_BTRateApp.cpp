/*
 * Checks that a review is asked for on the fourth call only, with the calls counted in the shared
 * settings. Each test stores its own starting count first, since the settings outlive a test.
 */
#include "Managers/BTRateApp.h"
#include "Platform/Settings.h"
#include "support/GlimmetTest.h"

#include <limits>

class TestBTRateApp : public QObject
{
    Q_OBJECT

private slots:
    void asksOnTheFourthLoadingOnly()
    {
        Settings::shared().setNextPromo(0);
        QList<bool> answers;
        for (int load = 1; load <= 7; ++load) {
            answers << BTRateApp::shouldRequestReview();
            QCOMPARE(Settings::shared().nextPromo(), load);
        }
        // The true answer comes when the stored count was 3 before the call.
        QCOMPARE(answers, (QList<bool>{false, false, false, true, false, false, false}));
    }

    void countPastThreeNeverAsksAgain_data()
    {
        QTest::addColumn<int>("stored");
        QTest::newRow("4") << 4;
        QTest::newRow("1000") << 1000;
        // Adding one here would overflow an int, so the count has to stop growing.
        QTest::newRow("largest") << std::numeric_limits<int>::max();
    }
    void countPastThreeNeverAsksAgain()
    {
        QFETCH(int, stored);
        Settings::shared().setNextPromo(stored);
        QVERIFY(!BTRateApp::shouldRequestReview());
        QVERIFY(!BTRateApp::shouldRequestReview());
        // The count never wraps round to a value that would ask again.
        QVERIFY(Settings::shared().nextPromo() > 3);
    }
};

GLIMMET_TEST_GUILESS_MAIN(TestBTRateApp)
#include "tst_BTRateApp.moc"

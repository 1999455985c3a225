#include "Managers/ScreenKeeper.h"
#include "fakes/Platform/RecordingScreenServices.h"
#include "support/GlimmetTest.h"

// While a code shows, the session stays awake; the backlight is raised only where asked
// (phones), and all of it is given back once, by stop() or by the keeper going.
class TestScreenKeeper : public QObject
{
    Q_OBJECT

private slots:
    void keepsAwakeAndGivesBack_data()
    {
        QTest::addColumn<bool>("fullBrightness");
        QTest::addColumn<bool>("stopFirst");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("desktop") << false << true << QStringList{"inhibit", "release"};
        QTest::newRow("phone") << true << true
                               << QStringList{"inhibit", "raise", "release", "restore"};
        QTest::newRow("phone, keeper destroyed while showing")
            << true << false << QStringList{"inhibit", "raise", "release", "restore"};
    }
    void keepsAwakeAndGivesBack()
    {
        QFETCH(bool, fullBrightness);
        QFETCH(bool, stopFirst);
        QFETCH(QStringList, calls);
        auto recorded = std::make_shared<QStringList>();
        {
            ScreenKeeper keeper(nullptr, std::make_unique<RecordingIdleInhibitor>(recorded),
                                std::make_unique<RecordingBacklight>(recorded));
            keeper.start(fullBrightness);
            QVERIFY(keeper.isKeepingAwake());
            QCOMPARE(keeper.isBright(), fullBrightness);
            if (stopFirst) {
                keeper.stop();
                QVERIFY(!keeper.isKeepingAwake());
                QVERIFY(!keeper.isBright());
            }
        }
        QCOMPARE(*recorded, calls);
    }
};

GLIMMET_TEST_GUILESS_MAIN(TestScreenKeeper)
#include "tst_screenkeeper.moc"

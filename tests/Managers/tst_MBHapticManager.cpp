#include "support/GlimmetTest.h"
#include "Managers/MBHapticManager.h"
#include "Managers/RunAfter.h"
#include "Platform/Settings.h"
#include "fakes/Platform/RecordingHapticFeedback.h"

#include <QSettings>
#include <QTest>
#include <QThread>

class TestMBHapticManager : public QObject
{
    Q_OBJECT

private:
    std::shared_ptr<RecordingHapticFeedback> m_fake;

    void everyOperation()
    {
        MBHapticManager& haptics = MBHapticManager::shared();
        haptics.impact();
        haptics.softImpact();
        haptics.success();
        haptics.error();
        haptics.notify(HapticNotificationType::warning);
        haptics.warning(0);
    }

private slots:
    void init()
    {
        // Start from a missing key, as on a fresh installation.
        QSettings(Settings::shared().fileName(), QSettings::IniFormat)
            .remove(Settings::keyName(Settings::Key::HapticOff));
        m_fake = std::make_shared<RecordingHapticFeedback>();
        MBHapticManager::shared().setFeedback(m_fake);
        m_fake->events.clear();
    }

    void missingKeyGivesEverySignal()
    {
        QVERIFY(!MBHapticManager::shared().hapticOff());
        everyOperation();
        // warning(after: 0) returns before its signal is given.
        const QStringList immediate{"impact 1", "impact 0.2", "notify success", "notify error",
                                    "notify warning"};
        QCOMPARE(m_fake->events, immediate);
        QTRY_COMPARE(m_fake->events.size(), immediate.size() + 1);
        QCOMPARE(m_fake->events.last(), QStringLiteral("notify warning"));
    }

    void switchedOffIsSilentAndSchedulesNothing()
    {
        Settings::shared().setHapticOff(true);
        QVERIFY(MBHapticManager::shared().hapticOff());
        everyOperation();
        QVERIFY(m_fake->events.isEmpty());
        // Switched on again, a warning scheduled now is the first and only signal: one the
        // silent calls had scheduled would have come before it.
        Settings::shared().setHapticOff(false);
        MBHapticManager::shared().warning(0);
        QTRY_COMPARE(m_fake->events, QStringList{QStringLiteral("notify warning")});
    }

    void switchIsReadOnEveryCall()
    {
        MBHapticManager& haptics = MBHapticManager::shared();
        haptics.setHapticOff(true);
        haptics.impact();
        // Written behind the manager's back, as another process would.
        QSettings(Settings::shared().fileName(), QSettings::IniFormat)
            .setValue(Settings::keyName(Settings::Key::HapticOff), false);
        haptics.impact();
        QCOMPARE(m_fake->events, QStringList{"impact 1"});
    }

    void delayedWarningIgnoresLaterSwitch()
    {
        // The switch is read when the warning is asked for, not when it is given.
        MBHapticManager::shared().warning(0.02);
        MBHapticManager::shared().setHapticOff(true);
        QTRY_COMPARE(m_fake->events, QStringList{"notify warning"});
        MBHapticManager::shared().setHapticOff(false);
    }

    void newBackendIsPrepared()
    {
        auto other = std::make_shared<RecordingHapticFeedback>();
        MBHapticManager::shared().setFeedback(other);
        QCOMPARE(other->events, QStringList{"prepare"});
    }

    void runAfterRunsOnMainThreadFromAnyThread()
    {
        QThread* ranOn = nullptr;
        QThread* worker = QThread::create(
            [&ranOn]() { runAfter(0.01, [&ranOn]() { ranOn = QThread::currentThread(); }); });
        worker->start();
        QVERIFY(worker->wait(5000));
        delete worker;
        QTRY_COMPARE(ranOn, QThread::currentThread());
    }

    void runAfterDropsActionOfDestroyedContext()
    {
        int runs = 0;
        auto* context = new QObject;
        runAfter(0.01, context, [&runs]() { ++runs; });
        runAfter(0.01, this, [&runs]() { runs += 10; });
        delete context;
        QTRY_COMPARE(runs, 10);
        QTest::qWait(30);
        QCOMPARE(runs, 10);
    }
};

// ctest passes "-platform offscreen", which only a GUI application accepts.
GLIMMET_TEST_GUILESS_MAIN(TestMBHapticManager)
#include "tst_MBHapticManager.moc"

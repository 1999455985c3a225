#pragma once

#include <QAbstractAnimation>
#include <QCoreApplication>

// Animation time that moves only when the test moves it. While one lives it drives every Qt
// animation of the main thread (QPropertyAnimation, QVariantAnimation: the kit's animations,
// their delays included) in place of the wall clock, so a test decides what it sees when.
class ManualAnimationDriver : public QAnimationDriver
{
public:
    ManualAnimationDriver() { install(); }
    ~ManualAnimationDriver() override { uninstall(); }
    ManualAnimationDriver(const ManualAnimationDriver&) = delete;
    ManualAnimationDriver& operator=(const ManualAnimationDriver&) = delete;

    // Like Qt's own driver: the time since the driver started.
    qint64 elapsed() const override { return isRunning() ? m_ms - m_startMs : 0; }

    // Animations started since the last call begin (Qt registers them over the next turns of
    // the event loop), then `ms` milliseconds pass and everything due in them happens.
    void advanceBy(int ms)
    {
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        m_ms += ms;
        advance();
        QCoreApplication::processEvents();
    }

protected:
    void start() override
    {
        m_startMs = m_ms;
        QAnimationDriver::start();
    }

private:
    qint64 m_ms = 0;
    qint64 m_startMs = 0;
};

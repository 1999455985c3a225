#pragma once

#include <QAnimationDriver>
#include <QCoreApplication>

// Drives every Qt animation of the process by hand: while installed, animation time moves
// only when the test calls advanceBy, so a test sees exact states at exact times, however
// loaded the machine is. Uninstalled (back to the real clock) when destroyed.
class ManualAnimationDriver : public QAnimationDriver
{
public:
    ManualAnimationDriver() { install(); }
    ~ManualAnimationDriver() override { uninstall(); }

    qint64 elapsed() const override { return m_elapsed; }

    void advanceBy(int msecs)
    {
        // Animations started since the last step join at the next turn of the event loop.
        QCoreApplication::processEvents();
        // Small steps, as frames would come.
        for (int step = 0; step < msecs; step += 16) {
            m_elapsed += std::min(16, msecs - step);
            advance();
        }
    }

private:
    qint64 m_elapsed = 0;
};

/*
 * Turns each haptic request into a call on a replaceable backend, after reading the off switch
 * kept in Settings. success() and error() go through notify(), which reads the switch for them;
 * the impacts and warning() read it themselves.
 */
#include "Managers/MBHapticManager.h"

#include "Managers/RunAfter.h"
#include "Platform/Settings.h"

MBHapticManager::MBHapticManager()
{
    setFeedback(HapticFeedback::createDefault());
}

MBHapticManager& MBHapticManager::shared()
{
    static MBHapticManager manager;
    return manager;
}

bool MBHapticManager::hapticOff() const
{
    return Settings::shared().hapticOff();
}

void MBHapticManager::setHapticOff(bool off)
{
    Settings::shared().setHapticOff(off);
}

void MBHapticManager::setFeedback(std::shared_ptr<HapticFeedback> feedback)
{
    // A null argument becomes the silent backend, so m_feedback is never null after construction
    // and the signal methods can dereference it unchecked.
    m_feedback = feedback ? std::move(feedback) : std::make_shared<SilentHapticFeedback>();
    m_feedback->prepare();
}

void MBHapticManager::impact()
{
    if (hapticOff())
        return;
    m_feedback->impact(1.0);
}

void MBHapticManager::softImpact()
{
    if (hapticOff())
        return;
    m_feedback->impact(0.2);
}

void MBHapticManager::success()
{
    notify(HapticNotificationType::success);
}

void MBHapticManager::error()
{
    notify(HapticNotificationType::error);
}

void MBHapticManager::notify(HapticNotificationType type)
{
    if (hapticOff())
        return;
    m_feedback->notify(type);
}

void MBHapticManager::warning(double after)
{
    if (hapticOff())
        return;
    // Keep the backend alive even if it is replaced before the time is up.
    std::shared_ptr<HapticFeedback> feedback = m_feedback;
    runAfter(after, [feedback]() { feedback->notify(HapticNotificationType::warning); });
}

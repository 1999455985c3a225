/*
 * Changes a property either at once or through a QPropertyAnimation, depending on one process-wide
 * flag and the duration.
 */
#include "Kit/Animation/Animator.h"

#include <QPropertyAnimation>

namespace {
bool g_instant = false;
}

bool Animator::instant()
{
    return g_instant;
}

void Animator::setInstant(bool instant)
{
    g_instant = instant;
}

QPropertyAnimation* Animator::animate(QObject* target, const QByteArray& property,
                                      const QVariant& to, int msecs, const QEasingCurve& curve,
                                      const std::function<void()>& finished)
{
    if (g_instant || msecs <= 0) {
        target->setProperty(property.constData(), to);
        if (finished)
            finished();
        return nullptr;
    }
    // No start value is set, so the motion begins at the property's value when the animation
    // starts.
    auto* animation = new QPropertyAnimation(target, property, target);
    animation->setEndValue(to);
    animation->setDuration(msecs);
    animation->setEasingCurve(curve);
    // With target as context, the callback is not called once target is destroyed.
    if (finished)
        QObject::connect(animation, &QPropertyAnimation::finished, target, finished);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
}

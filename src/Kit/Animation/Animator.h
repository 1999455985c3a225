#pragma once

#include <QByteArray>
#include <QEasingCurve>
#include <QVariant>
#include <functional>

class QObject;
class QPropertyAnimation;

// The one switch for every animation of the kit: when instant, animations jump to their
// end state and report completion synchronously. Tests turn it on; users never do.
class Animator
{
public:
    static bool instant();
    static void setInstant(bool instant);

    // Animates `property` of `target` to `to` over `msecs`, then calls `finished`.
    // Returns the running animation (owned by Qt, deleted when stopped), or null when the
    // change was applied at once.
    static QPropertyAnimation* animate(QObject* target, const QByteArray& property,
                                       const QVariant& to, int msecs,
                                       const QEasingCurve& curve = QEasingCurve::InOutQuad,
                                       const std::function<void()>& finished = {});
};

#pragma once

#include <QByteArray>
#include <QColor>
#include <QEasingCurve>
#include <QPointF>
#include <QRect>
#include <QVariant>
#include <functional>

class QObject;
class QWidget;

// Options of the timed and spring animations. The curve sits in the low bits.
enum AnimationOption : unsigned
{
    AnimationOptionNone = 0,
    AnimationOptionCurveEaseInOut = 0,
    AnimationOptionCurveEaseIn = 1,
    AnimationOptionCurveEaseOut = 2,
    AnimationOptionCurveLinear = 3,
    AnimationOptionCurveMask = 3,
    AnimationOptionAllowUserInteraction = 0x10,
    AnimationOptionBeginFromCurrentState = 0x20,
};
using AnimationOptions = unsigned;

// Declarative view animations: an animations block makes changes through the setters
// below, and every change made inside a running block is animated from the current value
// to the new one with the block's duration, delay and curve. Outside a block the setters
// apply at once (and take the value away from any animation still running on it). A
// later animation of the same value takes over from the earlier one, which still
// completes. With Animator::instant() every block applies its changes at once and
// completes before returning.
class ViewAnimation
{
public:
    using Animations = std::function<void()>;
    using Completion = std::function<void(bool finished)>;
    using Easing = std::function<qreal(qreal)>;

    static void run(double duration, double delay, Easing easing, const Animations& animations,
                    Completion completion);
    static Easing easing(AnimationOptions options);
    static Easing easing(const QEasingCurve& curve);

    // The animatable values.
    static void setFrame(QWidget* view, const QRect& frame);
    static void setAlpha(QWidget* view, qreal alpha);
    // The view transform: scale about the centre, then translation.
    static void setTransform(QWidget* view, qreal scale, const QPointF& translation = {});
    static void setBackgroundColor(QWidget* view, const QColor& color);
    // A Qt property of any object (int, real, point, size, rect, colour values).
    static void setProperty(QObject* target, const char* name, const QVariant& value);
    // Any value: `apply` receives the interpolated values; `key` names the value on
    // `owner` so that later changes of it take over.
    static void setValue(QObject* owner, const QByteArray& key, const QVariant& from,
                         const QVariant& to, std::function<void(const QVariant&)> apply);

    // Makes `changes` at once and covers `view` with a picture of how it looked before,
    // fading out over `duration`: a cross-dissolve.
    static void transition(QWidget* view, double duration, const Animations& changes,
                           Completion completion = {});

    // Animations currently running (waiting for their delay included).
    static int runningCount();
    static QVariant interpolate(const QVariant& from, const QVariant& to, qreal progress);
};

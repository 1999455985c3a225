#pragma once

#include <QEasingCurve>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

// Grouped layer changes played one step after another on a widget's Layer. A step
// changes, together and over its own duration and curve: the scale by a relative amount
// (+0.2 grows by a fifth of the full size, -0.08 shrinks to 92 % from 100 %), the rotation
// by a number of degrees, the border width to a value and the opacity to a value. An
// autoreversing step plays forward and back (twice its duration) and leaves the layer as
// it found it. Relative changes start from the layer's values when the step begins.
//
//   LayerAnimation(button).step(0.1).scaleBy(0.2).rotateBy(67).borderWidth(1)
//                         .step(0.1).scaleBy(-0.2).rotateBy(68).borderWidth(2).play();
//
// Starting an animation on a layer first brings one still playing there to its end state,
// so steps never pile up on half-finished values. With Animator::instant() everything
// applies at once.
class LayerAnimation
{
public:
    struct Step
    {
        double duration = 0.25;
        QEasingCurve curve = QEasingCurve(QEasingCurve::InOutQuad);
        std::optional<qreal> scaleBy;
        std::optional<qreal> rotateBy;
        std::optional<qreal> borderWidth;
        std::optional<qreal> opacity;
        bool autoreverse = false;
    };

    explicit LayerAnimation(QWidget* view);

    // Begins a new step; the calls after it describe that step.
    LayerAnimation& step(double duration,
                         const QEasingCurve& curve = QEasingCurve(QEasingCurve::InOutQuad));
    LayerAnimation& scaleBy(qreal delta);
    LayerAnimation& rotateBy(qreal degrees);
    LayerAnimation& borderWidth(qreal width);
    LayerAnimation& opacity(qreal opacity);
    LayerAnimation& autoreverse();

    const std::vector<Step>& steps() const { return m_steps; }
    void play(std::function<void()> completion = {});

    static bool isPlaying(const QWidget* view);
    // Brings the animation playing on the view (if any) to its end state now.
    static void finish(QWidget* view);

private:
    Step& current();

    QPointer<QWidget> m_view;
    std::vector<Step> m_steps;
};

/*
 * Checks animations at exact moments by moving a manual clock instead of waiting. The spring curve
 * is tested as a plain function; SPAnimation and SPAnimationSpring run a block in which
 * ViewAnimation calls name the end values; LayerAnimation chains steps on one widget. Durations
 * are given in seconds, the clock advances in milliseconds. The instant switch is shared by all
 * tests, so it is turned off before each one and back on afterwards.
 */
#include "Kit/Animation/Animator.h"
#include "Kit/Animation/LayerAnimation.h"
#include "Kit/Animation/SPAnimation.h"
#include "Kit/Animation/SPAnimationSpring.h"
#include "Kit/Animation/SpringCurve.h"
#include "Kit/Animation/ViewAnimation.h"
#include "Kit/Drawing/Layer.h"
#include "fakes/Kit/Animation/ManualAnimationDriver.h"
#include "support/GlimmetTest.h"

#include <QTest>

class TestAnimations : public QObject
{
    Q_OBJECT

private slots:
    // In instant mode values jump straight to their end, and the half-way checks below would have
    // nothing to see.
    void init() { Animator::setInstant(false); }
    void cleanup() { Animator::setInstant(true); }

    void springCurveShape_data()
    {
        QTest::addColumn<double>("damping");
        QTest::addColumn<double>("velocity");
        QTest::addColumn<bool>("overshoots");
        // Starts with a push of 0.8 and still must not pass the target.
        QTest::newRow("critically damped") << 1.0 << 0.8 << false;
        QTest::newRow("bouncy") << 0.4 << 0.0 << true;
        QTest::newRow("overdamped") << 2.0 << 0.0 << false;
    }
    void springCurveShape()
    {
        QFETCH(double, damping);
        QFETCH(double, velocity);
        QFETCH(bool, overshoots);
        const SpringCurve curve(0.4, damping, velocity);
        QCOMPARE(curve.valueAt(0), 0.0);
        QCOMPARE(curve.valueAt(1), 1.0);
        qreal peak = 0;
        qreal previous = 0;
        bool monotonic = true;
        for (int i = 1; i <= 1000; ++i) {
            const qreal v = curve.valueAt(i / 1000.0);
            peak = std::max(peak, v);
            // The small allowance keeps rounding noise on the flat end of the curve from counting
            // as a step back.
            monotonic = monotonic && v >= previous - 1e-9;
            previous = v;
        }
        // The peak has to pass the target by more than a thousandth to count as overshoot. A curve
        // that does so must also come back down to 1, so it cannot be monotonic.
        QCOMPARE(peak > 1.001, overshoots);
        QCOMPARE(monotonic, !overshoots);
        // Settled well before the end.
        QVERIFY(std::abs(curve.valueAt(0.95) - 1.0) < 0.01);
    }

    void initialVelocityLeadsTheMotion()
    {
        const SpringCurve still(0.35, 1.0, 0.0);
        const SpringCurve pushed(0.35, 1.0, 0.8);
        // Both curves differ only in start velocity, so at 5% of the time the pushed one has to be
        // ahead.
        QVERIFY(pushed.valueAt(0.05) > still.valueAt(0.05));
    }

    void blockAnimatesFrameAndCompletesOnce()
    {
        // Made before the animation starts; from here on time passes only through advanceBy.
        ManualAnimationDriver time;
        QWidget view;
        view.setGeometry(0, 0, 10, 10);
        // A finished call adds 1 and an interrupted one 100, so a total of 1 proves a single,
        // finished completion. Two finished calls would give 2.
        int completions = 0;
        SPAnimation::animate(
            0.1, 0, AnimationOptionCurveLinear,
            [&view]() { ViewAnimation::setFrame(&view, QRect(100, 0, 10, 10)); },
            [&completions](bool finished) { completions += finished ? 1 : 100; });
        QCOMPARE(view.x(), 0); // nothing moves inside the block
        time.advanceBy(50);
        // The curve is linear: 50 of 100 ms covers half of the 100 pixels.
        QCOMPARE(view.x(), 50);
        QCOMPARE(completions, 0);
        time.advanceBy(50);
        QCOMPARE(completions, 1);
        QCOMPARE(view.geometry(), QRect(100, 0, 10, 10));
        // Time beyond the end must not call the completion again.
        time.advanceBy(100);
        QCOMPARE(completions, 1);
    }

    void laterChangeTakesOverAndDirectSetStopsAnimation()
    {
        ManualAnimationDriver time;
        QWidget view;
        view.setGeometry(0, 0, 10, 10);
        int completions = 0;
        // Two animations now want the same frame: this spring heads for x = 300 over 300 ms, the
        // next one for x = 50 over 100 ms. The later one wins.
        SPAnimationSpring::animate(
            0.3, 0, 1.0, 0.8, AnimationOptionNone,
            [&view]() { ViewAnimation::setFrame(&view, QRect(300, 0, 10, 10)); },
            [&completions](bool) { ++completions; });
        SPAnimation::animate(
            0.1, 0, AnimationOptionNone,
            [&view]() { ViewAnimation::setFrame(&view, QRect(50, 0, 10, 10)); },
            [&completions](bool) { ++completions; });
        time.advanceBy(50);
        QVERIFY(view.x() > 0 && view.x() < 50);
        time.advanceBy(50);
        QCOMPARE(completions, 1);
        QCOMPARE(view.x(), 50);
        // The spring, its frame taken over, moves nothing and still completes.
        time.advanceBy(100);
        QCOMPARE(view.x(), 50);
        // Brings the clock to 300 ms, the full length of the spring, which is when its own
        // completion is due.
        time.advanceBy(100);
        QCOMPARE(completions, 2);
        QCOMPARE(view.x(), 50);

        SPAnimation::animate(0.3, 0, AnimationOptionNone,
                             [&view]() { ViewAnimation::setAlpha(&view, 0.0); });
        // Set outside an animation block, so it applies at once and ends the fade towards 0.
        ViewAnimation::setAlpha(&view, 0.5);
        time.advanceBy(150);
        QCOMPARE(Layer::of(&view)->opacity(), 0.5);
        // The clock is now 400 ms past the start of a 300 ms fade; had it lived on, the opacity
        // would be 0.
        time.advanceBy(250);
        QCOMPARE(Layer::of(&view)->opacity(), 0.5);
    }

    void delayHoldsTheStartValue()
    {
        ManualAnimationDriver time;
        QWidget view;
        Layer::of(&view)->setOpacity(1.0);
        bool done = false;
        SPAnimation::animate(
            0.05, 0.15, AnimationOptionNone, [&view]() { ViewAnimation::setAlpha(&view, 0.0); },
            [&done](bool) { done = true; });
        // Still 10 ms short of the 150 ms delay.
        time.advanceBy(140);
        QCOMPARE(Layer::of(&view)->opacity(), 1.0);
        time.advanceBy(35); // 25 ms into the fade
        QVERIFY(Layer::of(&view)->opacity() > 0 && Layer::of(&view)->opacity() < 1);
        QVERIFY(!done);
        // Reaches 200 ms: 150 of delay plus 50 of fade.
        time.advanceBy(25);
        QVERIFY(done);
        QCOMPARE(Layer::of(&view)->opacity(), 0.0);
    }

    void instantSwitchEndsEverythingAtOnce()
    {
        Animator::setInstant(true);
        QWidget view;
        bool done = false;
        // A delay of one second and a duration of five are both skipped: the checks follow
        // directly, with no clock advanced and no events run.
        SPAnimationSpring::animate(
            5, 1, 0.5, 0, AnimationOptionNone,
            [&view]() { ViewAnimation::setFrame(&view, QRect(7, 8, 9, 10)); },
            [&done](bool) { done = true; });
        QVERIFY(done);
        QCOMPARE(view.geometry(), QRect(7, 8, 9, 10));
    }

    void layerStepsPlayInOrderWithRelativeValues()
    {
        ManualAnimationDriver time;
        QWidget button;
        Layer* layer = Layer::of(&button);
        bool done = false;
        // Each step() opens a new step, and the calls after it belong to that step. Scale and
        // rotation add to what is there, border width is an end value: scale goes 1.0, 1.2, 1.0,
        // rotation 0, 67, 135, and the border ends at 1 and then 2.
        LayerAnimation(&button)
            .step(0.05)
            .scaleBy(0.2)
            .rotateBy(67)
            .borderWidth(1)
            .step(0.05)
            .scaleBy(-0.2)
            .rotateBy(68)
            .borderWidth(2)
            .play([&done]() { done = true; });
        // The builder was a temporary and is already gone; the running animation is found through
        // the widget.
        QVERIFY(LayerAnimation::isPlaying(&button));
        time.advanceBy(25);
        QVERIFY(layer->rotation() > 0 && layer->rotation() < 67);
        time.advanceBy(25);
        // At 50 ms the first step has ended, and its values must be met exactly before the second
        // builds on them.
        QCOMPARE(layer->scale(), 1.2);
        QCOMPARE(layer->rotation(), 67.0);
        QCOMPARE(layer->borderWidth(), 1.0);
        QVERIFY(!done);
        time.advanceBy(25);
        QVERIFY(layer->rotation() > 67 && layer->rotation() < 135);
        time.advanceBy(25);
        QVERIFY(done);
        QCOMPARE(layer->scale(), 1.0);
        QCOMPARE(layer->rotation(), 135.0);
        QCOMPARE(layer->borderWidth(), 2.0);
        // Closing turns back by the same amount from where it is.
        LayerAnimation(&button).step(0.05).rotateBy(-135).borderWidth(0).play();
        time.advanceBy(50);
        QCOMPARE(layer->rotation(), 0.0);
        QCOMPARE(layer->borderWidth(), 0.0);
        QVERIFY(!LayerAnimation::isPlaying(&button));
    }

    void newLayerAnimationFinishesTheRunningOne()
    {
        ManualAnimationDriver time;
        QWidget view;
        Layer* layer = Layer::of(&view);
        // Lasts 500 ms, of which only 30 pass before the next animation starts.
        LayerAnimation(&view).step(0.5).scaleBy(-0.08).play();
        time.advanceBy(30);
        QVERIFY(layer->scale() > 0.92 && layer->scale() < 1.0);
        // Released early: the press jumps to its end, the release starts from 0.92.
        LayerAnimation(&view).step(0.05).scaleBy(0.08).play();
        // Checked before any time passes. Since scaleBy is relative, starting from the half-way
        // scale, somewhere above 0.92, would leave the view larger than 1.0 after the release.
        QCOMPARE(layer->scale(), 0.92);
        time.advanceBy(50);
        QVERIFY(!LayerAnimation::isPlaying(&view));
        QCOMPARE(layer->scale(), 1.0);
        // Autoreversing: there and back, ending where it began.
        LayerAnimation(&view).step(0.05).scaleBy(-0.08).autoreverse().play();
        // One way takes the 50 ms of the step, so there and back takes 100 and the animation is
        // still playing here.
        time.advanceBy(50);
        QCOMPARE(layer->scale(), 0.92);
        QVERIFY(LayerAnimation::isPlaying(&view));
        time.advanceBy(50);
        QVERIFY(!LayerAnimation::isPlaying(&view));
        QCOMPARE(layer->scale(), 1.0);
    }

    void opacityStepsThenFade()
    {
        ManualAnimationDriver time;
        QWidget view;
        Layer* layer = Layer::of(&view);
        layer->setOpacity(0);
        LayerAnimation(&view).step(0.05).opacity(1).step(0.05).opacity(0).play();
        time.advanceBy(50);
        QCOMPARE(layer->opacity(), 1.0);
        // The view began at opacity 0, so this shows that it accepts input once it has faded in.
        QVERIFY(!view.testAttribute(Qt::WA_TransparentForMouseEvents));
        time.advanceBy(50);
        QVERIFY(!LayerAnimation::isPlaying(&view));
        QCOMPARE(layer->opacity(), 0.0);
        // Invisible views take no input.
        QVERIFY(view.testAttribute(Qt::WA_TransparentForMouseEvents));
    }
};

GLIMMET_TEST_MAIN(TestAnimations)
#include "tst_Animations.moc"

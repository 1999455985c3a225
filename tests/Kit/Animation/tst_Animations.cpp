#include "support/GlimmetTest.h"
#include "Kit/Animation/Animator.h"
#include "Kit/Drawing/Layer.h"
#include "Kit/Animation/LayerAnimation.h"
#include "Kit/Animation/SPAnimation.h"
#include "Kit/Animation/SPAnimationSpring.h"
#include "Kit/Animation/SpringCurve.h"
#include "Kit/Animation/ViewAnimation.h"

#include <QTest>

class TestAnimations : public QObject
{
    Q_OBJECT

private slots:
    void init() { Animator::setInstant(false); }
    void cleanup() { Animator::setInstant(true); }

    void springCurveShape_data()
    {
        QTest::addColumn<double>("damping");
        QTest::addColumn<double>("velocity");
        QTest::addColumn<bool>("overshoots");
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
            monotonic = monotonic && v >= previous - 1e-9;
            previous = v;
        }
        QCOMPARE(peak > 1.001, overshoots);
        QCOMPARE(monotonic, !overshoots);
        // Settled well before the end.
        QVERIFY(std::abs(curve.valueAt(0.95) - 1.0) < 0.01);
    }

    void initialVelocityLeadsTheMotion()
    {
        const SpringCurve still(0.35, 1.0, 0.0);
        const SpringCurve pushed(0.35, 1.0, 0.8);
        QVERIFY(pushed.valueAt(0.05) > still.valueAt(0.05));
    }

    void blockAnimatesFrameAndCompletesOnce()
    {
        QWidget view;
        view.setGeometry(0, 0, 10, 10);
        int completions = 0;
        SPAnimation::animate(
            0.1, 0, AnimationOptionCurveLinear,
            [&view]() { ViewAnimation::setFrame(&view, QRect(100, 0, 10, 10)); },
            [&completions](bool finished) { completions += finished ? 1 : 100; });
        QCOMPARE(view.x(), 0); // nothing moves inside the block
        QTRY_VERIFY(view.x() > 0 && view.x() < 100);
        QTRY_COMPARE(completions, 1);
        QCOMPARE(view.geometry(), QRect(100, 0, 10, 10));
    }

    void laterChangeTakesOverAndDirectSetStopsAnimation()
    {
        QWidget view;
        view.setGeometry(0, 0, 10, 10);
        int completions = 0;
        SPAnimationSpring::animate(
            0.3, 0, 1.0, 0.8, AnimationOptionNone,
            [&view]() { ViewAnimation::setFrame(&view, QRect(300, 0, 10, 10)); },
            [&completions](bool) { ++completions; });
        SPAnimation::animate(
            0.1, 0, AnimationOptionNone,
            [&view]() { ViewAnimation::setFrame(&view, QRect(50, 0, 10, 10)); },
            [&completions](bool) { ++completions; });
        QTRY_COMPARE(completions, 2);
        QCOMPARE(view.x(), 50);

        SPAnimation::animate(0.3, 0, AnimationOptionNone,
                             [&view]() { ViewAnimation::setAlpha(&view, 0.0); });
        ViewAnimation::setAlpha(&view, 0.5);
        QTest::qWait(400);
        QCOMPARE(Layer::of(&view)->opacity(), 0.5);
    }

    void delayHoldsTheStartValue()
    {
        QWidget view;
        Layer::of(&view)->setOpacity(1.0);
        bool done = false;
        SPAnimation::animate(
            0.05, 0.15, AnimationOptionNone, [&view]() { ViewAnimation::setAlpha(&view, 0.0); },
            [&done](bool) { done = true; });
        QTest::qWait(80);
        QCOMPARE(Layer::of(&view)->opacity(), 1.0);
        QTRY_VERIFY(done);
        QCOMPARE(Layer::of(&view)->opacity(), 0.0);
    }

    void instantSwitchEndsEverythingAtOnce()
    {
        Animator::setInstant(true);
        QWidget view;
        bool done = false;
        SPAnimationSpring::animate(
            5, 1, 0.5, 0, AnimationOptionNone,
            [&view]() { ViewAnimation::setFrame(&view, QRect(7, 8, 9, 10)); },
            [&done](bool) { done = true; });
        QVERIFY(done);
        QCOMPARE(view.geometry(), QRect(7, 8, 9, 10));
    }

    void layerStepsPlayInOrderWithRelativeValues()
    {
        QWidget button;
        Layer* layer = Layer::of(&button);
        QList<qreal> rotationsAtStepTwo;
        bool done = false;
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
        QVERIFY(LayerAnimation::isPlaying(&button));
        QTRY_VERIFY(done);
        QCOMPARE(layer->scale(), 1.0);
        QCOMPARE(layer->rotation(), 135.0);
        QCOMPARE(layer->borderWidth(), 2.0);
        // Closing turns back by the same amount from where it is.
        LayerAnimation(&button).step(0.05).rotateBy(-135).borderWidth(0).play();
        QTRY_COMPARE(layer->rotation(), 0.0);
        QCOMPARE(layer->borderWidth(), 0.0);
    }

    void newLayerAnimationFinishesTheRunningOne()
    {
        QWidget view;
        Layer* layer = Layer::of(&view);
        LayerAnimation(&view).step(0.5).scaleBy(-0.08).play();
        QTest::qWait(30);
        // Released early: the press jumps to its end, the release starts from 0.92.
        LayerAnimation(&view).step(0.05).scaleBy(0.08).play();
        QTRY_VERIFY(!LayerAnimation::isPlaying(&view));
        QCOMPARE(layer->scale(), 1.0);
        LayerAnimation(&view).step(0.05).scaleBy(-0.08).autoreverse().play();
        QTRY_VERIFY(!LayerAnimation::isPlaying(&view));
        QCOMPARE(layer->scale(), 1.0);
    }

    void opacityStepsThenFade()
    {
        QWidget view;
        Layer* layer = Layer::of(&view);
        layer->setOpacity(0);
        LayerAnimation(&view).step(0.05).opacity(1).step(0.05).opacity(0).play();
        QTRY_VERIFY(layer->opacity() > 0.5);
        QTRY_VERIFY(!LayerAnimation::isPlaying(&view));
        QCOMPARE(layer->opacity(), 0.0);
        // Invisible views take no input.
        QVERIFY(view.testAttribute(Qt::WA_TransparentForMouseEvents));
    }
};

GLIMMET_TEST_MAIN(TestAnimations)
#include "tst_Animations.moc"

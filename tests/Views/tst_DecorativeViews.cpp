/*
 * Exercises rounded corners, a gradient button and a shadow view, first through the Layer settings
 * they leave behind and, for the button, through painted pixels. Layer::of gives the layer a
 * widget carries, and most checks read their values back from it. Animator is made instant once
 * before the tests run, so values can be compared straight after they are set. The tests share
 * nothing else, since each builds its own widgets.
 */
#include "Kit/Animation/Animator.h"
#include "Kit/Controls/Button.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/ContinuousCorners.h"
#include "Kit/Drawing/GradientBackground.h"
#include "Kit/Drawing/Layer.h"
#include "Views/FKShadowView.h"
#include "Views/QRGradientButton.h"
#include "support/GlimmetTest.h"

#include <QTest>

class TestDecorativeViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Animator::setInstant(true); }

    void continuousCornersFollowTheSize()
    {
        QWidget view;
        view.resize(100, 60);
        Layer::of(&view)->setCornerRadius(12);
        QVERIFY(!flx_continuousCorners(&view));
        QVERIFY(Layer::of(&view)->maskPath().isEmpty());
        flx_setContinuousCorners(&view, true);
        QCOMPARE(Layer::of(&view)->maskPath().boundingRect(), QRectF(0, 0, 100, 60));
        // The view is never shown, and Qt holds back the resize event of a hidden widget until it
        // is. The mask still has to match the new size straight away.
        view.resize(200, 80);
        const QPainterPath mask = Layer::of(&view)->maskPath();
        QCOMPARE(mask.boundingRect(), QRectF(0, 0, 200, 80));
        // Corners are cut: the corner point is outside, the edge middles inside.
        QVERIFY(!mask.contains(QPointF(0.5, 0.5)));
        QVERIFY(mask.contains(QPointF(100, 1)));
        QVERIFY(mask.contains(QPointF(1, 40)));
        // A plain arc of radius 12 has its centre at (12, 12). This point is about 14.2 away from
        // it, so it falls in the part cut off.
        QVERIFY(!mask.contains(QPointF(1, 3)));
        flx_setContinuousCorners(&view, false);
        QVERIFY(Layer::of(&view)->maskPath().isEmpty());
        // Switching off twice must leave it off; a setter that toggled would turn it on again
        // here.
        flx_setContinuousCorners(&view, false);
        QVERIFY(!flx_continuousCorners(&view));
    }

    void continuousPathTouchesEveryEdgeTangentially()
    {
        const QPainterPath path = ContinuousCorners::path(QRectF(0, 0, 100, 100), 10);
        QCOMPARE(path.boundingRect(), QRectF(0, 0, 100, 100));
        // The straight part of the top edge starts where the corner's reach ends.
        const qreal reach = ContinuousCorners::extent(10);
        // At y 0.2 the two points bracket the curve: just past the reach is already inside, 30% of
        // the way along is still cut away.
        QVERIFY(path.contains(QPointF(reach + 0.5, 0.2)));
        QVERIFY(!path.contains(QPointF(reach * 0.3, 0.2)));
        // Radii beyond half the side are limited: a circle-like blob, never inverted.
        QCOMPARE(ContinuousCorners::path(QRectF(0, 0, 50, 50), 500).boundingRect(),
                 QRectF(0, 0, 50, 50));
    }

    void madeGradientButtonIsRoundWithAColouredShadowBelow()
    {
        QWidget window;
        window.resize(120, 120);
        // The fill gives the grabbed picture a known white ground, which the corner and shadow
        // checks compare against.
        window.setAutoFillBackground(true);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, Qt::white);
        window.setPalette(palette);
        QRGradientButton* button = QRGradientButton::makeGradientButton(
            AppColors::accentBlue(), AppColors::accentBlueGradient(), QRect(34, 30, 52, 52), 26,
            &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Child geometry is relative to the button, so it starts at (0, 0) and not at (34, 30).
        QCOMPARE(button->button()->geometry(), QRect(0, 0, 52, 52));
        QCOMPARE(button->viewShadow()->geometry(), QRect(0, 0, 52, 52));
        QCOMPARE(Layer::of(button->button())->cornerRadius(), 26.0);
        QCOMPARE(Layer::of(button->viewShadow())->cornerRadius(), 26.0);
        Layer* shadow = Layer::of(button->viewShadow());
        QCOMPARE(shadow->backgroundColor(), AppColors::accentBlueGradient());
        QCOMPARE(shadow->shadowColor(), AppColors::accentBlueGradient());
        QCOMPARE(shadow->shadowOpacity(), 0.3);
        QCOMPARE(shadow->shadowOffset(), QPointF(0, 2));
        QCOMPARE(button->button()->backgroundGradient(),
                 GradientBackground({AppColors::accentBlue(), AppColors::accentBlueGradient()}, 5));

        // The grab is in device pixels, so the window coordinates below fit it at a pixel ratio of
        // 1.
        const QImage picture = window.grab().toImage();
        // Round: the corner of the button's square shows the window, the middle the gradient.
        QCOMPARE(picture.pixelColor(34 + 2, 30 + 2), QColor(Qt::white));
        // The centre of the button: 34 + 52 / 2 is 60 and 30 + 52 / 2 is 56.
        const QColor middle = picture.pixelColor(60, 56);
        QVERIFY(middle.blue() > 240 && middle.red() < 60);
        // The shadow spills out below the button, tinted blue, and not above it.
        const QColor below = picture.pixelColor(60, 30 + 52 + 1);
        QVERIFY2(below.red() < 250 && below.blue() > below.red(), qPrintable(below.name()));
        QCOMPARE(picture.pixelColor(60, 30 - 3), QColor(Qt::white));

        // Both children must follow a later resize, not just keep the size given at creation.
        button->resize(80, 40);
        QCOMPARE(button->button()->geometry(), QRect(0, 0, 80, 40));
        QCOMPARE(button->viewShadow()->geometry(), QRect(0, 0, 80, 40));
    }

    void shadowViewCastsALightGreyShadow()
    {
        FKShadowView view;
        Layer* layer = Layer::of(&view);
        // The platform's light gray, two thirds white (170), not Qt::lightGray (192).
        QCOMPARE(layer->shadowColor(), AppColors::lightGray());
        QCOMPARE(layer->shadowColor().red(), 170);
        QCOMPARE(layer->shadowRadius(), 4.0);
        QCOMPARE(layer->shadowOpacity(), 0.3);
    }
};

GLIMMET_TEST_MAIN(TestDecorativeViews)
#include "tst_DecorativeViews.moc"

/*
 * Stacks a button over a plain view that carries the shadow, with both children filling this
 * widget. setUp() fixes the font, clipping and stacking once. After that setGradient() and
 * setCornerRadius() can come in either order, since each writes its own settings, and
 * resizeEvent() keeps both children at the full size.
 */
#include "Views/QRGradientButton.h"

#include "Kit/Controls/Button.h"
#include "Kit/Drawing/GradientBackground.h"
#include "Kit/Drawing/Layer.h"

QRGradientButton::QRGradientButton(QWidget* parent)
    : QWidget(parent)
    , m_button(new Button)
    , m_viewShadow(new QWidget)
{
    setUp();
}

QRGradientButton::QRGradientButton(const QRect& frame, QWidget* parent)
    : QRGradientButton(parent)
{
    setGeometry(frame);
}

QRGradientButton* QRGradientButton::makeGradientButton(const QColor& first, const QColor& second,
                                                       const QRect& frame, qreal cornerRadius,
                                                       QWidget* parent)
{
    // With a null parent nothing owns the new widget, so the caller must delete it or give it a
    // parent.
    auto* button = new QRGradientButton(frame, parent);
    button->setGradient({first, second});
    button->setCornerRadius(cornerRadius);
    return button;
}

void QRGradientButton::setUp()
{
    setAttribute(Qt::WA_NoSystemBackground);
    QFont font = m_button->font();
    font.setBold(true);
    font.setPixelSize(17);
    m_button->setFont(font);
    m_button->setMaxTitleLines(2);
    m_button->setAdjustsFontSizeToFitWidth(true);
    m_button->setTintColor(Qt::white);
    m_button->setTitleColor(Qt::white);
    // Clipping keeps the button's background within the rounded corners. A shadow has to lie
    // outside those bounds, so it gets a view of its own.
    Layer::of(m_button)->setMasksToBounds(true);
    // The shadow must reach beyond this view: this view's layer draws it.
    Layer::of(m_viewShadow)->setShadowDrawnByParent(true);
    // Later children are stacked on top, so the shadow view is added first and the button covers
    // it.
    m_viewShadow->setParent(this);
    m_button->setParent(this);
    m_viewShadow->setGeometry(rect());
    m_button->setGeometry(rect());
}

void QRGradientButton::setGradient(const Gradient& gradient)
{
    m_gradient = gradient;
    applyGradient();
}

void QRGradientButton::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    Layer::of(m_button)->setCornerRadius(radius);
    Layer::of(m_viewShadow)->setCornerRadius(radius);
}

void QRGradientButton::applyGradient()
{
    // Until setGradient() has stored a pair there is nothing to restore, and both layers keep
    // their look.
    if (!m_gradient)
        return;
    const auto& [first, second] = *m_gradient;
    Layer* shadow = Layer::of(m_viewShadow);
    shadow->setBackgroundColor(second);
    shadow->setShadowColor(second);
    shadow->setShadowRadius(3);
    shadow->setShadowOpacity(0.3);
    shadow->setShadowOffset(QPointF(0, 2));
    m_button->setBackgroundGradient(GradientBackground({first, second}, 5));
}

void QRGradientButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_viewShadow->setGeometry(rect());
    m_button->setGeometry(rect());
}

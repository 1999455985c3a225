#pragma once

#include <QColor>
#include <QWidget>
#include <optional>
#include <utility>

class Button;

// A button with a two-colour gradient background and, behind it, a view in the second
// colour that casts a soft shadow of that colour. The owner sets the inner button's
// title, image and action.
class QRGradientButton : public QWidget
{
    Q_OBJECT

public:
    using Gradient = std::pair<QColor, QColor>;

    explicit QRGradientButton(QWidget* parent = nullptr);
    QRGradientButton(const QRect& frame, QWidget* parent);

    // A gradient button with its gradient applied and both corners set.
    static QRGradientButton* makeGradientButton(const QColor& first, const QColor& second,
                                                const QRect& frame, qreal cornerRadius,
                                                QWidget* parent = nullptr);

    Button* button() const { return m_button; }
    QWidget* viewShadow() const { return m_viewShadow; }

    std::optional<Gradient> gradient() const { return m_gradient; }
    // Assigning runs applyGradient.
    void setGradient(const Gradient& gradient);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);

    // Restores the look from the gradient: the shadow view's colour and shadow, and the
    // button's gradient background (direction code 5). Needs a gradient.
    void applyGradient();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setUp();

    Button* m_button;
    QWidget* m_viewShadow;
    std::optional<Gradient> m_gradient;
    qreal m_cornerRadius = 0;
};

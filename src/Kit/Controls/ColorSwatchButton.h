#pragma once

#include <QAbstractButton>
#include <QColor>

// A round sample of a colour that chooses it when pressed; a see-through colour shows over
// a checkerboard. Touch-sized; a ring marks the swatch of the colour chosen now.
class ColorSwatchButton : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int side = 44;

    explicit ColorSwatchButton(const QColor& color, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    QSize sizeHint() const override { return {side, side}; }

Q_SIGNALS:
    void colorChosen(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

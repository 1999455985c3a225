#pragma once

#include <QWidget>

// The field of every saturation and brightness of one hue: saturation grows to the right,
// brightness upwards. A ring marks the chosen point. A press or drag moves the point; with
// the keyboard the arrows move it (Shift for larger steps). Reports only what the user does.
class SaturationValueSquare : public QWidget
{
    Q_OBJECT
public:
    // Of the 0 to 255 range: one arrow press, and one with Shift.
    static constexpr int step = 4;
    static constexpr int largeStep = 32;

    explicit SaturationValueSquare(QWidget* parent = nullptr);

    int hue() const { return m_hue; }
    void setHue(int hue);
    int saturation() const { return m_saturation; }
    int value() const { return m_value; }
    // Moves the ring without reporting.
    void setPoint(int saturation, int value);
    // Where the ring is drawn, in the widget's coordinates.
    QPointF markerCenter() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void pointEdited(int saturation, int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRectF field() const;
    void moveTo(const QPointF& position);
    void edit(int saturation, int value);
    void updateDescription();

    int m_hue = 0;
    int m_saturation = 0;
    int m_value = 0;
};

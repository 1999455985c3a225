#pragma once

#include <QColor>
#include <QSlider>

// A horizontal slider over a colour track: every hue (0 to 359), or the opacity of a colour
// (0 to 255) over a checkerboard. A press or drag puts the thumb under the finger; the
// keyboard works as on any slider (arrows, Page Up/Down, Home/End). The track is
// touch-sized.
class ColorSlider : public QSlider
{
    Q_OBJECT
public:
    enum class Channel
    {
        Hue,
        Alpha,
    };
    static constexpr int trackHeight = 24;
    static constexpr int thumbRadius = 13;

    explicit ColorSlider(Channel channel, QWidget* parent = nullptr);

    Channel channel() const { return m_channel; }
    // The colour the opacity track fades; unused for hue.
    QColor baseColor() const { return m_base; }
    void setBaseColor(const QColor& color);
    // Where the thumb is drawn, in the widget's coordinates.
    QPointF thumbCenter() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF track() const;
    int valueAt(qreal x) const;

    Channel m_channel;
    QColor m_base = Qt::black;
};

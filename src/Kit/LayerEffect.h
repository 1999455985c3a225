#pragma once

#include <QGraphicsEffect>
#include <QImage>

class Layer;

// Draws a widget (with its children) the way its Layer says: shadow, background, clip,
// content, border, all under the layer's transform and opacity.
class LayerEffect : public QGraphicsEffect
{
    Q_OBJECT

public:
    explicit LayerEffect(Layer* layer);

    QRectF boundingRectFor(const QRectF& sourceRect) const override;
    // Called by the layer when its state changed.
    void layerChanged(bool geometryChanged);

protected:
    void draw(QPainter* painter) override;

private:
    QRectF untransformedBounds(const QRectF& sourceRect) const;
    void paintLayer(QPainter* painter, const QPixmap& content, const QPoint& offset);
    const QImage& shadowImage(const QRectF& rect, QPointF* origin);

    Layer* m_layer;
    QImage m_shadow;
    QString m_shadowKey;
};

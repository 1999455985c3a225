#pragma once

#include <QGraphicsEffect>
#include <QImage>
#include <QPointer>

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
    QRectF localBounds() const;
    void paintLayer(QPainter* painter, const QPixmap& content, const QPoint& offset);

    // The layer is a child of the widget and goes before the widget drops its effect: a
    // widget being destroyed still asks its effect for its bounds.
    QPointer<Layer> m_layer;
};

#include "Kit/Drawing/LayerEffect.h"

#include "Kit/Drawing/Layer.h"

#include <QPainter>
#include <QWidget>
#include <cmath>

LayerEffect::LayerEffect(Layer* layer)
    : m_layer(layer)
{}

void LayerEffect::layerChanged(bool geometryChanged)
{
    if (geometryChanged)
        updateBoundingRect();
    update();
}

QRectF LayerEffect::localBounds() const
{
    // In the widget's own coordinates, before the transform.
    QRectF rect(m_layer->view()->rect());
    if (m_layer->hasShadow() && !m_layer->isShadowDrawnByParent())
        rect |= m_layer->shadowBounds();
    for (const Layer* child : m_layer->childShadowLayers())
        rect |= child->shadowBounds().translated(child->view()->pos());
    return rect.adjusted(-1, -1, 1, 1);
}

QRectF LayerEffect::boundingRectFor(const QRectF& sourceRect) const
{
    if (!m_layer)
        return sourceRect;
    // Qt asks both in the widget's coordinates and in its parent's.
    QRectF rect = localBounds();
    if (!m_layer->hasIdentityTransform())
        rect = m_layer->transform().mapRect(rect).adjusted(-1, -1, 1, 1);
    return rect.translated(sourceRect.topLeft());
}

void LayerEffect::paintLayer(QPainter* painter, const QPixmap& content, const QPoint& offset)
{
    const QRectF bounds(m_layer->view()->rect());
    if (m_layer->hasShadow() && !m_layer->isShadowDrawnByParent()) {
        QPointF origin;
        const QImage& shadow = m_layer->shadowImage(&origin);
        painter->drawImage(origin, shadow);
    }
    const QPainterPath shape = m_layer->shapePath(bounds);
    const bool clips = (m_layer->masksToBounds() || m_layer->continuousCorners());
    painter->save();
    if (clips)
        painter->setClipPath(shape, Qt::IntersectClip);
    if (m_layer->backgroundColor().alpha() > 0)
        painter->fillPath(shape, m_layer->backgroundColor());
    for (const Layer* child : m_layer->childShadowLayers()) {
        QPointF origin;
        const QImage& shadow = child->shadowImage(&origin);
        const qreal opacity = painter->opacity();
        painter->setOpacity(opacity * child->opacity());
        painter->drawImage(origin + child->view()->pos(), shadow);
        painter->setOpacity(opacity);
    }
    painter->drawPixmap(offset, content);
    if (m_layer->borderWidth() > 0) {
        // The border lies inside the bounds, above the content.
        const qreal w = m_layer->borderWidth();
        const QRectF inner = bounds.adjusted(w / 2, w / 2, -w / 2, -w / 2);
        painter->setClipping(false);
        QPainterPath border = m_layer->shapePath(bounds);
        if (!inner.isEmpty()) {
            QTransform shrink;
            shrink.translate(inner.left(), inner.top());
            shrink.scale(inner.width() / bounds.width(), inner.height() / bounds.height());
            shrink.translate(-bounds.left(), -bounds.top());
            border = shrink.map(border);
        }
        painter->setPen(QPen(m_layer->borderColor(), w));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(border);
    }
    painter->restore();
}

void LayerEffect::draw(QPainter* painter)
{
    if (!m_layer) {
        drawSource(painter);
        return;
    }
    // An empty widget has nothing to draw (and no pixmap to draw into).
    if (m_layer->view()->rect().isEmpty())
        return;
    // Rendered afresh each time instead of through sourcePixmap(): Qt keeps that picture
    // cached and misses changes made to children while they were hidden or not yet laid
    // out (reused table cells show stale or empty content). While this runs, rendering the
    // widget draws it directly, not through this effect again.
    QWidget* view = m_layer->view();
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap content((QSizeF(view->size()) * dpr).toSize());
    content.setDevicePixelRatio(dpr);
    content.fill(Qt::transparent);
    view->render(&content, QPoint(), QRegion(),
                 view->autoFillBackground() ? QWidget::DrawWindowBackground | QWidget::DrawChildren
                                            : QWidget::RenderFlags(QWidget::DrawChildren));
    const QPoint offset(0, 0);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_layer->hasIdentityTransform())
        painter->setTransform(m_layer->transform(), true);
    const qreal opacity = m_layer->opacity();
    const bool layered = m_layer->hasShadow() || !m_layer->childShadowLayers().isEmpty() ||
                         m_layer->backgroundColor().alpha() > 0 || m_layer->borderWidth() > 0;
    if (opacity < 1.0 && layered) {
        // Fade the layer as one picture, so the shadow does not show through the content.
        const QRectF area = localBounds().toAlignedRect();
        const qreal dpr = content.devicePixelRatio();
        QImage group((area.size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        group.setDevicePixelRatio(dpr);
        group.fill(Qt::transparent);
        {
            QPainter p(&group);
            p.setRenderHints(painter->renderHints());
            p.translate(-area.topLeft());
            paintLayer(&p, content, offset);
        }
        painter->setOpacity(painter->opacity() * opacity);
        painter->drawImage(area.topLeft(), group);
    } else {
        painter->setOpacity(painter->opacity() * opacity);
        paintLayer(painter, content, offset);
    }
    painter->restore();
}

/*
 * Renders a widget's content through a QGraphicsEffect, with the look read from its Layer at each
 * paint. draw() fetches the content as a pixmap, applies transform and opacity, and has
 * paintLayer() stack the parts, either directly or into an intermediate image. The blurred shadow
 * is cached under a key of its inputs. The bounding rectangle must cover whatever gets painted, so
 * the shadow's reach is computed alike for the bounds and the image.
 */
#include "Kit/LayerEffect.h"

#include "Kit/ImageBlur.h"
#include "Kit/Layer.h"

#include <QPainter>
#include <QWidget>
#include <cmath>

LayerEffect::LayerEffect(Layer* layer)
    : m_layer(layer)
{}

void LayerEffect::layerChanged(bool geometryChanged)
{
    // Qt caches the bounding rectangle, so a change of geometry has to be announced before the
    // repaint.
    if (geometryChanged)
        updateBoundingRect();
    update();
}

QRectF LayerEffect::untransformedBounds(const QRectF& sourceRect) const
{
    QRectF rect = sourceRect;
    if (m_layer->hasShadow()) {
        // The blur's sigma is half the radius and reaches about three sigmas, hence 1.5 radii: a
        // radius of 10 gives 16, the same as the margin in shadowImage().
        const qreal spread = std::ceil(m_layer->shadowRadius() * 1.5) + 1;
        rect |= sourceRect.translated(m_layer->shadowOffset())
                    .adjusted(-spread, -spread, spread, spread);
    }
    return rect.adjusted(-1, -1, 1, 1);
}

QRectF LayerEffect::boundingRectFor(const QRectF& sourceRect) const
{
    const QRectF rect = untransformedBounds(sourceRect);
    if (m_layer->hasIdentityTransform())
        return rect;
    // A rotated rectangle is enclosed in its upright box, with one more pixel around it.
    return m_layer->transform().mapRect(rect).adjusted(-1, -1, 1, 1);
}

const QImage& LayerEffect::shadowImage(const QRectF& rect, QPointF* origin)
{
    // Shadows follow the layer's shape (not the content's alpha): cards, buttons and
    // panels are all rounded rectangles, and the shape is cheap to cache.
    const qreal sigma = m_layer->shadowRadius() / 2.0;
    const int margin = int(std::ceil(sigma * 3)) + 1;
    QColor color = m_layer->shadowColor();
    color.setAlphaF(color.alphaF() * std::clamp<qreal>(m_layer->shadowOpacity(), 0, 1));
    // The key must name everything that shapes the image; a new property that affects the shadow
    // has to be added here, or a stale picture is returned.
    const QString key = QStringLiteral("%1x%2/%3/%4/%5/%6/%7")
                            .arg(rect.width())
                            .arg(rect.height())
                            .arg(m_layer->cornerRadius())
                            .arg(m_layer->maskedCorners())
                            .arg(m_layer->continuousCorners())
                            .arg(color.name(QColor::HexArgb))
                            .arg(sigma);
    *origin = rect.topLeft() + m_layer->shadowOffset() - QPointF(margin, margin);
    // The offset is not in the key, as it only moves the origin, which is already set: a shifted
    // shadow reuses the image.
    if (key == m_shadowKey)
        return m_shadow;
    QImage image(QSize(int(std::ceil(rect.width())) + 2 * margin,
                       int(std::ceil(rect.height())) + 2 * margin),
                 QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels.
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image goes to the blur.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(m_layer->shapePath(QRectF(margin, margin, rect.width(), rect.height())), color);
    }
    m_shadow = ImageBlur::blurred(image, sigma);
    m_shadowKey = key;
    return m_shadow;
}

void LayerEffect::paintLayer(QPainter* painter, const QPixmap& content, const QPoint& offset)
{
    const QRectF bounds(m_layer->view()->rect());
    if (m_layer->hasShadow()) {
        QPointF origin;
        const QImage& shadow = shadowImage(bounds, &origin);
        painter->drawImage(origin, shadow);
    }
    const QPainterPath shape = m_layer->shapePath(bounds);
    const bool clips = (m_layer->masksToBounds() || m_layer->continuousCorners());
    // The shadow is drawn before the clip is set, since it lies largely outside the shape.
    painter->save();
    if (clips)
        painter->setClipPath(shape, Qt::IntersectClip);
    if (m_layer->backgroundColor().alpha() > 0)
        painter->fillPath(shape, m_layer->backgroundColor());
    painter->drawPixmap(offset, content);
    if (m_layer->borderWidth() > 0) {
        // The border lies inside the bounds, above the content.
        const qreal w = m_layer->borderWidth();
        // A pen straddles its path, so the path moves in by half the width: a 2 px border on a
        // path 1 px inside covers 0 to 2.
        const QRectF inner = bounds.adjusted(w / 2, w / 2, -w / 2, -w / 2);
        painter->setClipping(false);
        QPainterPath border = m_layer->shapePath(bounds);
        if (!inner.isEmpty()) {
            // The steps apply to the path in reverse order: move the bounds to the origin, scale,
            // then move to the inner rectangle. A width of 100 with a 2 px border scales by 0.98.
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
    // An empty widget has nothing to draw (and no pixmap to draw into).
    if (m_layer->view()->rect().isEmpty())
        return;
    QPoint offset;
    const QPixmap content = sourcePixmap(Qt::LogicalCoordinates, &offset, NoPad);
    if (content.isNull())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // The true argument combines the layer's transform with the painter's current one instead of
    // replacing it.
    if (!m_layer->hasIdentityTransform())
        painter->setTransform(m_layer->transform(), true);
    const qreal opacity = m_layer->opacity();
    const bool layered = m_layer->hasShadow() || m_layer->backgroundColor().alpha() > 0 ||
                         m_layer->borderWidth() > 0;
    if (opacity < 1.0 && layered) {
        // Fade the layer as one picture, so the shadow does not show through the content.
        const QRectF area = untransformedBounds(QRectF(m_layer->view()->rect())).toAlignedRect();
        const qreal dpr = content.devicePixelRatio();
        // Allocated in device pixels to stay sharp: an area of 100 × 50 at a ratio of 2 takes 200
        // × 100, yet is painted in logical coordinates.
        QImage group((area.size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        group.setDevicePixelRatio(dpr);
        group.fill(Qt::transparent);
        {
            QPainter p(&group);
            p.setRenderHints(painter->renderHints());
            // Brings the area's top left corner, which is negative when a shadow extends up or
            // left, to the image's origin.
            p.translate(-area.topLeft());
            paintLayer(&p, content, offset);
        }
        painter->setOpacity(painter->opacity() * opacity);
        painter->drawImage(area.topLeft(), group);
    } else {
        // A layer that is opaque or has content alone has no parts that could show through one
        // another, so it needs no intermediate image.
        painter->setOpacity(painter->opacity() * opacity);
        paintLayer(painter, content, offset);
    }
    painter->restore();
}

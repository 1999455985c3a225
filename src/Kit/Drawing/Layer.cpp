/*
 * Keeps a widget's extra drawing state and decides whether the widget needs a graphics effect to
 * show it. A setter drops a value equal to the current one, otherwise stores it and calls
 * update(), which installs, refreshes or removes the LayerEffect and emits changed(). The effect
 * reads the state back while painting, through transform(), shapePath(), shadowImage() and
 * childShadowLayers(). A shadow handed to the parent links two layers: the child's update() also
 * runs the parent's, whose effect paints that shadow.
 */
#include "Kit/Drawing/Layer.h"

#include "Kit/Drawing/ContinuousCorners.h"
#include "Kit/Drawing/ImageBlur.h"
#include "Kit/Drawing/LayerEffect.h"

#include <QPainter>
#include <QVariant>
#include <QWidget>
#include <cmath>

namespace {

constexpr const char* kLayerProperty = "_glimmet_layer";

} // namespace

Layer::Layer(QWidget* view)
    : QObject(view)
    , m_view(view)
{
    // Stored as a plain QObject pointer, the type find() asks the variant for before it casts back
    // to Layer.
    view->setProperty(kLayerProperty, QVariant::fromValue(static_cast<QObject*>(this)));
}

Layer* Layer::of(QWidget* view)
{
    if (!view)
        return nullptr;
    if (Layer* layer = find(view))
        return layer;
    return new Layer(view);
}

Layer* Layer::find(const QWidget* view)
{
    if (!view)
        return nullptr;
    // With no property set the variant is invalid and yields null, which the cast passes on, so a
    // widget without a layer needs no separate test.
    return qobject_cast<Layer*>(view->property(kLayerProperty).value<QObject*>());
}

void Layer::adoptDynamicProperties(QWidget* root)
{
    if (!root)
        return;
    QList<QWidget*> views = root->findChildren<QWidget*>();
    // findChildren() leaves out the root itself.
    views.prepend(root);
    for (QWidget* view : views) {
        const QVariant radius = view->property("cornerRadius");
        // An unset property gives an invalid variant, unlike one set to 0 or false, so widgets
        // without these properties get no layer here.
        if (radius.isValid())
            Layer::of(view)->setCornerRadius(radius.toReal());
        const QVariant masks = view->property("masksToBounds");
        if (masks.isValid())
            Layer::of(view)->setMasksToBounds(masks.toBool());
        const QVariant border = view->property("borderWidth");
        if (border.isValid())
            Layer::of(view)->setBorderWidth(border.toReal());
        const QVariant continuous = view->property("flx_continuousCorners");
        if (continuous.isValid())
            flx_setContinuousCorners(view, continuous.toBool());
    }
}

void Layer::setScale(qreal scale)
{
    if (qFuzzyCompare(m_scale, scale))
        return;
    m_scale = scale;
    update();
}

void Layer::setRotation(qreal degrees)
{
    if (qFuzzyCompare(m_rotation, degrees))
        return;
    m_rotation = degrees;
    update();
}

void Layer::setTranslation(const QPointF& translation)
{
    if (m_translation == translation)
        return;
    m_translation = translation;
    update();
}

void Layer::setTransform(qreal scale, const QPointF& translation)
{
    if (qFuzzyCompare(m_scale, scale) && m_translation == translation)
        return;
    // Both values are stored before the single update(), so a listener of changed() does not see
    // the new scale with the old translation.
    m_scale = scale;
    m_translation = translation;
    update();
}

bool Layer::hasIdentityTransform() const
{
    // Whole turns count as no rotation: 720 degrees leave a remainder of 0, while 90 stays 90.
    return qFuzzyCompare(m_scale, 1.0) && qFuzzyIsNull(std::fmod(m_rotation, 360.0)) &&
           m_translation.isNull();
}

QTransform Layer::transform() const
{
    // QRectF gives the exact centre: for a width of 100 it is 50, where QRect::center() would give
    // 49.
    const QPointF c = QRectF(m_view->rect()).center();
    QTransform t;
    // QTransform applies the last call first: the centre moves to the origin, then come scale,
    // rotation and the move back with the translation added, which is therefore neither scaled nor
    // turned. In a 100 by 40 widget at scale 0.5, otherwise untransformed, the corner (0, 0) goes
    // to (-50, -20), (-25, -10) and finally (25, 10).
    t.translate(c.x() + m_translation.x(), c.y() + m_translation.y());
    t.rotate(m_rotation);
    t.scale(m_scale, m_scale);
    t.translate(-c.x(), -c.y());
    return t;
}

void Layer::setOpacity(qreal opacity)
{
    opacity = std::clamp<qreal>(opacity, 0.0, 1.0);
    if (qFuzzyCompare(m_opacity, opacity))
        return;
    m_opacity = opacity;
    updateMouseTransparency();
    // False skips the bounding rectangle: opacity changes how the pixels look, not the area they
    // cover.
    update(false);
}

void Layer::updateMouseTransparency()
{
    // Nearly invisible views take no touches, like hidden ones.
    const bool invisible = m_opacity < 0.01;
    // The flag records that the attribute was set here. A widget that already ignored the mouse is
    // left alone, so fading it back in does not switch on input that was turned off elsewhere.
    if (invisible && !m_view->testAttribute(Qt::WA_TransparentForMouseEvents)) {
        m_view->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        m_madeMouseTransparent = true;
    } else if (!invisible && m_madeMouseTransparent) {
        m_view->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        m_madeMouseTransparent = false;
    }
}

void Layer::setBackgroundColor(const QColor& color)
{
    if (m_backgroundColor == color)
        return;
    m_backgroundColor = color;
    update(false);
}

void Layer::setCornerRadius(qreal radius)
{
    if (qFuzzyCompare(m_cornerRadius, radius))
        return;
    m_cornerRadius = radius;
    update(false);
}

void Layer::setMaskedCorners(int corners)
{
    if (m_maskedCorners == corners)
        return;
    m_maskedCorners = corners;
    update(false);
}

void Layer::setMasksToBounds(bool masks)
{
    if (m_masksToBounds == masks)
        return;
    m_masksToBounds = masks;
    update(false);
}

void Layer::setContinuousCorners(bool on)
{
    if (m_continuousCorners == on)
        return;
    m_continuousCorners = on;
    update(false);
}

void Layer::setBorderWidth(qreal width)
{
    if (qFuzzyCompare(m_borderWidth, width))
        return;
    m_borderWidth = width;
    update(false);
}

void Layer::setBorderColor(const QColor& color)
{
    if (m_borderColor == color)
        return;
    m_borderColor = color;
    update(false);
}

void Layer::setShadowColor(const QColor& color)
{
    if (m_shadowColor == color)
        return;
    m_shadowColor = color;
    // The shadow setters let the bounds be recomputed, since a shadow can reach past the widget
    // and so change the area the effect has to cover.
    update();
}

void Layer::setShadowRadius(qreal radius)
{
    if (qFuzzyCompare(m_shadowRadius, radius))
        return;
    m_shadowRadius = radius;
    update();
}

void Layer::setShadowOpacity(qreal opacity)
{
    if (qFuzzyCompare(m_shadowOpacity, opacity))
        return;
    m_shadowOpacity = opacity;
    update();
}

void Layer::setShadowOffset(const QPointF& offset)
{
    if (m_shadowOffset == offset)
        return;
    m_shadowOffset = offset;
    update();
}

bool Layer::hasShadow() const
{
    return m_shadowOpacity > 0 && m_shadowColor.alpha() > 0;
}

void Layer::setShadowDrawnByParent(bool byParent)
{
    if (m_shadowDrawnByParent == byParent)
        return;
    m_shadowDrawnByParent = byParent;
    update();
}

QRectF Layer::shadowBounds() const
{
    // Matches the margin in shadowImage(), three sigmas of half the radius plus one pixel: for
    // radius 3 both give ceil(4.5) + 1 = 6 on each side.
    const qreal spread = std::ceil(m_shadowRadius * 1.5) + 1;
    return QRectF(m_view->rect())
        .translated(m_shadowOffset)
        .adjusted(-spread, -spread, spread, spread);
}

// Fills the layer's shape with the shadow colour, blurs it and keeps the result until something
// the picture depends on changes. The returned reference is to that cache, so a later call can
// replace the image behind it.
const QImage& Layer::shadowImage(QPointF* origin) const
{
    const QRectF rect(m_view->rect());
    const qreal sigma = m_shadowRadius / 2.0;
    const int margin = int(std::ceil(sigma * 3)) + 1;
    QColor color = m_shadowColor;
    color.setAlphaF(color.alphaF() * std::clamp<qreal>(m_shadowOpacity, 0, 1));
    // The offset is left out of the key because it only moves the picture; it goes into the
    // origin, which is set before the cache test so that a hit returns it too.
    const QString key = QStringLiteral("%1x%2/%3/%4/%5/%6/%7")
                            .arg(rect.width())
                            .arg(rect.height())
                            .arg(m_cornerRadius)
                            .arg(m_maskedCorners)
                            .arg(m_continuousCorners)
                            .arg(color.name(QColor::HexArgb))
                            .arg(sigma);
    *origin = rect.topLeft() + m_shadowOffset - QPointF(margin, margin);
    if (key == m_shadowKey)
        return m_shadowCache;
    // Leaves room for the blur on all sides: a 100 by 40 widget with shadow radius 3 gets an image
    // of 112 by 52.
    QImage image(QSize(int(std::ceil(rect.width())) + 2 * margin,
                       int(std::ceil(rect.height())) + 2 * margin),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the blur reads the image.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(shapePath(QRectF(margin, margin, rect.width(), rect.height())), color);
    }
    m_shadowCache = ImageBlur::blurred(image, sigma);
    m_shadowKey = key;
    return m_shadowCache;
}

QList<Layer*> Layer::childShadowLayers() const
{
    QList<Layer*> layers;
    for (QObject* child : m_view->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // Only children hidden on purpose are left out: before the window first shows,
        // every child still counts as hidden.
        if (!widget ||
            (widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide)))
            continue;
        Layer* layer = find(widget);
        if (layer && layer->m_shadowDrawnByParent && layer->hasShadow())
            layers << layer;
    }
    return layers;
}

QPainterPath Layer::shapePath() const
{
    return shapePath(QRectF(m_view->rect()));
}

QPainterPath Layer::shapePath(const QRectF& rect) const
{
    if (m_continuousCorners)
        return ContinuousCorners::path(rect, m_cornerRadius, m_maskedCorners);
    return ContinuousCorners::circularPath(rect, m_cornerRadius, m_maskedCorners);
}

QPainterPath Layer::maskPath() const
{
    if (!m_masksToBounds && !m_continuousCorners)
        return {};
    return shapePath();
}

bool Layer::needsEffect() const
{
    // Clipping counts only with a positive radius, because Qt already clips a widget to its
    // rectangle. A shadow passed to the parent asks for no effect here but gives the parent a
    // reason for one.
    return !hasIdentityTransform() || m_opacity < 1.0 || m_backgroundColor.alpha() > 0 ||
           ((m_masksToBounds || m_continuousCorners) && m_cornerRadius > 0) || m_borderWidth > 0 ||
           (hasShadow() && !m_shadowDrawnByParent) || !childShadowLayers().isEmpty();
}

void Layer::update(bool geometryChanged)
{
    if (needsEffect()) {
        // The widget owns its effect and deletes it when null is set below; the QPointer then
        // clears itself, so the next need creates a new effect.
        if (!m_effect) {
            m_effect = new LayerEffect(this);
            m_view->setGraphicsEffect(m_effect);
        } else {
            m_effect->layerChanged(geometryChanged);
        }
    } else if (m_effect) {
        // Plain again: draw the widget directly, which is cheaper.
        m_view->setGraphicsEffect(nullptr);
        m_view->update();
    }
    // Layer::of() creates the parent's layer if needed, since this shadow may be the parent's only
    // reason for an effect. The call climbs further while a parent's own shadow is drawn one level
    // up.
    if (m_shadowDrawnByParent) {
        if (QWidget* parent = m_view->parentWidget())
            Layer::of(parent)->update();
    }
    emit changed();
}

#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPainterPath>
#include <QPointF>
#include <QPointer>
#include <QTransform>

class QWidget;
class LayerEffect;

// The drawing state a widget has beyond its own painting: a transform about its centre
// (scale, rotation, translation), an opacity, a background, rounded corners that can clip,
// a border and a shadow. A widget gets a layer on first use (Layer::of); while any of
// these differs from its default, the widget is drawn through a graphics effect that
// applies them to the widget and all its children. The widget's geometry (and so its
// hit area and layout) is not changed by the transform.
class Layer : public QObject
{
    Q_OBJECT

public:
    // The widget's layer, created on first use. The layer is a child of the widget.
    static Layer* of(QWidget* view);
    // The layer if the widget has one, else nullptr.
    static Layer* find(const QWidget* view);
    // Reads the dynamic properties a .ui file can set ("cornerRadius", "masksToBounds",
    // "flx_continuousCorners", "borderWidth") on `root` and all its descendants.
    static void adoptDynamicProperties(QWidget* root);

    QWidget* view() const { return m_view; }

    qreal scale() const { return m_scale; }
    void setScale(qreal scale);
    // Degrees, clockwise.
    qreal rotation() const { return m_rotation; }
    void setRotation(qreal degrees);
    QPointF translation() const { return m_translation; }
    void setTranslation(const QPointF& translation);
    // Scale and translation at once (a view transform); rotation is kept.
    void setTransform(qreal scale, const QPointF& translation);
    bool hasIdentityTransform() const;
    // The transform applied to the widget's rectangle, in its own coordinates.
    QTransform transform() const;

    // The widget's alpha. Below 0.01 the widget and its children take no mouse input.
    qreal opacity() const { return m_opacity; }
    void setOpacity(qreal opacity);

    // Filled in the layer's shape below the widget's own painting; transparent = none.
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);

    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    // ContinuousCorners::Corner flags: which corners the radius rounds.
    int maskedCorners() const { return m_maskedCorners; }
    void setMaskedCorners(int corners);
    // Clips the widget's painting (and its children) to the shape.
    bool masksToBounds() const { return m_masksToBounds; }
    void setMasksToBounds(bool masks);
    // Continuous-curvature corners; implies clipping to the shape.
    bool continuousCorners() const { return m_continuousCorners; }
    void setContinuousCorners(bool on);

    qreal borderWidth() const { return m_borderWidth; }
    void setBorderWidth(qreal width);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);

    QColor shadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor& color);
    qreal shadowRadius() const { return m_shadowRadius; }
    void setShadowRadius(qreal radius);
    qreal shadowOpacity() const { return m_shadowOpacity; }
    void setShadowOpacity(qreal opacity);
    QPointF shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(const QPointF& offset);
    bool hasShadow() const;
    // The shadow is drawn by the parent widget's layer instead, so that it can spill out of
    // this widget's parent (a child can never paint outside its parent).
    bool isShadowDrawnByParent() const { return m_shadowDrawnByParent; }
    void setShadowDrawnByParent(bool byParent);
    // The shadow picture in the widget's coordinates: where its top-left lies and the
    // rectangle it covers. Shadows follow the layer's shape, not the content's alpha.
    const QImage& shadowImage(QPointF* origin) const;
    QRectF shadowBounds() const;
    // Children whose shadows this layer draws.
    QList<Layer*> childShadowLayers() const;

    // The rounded rectangle of the widget's current bounds.
    QPainterPath shapePath() const;
    QPainterPath shapePath(const QRectF& rect) const;
    // What the widget is clipped by: the shape while clipping, else an empty path.
    QPainterPath maskPath() const;

signals:
    void changed();

private:
    explicit Layer(QWidget* view);
    void update(bool geometryChanged = true);
    bool needsEffect() const;
    void updateMouseTransparency();

    QWidget* m_view;
    QPointer<LayerEffect> m_effect;
    qreal m_scale = 1.0;
    qreal m_rotation = 0.0;
    QPointF m_translation;
    qreal m_opacity = 1.0;
    QColor m_backgroundColor = Qt::transparent;
    qreal m_cornerRadius = 0.0;
    int m_maskedCorners = 0xf;
    bool m_masksToBounds = false;
    bool m_continuousCorners = false;
    qreal m_borderWidth = 0.0;
    QColor m_borderColor = Qt::black;
    QColor m_shadowColor = Qt::black;
    qreal m_shadowRadius = 3.0;
    qreal m_shadowOpacity = 0.0;
    QPointF m_shadowOffset = QPointF(0, -3);
    bool m_madeMouseTransparent = false;
    bool m_shadowDrawnByParent = false;
    mutable QImage m_shadowCache;
    mutable QString m_shadowKey;
};

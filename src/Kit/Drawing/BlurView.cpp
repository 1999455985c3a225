#include "Kit/Drawing/BlurView.h"

#include "Kit/Drawing/ImageBlur.h"

#include <QPainter>

namespace {

constexpr qreal kSigma = 12.0;

// Renders `widget`'s part of `area` (in the coordinates of `widget`'s parent, which the
// painter uses) where it lies.
void renderPart(QWidget* widget, QPainter* painter, const QRect& area, QWidget::RenderFlags flags,
                bool isParent)
{
    const QPoint pos = isParent ? QPoint() : widget->pos();
    const QRect part = (isParent ? area : area & widget->geometry()).translated(-pos);
    if (part.isEmpty())
        return;
    // render() puts the top-left of the region at the target offset.
    widget->render(painter, part.topLeft() + pos, QRegion(part), flags);
}

// Paints what `view` covers: the parent's own painting (and what shows through it), then
// every visible sibling below `view`.
void paintBelow(const QWidget* view, QPainter* painter, const QRect& area)
{
    QWidget* parent = view->parentWidget();
    if (!parent)
        return;
    const QPoint origin = view->pos();
    painter->save();
    painter->translate(-origin);
    const QRect parentArea = area.translated(origin);
    if (!parent->autoFillBackground() && !parent->isWindow())
        paintBelow(parent, painter, parentArea);
    renderPart(parent, painter, parentArea,
               parent->autoFillBackground() || parent->isWindow() ? QWidget::DrawWindowBackground
                                                                  : QWidget::RenderFlags(),
               true);
    for (QObject* child : parent->children()) {
        if (child == view)
            break;
        auto* sibling = qobject_cast<QWidget*>(child);
        if (!sibling || !sibling->isVisible() || sibling->isWindow())
            continue;
        renderPart(sibling, painter, parentArea,
                   QWidget::DrawWindowBackground | QWidget::DrawChildren, false);
    }
    painter->restore();
}

} // namespace

BlurView::BlurView(Style style, QWidget* parent)
    : QWidget(parent)
    , m_style(style)
{
    // Re-taking the picture while the view is animated in size would cost a frame each
    // time: wait until the geometry rests.
    m_refresh.setSingleShot(true);
    connect(&m_refresh, &QTimer::timeout, this, &BlurView::updateSnapshot);
}

BlurView::Style BlurView::styleFromRaw(int raw)
{
    switch (raw) {
    case 0:
        return Style::ExtraLight;
    case 2:
        return Style::Dark;
    default:
        return Style::Light;
    }
}

void BlurView::setStyle(Style style)
{
    m_style = style;
    update();
}

QColor BlurView::tint(Style style)
{
    switch (style) {
    case Style::ExtraLight:
        return QColor(255, 255, 255, 190);
    case Style::Light:
        return QColor(255, 255, 255, 110);
    case Style::Dark:
        return QColor(16, 16, 16, 150);
    }
    return Qt::transparent;
}

QImage BlurView::captureBelow() const
{
    const qreal dpr = devicePixelRatioF();
    QImage image((QSizeF(size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    if (image.isNull())
        return image;
    QPainter painter(&image);
    paintBelow(this, &painter, rect());
    return image;
}

void BlurView::updateSnapshot()
{
    if (!isVisible() || size().isEmpty())
        return;
    QImage below = captureBelow();
    const qreal dpr = below.devicePixelRatio();
    m_blurred = ImageBlur::blurredFast(below, kSigma * dpr, 4);
    m_blurred.setDevicePixelRatio(dpr);
    update();
}

void BlurView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Not now: the window may not be laid out yet, and rendering what lies beneath would
    // lay it out from inside a render.
    m_refresh.start(0);
}

void BlurView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_refresh.start(60);
}

void BlurView::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    m_refresh.start(60);
}

void BlurView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_blurred.isNull())
        painter.drawImage(QRectF(rect()), m_blurred);
    painter.fillRect(rect(), tint(m_style));
}

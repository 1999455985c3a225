/*
 * Gives a widget a frosted-glass look by painting a blurred picture of what lies beneath it, with
 * a translucent colour on top. showEvent() takes the picture at once, while moves and resizes
 * restart a short timer that leads to the same updateSnapshot(). That method captures the widgets
 * below, blurs the result into m_blurred and asks for a repaint. paintEvent() uses only this
 * stored picture, so painting never captures or blurs anything.
 */
#include "Kit/BlurView.h"

#include "Kit/ImageBlur.h"

#include <QPainter>

namespace {

// In logical pixels: updateSnapshot() multiplies it by the device pixel ratio, so at ratio 2 the
// blur runs with 24 and looks as wide as at ratio 1.
constexpr qreal kSigma = 12.0;

// Paints what `view` covers: its parent's own background, then every visible sibling
// below it. Goes up when the parent does not paint its own background.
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
    else
        parent->render(painter, QPoint(), QRegion(parentArea), QWidget::DrawWindowBackground);
    // children() is in stacking order, lowest first, so stopping at `view` leaves out the view
    // itself and whatever covers it. In a recursive call `view` is the parent of the caller's
    // view, and the loop stops there in the same way.
    for (QObject* child : parent->children()) {
        if (child == view)
            break;
        auto* sibling = qobject_cast<QWidget*>(child);
        if (!sibling || !sibling->isVisible() || sibling->isWindow() ||
            !sibling->geometry().intersects(parentArea))
            continue;
        sibling->render(painter, sibling->pos(), QRegion(parentArea.translated(-sibling->pos())),
                        QWidget::DrawWindowBackground | QWidget::DrawChildren);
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
    m_refresh.setInterval(60);
    connect(&m_refresh, &QTimer::timeout, this, &BlurView::updateSnapshot);
}

BlurView::Style BlurView::styleFromRaw(int raw)
{
    // 1 and any unknown number give Light.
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
    // Until the next refresh paintEvent() stretches this picture over the current size, so a
    // resize in progress shows the old one scaled.
    m_blurred = ImageBlur::blurredFast(below, kSigma * dpr, 4);
    m_blurred.setDevicePixelRatio(dpr);
    update();
}

void BlurView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateSnapshot();
}

void BlurView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_refresh.start();
}

void BlurView::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    m_refresh.start();
}

void BlurView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_blurred.isNull())
        painter.drawImage(QRectF(rect()), m_blurred);
    painter.fillRect(rect(), tint(m_style));
}

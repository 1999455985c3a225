/*
 * Draws a picture from one of two sources, a bitmap or a name looked up in PictureCache; setting
 * one clears the other. paintEvent() works out the target rectangle with placement() and the pixel
 * size from it, then takes the pixels from renderedImage(), which keeps the last result until the
 * size or a setter changes it.
 */
#include "Kit/Drawing/ImageView.h"

#include "Kit/Table/PictureCache.h"

#include <QPainter>

ImageView::ImageView(QWidget* parent)
    : QWidget(parent)
{}

void ImageView::setImage(const QImage& image)
{
    m_image = image;
    m_imageName.clear();
    m_cacheKey.clear();
    updateGeometry();
    update();
}

void ImageView::setImageName(const QString& name)
{
    // The name alone is not enough: after setImage() it is empty, so an empty name must still get
    // through to remove the bitmap.
    if (m_imageName == name && m_image.isNull())
        return;
    m_imageName = name;
    m_image = QImage();
    m_cacheKey.clear();
    updateGeometry();
    update();
}

void ImageView::setContentMode(ContentMode mode)
{
    // The cached picture stays, as the mode only affects the target rectangle and the pixel size,
    // which is the cache key.
    m_contentMode = mode;
    update();
}

void ImageView::setTemplate(bool isTemplate)
{
    m_template = isTemplate;
    m_cacheKey.clear();
    update();
}

void ImageView::setTintColor(const QColor& color)
{
    m_tint = color;
    m_cacheKey.clear();
    update();
}

QSize ImageView::sizeHint() const
{
    // In logical pixels: a 200 x 100 bitmap with a device pixel ratio of 2 asks for 100 x 50.
    if (!m_image.isNull())
        return (QSizeF(m_image.size()) / m_image.devicePixelRatio()).toSize();
    if (!m_imageName.isEmpty() && PictureCache::naturalSize(m_imageName).isValid())
        return PictureCache::naturalSize(m_imageName);
    return {24, 24};
}

QRectF ImageView::placement(const QSizeF& size, const QRectF& bounds, ContentMode mode)
{
    if (size.isEmpty())
        return bounds;
    switch (mode) {
    case ContentMode::ScaleToFill:
        return bounds;
    case ContentMode::Center: {
        QRectF r(QPointF(), size);
        r.moveCenter(bounds.center());
        return r;
    }
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        // A 200 x 100 picture in 50 x 50 bounds becomes 50 x 25 when fitted and 100 x 50 when
        // filling; the latter sticks out evenly on both sides.
        const QSizeF scaled = size.scaled(bounds.size(), mode == ContentMode::ScaleAspectFit
                                                             ? Qt::KeepAspectRatio
                                                             : Qt::KeepAspectRatioByExpanding);
        QRectF r(QPointF(), scaled);
        r.moveCenter(bounds.center());
        return r;
    }
    }
    return bounds;
}

QImage ImageView::renderedImage(const QSize& pixelSize) const
{
    // The key holds only the size, so setters that change the pixels must clear m_cacheKey. A
    // cleared key never matches, because this one always contains an "x".
    const QString key = QStringLiteral("%1x%2").arg(pixelSize.width()).arg(pixelSize.height());
    if (key == m_cacheKey)
        return m_cache;
    QImage image;
    const QColor tint = m_tint.isValid() ? m_tint : palette().color(QPalette::Highlight);
    if (!m_imageName.isEmpty())
        image = PictureCache::picture(m_imageName, pixelSize, m_template ? tint : QColor());
    else
        image = m_image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // SourceIn keeps the bitmap's alpha and replaces its colour. Named pictures are left out,
    // having been given the tint in the request to PictureCache.
    if (m_template && m_imageName.isEmpty() && !image.isNull()) {
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), m_tint.isValid() ? m_tint : palette().color(QPalette::Highlight));
    }
    m_cache = image;
    m_cacheKey = key;
    return image;
}

void ImageView::paintEvent(QPaintEvent*)
{
    if (!hasImage())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal dpr = devicePixelRatioF();
    QSizeF natural;
    if (!m_imageName.isEmpty()) {
        const QSize size = PictureCache::naturalSize(m_imageName);
        // Without a known natural size the picture is taken to be as large as the view.
        natural = size.isValid() ? QSizeF(size) : QSizeF(rect().size());
    } else {
        natural = QSizeF(m_image.size()) / m_image.devicePixelRatio();
    }
    const QRectF target = placement(natural, QRectF(rect()), m_contentMode);
    // SVG pictures are drawn at the size they land at; bitmaps as they are.
    const QSize pixels = m_imageName.isEmpty() ? m_image.size() : (target.size() * dpr).toSize();
    // A target that rounds to no pixels has nothing to render.
    if (pixels.isEmpty())
        return;
    painter.drawImage(target, renderedImage(pixels));
}

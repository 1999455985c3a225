/*
 * Keeps two process-wide caches, one of natural sizes by name and one of drawn images by name,
 * size and tint. A miss does the parsing or drawing and stores the result. Nothing locks the
 * caches, so calls must not overlap between threads.
 */
#include "Kit/Table/PictureCache.h"

#include "Platform/Images.h"

#include <QCache>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

QSize PictureCache::naturalSize(const QString& name)
{
    static QHash<QString, QSize> sizes;
    const auto it = sizes.constFind(name);
    if (it != sizes.constEnd())
        return *it;
    QSvgRenderer renderer(Images::path(name));
    const QSize size = renderer.isValid() ? renderer.defaultSize() : QSize();
    // A null size for an invalid picture is stored too, so the file is not parsed again.
    sizes.insert(name, size);
    return size;
}

QImage PictureCache::picture(const QString& name, const QSize& pixelSize, const QColor& tint)
{
    // Some hundreds of small pictures at most: icons of rows at a few sizes and tints.
    static QCache<QString, QImage> cache(8 * 1024 * 1024);
    if (pixelSize.isEmpty())
        return {};
    const QString key = QStringLiteral("%1@%2x%3/%4")
                            .arg(name)
                            .arg(pixelSize.width())
                            .arg(pixelSize.height())
                            .arg(tint.isValid() ? tint.name(QColor::HexArgb) : QString());
    if (QImage* found = cache.object(key))
        return *found;
    QImage image = Images::image(name, pixelSize);
    if (!image.isNull() && tint.isValid()) {
        QPainter painter(&image);
        // Keeps each pixel's coverage and replaces its colour, so soft edges stay soft.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), tint);
    }
    // The cost is the size in bytes. The cache owns its copy and may drop it at once if it is too
    // large, so the local image is returned.
    cache.insert(key, new QImage(image), int(image.sizeInBytes()));
    return image;
}

/*
 * Maps a picture's name to its SVG in the Qt resources and serves it as an icon or a drawn image.
 */
#include "Platform/Images.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

QString Images::path(const QString& name)
{
    return QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
}

bool Images::exists(const QString& name)
{
    return QFile::exists(path(name));
}

QIcon Images::icon(const QString& name)
{
    return exists(name) ? QIcon(path(name)) : QIcon();
}

QImage Images::image(const QString& name, const QSize& size)
{
    QSvgRenderer renderer(path(name));
    if (!renderer.isValid() || size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the SVG paints just its own shapes over them.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

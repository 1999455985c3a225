#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

// The application's SVG pictures drawn at a size (and optionally tinted as a template),
// kept for reuse: views repaint often and parsing an SVG each time is most of the cost of
// painting a list row.
class PictureCache
{
public:
    // The picture's own size (null size for an unknown name).
    static QSize naturalSize(const QString& name);
    // The picture drawn at `pixelSize`; with a valid `tint`, only its shape in that colour.
    static QImage picture(const QString& name, const QSize& pixelSize,
                          const QColor& tint = QColor());
};

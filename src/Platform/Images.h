#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

// The application's pictures, by name ("ic_add", "ic_pin_qr", …): SVGs in the resources.
class Images
{
public:
    static QString path(const QString& name);
    static bool exists(const QString& name);
    static QIcon icon(const QString& name);
    // The picture drawn at `size` device pixels (transparent where the picture is);
    // a null image for an unknown name.
    static QImage image(const QString& name, const QSize& size);
};

#include "Extensions/ImageLoader.h"

#include <QFileInfo>
#include <QImageReader>

namespace {

// The header's size within the bound; the reader turns photos the way they are seen.
bool checkDeclaredSize(QImageReader& reader, QString* why)
{
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > ImageLoader::maxPixels) {
        if (why)
            *why = QStringLiteral("the picture declares %1 × %2 pixels, more than the %3 "
                                  "megapixels Glimmet reads")
                       .arg(size.width())
                       .arg(size.height())
                       .arg(ImageLoader::maxPixels / 1'000'000);
        return false;
    }
    // Photos are read the way they are seen.
    reader.setAutoTransform(true);
    return true;
}

QImage readWhole(QImageReader& reader, QString* why)
{
    // Qt's own limit (128 MB) would refuse a 50-megapixel photo in colour; ours is stated
    // above and was checked against the header first.
    QImageReader::setAllocationLimit(int(ImageLoader::maxPixels * 4 / (1024 * 1024)) + 16);
    QImage image = reader.read();
    if (image.isNull() && why)
        *why = reader.errorString();
    return image;
}

QImage readFrom(QImageReader& reader, QString* why)
{
    if (!checkDeclaredSize(reader, why))
        return {};
    return readWhole(reader, why);
}

} // namespace

bool ImageLoader::open(QImageReader& reader, const QString& path, QString* why)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        if (why)
            *why = info.exists() ? QStringLiteral("not a file") : QStringLiteral("no such file");
        return false;
    }
    if (!info.isReadable()) {
        if (why)
            *why = QStringLiteral("permission denied");
        return false;
    }
    reader.setFileName(path);
    return checkDeclaredSize(reader, why);
}

QImage ImageLoader::read(const QString& path, QString* why)
{
    QImageReader reader;
    if (!open(reader, path, why))
        return {};
    return readWhole(reader, why);
}

QImage ImageLoader::read(QIODevice* device, QString* why)
{
    QImageReader reader(device);
    return readFrom(reader, why);
}

/*
 * Finds codes in pictures and camera frames by turning the input into 8-bit luminance and running
 * CodeSearch over it. Colour images are flattened first; image files are read whole when small,
 * and otherwise scaled down, then at full size if nothing decoded. Views are built on an image's
 * raw pixel pointer, so the grey image has to live until its search returns. FrameReader alone
 * keeps state, a counter that picks the extra pass for the next frame.
 */
#include "Extensions/CodeReader.h"

#include "Extensions/CodeSearch.h"
#include "Extensions/ImageLoader.h"

#include <QImage>
#include <QImageReader>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using FoundCode = CodeReader::FoundCode;
const QString qrCodeName = QStringLiteral("QR Code");

// Luminance of premultiplied ARGB pixels over white.
QImage flattenedGrayscale(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_Grayscale8);
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage gray(argb.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* out = gray.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = in[x];
            const int lum = luminanceOf(qRed(p), qGreen(p), qBlue(p));
            // Premultiplied colour over white is the colour plus 255 - alpha. A fully transparent
            // pixel becomes 0 + 255 = 255, and black at alpha 128 becomes 127; the minimum keeps
            // the sum within a byte.
            out[x] = uchar(std::min(255, lum + 255 - qAlpha(p)));
        }
    }
    return gray;
}

} // namespace

QList<FoundCode> CodeReader::read(const LuminanceView& image, Scope scope)
{
    return CodeSearch(image, scope).run();
}

QList<FoundCode> CodeReader::FrameReader::read(const LuminanceView& frame)
{
    const QList<FoundCode> found = CodeSearch(frame, Scope::FirstCode).runCommonAndStep(m_nextPass);
    // The counter moves on after every frame, decoded or not, running from 0 to 8 and then
    // starting again.
    m_nextPass = (m_nextPass + 1) % extraPasses;
    return found;
}

QList<FoundCode> CodeReader::read(const QImage& image, Scope scope)
{
    if (image.isNull())
        return {};
    const QImage gray =
        image.format() == QImage::Format_Grayscale8 ? image : flattenedGrayscale(image);
    // The stride is passed separately because QImage pads its rows to four bytes, so a row can be
    // longer than the width.
    return read(
        LuminanceView(gray.constBits(), gray.width(), gray.height(), int(gray.bytesPerLine())),
        scope);
}

QList<FoundCode> CodeReader::readImageFile(const QString& path, Scope scope)
{
    // Files are opened as every picture handed to Glimmet is, within the same bound; the
    // reader turns phone photos the way they were taken.
    QImageReader reader;
    if (!ImageLoader::open(reader, path, nullptr))
        return {};
    // size() reports the picture as stored. The 270-degree turn contains the Rotate90 flag too, so
    // both quarter turns swap the sides here.
    QSize size = reader.size();
    if (size.isValid() && reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
        size.transpose();
    // A size the reader cannot tell in advance counts as 0 pixels, so such a picture is read in
    // one go.
    const qint64 pixels = size.isValid() ? qint64(size.width()) * size.height() : 0;
    if (pixels <= previewPixels)
        return read(reader.read(), scope);

    // A large photo: first the whole picture at a lower scale, where every pass is affordable.
    const qreal factor = std::sqrt(qreal(previewPixels) / qreal(pixels));
    // The factor applies to both sides, hence the square root: an upright 8000 x 6000 photo has
    // sqrt(12 / 48) = 0.5 and is read at 4000 x 3000. Corners found there are doubled to fit the
    // full picture.
    const QSize preview = (QSizeF(size) * factor).toSize();
    reader.setScaledSize(preview);
    QList<FoundCode> found = read(reader.read(), scope);
    const qreal up = qreal(size.width()) / preview.width();
    for (FoundCode& code : found) {
        for (QPoint& corner : code.corners)
            corner = (QPointF(corner) * up).toPoint();
    }
    // Symbols seen but not decoded do not end the search, but `found` keeps them as the answer if
    // the full-size attempt fails.
    if (std::any_of(found.begin(), found.end(), [](const FoundCode& c) { return c.text; }))
        return found;

    // Nothing decoded: small symbols need every pixel. The picture is decoded in bands (the
    // whole of it in colour would pass Qt's allocation limit) into one 8-bit copy, which the
    // common pass reads.
    // Bands are cut from the picture as stored; its EXIF turn is applied to the 8-bit copy.
    const QSize stored = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)
                             ? size.transposed()
                             : size;
    QImage gray(stored, QImage::Format_Grayscale8);
    if (gray.isNull())
        return found;
    // At four bytes a pixel, a picture 8000 wide gets 67108864 / 32000 = 2097 rows a band, so 6000
    // rows take three bands. A very wide picture still gets one row.
    const int bandRows = std::max(1, int(bandBytes / (qint64(stored.width()) * 4)));
    for (int top = 0; top < stored.height(); top += bandRows) {
        QImageReader band(path);
        // The clip rectangle counts stored rows, so no band may be turned by itself.
        band.setAutoTransform(false);
        const QRect rows(0, top, stored.width(), std::min(bandRows, stored.height() - top));
        band.setClipRect(rows);
        const QImage part = flattenedGrayscale(band.read());
        // A band of another size, a null one included, means decoding failed; searching would then
        // run over rows that were never filled.
        if (part.size() != rows.size())
            return found;
        for (int y = 0; y < part.height(); ++y)
            std::memcpy(gray.scanLine(top + y), part.constScanLine(y), size_t(stored.width()));
    }
    const auto turn = reader.transformation();
    if (turn != QImageIOHandler::TransformationNone) {
        QTransform transform;
        if (turn.testFlag(QImageIOHandler::TransformationMirror))
            transform.scale(-1, 1);
        if (turn.testFlag(QImageIOHandler::TransformationFlip))
            transform.scale(1, -1);
        if (turn.testFlag(QImageIOHandler::TransformationRotate90))
            transform.rotate(90);
        gray = gray.transformed(transform);
    }
    // Taken after the turn, which can replace the pixel memory and swap width and height.
    const LuminanceView view(gray.constBits(), gray.width(), gray.height(),
                             int(gray.bytesPerLine()));
    const QList<FoundCode> full = CodeSearch(view, scope).runCommonPass();
    return full.isEmpty() ? found : full;
}

QList<FoundCode> CodeReader::readPlain(const QImage& image)
{
    if (image.isNull())
        return {};
    const QImage gray =
        image.format() == QImage::Format_Grayscale8 ? image : flattenedGrayscale(image);
    return CodeSearch(LuminanceView(gray.constBits(), gray.width(), gray.height(),
                                    int(gray.bytesPerLine())),
                      Scope::AllCodes)
        .runCommonPass();
}

QStringList CodeReader::symbologies()
{
    return {
        QStringLiteral("UPC-E"),
        QStringLiteral("Code 39"),
        QStringLiteral("Code 39 Mod 43"),
        QStringLiteral("Code 93"),
        QStringLiteral("Code 128"),
        QStringLiteral("EAN-8"),
        QStringLiteral("EAN-13"),
        QStringLiteral("Aztec"),
        QStringLiteral("PDF417"),
        QStringLiteral("ITF-14"),
        QStringLiteral("Data Matrix"),
        QStringLiteral("Interleaved 2 of 5"),
        qrCodeName,
    };
}

// Every name but "QR Code" counts as bar, Aztec and Data Matrix included. CodeImages::symbologyOf
// compares this with a code's type before it trusts the stored symbology, so a change here also
// changes how stored codes are drawn.
QRCodeType CodeReader::storedType(const QString& symbology)
{
    return symbology == qrCodeName ? QRCodeType::qr : QRCodeType::bar;
}

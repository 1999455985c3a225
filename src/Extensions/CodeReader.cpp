#include "Extensions/CodeReader.h"

#include "Extensions/CodeSearch.h"

#include <QImage>
#include <algorithm>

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
            const int lum = (306 * qRed(p) + 601 * qGreen(p) + 117 * qBlue(p) + 512) >> 10;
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
    m_nextPass = (m_nextPass + 1) % extraPasses;
    return found;
}

QList<FoundCode> CodeReader::read(const QImage& image, Scope scope)
{
    if (image.isNull())
        return {};
    const QImage gray =
        image.format() == QImage::Format_Grayscale8 ? image : flattenedGrayscale(image);
    return read(
        LuminanceView(gray.constBits(), gray.width(), gray.height(), int(gray.bytesPerLine())),
        scope);
}

QList<FoundCode> CodeReader::readImageFile(const QString& path, Scope scope)
{
    return read(QImage(path), scope);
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

QRCodeType CodeReader::storedType(const QString& symbology)
{
    return symbology == qrCodeName ? QRCodeType::qr : QRCodeType::bar;
}

/*
 * Draws a code's symbol, and the share, badge and pin pictures around it. Text and symbology first
 * become a grid of modules; each module row is then laid out as one line of pixels and copied down
 * as often as the scale asks. codeImage works with fixed module sizes, while fittedImage picks the
 * largest whole number of device pixels that fits a box, and the share, badge and pin pictures get
 * their symbol that way. No state is kept between calls, but a code without a style is given one
 * on the way, so drawing can change the Code. Failure shows as a null image or symbol, with the
 * reason in an optional Problem.
 */
#include "Extensions/CodeImages.h"

#include "Extensions/Code128Encoder.h"
#include "Extensions/CodeReader.h"
#include "Extensions/LuminanceView.h"
#include "Extensions/SymbologyWriter.h"
#include "Model/Code.h"
#include "Model/ManagedObjectContext.h"
#include "Model/Style.h"
#include "Platform/HexColor.h"
#include "Platform/Images.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTransform>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>
#include <qrencode.h>
#include <vector>

namespace {

using Problem = CodeImages::Problem;

// Wider barcodes are drawn with fewer pixels a module (see CodeImages).
constexpr int maxBarcodePixels = 16384;
// zxing-cpp's Code 128 writer takes up to this many characters.
constexpr qsizetype zxingCode128Limit = 80;

void report(Problem* problem, Problem value)
{
    if (problem)
        *problem = value;
}

// A transparent image of the given size in pixels at the given pixel ratio.
QImage transparentImage(int width, int height, qreal pixelRatio)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A null image means a size that is not positive or memory that could not be had; callers test
    // for it before they touch any row.
    if (image.isNull())
        return image;
    // A new QImage holds uninitialised pixels. The quiet-zone rows above and below a 2D symbol are
    // not written later, so they depend on this fill.
    image.fill(0);
    image.setDevicePixelRatio(pixelRatio);
    return image;
}

// Copies one row of pixels into `count` rows from `first` on.
void repeatRow(QImage& image, const std::vector<QRgb>& line, int first, int count)
{
    // Taking bits() once detaches a shared image before the loop. Nothing is bounds-checked here:
    // `line` must be no longer than an image row, and `first + count` must not pass the image's
    // height.
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int y = first; y < first + count; ++y)
        std::memcpy(bits + y * stride, line.data(), line.size() * sizeof(QRgb));
}

// The Code 128 modules of an ASCII text (true = bar), without quiet zones.
std::vector<bool> code128Modules(const QByteArray& ascii)
{
    // Longer texts, and texts the library throws on, both end at Code128Encoder, so callers see
    // one kind of result whichever encoder ran.
    if (ascii.size() <= zxingCode128Limit) {
        try {
            // With margin 0 and a requested size of 0 x 1 the matrix is as wide as the symbol, one
            // column a module, so row 0 holds all of it.
            const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::Code128)
                                                .setMargin(0)
                                                .encode(ascii.toStdString(), 0, 1);
            std::vector<bool> modules(static_cast<size_t>(matrix.width()));
            for (int x = 0; x < matrix.width(); ++x)
                modules[size_t(x)] = matrix.get(x, 0);
            return modules;
        } catch (const std::exception&) {
            // Fall through to our own encoder.
        }
    }
    return Code128Encoder::encode(ascii);
}

QColor colourOf(const std::optional<QString>& text)
{
    return HexColor::read(text.value_or(QString()));
}

// Width and height are in points, and a scale of zero or less counts as 1. Rounding up keeps a
// partial last pixel: 42 points at scale 1.25 are 52.5, which gives 53 pixels.
QImage canvas(qreal width, qreal height, qreal scale)
{
    scale = scale > 0 ? scale : 1;
    return transparentImage(qCeil(width * scale), qCeil(height * scale), scale);
}

} // namespace

// The style is ensured before the symbol is made, so a code may gain one even when the returned
// image is null.
QImage CodeImages::codeImage(Code& code, Problem* problem)
{
    const auto style = ensureStyle(code);
    const QColor color = colourOf(style->foreground());
    return makeSymbolImage(color, symbologyOf(code), payload(code), problem);
}

// A stored symbology counts only when the writer knows it and it agrees with the code's type. A
// code of type bar that has "QR Code" stored is therefore drawn as Code 128.
QString CodeImages::symbologyOf(const Code& code)
{
    const std::optional<QString>& kept = code.symbology();
    if (kept && SymbologyWriter::isKnown(*kept) && CodeReader::storedType(*kept) == code.type())
        return *kept;
    return code.type() == QRCodeType::bar ? QStringLiteral("Code 128") : QStringLiteral("QR Code");
}

bool CodeImages::isWide(const QString& symbology)
{
    return SymbologyWriter::isLinear(symbology) || symbology == QLatin1String("PDF417");
}

// Unknown names fall back to Code 128 instead of failing. Linear symbologies are encoded once here
// just to learn their width, because the pixels a module depend on it.
QImage CodeImages::makeSymbolImage(const QColor& color, const QString& symbology,
                                   const QString& text, Problem* problem)
{
    if (symbology == QLatin1String("QR Code"))
        return makeQRCodeImage(color, text, problem);
    if (symbology == QLatin1String("Code 128") || !SymbologyWriter::isKnown(symbology))
        return makeBarcodeImage(color, text, problem);
    if (!SymbologyWriter::isLinear(symbology))
        return symbolImage(color, symbology, text, qrScale, qrPixelRatio, problem);
    const SymbologyWriter::QuietZone quiet = SymbologyWriter::quietZone(symbology);
    const Symbol symbol = SymbologyWriter::symbol(symbology, text, problem);
    if (symbol.isNull())
        return {};
    // Integer division finds the most pixels a module that the width limit allows. A symbol of
    // 1000 modules, quiet zones included, gets 16384 / 1000 = 16 pixels; beyond 16384 modules the
    // result is 0, which is reported as too long.
    const int scale =
        std::min(barcodeScale, maxBarcodePixels / (symbol.width + quiet.left + quiet.right));
    if (scale < 1) {
        report(problem, Problem::TooLong);
        return {};
    }
    // The ratio falls with the scale, so a module keeps its size in points: 16 pixels at ratio
    // 16/24 are still 24 points.
    return symbolImage(color, symbology, text, scale, qreal(scale) / barcodeScale, problem);
}

// A linear symbol's own height of one row is ignored and it gets no quiet zone above or below: its
// height is 32 modules, or 32 + 10 = 42 with digits.
QSize CodeImages::symbolModules(const QString& symbology, const Symbol& symbol)
{
    const SymbologyWriter::QuietZone quiet = SymbologyWriter::quietZone(symbology);
    const int wide = symbol.width + quiet.left + quiet.right;
    if (!SymbologyWriter::isLinear(symbology))
        return QSize(wide, symbol.height + 2 * quiet.top);
    return QSize(wide, barcodeHeight + (SymbologyWriter::hasHumanReadableDigits(symbology)
                                            ? humanReadableHeight
                                            : 0));
}

// The text is encoded here again even when the caller has already done so to choose
// `modulePixels`, so both must use the same text and symbology for the size to fit.
QImage CodeImages::symbolImage(const QColor& color, const QString& symbology, const QString& text,
                               int modulePixels, qreal pixelRatio, Problem* problem)
{
    const Symbol symbol = SymbologyWriter::symbol(symbology, text, problem);
    if (symbol.isNull() || modulePixels < 1)
        return {};
    const SymbologyWriter::QuietZone quiet = SymbologyWriter::quietZone(symbology);
    const QSize modules = symbolModules(symbology, symbol);
    const int scale = modulePixels;
    // The products are taken in 64 bits so that a large module size cannot overflow before the
    // comparison. Passing it means at most 4 * 16384 = 65536 pixels a side, which keeps the int
    // products below in range.
    if (qint64(modules.width()) * scale > 4 * maxBarcodePixels ||
        qint64(modules.height()) * scale > 4 * maxBarcodePixels) {
        report(problem, Problem::TooLong);
        return {};
    }
    QImage image = transparentImage(modules.width() * scale, modules.height() * scale, pixelRatio);
    if (image.isNull())
        return image;
    // The image format is premultiplied, so the ink is converted once and can then be copied into
    // pixels as it is.
    const QRgb ink = qPremultiply(color.rgba());
    std::vector<QRgb> line(size_t(image.width()));
    const bool linear = SymbologyWriter::isLinear(symbology);
    for (int y = 0; y < symbol.height; ++y) {
        std::fill(line.begin(), line.end(), 0);
        for (int x = 0; x < symbol.width; ++x) {
            if (symbol.at(x, y))
                std::fill_n(line.begin() + (x + quiet.left) * scale, scale, ink);
        }
        // A linear symbol's single row starts at the top edge and is stretched over the whole bar
        // height; 2D rows are shifted down by the quiet zone.
        if (linear)
            repeatRow(image, line, 0, barcodeHeight * scale);
        else
            repeatRow(image, line, (y + quiet.top) * scale, scale);
    }
    // The digit rectangles are in modules. Their x is used without an offset, because the left
    // quiet zone was passed in, while y counts from the lower end of the bars. QRect::bottom() is
    // the last row inside the rectangle, hence the `<=`.
    for (const QRect& dot : SymbologyWriter::humanReadable(symbology, text, quiet.left)) {
        const QRect area(dot.x() * scale, (barcodeHeight + dot.y()) * scale, dot.width() * scale,
                         dot.height() * scale);
        for (int y = area.top(); y <= area.bottom(); ++y)
            std::fill_n(reinterpret_cast<QRgb*>(image.scanLine(y)) + area.left(), area.width(),
                        ink);
    }
    return image;
}

QImage CodeImages::fittedImage(Code& code, const QSizeF& box, qreal pixelRatio, Problem* problem)
{
    const auto style = ensureStyle(code);
    const QString symbology = symbologyOf(code);
    const QString text = payload(code);
    const Symbol symbol = SymbologyWriter::symbol(symbology, text, problem);
    if (symbol.isNull())
        return {};
    pixelRatio = pixelRatio > 0 ? pixelRatio : 1;
    // For a symbol 29 modules square with its quiet zone, a 100-point box at ratio 2 gives
    // floor(200 / 29) = 6 pixels a module: 174 pixels, or 87 points, across.
    const QSize modules = symbolModules(symbology, symbol);
    // Whole device pixels a module; at least one, even when that is more than the box.
    const int scale =
        std::max(1, int(std::min(std::floor(box.width() * pixelRatio / modules.width()),
                                 std::floor(box.height() * pixelRatio / modules.height()))));
    return symbolImage(colourOf(style->foreground()), symbology, text, scale, pixelRatio, problem);
}

void CodeImages::drawFittedCentred(QPainter& painter, Code& code, const QRectF& box)
{
    // The module size follows the device's pixel ratio alone; a zoom set on the painter is not
    // counted.
    const QImage image = fittedImage(code, box.size(), painter.device()->devicePixelRatioF());
    drawCentred(painter, image, box);
}

void CodeImages::drawCentred(QPainter& painter, const QImage& image, const QRectF& box)
{
    if (image.isNull())
        return;
    // The size is in points, the pixels divided by the image's ratio, so it can be centred in the
    // same units as the box.
    const QSizeF size = image.deviceIndependentSize();
    QPointF topLeft = box.center() - QPointF(size.width(), size.height()) / 2;
    // On whole device pixels (where the widget itself sits, at a ratio of 1.5, on half a
    // pixel too), so no module straddles two.
    const QTransform toDevice = painter.deviceTransform();
    // Only translations and scalings are snapped; under rotation or shear the point stays as
    // computed. At a scale of 1.5 a left edge at 10.5 maps to 15.75, is rounded to 16 and goes
    // back to about 10.67.
    if (toDevice.type() <= QTransform::TxScale) {
        const QPointF device = toDevice.map(topLeft);
        topLeft = toDevice.inverted().map(QPointF(std::round(device.x()), std::round(device.y())));
    }
    painter.save();
    // An image drawn at the minimum of one pixel a module can overhang the box, and this cuts it
    // off. Intersecting keeps a clip the caller has set, such as the badge's circle.
    painter.setClipRect(box, Qt::IntersectClip);
    // Smoothing would blend neighbouring modules into grey edges. The caller's own hint returns
    // with restore().
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(topLeft, image);
    painter.restore();
}

CodeImages::Symbol CodeImages::qrSymbol(const QString& text, Problem* problem)
{
    report(problem, Problem::None);
    const QByteArray bytes = text.toUtf8();
    // The limit counts UTF-8 bytes, not characters: 1500 two-byte letters make 3000 bytes and are
    // too long.
    if (bytes.size() > qrCapacity) {
        report(problem, Problem::TooLong);
        return {};
    }
    // Empty text gives a null symbol with Problem::None, so a null result does not always come
    // with a reason.
    if (bytes.isEmpty())
        return {};
    // libqrencode returns null on failure and leaves the reason in errno, with ERANGE for data
    // that do not fit. Without the reset, an ERANGE from an earlier call could be taken for this
    // one's. The version argument 0 lets the library choose the smallest symbol.
    errno = 0;
    QRcode* encoded = QRcode_encodeData(int(bytes.size()),
                                        reinterpret_cast<const unsigned char*>(bytes.constData()),
                                        0, QR_ECLEVEL_L);
    if (!encoded) {
        report(problem, errno == ERANGE ? Problem::TooLong : Problem::None);
        return {};
    }
    Symbol symbol;
    symbol.width = symbol.height = encoded->width;
    symbol.dark.resize(size_t(encoded->width) * size_t(encoded->width));
    // Each byte of the library's data is one module; its lowest bit says dark and the others are
    // flags, so they are masked off.
    for (size_t i = 0; i < symbol.dark.size(); ++i)
        symbol.dark[i] = encoded->data[i] & 1;
    // The library's buffer belongs to this function and is released once the modules are copied.
    QRcode_free(encoded);
    return symbol;
}

CodeImages::Symbol CodeImages::barcodeSymbol(const QString& text, Problem* problem)
{
    report(problem, Problem::None);
    // This check must come before toLatin1(), which cannot represent every character and would
    // silently encode a different text.
    for (QChar c : text) {
        if (c.unicode() > 127) {
            report(problem, Problem::NotAscii);
            return {};
        }
    }
    Symbol symbol;
    symbol.dark = code128Modules(text.toLatin1());
    symbol.width = int(symbol.dark.size());
    symbol.height = symbol.dark.empty() ? 0 : 1;
    return symbol;
}

// Checks and errno handling match those of qrSymbol, but the pixels are written straight from the
// library's buffer; keep the two in step.
QImage CodeImages::makeQRCodeImage(const QColor& color, const QString& text, Problem* problem)
{
    report(problem, Problem::None);
    const QByteArray bytes = text.toUtf8();
    if (bytes.size() > qrCapacity) {
        report(problem, Problem::TooLong);
        return {};
    }
    if (bytes.isEmpty())
        return {};
    errno = 0;
    QRcode* symbol = QRcode_encodeData(int(bytes.size()),
                                       reinterpret_cast<const unsigned char*>(bytes.constData()), 0,
                                       QR_ECLEVEL_L);
    if (!symbol) {
        report(problem, errno == ERANGE ? Problem::TooLong : Problem::None);
        return {};
    }
    const int modules = symbol->width;
    // A 21-module symbol gives (21 + 2 * 4) * 12 = 348 pixels a side, which is 174 points at ratio
    // 2.
    const int side = (modules + 2 * qrQuietZone) * qrScale;
    QImage image = transparentImage(side, side, qrPixelRatio);
    // A failed allocation skips the drawing instead of returning, so that QRcode_free still runs.
    if (!image.isNull()) {
        const QRgb ink = qPremultiply(color.rgba());
        std::vector<QRgb> line(static_cast<size_t>(side));
        for (int y = 0; y < modules; ++y) {
            std::fill(line.begin(), line.end(), 0);
            const unsigned char* row = symbol->data + y * modules;
            for (int x = 0; x < modules; ++x) {
                if (row[x] & 1)
                    std::fill_n(line.begin() + (x + qrQuietZone) * qrScale, qrScale, ink);
            }
            repeatRow(image, line, (y + qrQuietZone) * qrScale, qrScale);
        }
    }
    QRcode_free(symbol);
    return image;
}

QImage CodeImages::makeBarcodeImage(const QColor& color, const QString& text, Problem* problem)
{
    report(problem, Problem::None);
    for (QChar c : text) {
        if (c.unicode() > 127) {
            report(problem, Problem::NotAscii);
            return {};
        }
    }
    const std::vector<bool> modules = code128Modules(text.toLatin1());
    if (modules.empty())
        return {};
    const int wide = int(modules.size()) + 2 * barcodeQuietZone;
    // `wide` includes 20 modules of quiet zone. Up to 682 modules the full 24 pixels fit, as 682 *
    // 24 = 16368; at 683 the scale drops to 23.
    const int scale = std::min(barcodeScale, maxBarcodePixels / wide);
    if (scale < 1) {
        report(problem, Problem::TooLong);
        return {};
    }
    QImage image =
        transparentImage(wide * scale, barcodeHeight * scale, qreal(scale) / barcodeScale);
    if (image.isNull())
        return image;
    const QRgb ink = qPremultiply(color.rgba());
    std::vector<QRgb> line(size_t(wide * scale), 0);
    for (size_t x = 0; x < modules.size(); ++x) {
        if (modules[x])
            std::fill_n(line.begin() + (int(x) + barcodeQuietZone) * scale, scale, ink);
    }
    // The bars fill the full height, with no quiet zone above or below.
    repeatRow(image, line, 0, image.height());
    return image;
}

QImage CodeImages::tinted(const QImage& image, const QColor& color)
{
    if (image.isNull())
        return {};
    // Unpremultiplied pixels give the luminance of the colour itself, so alpha enters just once,
    // in the coverage.
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    QImage result(source.size(), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return result;
    result.setDevicePixelRatio(image.devicePixelRatio());
    const QRgb ink = qPremultiply(color.rgba());
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const QRgb p = in[x];
            const int luminance = luminanceOf(qRed(p), qGreen(p), qBlue(p));
            // Coverage is the share of ink, from 0 to 255. At full alpha, luminance 0 gives 255
            // and luminance 128 gives 127; a fully transparent pixel gives 0 whatever its colour.
            const int coverage = (255 - luminance) * qAlpha(p) / 255;
            // All four premultiplied channels are scaled alike, so no colour channel can exceed
            // alpha and the pixel stays valid for its format.
            out[x] = coverage == 255
                         ? ink
                         : qRgba(qRed(ink) * coverage / 255, qGreen(ink) * coverage / 255,
                                 qBlue(ink) * coverage / 255, qAlpha(ink) * coverage / 255);
        }
    }
    return result;
}

QImage CodeImages::shareImage(Code& code, qreal scale)
{
    // This call ends the work early for a code that cannot be drawn, and it also makes sure of the
    // style whose background is read below.
    const QImage symbol = codeImage(code);
    if (symbol.isNull())
        return {};
    // Wide symbols on a wide card; squares on a square one.
    const QString symbology = symbologyOf(code);
    const qreal height = isWide(symbology) ? 256 : 512;
    QImage image = canvas(512, height, scale);
    if (image.isNull())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath background;
    background.addRoundedRect(QRectF(0, 0, 512, height), 20, 20);
    painter.fillPath(background, colourOf(code.style()->background()));
    // A margin of 20 points leaves 472 x 216 points for wide symbols and 472 x 472 for square
    // ones.
    drawFittedCentred(painter, code, QRectF(20, 20, 472, height - 40));
    return image;
}

QImage CodeImages::badgeImage(Code& code, qreal scale)
{
    // Must come first: the background is read through code.style() before drawFittedCentred would
    // create a missing style.
    ensureStyle(code);
    QImage image = canvas(64, 64, scale);
    if (image.isNull())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addRoundedRect(QRectF(0, 0, 64, 64), 32, 32);
    painter.fillPath(circle, colourOf(code.style()->background()));
    painter.setClipPath(circle);
    // The box is 60 percent of the badge, centred: 12.8 + 38.4 + 12.8 = 64. Its corners lie about
    // 27.2 points from the centre, inside the radius of 32, so the circle cuts nothing off the
    // symbol.
    drawFittedCentred(painter, code, QRectF(12.8, 12.8, 38.4, 38.4));
    return image;
}

QImage CodeImages::pinImage(Code& code, qreal scale)
{
    QImage image = canvas(42, 42, scale);
    if (image.isNull())
        return image;
    const QString name =
        code.type() == QRCodeType::bar ? QStringLiteral("ic_pin_bar") : QStringLiteral("ic_pin_qr");
    const QImage pin = Images::image(name, image.size());
    const QImage badge = badgeImage(code, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!pin.isNull())
        painter.drawImage(QRectF(0, 0, 42, 42), pin);
    // Drawn after the pin so that it lies on top. The 64-point badge shrinks to 26 points, which
    // is why smoothing is on, and is centred across: 8 + 26 + 8 = 42.
    painter.drawImage(QRectF(8, 40.0 / 9, 26, 26), badge);
    return image;
}

qreal CodeImages::screenScale()
{
    // A screen can be asked for only under a QGuiApplication; with a plain QCoreApplication, or
    // none, the cast gives null and the ratio is 1.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            return screen->devicePixelRatio();
    }
    return 1;
}

// Changes the code only when it has no style; later calls return the style it then has, so colours
// set on it are kept.
std::shared_ptr<Style> CodeImages::ensureStyle(Code& code)
{
    if (auto style = code.style())
        return style;
    // A code outside any context (deleted, or never inserted) gets a style outside any
    // context too.
    auto style = code.managedObjectContext() ? code.managedObjectContext()->insert<Style>()
                                             : std::make_shared<Style>();
    code.setStyle(style);
    style->setBackground(QStringLiteral("#FFFFFF"));
    style->setForeground(QStringLiteral("#000000"));
    return style;
}

// The result is never empty, so drawing a Code does not reach the encoders' empty-text case.
QString CodeImages::payload(const Code& code)
{
    const auto& raw = code.rawValue();
    return raw && !raw->isEmpty() ? *raw : placeholderPayload;
}

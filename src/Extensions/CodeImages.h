#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>
#include <vector>

class Code;
class QPainter;
class Style;

// Every picture of a code: its symbol, the share image, the map badge and the map pin.
// Nothing is cached; each call draws afresh, straight into the pixels.
//
// A symbol is drawn in the style's foreground colour (with its alpha) on a fully transparent
// ground, in the code's symbology; without one a QR symbol of the UTF-8 bytes (byte mode,
// error correction level L) for qr codes, a Code 128 symbol of the text for bar codes. Images carry
// their size in points as their device pixel ratio: a QR symbol is 12 pixels a module at ratio 2, a
// barcode 24 pixels a module at ratio 1 (long barcodes get fewer pixels a module at a lower ratio,
// same points).
class CodeImages
{
public:
    // Drawn in place of an absent or empty payload.
    static inline const QString placeholderPayload = QStringLiteral("Glimmet");

    // Modules of quiet zone around a QR symbol, and left and right of a barcode.
    static constexpr int qrQuietZone = 4;
    static constexpr int barcodeQuietZone = 10;
    // Height of a barcode's bars, in modules.
    static constexpr int barcodeHeight = 32;
    // Height of the digits band under an EAN/UPC symbol, in modules.
    static constexpr int humanReadableHeight = 10;
    static constexpr int qrScale = 12;
    static constexpr qreal qrPixelRatio = 2;
    static constexpr int barcodeScale = 24;
    // The most bytes a QR symbol holds in byte mode at level L.
    static constexpr int qrCapacity = 2953;

    // Why a code has no image.
    enum class Problem
    {
        None,
        TooLong,  // more than a QR symbol holds, or a barcode too long to draw
        NotAscii, // a barcode text with a character outside ASCII
    };

    // A symbol as modules, row by row, true = dark, without quiet zone. A barcode is one row.
    struct Symbol
    {
        int width = 0;
        int height = 0;
        std::vector<bool> dark;

        bool isNull() const { return dark.empty(); }
        bool at(int x, int y) const { return dark[size_t(y) * size_t(width) + size_t(x)]; }
    };
    // The modules the images above are drawn from: a QR symbol of the UTF-8 bytes at level L,
    // a Code 128 symbol of an ASCII text. Null when the text cannot be encoded (`problem`
    // says why) or is empty.
    static Symbol qrSymbol(const QString& text, Problem* problem = nullptr);
    static Symbol barcodeSymbol(const QString& text, Problem* problem = nullptr);

    // The code's symbol; a null image when it cannot be drawn (`problem` says why). Gives
    // a code without a style a new one ("#FFFFFF" on "#000000") in the code's own context
    // first; nothing is saved.
    static QImage codeImage(Code& code, Problem* problem = nullptr);
    static QImage makeQRCodeImage(const QColor& color, const QString& text,
                                  Problem* problem = nullptr);
    static QImage makeBarcodeImage(const QColor& color, const QString& text,
                                   Problem* problem = nullptr);
    // A symbol of `text` in any symbology the reader names (CodeReader::symbologies()), with
    // its quiet zone: 2D symbols as QR symbols are (12 pixels a module at ratio 2), linear
    // ones as barcodes, EAN/UPC with their digits under the bars. QR Code and Code 128 are
    // the two images above.
    static QImage makeSymbolImage(const QColor& color, const QString& symbology,
                                  const QString& text, Problem* problem = nullptr);
    // The symbology a code is drawn in: the one it was read or made in, else QR Code for a
    // qr code and Code 128 for a bar code.
    static QString symbologyOf(const Code& code);
    // Linear codes and PDF417: wider than high, drawn on wide canvases.
    static bool isWide(const QString& symbology);
    // Modules across and down of a symbol of `symbology` with its quiet zone (a linear
    // code's bars and digits band included).
    static QSize symbolModules(const QString& symbology, const Symbol& symbol);
    // A symbol drawn at `modulePixels` pixels a module, at the given pixel ratio.
    static QImage symbolImage(const QColor& color, const QString& symbology, const QString& text,
                              int modulePixels, qreal pixelRatio, Problem* problem = nullptr);
    // The code's symbol as large as fits in `box` (points) with a whole number of device
    // pixels a module at `pixelRatio`: crisp on any screen. At one device pixel a module it
    // may be larger than the box.
    static QImage fittedImage(Code& code, const QSizeF& box, qreal pixelRatio,
                              Problem* problem = nullptr);
    // fittedImage for the painter's device, centred in `box` on whole device pixels and
    // clipped to it.
    static void drawFittedCentred(QPainter& painter, Code& code, const QRectF& box);
    // Draws a fittedImage centred in `box` on whole device pixels, clipped to the box.
    static void drawCentred(QPainter& painter, const QImage& image, const QRectF& box);
    // Black becomes the colour, white fully transparent, greys in between (by luminance,
    // times the pixel's alpha). Keeps the image's pixel ratio.
    static QImage tinted(const QImage& image, const QColor& color);

    // The canvases, drawn at `scale` device pixels a point: 512 x 512 points (qr) or
    // 512 x 256 (bar) for sharing, a 64-point round badge and a 42-point map pin. The share
    // image is null when the code cannot be drawn; the badge and the pin then show their
    // background only.
    static QImage shareImage(Code& code, qreal scale = screenScale());
    static QImage badgeImage(Code& code, qreal scale = screenScale());
    static QImage pinImage(Code& code, qreal scale = screenScale());

    // The primary screen's device pixel ratio; 1 without a screen (headless runs).
    static qreal screenScale();

    // The code's style, created as codeImage does when the code has none.
    static std::shared_ptr<Style> ensureStyle(Code& code);
    // What is drawn: the raw value, or the placeholder when it is absent or empty.
    static QString payload(const Code& code);
};

/*
 * Turns a code's text into an SVG document and can write it to disk. The save path goes through
 * svg(), which picks colours, symbology and payload from the code, then symbolSvg(), which chooses
 * the encoder, and ends in drawing(), which builds the XML from a module grid. A null symbol gives
 * an empty byte array at each stage, and callers take that emptiness as the failure sign, with the
 * reason travelling separately through the optional problem pointer.
 */
#include "Extensions/CodeSvg.h"

#include "Extensions/SymbologyWriter.h"
#include "Model/Code.h"
#include "Model/Style.h"
#include "Platform/HexColor.h"
#include "Platform/Strings.h"

#include <QSaveFile>

namespace {

// "#RRGGBB" plus an opacity attribute when the colour is not opaque.
QByteArray paint(const char* attribute, const QColor& color)
{
    // HexRgb leaves alpha out of the colour text, so transparency needs an attribute of its own:
    // fill with alpha 128 gives fill="#rrggbb" fill-opacity="0.502".
    QByteArray text = QByteArray(attribute) + "=\"" + color.name(QColor::HexRgb).toLatin1() + "\"";
    if (color.alpha() < 255) {
        text += ' ';
        text += attribute;
        text += "-opacity=\"" + QByteArray::number(color.alphaF(), 'g', 4) + "\"";
    }
    return text;
}

// Runs of dark modules become one rectangle each: one path, "M x y h w v h h -w z" per run.
QByteArray drawing(const CodeImages::Symbol& symbol, int quietX, int quietY, int rowHeight,
                   const QColor& foreground, const QColor& background, int quietRight = -1,
                   const QList<QRect>& below = {}, int belowHeight = 0)
{
    // A negative right margin means "same as the left"; zero stays a real margin of zero.
    if (quietRight < 0)
        quietRight = quietX;
    // Sizes here are in modules, not output units; quietY counts twice, for top and bottom, while
    // left and right may differ.
    const int width = symbol.width + quietX + quietRight;
    const int height = symbol.height * rowHeight + 2 * quietY + belowHeight;
    const int unit = CodeSvg::moduleSize;
    QByteArray path;
    for (int y = 0; y < symbol.height; ++y) {
        int x = 0;
        while (x < symbol.width) {
            if (!symbol.at(x, y)) {
                ++x;
                continue;
            }
            // The inner loop leaves x one past the run, so x - start is its length. Seven dark
            // modules from column 0 of row 0, with quiet zones of 4 and a row height of 1, give
            // "M4 4h7v1h-7z". Merging a run also leaves no seams between neighbouring modules.
            const int start = x;
            while (x < symbol.width && symbol.at(x, y))
                ++x;
            path += "M" + QByteArray::number(start + quietX) + " " +
                    QByteArray::number(y * rowHeight + quietY) + "h" +
                    QByteArray::number(x - start) + "v" + QByteArray::number(rowHeight) + "h-" +
                    QByteArray::number(x - start) + "z";
        }
    }
    // The extra rectangles are placed vertically from the bottom edge of the symbol, but their x
    // is used as it is, so the caller must already have included the left quiet zone.
    const int belowTop = symbol.height * rowHeight + quietY;
    for (const QRect& dot : below)
        path += "M" + QByteArray::number(dot.x()) + " " + QByteArray::number(belowTop + dot.y()) +
                "h" + QByteArray::number(dot.width()) + "v" + QByteArray::number(dot.height()) +
                "h-" + QByteArray::number(dot.width()) + "z";
    QByteArray svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // Only width and height are multiplied by the module size; the viewBox stays in modules, which
    // lets the path use whole module coordinates. A drawing 29 modules wide gets width 174 and a
    // viewBox width of 29.
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
           QByteArray::number(width * unit) + "\" height=\"" + QByteArray::number(height * unit) +
           "\" viewBox=\"0 0 " + QByteArray::number(width) + " " + QByteArray::number(height) +
           "\" shape-rendering=\"crispEdges\">\n";
    // The background must come before the path, since SVG paints later elements over earlier ones.
    svg += "<rect width=\"" + QByteArray::number(width) + "\" height=\"" +
           QByteArray::number(height) + "\" " + paint("fill", background) + "/>\n";
    svg += "<path " + paint("fill", foreground) + " d=\"" + path + "\"/>\n";
    svg += "</svg>\n";
    return svg;
}

} // namespace

QByteArray CodeSvg::qrCodeSvg(const QString& text, const QColor& foreground,
                              const QColor& background, CodeImages::Problem* problem)
{
    const CodeImages::Symbol symbol = CodeImages::qrSymbol(text, problem);
    if (symbol.isNull())
        return {};
    return drawing(symbol, CodeImages::qrQuietZone, CodeImages::qrQuietZone, 1, foreground,
                   background);
}

QByteArray CodeSvg::barcodeSvg(const QString& text, const QColor& foreground,
                               const QColor& background, CodeImages::Problem* problem)
{
    const CodeImages::Symbol symbol = CodeImages::barcodeSymbol(text, problem);
    if (symbol.isNull())
        return {};
    // Each symbol row is stretched to the barcode height, and there is no quiet zone above or
    // below the bars.
    return drawing(symbol, CodeImages::barcodeQuietZone, 0, CodeImages::barcodeHeight, foreground,
                   background);
}

QByteArray CodeSvg::svg(Code& code, CodeImages::Problem* problem)
{
    const auto style = CodeImages::ensureStyle(code);
    // An unset colour reaches HexColor::read as an empty string, so what stands in for it is
    // decided there.
    const QColor foreground = HexColor::read(style->foreground().value_or(QString()));
    const QColor background = HexColor::read(style->background().value_or(QString()));
    return symbolSvg(CodeImages::symbologyOf(code), CodeImages::payload(code), foreground,
                     background, problem);
}

QByteArray CodeSvg::symbolSvg(const QString& symbology, const QString& text,
                              const QColor& foreground, const QColor& background,
                              CodeImages::Problem* problem)
{
    if (symbology == QLatin1String("QR Code"))
        return qrCodeSvg(text, foreground, background, problem);
    // A symbology the writer does not know is drawn by barcodeSvg instead of failing, so the
    // writer calls below only see names it knows.
    if (symbology == QLatin1String("Code 128") || !SymbologyWriter::isKnown(symbology))
        return barcodeSvg(text, foreground, background, problem);
    const CodeImages::Symbol symbol = SymbologyWriter::symbol(symbology, text, problem);
    if (symbol.isNull())
        return {};
    const SymbologyWriter::QuietZone quiet = SymbologyWriter::quietZone(symbology);
    // Matrix symbols use square modules, hence a row height of 1, and the top quiet zone serves
    // for the bottom too.
    if (!SymbologyWriter::isLinear(symbology))
        return drawing(symbol, quiet.left, quiet.top, 1, foreground, background, quiet.right);
    // The left quiet zone is passed in because drawing() does not shift these rectangles itself.
    // Without digits no height is added below the bars.
    const QList<QRect> digits = SymbologyWriter::humanReadable(symbology, text, quiet.left);
    return drawing(symbol, quiet.left, 0, CodeImages::barcodeHeight, foreground, background,
                   quiet.right, digits, digits.isEmpty() ? 0 : CodeImages::humanReadableHeight);
}

QString CodeSvg::problemText(CodeImages::Problem problem)
{
    switch (problem) {
    case CodeImages::Problem::TooLong:
        return Strings::text("t_code_too_long");
    case CodeImages::Problem::NotAscii:
        return Strings::text("t_barcode_not_ascii");
    case CodeImages::Problem::None:
        break;
    }
    // Reached for None as well, which covers a drawing that came back empty without a reason being
    // set.
    return Strings::text("t_no_data");
}

QString CodeSvg::save(Code& code, const QString& path)
{
    CodeImages::Problem problem = CodeImages::Problem::None;
    const QByteArray data = svg(code, &problem);
    if (data.isEmpty())
        return problemText(problem);
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so an early
    // return leaves an existing file at the path untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return file.errorString();
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

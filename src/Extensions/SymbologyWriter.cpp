/*
 * Turns a text into the grid of dark and light modules of a chosen symbology, and works out the
 * margins and printed digits that go around it. QR codes, Code 128 and unknown names are passed on
 * to CodeImages; the others go through zxingFormat() to zxing-cpp, whose matrix is copied cell by
 * cell. The grid carries no margin, so humanReadable() counts from the first bar and adds the left
 * quiet zone itself.
 */
#include "Extensions/SymbologyWriter.h"

#include "Extensions/CodeReader.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <exception>
#include <optional>

namespace {

// None for QR Code and Code 128, which symbol() hands on before it asks. It dereferences the
// result untested, so a name added to CodeReader::symbologies() needs a case here too.
std::optional<ZXing::BarcodeFormat> zxingFormat(const QString& symbology)
{
    using F = ZXing::BarcodeFormat;
    if (symbology == QLatin1String("Aztec"))
        return F::Aztec;
    if (symbology == QLatin1String("Data Matrix"))
        return F::DataMatrix;
    if (symbology == QLatin1String("PDF417"))
        return F::PDF417;
    if (symbology == QLatin1String("Code 39") || symbology == QLatin1String("Code 39 Mod 43"))
        return F::Code39; // the check character is part of the text
    if (symbology == QLatin1String("Code 93"))
        return F::Code93;
    if (symbology == QLatin1String("EAN-8"))
        return F::EAN8;
    if (symbology == QLatin1String("EAN-13"))
        return F::EAN13;
    if (symbology == QLatin1String("UPC-E"))
        return F::UPCE;
    if (symbology == QLatin1String("ITF-14") || symbology == QLatin1String("Interleaved 2 of 5"))
        return F::ITF;
    return std::nullopt;
}

// 5 x 7 figures, a row a string, '#' dark.
constexpr const char* figures[10][7] = {
    {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."},
    {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."},
    {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"},
    {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."},
    {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."},
    {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."},
    {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."},
    {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."},
    {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."},
    {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."},
};

void report(CodeImages::Problem* problem, CodeImages::Problem value)
{
    if (problem)
        *problem = value;
}

} // namespace

bool SymbologyWriter::isKnown(const QString& symbology)
{
    return CodeReader::symbologies().contains(symbology);
}

bool SymbologyWriter::isLinear(const QString& symbology)
{
    // Unknown names count as not linear, so quietZone() gives them the 2D margin.
    return isKnown(symbology) && symbology != QLatin1String("QR Code") &&
           symbology != QLatin1String("Aztec") && symbology != QLatin1String("Data Matrix") &&
           symbology != QLatin1String("PDF417");
}

bool SymbologyWriter::hasHumanReadableDigits(const QString& symbology)
{
    return symbology == QLatin1String("EAN-13") || symbology == QLatin1String("EAN-8") ||
           symbology == QLatin1String("UPC-E");
}

SymbologyWriter::QuietZone SymbologyWriter::quietZone(const QString& symbology)
{
    // EAN/UPC: the widths GS1 gives (the first digit of an EAN-13 and both outer digits of
    // a UPC-E are printed in them); other linear codes ten modules; the 2D symbols their
    // minimum or a little more for phone cameras.
    if (symbology == QLatin1String("EAN-13"))
        return {11, 7, 0};
    if (symbology == QLatin1String("EAN-8"))
        return {7, 7, 0};
    if (symbology == QLatin1String("UPC-E"))
        return {9, 7, 0};
    if (symbology == QLatin1String("QR Code"))
        return {CodeImages::qrQuietZone, CodeImages::qrQuietZone, CodeImages::qrQuietZone};
    if (!isLinear(symbology))
        return {2, 2, 2};
    return {CodeImages::barcodeQuietZone, CodeImages::barcodeQuietZone, 0};
}

QList<QRect> SymbologyWriter::humanReadable(const QString& symbology, const QString& digits,
                                            int left)
{
    struct Place
    {
        int digit;
        int module; // first of its seven modules, from the first bar
    };
    QList<Place> places;
    // The start guard takes modules 0 to 2, so the left half begins at 3. Six digits of seven
    // modules (42) and the centre guard of five put the right half at 3 + 42 + 5 = 50. With any
    // other length no place is added and nothing is drawn.
    if (symbology == QLatin1String("EAN-13") && digits.size() == 13) {
        places << Place{0, -8};
        for (int i = 0; i < 6; ++i)
            places << Place{1 + i, 3 + 7 * i} << Place{7 + i, 50 + 7 * i};
    } else if (symbology == QLatin1String("EAN-8") && digits.size() == 8) {
        // Four digits a side: the right half begins at 3 + 28 + 5 = 36.
        for (int i = 0; i < 4; ++i)
            places << Place{i, 3 + 7 * i} << Place{4 + i, 36 + 7 * i};
    } else if (symbology == QLatin1String("UPC-E") && digits.size() == 8) {
        // The bars span 3 + 42 + 6 = 51 modules, so 52 leaves a gap of one after them. The last
        // figure then ends at module 57, the last of the seven in the right quiet zone.
        places << Place{0, -8} << Place{7, 52};
        for (int i = 0; i < 6; ++i)
            places << Place{1 + i, 3 + 7 * i};
    }
    QList<QRect> dots;
    for (const Place& place : std::as_const(places)) {
        const int figure = digits.at(place.digit).digitValue();
        // digitValue() is -1 for a character that is no digit; a single one drops all the figures,
        // so no partial number is printed.
        if (figure < 0 || figure > 9)
            return {};
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 5; ++column) {
                // The 1 centres five columns in seven modules. With `left` 11, the first EAN-13
                // digit starts at 11 - 8 + 1 = 4.
                if (figures[figure][row][column] == '#')
                    dots << QRect(left + place.module + 1 + column, 2 + row, 1, 1);
            }
        }
    }
    return dots;
}

CodeImages::Symbol SymbologyWriter::symbol(const QString& symbology, const QString& text,
                                           CodeImages::Problem* problem)
{
    // Reset first: an empty text then returns a null symbol with None, which tells it from a
    // refusal.
    report(problem, CodeImages::Problem::None);
    if (symbology == QLatin1String("QR Code"))
        return CodeImages::qrSymbol(text, problem);
    if (symbology == QLatin1String("Code 128") || !isKnown(symbology))
        return CodeImages::barcodeSymbol(text, problem);
    if (text.isEmpty())
        return {};
    const ZXing::BarcodeFormat format = *zxingFormat(symbology);
    const bool twoD = !isLinear(symbology);
    if (!twoD) {
        for (QChar c : text) {
            if (c.unicode() > 127) {
                report(problem, CodeImages::Problem::NotAscii);
                return {};
            }
        }
    }
    try {
        ZXing::MultiFormatWriter writer(format);
        // The caller adds the margin from quietZone(); one added here as well would shift the bars
        // away from the places humanReadable() counts.
        writer.setMargin(0);
        if (twoD)
            writer.setEncoding(ZXing::CharacterSet::UTF8);
        // The sizes are minimums, so the writer keeps to its smallest output, one cell a module in
        // width; a linear code needs a single row.
        const ZXing::BitMatrix matrix = writer.encode(text.toStdWString(), 0, twoD ? 0 : 1);
        CodeImages::Symbol symbol;
        symbol.width = matrix.width();
        symbol.height = twoD ? matrix.height() : 1;
        symbol.dark.resize(size_t(symbol.width) * size_t(symbol.height));
        for (int y = 0; y < symbol.height; ++y) {
            for (int x = 0; x < symbol.width; ++x)
                symbol.dark[size_t(y) * size_t(symbol.width) + size_t(x)] = matrix.get(x, y);
        }
        return symbol;
    } catch (const std::exception&) {
        // The writers refuse content their symbology cannot hold: too long for a 2D symbol,
        // or outside a linear code's characters or digit count.
        report(problem, twoD ? CodeImages::Problem::TooLong : CodeImages::Problem::NotAscii);
        return {};
    }
}

/*
 * Runs zbar over a luminance picture and returns the codes it finds under Glimmet's symbology
 * names, with their text and bounding corners. read() packs the pixels if needed, sets up a
 * scanner for the wanted part, and passes each symbol through symbologyOf(), then fullAscii() or
 * CheckDigits, then cornersOf(). A symbol without a name or a reportable text is dropped. Scanner
 * and image are made and destroyed within one call, so no settings carry over to the next.
 */
#include "Extensions/ZbarReader.h"

#include "Extensions/CheckDigits.h"

#include <QHash>
#include <algorithm>
#include <climits>
#include <vector>
#include <zbar.h>

namespace {

using FoundCode = CodeReader::FoundCode;

// Names a symbol from zbar's type and, where the type alone is not enough, from its raw text. An
// empty name means the type is not one we report, and read() skips the symbol.
QString symbologyOf(zbar::zbar_symbol_type_t type, const QString& text)
{
    switch (type) {
    case zbar::ZBAR_EAN13:
    case zbar::ZBAR_UPCA:
        return QStringLiteral("EAN-13");
    case zbar::ZBAR_EAN8:
        return QStringLiteral("EAN-8");
    case zbar::ZBAR_UPCE:
        return QStringLiteral("UPC-E");
    case zbar::ZBAR_I25:
        // Fourteen digits alone do not make an ITF-14: the check digit must hold too, otherwise
        // the plain name is used.
        return text.size() == 14 && CheckDigits::gs1Valid(text)
                   ? QStringLiteral("ITF-14")
                   : QStringLiteral("Interleaved 2 of 5");
    case zbar::ZBAR_CODE39:
        return CheckDigits::mod43Valid(text) ? QStringLiteral("Code 39 Mod 43")
                                             : QStringLiteral("Code 39");
    case zbar::ZBAR_CODE93:
        return QStringLiteral("Code 93");
    case zbar::ZBAR_CODE128:
        return QStringLiteral("Code 128");
    case zbar::ZBAR_QRCODE:
        return QStringLiteral("QR Code");
    default:
        return {};
    }
}

// The text a full ASCII Code 39 symbol stands for ("+A" is "a", "/A" is "!"…); the text as
// it is when it holds no shift pair or an invalid one.
QString fullAscii(const QString& raw)
{
    // Each shift character and the one after it become one character by a fixed distance in ASCII:
    // "$A" is 65 - 64 = 1, "%F" is 70 - 11 = 59 (";"), "%K" is 75 + 16 = 91 ("["), "%P" is 80 + 43
    // = 123 ("{"). One pair outside the table gives up the whole conversion, so "+A+1" comes back
    // unchanged and not half converted.
    QString text;
    bool shifted = false;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c != u'+' && c != u'$' && c != u'%' && c != u'/') {
            text += c;
            continue;
        }
        // A shift character at the very end has no partner, so the text cannot be full ASCII.
        if (i + 1 >= raw.size())
            return raw;
        const char16_t next = raw[++i].unicode();
        shifted = true;
        if (c == u'+' && next >= u'A' && next <= u'Z')
            text += QChar(next + 32);
        else if (c == u'$' && next >= u'A' && next <= u'Z')
            text += QChar(next - 64);
        else if (c == u'/' && next >= u'A' && next <= u'O')
            text += QChar(next - 32);
        else if (c == u'/' && next == u'Z')
            text += u':';
        else if (c == u'%' && next >= u'A' && next <= u'E')
            text += QChar(next - 38);
        else if (c == u'%' && next >= u'F' && next <= u'J')
            text += QChar(next - 11);
        else if (c == u'%' && next >= u'K' && next <= u'O')
            text += QChar(next + 16);
        else if (c == u'%' && next >= u'P' && next <= u'T')
            text += QChar(next + 43);
        else if (c == u'%' && next == u'U')
            text += QChar(0);
        else if (c == u'%' && next == u'V')
            text += u'@';
        else if (c == u'%' && next == u'W')
            text += u'`';
        else if (c == u'%' && next >= u'X' && next <= u'Z')
            text += QChar(0x7f);
        else
            return raw;
    }
    return shifted ? text : raw;
}

// The bounding box of the points zbar reports, as corners.
std::array<QPoint, 4> cornersOf(const zbar::zbar_symbol_t* symbol)
{
    // The extremes start reversed so that the first point sets all four.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    const unsigned count = zbar::zbar_symbol_get_loc_size(symbol);
    for (unsigned i = 0; i < count; ++i) {
        const int x = zbar::zbar_symbol_get_loc_x(symbol, i);
        const int y = zbar::zbar_symbol_get_loc_y(symbol, i);
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    // Without points the extremes still hold their INT_MAX and INT_MIN starting values; four zero
    // points are returned instead.
    if (count == 0)
        return {};
    // Clockwise from the top left.
    return {QPoint(left, top), QPoint(right, top), QPoint(right, bottom), QPoint(left, bottom)};
}

} // namespace

QList<FoundCode> ZbarReader::read(const LuminanceView& image, int density, Part part)
{
    if (image.isNull())
        return {};
    // zbar wants packed rows.
    std::vector<std::uint8_t> packed;
    // Points either into the caller's picture or into `packed`, which is declared outside the
    // branch because zbar reads it later, during the scan.
    const std::uint8_t* pixels = image.data;
    // A picture 100 wide with rows 128 bytes apart has to be copied, as does one whose pixels are
    // several bytes apart; otherwise the caller's memory is used directly.
    if (image.pixelStride != 1 || image.rowStride != image.width) {
        packed.resize(size_t(image.width) * size_t(image.height));
        for (int y = 0; y < image.height; ++y) {
            const std::uint8_t* in = image.row(y);
            std::uint8_t* out = packed.data() + size_t(y) * size_t(image.width);
            for (int x = 0; x < image.width; ++x, in += image.pixelStride)
                out[x] = *in;
        }
        pixels = packed.data();
    }

    zbar::zbar_image_scanner_t* scanner = zbar::zbar_image_scanner_create();
    // Only what Glimmet reads; add-ons stay out of the text.
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    // Has to follow the call that disables everything, since ZBAR_NONE addresses all symbologies
    // and would switch these off again.
    if (part != Part::QrCodes) {
        for (const auto type : {zbar::ZBAR_EAN13, zbar::ZBAR_EAN8, zbar::ZBAR_UPCE, zbar::ZBAR_I25,
                                zbar::ZBAR_CODE39, zbar::ZBAR_CODE93, zbar::ZBAR_CODE128})
            zbar::zbar_image_scanner_set_config(scanner, type, zbar::ZBAR_CFG_ENABLE, 1);
    }
    if (part == Part::All || part == Part::QrCodes)
        zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    // A density of 0 or less becomes 1 here, because passed on as 0 it would switch a direction
    // off. With a density of 2, Rows sets X to 0 and Y to 2, Columns sets X to 2 and Y to 0, and
    // the other parts set both to 2.
    density = std::max(1, density);
    // zbar's X density spaces its scan lines across the picture (along the columns), its Y
    // density down it (along the rows); 0 leaves that direction out.
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_X_DENSITY,
                                        part == Part::Rows ? 0 : density);
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_Y_DENSITY,
                                        part == Part::Columns ? 0 : density);
    zbar::zbar_image_t* zimage = zbar::zbar_image_create();
    // Y800 is one byte of grey per pixel, which is why the rows were packed above.
    zbar::zbar_image_set_format(zimage, zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(zimage, unsigned(image.width), unsigned(image.height));
    // With no cleanup handler zbar leaves the pixels alone when the image is destroyed; they stay
    // with their owner.
    zbar::zbar_image_set_data(zimage, pixels, size_t(image.width) * size_t(image.height), nullptr);

    QList<FoundCode> found;
    // Zero means nothing was found and a negative result an error; both give an empty list.
    if (zbar::zbar_scan_image(scanner, zimage) > 0) {
        for (const zbar::zbar_symbol_t* symbol = zbar::zbar_image_first_symbol(zimage); symbol;
             symbol = zbar::zbar_symbol_next(symbol)) {
            // The length is passed along so that a zero byte inside the data does not cut the text
            // short.
            const QString raw = QString::fromUtf8(zbar::zbar_symbol_get_data(symbol),
                                                  int(zbar::zbar_symbol_get_data_length(symbol)));
            FoundCode code;
            code.symbology = symbologyOf(zbar::zbar_symbol_get_type(symbol), raw);
            if (code.symbology.isEmpty())
                continue;
            // The prefix covers both Code 39 names but not "Code 93". The other symbologies may
            // get no text from CheckDigits, and are then left out.
            const auto text = code.symbology.startsWith(QStringLiteral("Code 39"))
                                  ? std::optional<QString>(fullAscii(raw))
                                  : CheckDigits::reported(code.symbology, raw);
            if (!text)
                continue;
            code.text = *text;
            code.corners = cornersOf(symbol);
            found.append(code);
        }
    }
    // Texts and corners were copied into `found`, so nothing in it points into what is freed here.
    zbar::zbar_image_destroy(zimage);
    zbar::zbar_image_scanner_destroy(scanner);
    return found;
}

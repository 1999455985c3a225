#pragma once

// Documents for the tests and benchmarks of the document reader, written on the spot with
// Qt's PDF writer and SVG generator: pages with symbols drawn as vectors at the sizes real
// tickets print them, and a page that looks scanned (a photo of a symbol embedded as a JPEG).

#include <QBuffer>
#include <QImage>
#include <QList>
#include <QPageSize>
#include <QPainter>
#include <QPair>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QString>
#include <QTransform>
#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <algorithm>

namespace DocumentFixtures {

struct Symbol
{
    ZXing::BarcodeFormat format;
    QString text;
    // Top-left corner on the page, in millimetres.
    QPointF at;
    // Width of one module in millimetres.
    qreal module;
    // Height of the whole symbol in millimetres; 0 for square modules.
    qreal height = 0;
};

// Real tickets: an IATA boarding pass in Aztec (0.4 mm modules), the same data in PDF417
// (0.33 mm modules, as the airlines' home-printed passes), an event ticket's QR code
// (0.5 mm modules).
inline QString boardingPass()
{
    return QStringLiteral("M1DOE/JANE MARIE      EQX4ZTB FRAJFKLH 0400 123Y012A0001 147>5181"
                          "WW1123BLH              2A22012345678900 LH                        N");
}

inline Symbol aztecTicket(QPointF at = {20, 30})
{
    return {ZXing::BarcodeFormat::Aztec, boardingPass(), at, 0.4};
}

inline Symbol pdf417Ticket(QPointF at = {20, 120})
{
    return {ZXing::BarcodeFormat::PDF417, boardingPass(), at, 0.33, 18};
}

inline Symbol qrTicket(QPointF at = {120, 30})
{
    return {ZXing::BarcodeFormat::QRCode,
            QStringLiteral("https://tickets.example.org/e/2026-11-07/row-12/seat-34?k=9F3A72C1"),
            at, 0.5};
}

inline ZXing::BitMatrix matrixOf(const Symbol& symbol)
{
    return ZXing::MultiFormatWriter(symbol.format)
        .setMargin(0)
        .encode(symbol.text.toStdWString(), 0, 0);
}

// Draws the symbol's dark modules as filled rectangles; `pixelsPerMm` maps millimetres to
// the painter's units.
inline void drawSymbol(QPainter& painter, const Symbol& symbol, qreal pixelsPerMm)
{
    const ZXing::BitMatrix matrix = matrixOf(symbol);
    const qreal w = symbol.module * pixelsPerMm;
    const qreal h = symbol.height > 0 ? symbol.height * pixelsPerMm / matrix.height() : w;
    const QPointF origin = symbol.at * pixelsPerMm;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int y = 0; y < matrix.height(); ++y) {
        for (int x = 0; x < matrix.width(); ++x) {
            // Runs of dark modules as one rectangle, as PDF generators write them.
            if (!matrix.get(x, y))
                continue;
            int end = x;
            while (end + 1 < matrix.width() && matrix.get(end + 1, y))
                ++end;
            painter.drawRect(QRectF(origin.x() + x * w, origin.y() + y * h, (end - x + 1) * w, h));
            x = end;
        }
    }
    painter.restore();
}

// Lines of "text" on the page, as tickets have them, drawn as grey bars: the page is not only
// the symbols, and no font (nor a display) is needed to write it.
inline void drawLines(QPainter& painter, qreal pixelsPerMm, int seed, QPointF at)
{
    QRandomGenerator widths(quint32(seed) + 1);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(90, 90, 90));
    for (int line = 0; line < 4; ++line) {
        const qreal width = 40 + widths.bounded(100);
        painter.drawRect(QRectF(QPointF(at.x(), at.y() + line * 6) * pixelsPerMm,
                                QSizeF(width, 3) * pixelsPerMm));
    }
    painter.restore();
}

struct PageSpec
{
    QList<Symbol> symbols;
    // A photo placed on the page (millimetres), as a scanner's PDF holds it.
    QImage photo;
    QRectF photoAt;
};

// A PDF of the pages, each `pageMm` (A4 by default). False when it cannot be written.
inline bool writePdf(const QString& path, const QList<PageSpec>& pages,
                     QSizeF pageMm = QSizeF(210, 297))
{
    QPdfWriter writer(path);
    constexpr int dpi = 1200;
    writer.setResolution(dpi);
    writer.setPageSize(QPageSize(pageMm, QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const qreal pixelsPerMm = dpi / 25.4;
    for (int index = 0; index < pages.size(); ++index) {
        if (index > 0)
            writer.newPage();
        const PageSpec& page = pages.at(index);
        drawLines(painter, pixelsPerMm, index, QPointF(20, 5));
        for (const Symbol& symbol : page.symbols)
            drawSymbol(painter, symbol, pixelsPerMm);
        if (!page.photo.isNull())
            painter.drawImage(
                QRectF(page.photoAt.topLeft() * pixelsPerMm, page.photoAt.size() * pixelsPerMm),
                page.photo);
    }
    return painter.end();
}

// A "scan" of a printed symbol: drawn at 200 dpi, turned a little, on grey paper with noise,
// blurred by a box filter, as a flatbed scanner gives it.
inline QImage scannedPhoto(const Symbol& symbol, QSizeF mm)
{
    constexpr qreal dpi = 200;
    const qreal pixelsPerMm = dpi / 25.4;
    QImage sheet((mm * pixelsPerMm).toSize(), QImage::Format_RGB32);
    sheet.fill(QColor(236, 232, 224));
    {
        QPainter painter(&sheet);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(sheet.width() / 2.0, sheet.height() / 2.0);
        painter.rotate(2.5);
        painter.translate(-sheet.width() / 2.0, -sheet.height() / 2.0);
        Symbol placed = symbol;
        placed.at = QPointF(10, 10);
        drawSymbol(painter, placed, pixelsPerMm);
    }
    QRandomGenerator noise(7);
    QImage scan(sheet.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < sheet.height(); ++y) {
        uchar* out = scan.scanLine(y);
        for (int x = 0; x < sheet.width(); ++x) {
            int sum = 0;
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int sx = std::clamp(x + dx, 0, sheet.width() - 1);
                    const int sy = std::clamp(y + dy, 0, sheet.height() - 1);
                    sum += qGray(sheet.pixel(sx, sy));
                    ++n;
                }
            }
            const int value = sum / n + int(noise.bounded(25)) - 12 + 20;
            out[x] = uchar(std::clamp(value, 0, 255));
        }
    }
    // Embedded as a scanner embeds it: a JPEG.
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        scan.save(&buffer, "JPEG", 70);
    }
    return QImage::fromData(jpeg, "JPEG");
}

// A PDF written by hand, for what Qt's writer does not make: `pages` pages of `mediaBox`
// sharing one content stream, `trailer` added to the trailer, `extra` objects numbered from
// 1000 (an encryption dictionary).
inline QByteArray handWrittenPdf(int pages, const QByteArray& mediaBox, const QByteArray& content,
                                 const QByteArray& trailer = {},
                                 const QList<QByteArray>& extra = {})
{
    QByteArray pdf = "%PDF-1.4\n";
    QList<QPair<int, qsizetype>> offsets;
    const auto object = [&](int number, const QByteArray& body) {
        offsets.append({number, pdf.size()});
        pdf += QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n";
    };
    object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    QByteArray kids;
    for (int i = 0; i < pages; ++i)
        kids += QByteArray::number(4 + i) + " 0 R ";
    object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>");
    object(3, "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
                  "\nendstream");
    for (int i = 0; i < pages; ++i)
        object(4 + i,
               "<< /Type /Page /Parent 2 0 R /MediaBox [" + mediaBox + "] /Contents 3 0 R >>");
    for (int i = 0; i < extra.size(); ++i)
        object(1000 + i, extra.at(i));
    std::sort(offsets.begin(), offsets.end());
    const qsizetype xref = pdf.size();
    const int size = offsets.last().first + 1;
    pdf += "xref\n0 " + QByteArray::number(size) + "\n";
    int next = 0;
    for (const auto& [number, at] : offsets) {
        for (; next < number; ++next)
            pdf += "0000000000 65535 f \n";
        pdf += QByteArray::number(at).rightJustified(10, '0') + " 00000 n \n";
        next = number + 1;
    }
    pdf += "trailer\n<< /Size " + QByteArray::number(size) + " /Root 1 0 R " + trailer +
           " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// A content stream like a scanned page of print without codes: many small dark marks in rows,
// which the reader looks through in every pass (`pageHeight` points tall, A4 wide).
inline QByteArray printedMarks(qreal pageHeight = 842)
{
    QByteArray content = "0 g\n";
    quint32 seed = 7;
    for (qreal y = pageHeight - 60; y > 60; y -= 14) {
        for (qreal x = 50; x < 540;) {
            seed = seed * 1103515245u + 12345u;
            const qreal width = 2 + (seed >> 16) % 7;
            content += QByteArray::number(x, 'f', 1) + ' ' + QByteArray::number(y, 'f', 1) + ' ' +
                       QByteArray::number(width, 'f', 1) + " 8 re f\n";
            x += width + 1.5;
        }
    }
    return content;
}

// A content stream that draws the symbol's modules, `module` points each, from (x, y) points
// (the page's top-left at `pageHeight`).
inline QByteArray symbolContent(const Symbol& symbol, qreal x, qreal y, qreal pageHeight)
{
    const ZXing::BitMatrix matrix = matrixOf(symbol);
    const qreal m = symbol.module / 25.4 * 72;
    QByteArray content = "0 g\n";
    for (int row = 0; row < matrix.height(); ++row) {
        for (int column = 0; column < matrix.width(); ++column) {
            if (matrix.get(column, row))
                content += QByteArray::number(x + column * m, 'f', 3) + ' ' +
                           QByteArray::number(pageHeight - y - (row + 1) * m, 'f', 3) + ' ' +
                           QByteArray::number(m, 'f', 3) + ' ' + QByteArray::number(m, 'f', 3) +
                           " re\n";
        }
    }
    return content + "f\n";
}

} // namespace DocumentFixtures

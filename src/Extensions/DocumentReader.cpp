#include "Extensions/DocumentReader.h"

#include "Extensions/LuminanceView.h"
#include "Platform/Strings.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPainter>
#include <QSvgRenderer>
#include <QThread>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <poppler-qt6.h>
#include <system_error>
#include <thread>

Q_LOGGING_CATEGORY(lcDocuments, "glimmet.documents", QtWarningMsg)

namespace {

using FoundCode = DocumentReader::FoundCode;
using Page = DocumentReader::Page;
using Result = DocumentReader::Result;
using Options = DocumentReader::Options;

constexpr qreal pointsPerInch = 72;
constexpr qreal cssPixelsPerInch = 96;
constexpr qreal mmPerInch = 25.4;
// The largest page a PDF file may have (200 inches); anything beyond is absurd.
constexpr qreal maxPageSide = 14400;
// Drawings given in few units (one a module, say) are drawn at least this large.
constexpr int minDrawingSide = 1200;

// Poppler's complaints about odd files go to our log category, not to the terminal of a
// command that reads them.
void quietPoppler()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Poppler::setDebugErrorFunction(
            [](const QString& message, const QVariant&) {
                qCDebug(lcDocuments).noquote() << message;
            },
            QVariant());
    });
}

// When a read must end: its time ran out, or its reader no longer wants it.
struct Limit
{
    QDeadlineTimer deadline;
    const std::atomic<bool>* cancel = nullptr;

    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
    bool due() const { return cancelled() || deadline.hasExpired(); }
};

// Poppler's abort callback: asked while it draws, so a long page stops when the read must.
bool expired(const QVariant& limit)
{
    return reinterpret_cast<const Limit*>(limit.value<quintptr>())->due();
}

QPointF centre(const FoundCode& code)
{
    QPointF sum;
    for (const QPoint& corner : code.corners)
        sum += QPointF(corner);
    return sum / 4;
}

qreal extent(const FoundCode& code)
{
    qreal side = 0;
    for (int i = 0; i < 4; ++i)
        side = std::max(side, QLineF(code.corners[i], code.corners[(i + 1) % 4]).length());
    return side;
}

// A code seen again in an overlapping tile (or the overview) is the same code: same text,
// about the same place.
bool seenBefore(const QList<FoundCode>& found, const FoundCode& code)
{
    return std::any_of(found.begin(), found.end(), [&](const FoundCode& other) {
        if (other.symbology != code.symbology || other.text != code.text)
            return false;
        const qreal reach = std::max({extent(other), extent(code), qreal(8)});
        return QLineF(centre(other), centre(code)).length() < reach;
    });
}

void offset(FoundCode& code, QPointF origin, qreal scale)
{
    for (QPoint& corner : code.corners)
        corner = (QPointF(corner) * scale + origin).toPoint();
}

// Draws a part of a page: `area` in pixels of the page drawn at `scale` (pixels a point for
// PDF, a user unit for SVG). A null image when the page cannot be drawn.
using Drawer = std::function<QImage(qreal scale, const QRect& area)>;

// The tiles of a page of `size` pixels: the whole page when it is within the bound,
// otherwise overlapping squares.
QList<QRect> tilesOf(QSize size)
{
    if (qint64(size.width()) * size.height() <= DocumentReader::maxTilePixels)
        return {QRect(QPoint(0, 0), size)};
    const int step = DocumentReader::tileSide - DocumentReader::tileOverlap;
    const auto starts = [step](int length) {
        QList<int> list;
        for (int at = 0;; at += step) {
            if (at + DocumentReader::tileSide >= length) {
                list.append(std::max(0, length - DocumentReader::tileSide));
                break;
            }
            list.append(at);
        }
        return list;
    };
    QList<QRect> tiles;
    for (int top : starts(size.height())) {
        for (int left : starts(size.width()))
            tiles.append(QRect(left, top, std::min(DocumentReader::tileSide, size.width()),
                               std::min(DocumentReader::tileSide, size.height())));
    }
    return tiles;
}

// The luminance of a drawn page. Pages are drawn on opaque paper, so alpha is ignored; the
// plain weighted sum is several times quicker than Qt's colour-managed conversion, and a page
// then costs little more to read than a picture of it.
QImage luminance(const QImage& drawn)
{
    const QImage picture = drawn.format() == QImage::Format_RGB32 ||
                                   drawn.format() == QImage::Format_ARGB32 ||
                                   drawn.format() == QImage::Format_ARGB32_Premultiplied
                               ? drawn
                               : drawn.convertToFormat(QImage::Format_RGB32);
    QImage gray(picture.size(), QImage::Format_Grayscale8);
    if (gray.isNull())
        return gray;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        uchar* out = gray.scanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = in[x];
            out[x] = uchar(luminanceOf(qRed(p), qGreen(p), qBlue(p)));
        }
    }
    return gray;
}

// A part of a page drawn, with its luminance (what the reader reads).
struct Drawing
{
    QImage colour; // kept only when asked for
    QImage gray;
};

Drawing drawOne(const Drawer& draw, qreal scale, const QRect& area, bool keepColour)
{
    Drawing drawing;
    QImage picture = draw(scale, area);
    if (picture.isNull())
        return drawing;
    drawing.gray = luminance(picture);
    if (keepColour)
        drawing.colour = std::move(picture);
    return drawing;
}

// Draws `area` at `scale`. With a second drawer (over a document of its own: a poppler
// document is not drawn from two threads), the lower half is drawn on another thread at the
// same time; drawing a page at 300 dpi costs about a quarter of reading it.
Drawing drawArea(const Drawer& draw, const Drawer& aside, qreal scale, const QRect& area,
                 bool keepColour)
{
    constexpr int leastHalf = 256;
    if (!aside || area.height() < 2 * leastHalf)
        return drawOne(draw, scale, area, keepColour);
    const int split = area.height() / 2;
    const QRect upperArea(area.x(), area.y(), area.width(), split);
    const QRect lowerArea(area.x(), area.y() + split, area.width(), area.height() - split);
    Drawing lower;
    std::thread helper;
    try {
        helper = std::thread([&] { lower = drawOne(aside, scale, lowerArea, keepColour); });
    } catch (const std::system_error&) {
        return drawOne(draw, scale, area, keepColour); // no thread to be had: all here
    }
    Drawing upper = drawOne(draw, scale, upperArea, keepColour);
    helper.join();
    if (upper.gray.isNull() || lower.gray.isNull())
        return {};
    // The halves one under the other (poppler may round a part's width its own way).
    const auto stack = [](const QImage& top, const QImage& bottom, QImage::Format format) {
        QImage whole(std::max(top.width(), bottom.width()), top.height() + bottom.height(), format);
        if (whole.isNull())
            return whole;
        whole.fill(Qt::white);
        const int bytesPerPixel = whole.depth() / 8;
        for (const auto& [part, first] : {std::pair{&top, 0}, std::pair{&bottom, top.height()}}) {
            const QImage same = part->format() == format ? *part : part->convertToFormat(format);
            const qsizetype bytes = qsizetype(same.width()) * bytesPerPixel;
            for (int y = 0; y < same.height(); ++y)
                std::memcpy(whole.scanLine(first + y), same.constScanLine(y), size_t(bytes));
        }
        return whole;
    };
    Drawing drawing;
    drawing.gray = stack(upper.gray, lower.gray, QImage::Format_Grayscale8);
    if (keepColour && !drawing.gray.isNull())
        drawing.colour = stack(upper.colour, lower.colour, QImage::Format_RGB32);
    return drawing;
}

enum class Drawn
{
    Yes,
    No,       // the page cannot be drawn
    TimedOut, // the document's time ran out
    Cancelled,
};

// Reads one page (`size` pixels at `scale`): whole, with every pass of the still-image reader,
// or, when larger than the bound, in tiles read by the common pass (small symbols need every
// pixel) and once whole at a smaller scale with every pass (large symbols, and those no overlap
// holds), as a large photo is read.
Drawn readPage(Page& page, QSize size, qreal scale, const Drawer& draw, const Drawer& aside,
               const Options& options, const Limit& limit)
{
    const auto stopped = [&limit] {
        return limit.cancelled() ? Drawn::Cancelled : Drawn::TimedOut;
    };
    page.size = size;
    const QList<QRect> tiles = tilesOf(size);
    bool drawn = false;
    QImage whole;
    for (const QRect& tile : tiles) {
        if (limit.due())
            return stopped();
        Drawing drawing =
            drawArea(draw, aside, scale, tile, tiles.size() == 1 && options.keepPictures);
        if (drawing.gray.isNull())
            continue;
        drawn = true;
        // Poppler rounds a page's pixels its own way: the corners are in the pixels drawn.
        if (tiles.size() == 1)
            page.size = drawing.gray.size();
        whole = std::move(drawing.colour);
        const QImage gray = std::move(drawing.gray);
        const QList<FoundCode> found =
            tiles.size() == 1 ? CodeReader::read(gray) : CodeReader::readPlain(gray);
        for (FoundCode code : found) {
            // A symbol cut by a tile's edge is read whole in its neighbour.
            if (tiles.size() > 1 && !code.text)
                continue;
            offset(code, tile.topLeft(), 1);
            if (!seenBefore(page.codes, code))
                page.codes.append(code);
        }
    }
    if (limit.due())
        return stopped();
    if (!drawn)
        return Drawn::No;
    if (tiles.size() > 1) {
        // Large symbols (and any cut in a way no overlap holds) in the whole page, smaller.
        const qreal factor =
            std::sqrt(qreal(CodeReader::previewPixels) / (qreal(size.width()) * size.height()));
        const QSize small = (QSizeF(size) * factor).toSize();
        const QImage overview =
            drawArea(draw, aside, scale * factor, QRect(QPoint(0, 0), small), false).gray;
        for (FoundCode code : CodeReader::read(overview)) {
            if (!code.text)
                continue;
            offset(code, QPointF(), 1 / factor);
            if (!seenBefore(page.codes, code))
                page.codes.append(code);
        }
    }
    if (limit.due())
        return stopped();
    std::stable_partition(page.codes.begin(), page.codes.end(),
                          [](const FoundCode& code) { return code.text.has_value(); });

    const bool decoded = std::any_of(page.codes.begin(), page.codes.end(),
                                     [](const FoundCode& code) { return code.text; });
    if (options.keepPictures && decoded) {
        const qreal factor =
            std::min(1.0, qreal(options.pictureSide) / std::max(size.width(), size.height()));
        const QSize small = (QSizeF(size) * factor).toSize().expandedTo(QSize(1, 1));
        page.picture = !whole.isNull()
                           ? whole.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           : draw(scale * factor, QRect(QPoint(0, 0), small));
    }
    return limit.due() ? stopped() : Drawn::Yes;
}

QString millimetres(QSizeF points)
{
    return QStringLiteral("%1 × %2 mm")
        .arg(qRound(points.width() / pointsPerInch * mmPerInch))
        .arg(qRound(points.height() / pointsPerInch * mmPerInch));
}

using PdfLoader = std::function<std::unique_ptr<Poppler::Document>()>;

// Without antialiasing: module edges land on whole pixels, which the reader takes as well, and
// drawing costs a fraction (poppler's antialiasing samples each pixel many times).
void prepare(Poppler::Document& document)
{
    document.setRenderHint(Poppler::Document::Antialiasing, false);
    document.setRenderHint(Poppler::Document::TextAntialiasing, false);
}

// `load` loads the document from the file or the bytes, once for each thread that draws from
// it; `end` the file's last bytes.
Result readPdf(const PdfLoader& load, const QByteArray& end, const Options& options)
{
    Result result;
    const std::unique_ptr<Poppler::Document> document = load();
    if (!document) {
        result.error = Strings::text("t_doc_pdf_unreadable");
        return result;
    }
    if (document->isLocked()) {
        result.error = Strings::text("t_doc_pdf_locked");
        return result;
    }
    // A file cut short is read as far as it goes; its reader hears that pages may be missing.
    if (!end.contains("%%EOF"))
        result.notes.append(Strings::text("t_doc_pdf_cut_short"));
    result.pageCount = document->numPages();
    if (result.pageCount <= 0) {
        result.error = Strings::text("t_doc_pdf_no_pages");
        return result;
    }
    prepare(*document);
    // The same document again for a second thread to draw from, loaded when first needed.
    std::unique_ptr<Poppler::Document> second;
    bool secondTried = QThread::idealThreadCount() < 2;

    const Limit limit{QDeadlineTimer(options.timeLimitMs), options.cancel};
    const QVariant payload = QVariant::fromValue(reinterpret_cast<quintptr>(&limit));
    const int count = std::min(result.pageCount, DocumentReader::maxPages);
    if (result.pageCount > count)
        result.notes.append(Strings::text("t_doc_too_many_pages").arg(result.pageCount).arg(count));
    QStringList absurd;
    QStringList undrawable;
    for (int index = 0; index < count; ++index) {
        if (limit.cancelled()) {
            result.cancelled = true;
            return result;
        }
        if (limit.deadline.hasExpired()) {
            result.notes.append(Strings::text("t_doc_pages_timed_out")
                                    .arg(options.timeLimitMs / 1000)
                                    .arg(index + 1)
                                    .arg(count));
            break;
        }
        const std::unique_ptr<Poppler::Page> pdfPage = document->page(index);
        if (!pdfPage) {
            undrawable.append(QString::number(index + 1));
            continue;
        }
        const QSizeF points = pdfPage->pageSizeF();
        const qreal scale = options.dpi / pointsPerInch;
        if (!(points.width() >= 1 && points.height() >= 1) || !std::isfinite(points.width()) ||
            !std::isfinite(points.height())) {
            absurd.append(Strings::text("t_doc_page_no_size").arg(index + 1));
            continue;
        }
        const qreal width = std::ceil(points.width() * scale);
        const qreal height = std::ceil(points.height() * scale);
        const qreal atReadingDpi = DocumentReader::readingDpi / pointsPerInch;
        if (points.width() * atReadingDpi * points.height() * atReadingDpi >
                qreal(DocumentReader::maxPagePixels) ||
            std::max(points.width(), points.height()) > maxPageSide) {
            absurd.append(
                Strings::text("t_doc_page_too_large").arg(index + 1).arg(millimetres(points)));
            continue;
        }
        const Drawer draw = [&](qreal pixelsPerPoint, const QRect& area) -> QImage {
            // Poppler allocates with new: a page it cannot hold is a page not drawn.
            try {
                return pdfPage->renderToImage(pixelsPerPoint * pointsPerInch,
                                              pixelsPerPoint * pointsPerInch, area.x(), area.y(),
                                              area.width(), area.height(), Poppler::Page::Rotate0,
                                              nullptr, nullptr, expired, payload);
            } catch (const std::bad_alloc&) {
                return QImage();
            }
        };
        if (!secondTried) {
            secondTried = true;
            second = load();
            if (second && !second->isLocked())
                prepare(*second);
            else
                second.reset();
        }
        std::unique_ptr<Poppler::Page> secondPage = second ? second->page(index) : nullptr;
        Drawer aside;
        if (secondPage) {
            aside = [&](qreal pixelsPerPoint, const QRect& area) -> QImage {
                try {
                    return secondPage->renderToImage(
                        pixelsPerPoint * pointsPerInch, pixelsPerPoint * pointsPerInch, area.x(),
                        area.y(), area.width(), area.height(), Poppler::Page::Rotate0, nullptr,
                        nullptr, expired, payload);
                } catch (const std::bad_alloc&) {
                    return QImage();
                }
            };
        }
        Page page;
        page.number = index + 1;
        switch (
            readPage(page, QSize(int(width), int(height)), scale, draw, aside, options, limit)) {
        case Drawn::Yes:
            result.pages.append(page);
            break;
        case Drawn::No:
            undrawable.append(QString::number(index + 1));
            break;
        case Drawn::TimedOut:
            result.notes.append(Strings::text("t_doc_pages_timed_out")
                                    .arg(options.timeLimitMs / 1000)
                                    .arg(index + 1)
                                    .arg(count));
            index = count;
            break;
        case Drawn::Cancelled:
            result.cancelled = true;
            return result;
        }
    }
    result.notes.append(absurd);
    if (!undrawable.isEmpty())
        result.notes.append(
            Strings::text("t_doc_page_undrawable").arg(undrawable.join(QStringLiteral(", "))));
    if (result.pages.isEmpty() && result.error.isEmpty()) {
        result.error = result.notes.isEmpty() ? Strings::text("t_doc_no_page_drawn")
                                              : result.notes.join(QStringLiteral("; "));
        result.notes.clear();
    }
    return result;
}

Result readSvg(const QByteArray& bytes, const Options& options)
{
    Result result;
    if (bytes.size() > DocumentReader::maxSvgBytes) {
        result.error =
            Strings::text("t_doc_svg_too_big").arg(DocumentReader::maxSvgBytes / (1024 * 1024));
        return result;
    }
    QString why;
    int dropped = 0;
    // Without a display connection (the command line) there are no fonts: text, which holds
    // no code, is left out of the drawing.
    const bool fonts = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    const QByteArray clean = DocumentReader::sanitizedSvg(bytes, &why, &dropped, fonts);
    if (clean.isEmpty()) {
        result.error = why;
        return result;
    }
    if (dropped > 0)
        result.notes.append(Strings::text("t_doc_svg_outside_files"));
    QSvgRenderer renderer(clean);
    if (!renderer.isValid()) {
        result.error = Strings::text("t_doc_svg_unreadable");
        return result;
    }
    QSizeF units = renderer.defaultSize();
    if (units.isEmpty())
        units = renderer.viewBoxF().size();
    if (!(units.width() > 0 && units.height() > 0) || !std::isfinite(units.width()) ||
        !std::isfinite(units.height())) {
        result.error = Strings::text("t_doc_svg_no_size");
        return result;
    }
    result.pageCount = 1;
    qreal scale = options.dpi / cssPixelsPerInch;
    const qreal minSide = minDrawingSide * options.dpi / DocumentReader::readingDpi;
    scale = std::max(scale, minSide / std::max(units.width(), units.height()));
    const qreal width = std::ceil(units.width() * scale);
    const qreal height = std::ceil(units.height() * scale);
    const qreal atReadingDpi = scale * DocumentReader::readingDpi / options.dpi;
    if (units.width() * atReadingDpi * units.height() * atReadingDpi >
        qreal(DocumentReader::maxPagePixels)) {
        result.error = Strings::text("t_doc_svg_too_large")
                           .arg(millimetres(units * (pointsPerInch / cssPixelsPerInch)));
        return result;
    }
    const QRectF whole(0, 0, units.width(), units.height());
    const Drawer draw = [&](qreal unitsScale, const QRect& area) {
        QImage picture(area.size(), QImage::Format_ARGB32_Premultiplied);
        if (picture.isNull())
            return picture;
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-area.topLeft());
        renderer.render(&painter, QRectF(whole.topLeft(), whole.size() * unitsScale));
        return picture;
    };
    Page page;
    page.number = 1;
    switch (readPage(page, QSize(int(width), int(height)), scale, draw, Drawer(), options,
                     Limit{QDeadlineTimer(options.timeLimitMs), options.cancel})) {
    case Drawn::Yes:
        break;
    case Drawn::Cancelled:
        result.cancelled = true;
        return result;
    case Drawn::No:
        result.error = Strings::text("t_doc_svg_undrawable");
        return result;
    case Drawn::TimedOut:
        result.error = Strings::text("t_doc_svg_timed_out").arg(options.timeLimitMs / 1000);
        return result;
    }
    result.pages.append(page);
    return result;
}

// Links inside the drawing ("#id") and embedded data stay; anything else would be a file or an
// address to fetch.
bool isOutsideLink(const QXmlStreamAttribute& attribute)
{
    if (attribute.name() != QLatin1String("href") &&
        attribute.qualifiedName() != QLatin1String("xlink:href") &&
        !attribute.qualifiedName().endsWith(QLatin1String(":href")))
        return false;
    const QStringView value = attribute.value().trimmed();
    return !value.startsWith(QLatin1Char('#')) &&
           !value.startsWith(QLatin1String("data:"), Qt::CaseInsensitive);
}

// Whether `head` begins, past white space, a byte-order mark, the XML declaration, comments
// and a document type, with an <svg element.
bool looksLikeSvg(const QByteArray& head)
{
    qsizetype at = head.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (at < head.size()) {
        while (at < head.size() && std::isspace(static_cast<unsigned char>(head[at])))
            ++at;
        if (head.mid(at, 4) == "<svg" || head.mid(at, 4).startsWith("<svg"))
            return true;
        if (head.mid(at, 5) == "<?xml" || head.mid(at, 4) == "<!--" ||
            head.mid(at, 9) == "<!DOCTYPE") {
            const QByteArray end = head.mid(at, 4) == "<!--" ? "-->" : ">";
            // A document type with an internal subset ends with "]>".
            const qsizetype close = head.mid(at, 9) == "<!DOCTYPE" && head.indexOf('[', at) >= 0 &&
                                            head.indexOf('[', at) < head.indexOf('>', at)
                                        ? head.indexOf("]>", at)
                                        : head.indexOf(end, at);
            if (close < 0)
                return false;
            at = close + (end == "-->" ? 3 : 1) + (head.at(close) == ']' ? 1 : 0);
            continue;
        }
        return false;
    }
    return false;
}

} // namespace

int DocumentReader::Result::decodedCount() const
{
    int count = 0;
    for (const Page& page : pages)
        count += int(std::count_if(page.codes.begin(), page.codes.end(),
                                   [](const FoundCode& code) { return code.text; }));
    return count;
}

DocumentReader::Format DocumentReader::format(const QByteArray& head, const QString& fileName)
{
    // Readers accept the PDF header a little way into the file, after a mail header or junk.
    const qsizetype pdf = head.indexOf("%PDF-");
    if (pdf >= 0 && pdf < 1024)
        return Format::Pdf;
    if (looksLikeSvg(head))
        return Format::Svg;
    if (fileName.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive) && head.contains("<svg"))
        return Format::Svg;
    return Format::None;
}

DocumentReader::Format DocumentReader::format(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return Format::None;
    return format(file.read(8192), path);
}

DocumentReader::Result DocumentReader::read(const QString& path, const Options& options)
{
    Result result;
    const QFileInfo info(path);
    QFile file(path);
    if (!info.isFile()) {
        result.error =
            info.exists() ? Strings::text("t_doc_not_a_file") : Strings::text("t_doc_no_such_file");
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    const Format kind = format(file.peek(8192), path);
    if (kind == Format::Svg && file.size() > maxSvgBytes)
        return read(QByteArray(maxSvgBytes + 1, ' '), kind, options);
    if (kind == Format::Pdf) {
        // Poppler reads the file itself, as it needs it: a large scan is not copied whole.
        file.seek(std::max<qint64>(0, file.size() - 1024));
        const QByteArray end = file.read(1024);
        quietPoppler();
        return readPdf([&path] { return Poppler::Document::load(path); }, end, options);
    }
    return read(file.readAll(), kind, options);
}

DocumentReader::Result DocumentReader::read(const QByteArray& bytes, Format format,
                                            const Options& options)
{
    switch (format) {
    case Format::Pdf:
        quietPoppler();
        return readPdf([&bytes] { return Poppler::Document::loadFromData(bytes); },
                       bytes.right(1024), options);
    case Format::Svg:
        return readSvg(bytes, options);
    case Format::None:
        break;
    }
    Result result;
    result.error = Strings::text("t_doc_not_a_document");
    return result;
}

QByteArray DocumentReader::sanitizedSvg(const QByteArray& svg, QString* why, int* droppedReferences,
                                        bool keepText)
{
    const auto fail = [why](const QString& text) {
        if (why)
            *why = text;
        return QByteArray();
    };
    int dropped = 0;
    QByteArray out;
    QXmlStreamReader reader(svg);
    reader.setNamespaceProcessing(false);
    QXmlStreamWriter writer(&out);
    writer.writeStartDocument();
    bool rootSeen = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD: {
            // Entities are expanded here, once, within a bound: none may refer to another
            // (the "billion laughs"), and all their uses together stay within the size bound.
            qint64 expanded = svg.size();
            for (const QXmlStreamEntityDeclaration& entity : reader.entityDeclarations()) {
                if (!entity.systemId().isEmpty() || !entity.publicId().isEmpty()) {
                    ++dropped; // an outside entity is never read
                    continue;
                }
                const QString value = entity.value().toString();
                if (value.contains(QLatin1Char('&')) || value.contains(QLatin1Char('%')))
                    return fail(Strings::text("t_doc_svg_entity_bomb"));
                const QByteArray use = '&' + entity.name().toUtf8() + ';';
                expanded += qint64(svg.count(use)) * value.toUtf8().size();
                if (expanded > maxSvgBytes)
                    return fail(Strings::text("t_doc_svg_entities_too_big")
                                    .arg(maxSvgBytes / (1024 * 1024)));
            }
            break;
        }
        case QXmlStreamReader::StartElement: {
            if (!rootSeen && reader.name() != QLatin1String("svg"))
                return fail(Strings::text("t_doc_not_svg"));
            rootSeen = true;
            // Elements that only show an outside file are left out whole.
            const QXmlStreamAttributes attributes = reader.attributes();
            const bool outside = std::any_of(
                attributes.begin(), attributes.end(),
                [](const QXmlStreamAttribute& attribute) { return isOutsideLink(attribute); });
            if (outside &&
                (reader.name() == QLatin1String("image") || reader.name() == QLatin1String("use") ||
                 reader.name() == QLatin1String("feImage"))) {
                ++dropped;
                reader.skipCurrentElement();
                break;
            }
            if (!keepText && (reader.name() == QLatin1String("text") ||
                              reader.name() == QLatin1String("textArea"))) {
                reader.skipCurrentElement();
                break;
            }
            writer.writeStartElement(reader.qualifiedName().toString());
            for (const QXmlStreamNamespaceDeclaration& ns : reader.namespaceDeclarations()) {
                writer.writeAttribute(ns.prefix().isEmpty()
                                          ? QStringLiteral("xmlns")
                                          : QStringLiteral("xmlns:") + ns.prefix().toString(),
                                      ns.namespaceUri().toString());
            }
            for (const QXmlStreamAttribute& attribute : attributes) {
                if (isOutsideLink(attribute)) {
                    ++dropped;
                    continue;
                }
                writer.writeAttribute(attribute.qualifiedName().toString(),
                                      attribute.value().toString());
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (reader.isCDATA())
                writer.writeCDATA(reader.text().toString());
            else
                writer.writeCharacters(reader.text().toString());
            if (out.size() > maxSvgBytes)
                return fail(
                    Strings::text("t_doc_svg_expands_too_big").arg(maxSvgBytes / (1024 * 1024)));
            break;
        case QXmlStreamReader::EntityReference:
            // An entity the document does not declare (or an outside one): left out.
            ++dropped;
            break;
        default:
            // Comments and processing instructions (a style sheet to fetch) are left out.
            break;
        }
    }
    if (reader.hasError())
        return fail(Strings::text("t_doc_svg_malformed")
                        .arg(reader.errorString())
                        .arg(reader.lineNumber()));
    if (!rootSeen)
        return fail(Strings::text("t_doc_not_svg"));
    writer.writeEndDocument();
    if (droppedReferences)
        *droppedReferences = dropped;
    return out;
}

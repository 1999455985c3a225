// Reading documents: a one-page A4 PDF with one code next to a PNG of the same page at the same
// resolution (the cost of drawing the page, target <= 1.3), and the pages read a second from a
// 20-page document.
//
// Pages without a code, as most scanned documents are, beside plain readers in the same run:
// a scanned-looking A4 page at 300 dpi (grey paper, noise, lines of words) read from a PNG
// file by ours, by a bare ReadBarcodes of zxing-cpp and by zbar, each from the file (target:
// ours <= 2 x the faster peer); and a scanned PDF of such pages read by ours and by drawing
// each page with poppler at 300 dpi and reading it with a bare ReadBarcodes (target <= 1.5).
// clang-format off
// zbar first: zxing-cpp defines macros named like zbar C++ wrapper classes.
#include <zbar.h>
// clang-format on
#include "Extensions/CodeReader.h"
#include "Extensions/DocumentReader.h"
#include "Extensions/ImageLoader.h"
#include "RatioReporter.h"
#include "support/DocumentFixtures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <ZXing/ReadBarcode.h>
#include <benchmark/benchmark.h>
#include <poppler-qt6.h>

using namespace DocumentFixtures;

namespace {

// Times the reading of generated documents whose files are made on first use and kept in one
// temporary folder until the program ends. Each benchmark asks for its path before its loop, so
// making the file is not timed. The PNG is drawn from the one-page PDF, so asking for it makes the
// PDF first if need be. The loops also check what was read, so that a failed read does not pass
// for a fast one.
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

const QString& onePagePdf()
{
    static const QString path = [] {
        const QString file = folder().filePath(QStringLiteral("ticket.pdf"));
        writePdf(file, {{{qrTicket()}, {}, {}}});
        return file;
    }();
    return path;
}

// The same page drawn at the reading resolution, as a PNG file.
const QString& onePagePng()
{
    static const QString path = [] {
        DocumentReader::Options options;
        options.keepPictures = true;
        // 1 << 20 is 1 048 576 pixels, far above the roughly 3508 of an A4 page's long side at 300
        // dpi, so this limit leaves the picture at full size.
        options.pictureSide = 1 << 20;
        const DocumentReader::Result result = DocumentReader::read(onePagePdf(), options);
        const QString file = folder().filePath(QStringLiteral("ticket.png"));
        result.pages.value(0).picture.convertToFormat(QImage::Format_Grayscale8).save(file);
        return file;
    }();
    return path;
}

const QString& twentyPages()
{
    static const QString path = [] {
        QList<PageSpec> pages;
        for (int i = 0; i < 20; ++i) {
            // The kinds take turns: pages 0, 3, 6 are Aztec, 1, 4, 7 PDF417 and 2, 5, 8 QR, which
            // makes 7, 7 and 6 over the 20 pages. The page number added to the text makes every
            // symbol different.
            Symbol symbol = i % 3 == 0 ? aztecTicket() : i % 3 == 1 ? pdf417Ticket() : qrTicket();
            symbol.text += QStringLiteral(" %1").arg(i);
            pages.append({{symbol}, {}, {}});
        }
        const QString file = folder().filePath(QStringLiteral("twenty.pdf"));
        writePdf(file, pages);
        return file;
    }();
    return path;
}

// A page of text as a flatbed scanner gives it at 300 dpi: grey paper with noise, words as
// dark blobs of a letter's height in lines, margins, and a little blur from the optics.
QImage scannedTextPage(int seed)
{
    const QSize size(2480, 3508);
    QImage page(size, QImage::Format_Grayscale8);
    page.fill(232);
    QRandomGenerator random(quint32(seed) * 7919u + 11u);
    {
        QPainter painter(&page);
        painter.setPen(Qt::NoPen);
        for (int y = 300; y < size.height() - 300; y += 58) {
            if (random.bounded(9) == 0)
                continue; // a paragraph's end
            int x = 240;
            const int end = size.width() - 240 - int(random.bounded(400));
            while (x < end) {
                const int word = 40 + int(random.bounded(260));
                // Letters: strokes of a word, some rising above the line.
                for (int letter = x; letter < std::min(x + word, end); letter += 22) {
                    const int tall = random.bounded(4) == 0 ? 44 : 30;
                    const int ink = 30 + int(random.bounded(50));
                    painter.setBrush(QColor(ink, ink, ink));
                    painter.drawRect(letter, y + 44 - tall, 14 + int(random.bounded(6)), tall);
                }
                x += word + 30;
            }
        }
    }
    // Sensor noise, then a 3 x 3 box blur.
    for (int y = 0; y < size.height(); ++y) {
        uchar* row = page.scanLine(y);
        for (int x = 0; x < size.width(); ++x)
            row[x] = uchar(std::clamp(int(row[x]) + int(random.bounded(31)) - 15, 0, 255));
    }
    QImage blurred(size, QImage::Format_Grayscale8);
    for (int y = 0; y < size.height(); ++y) {
        uchar* out = blurred.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            int sum = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                const uchar* in = page.constScanLine(std::clamp(y + dy, 0, size.height() - 1));
                for (int dx = -1; dx <= 1; ++dx)
                    sum += in[std::clamp(x + dx, 0, size.width() - 1)];
            }
            out[x] = uchar(sum / 9);
        }
    }
    return blurred;
}

const QString& scannedPagePng()
{
    static const QString path = [] {
        const QString file = folder().filePath(QStringLiteral("scan.png"));
        scannedTextPage(0).save(file);
        return file;
    }();
    return path;
}

constexpr int scannedPages = 5;

// A scanner's PDF: each page one JPEG picture of the whole sheet.
const QString& scannedPdf()
{
    static const QString path = [] {
        QList<PageSpec> pages;
        for (int i = 0; i < scannedPages; ++i) {
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            scannedTextPage(i).save(&buffer, "JPEG", 75);
            pages.append({{}, QImage::fromData(jpeg, "JPEG"), QRectF(0, 0, 210, 297)});
        }
        const QString file = folder().filePath(QStringLiteral("scan.pdf"));
        writePdf(file, pages);
        return file;
    }();
    return path;
}

ZXing::BarcodeFormats ourFormats()
{
    using ZXing::BarcodeFormat;
    return BarcodeFormat::UPCE | BarcodeFormat::UPCA | BarcodeFormat::EAN8 | BarcodeFormat::EAN13 |
           BarcodeFormat::Code39 | BarcodeFormat::Code93 | BarcodeFormat::Code128 |
           BarcodeFormat::ITF | BarcodeFormat::QRCode | BarcodeFormat::Aztec |
           BarcodeFormat::DataMatrix | BarcodeFormat::PDF417;
}

// zxing-cpp alone, with its default options, as its command-line reader runs it.
size_t zxingRead(const QImage& picture)
{
    const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    return ZXing::ReadBarcodes(ZXing::ImageView(gray.constBits(), gray.width(), gray.height(),
                                                ZXing::ImageFormat::Lum, int(gray.bytesPerLine())),
                               ZXing::DecodeHints().setFormats(ourFormats()))
        .size();
}

void ScanPage_Ours(benchmark::State& state)
{
    const QString path = scannedPagePng();
    for (auto _ : state) {
        if (!CodeReader::readImageFile(path).isEmpty())
            state.SkipWithError("a code on a page without one");
    }
}

void ScanPage_Zxing(benchmark::State& state)
{
    const QString path = scannedPagePng();
    for (auto _ : state)
        benchmark::DoNotOptimize(zxingRead(QImage(path)));
}

void ScanPage_Zbar(benchmark::State& state)
{
    const QString path = scannedPagePng();
    for (auto _ : state) {
        const QImage gray = QImage(path).convertToFormat(QImage::Format_Grayscale8);
        QByteArray pixels;
        pixels.reserve(qsizetype(gray.width()) * gray.height());
        for (int y = 0; y < gray.height(); ++y)
            pixels.append(reinterpret_cast<const char*>(gray.constScanLine(y)), gray.width());
        zbar::zbar_image_scanner_t* scanner = zbar::zbar_image_scanner_create();
        zbar::zbar_image_t* image = zbar::zbar_image_create();
        zbar::zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
        zbar::zbar_image_set_size(image, unsigned(gray.width()), unsigned(gray.height()));
        zbar::zbar_image_set_data(image, pixels.constData(), size_t(pixels.size()), nullptr);
        benchmark::DoNotOptimize(zbar::zbar_scan_image(scanner, image));
        zbar::zbar_image_destroy(image);
        zbar::zbar_image_scanner_destroy(scanner);
    }
}

void ScanPdf_Ours(benchmark::State& state)
{
    const QString path = scannedPdf();
    for (auto _ : state) {
        const DocumentReader::Result result = DocumentReader::read(path);
        if (result.pages.size() != scannedPages || result.decodedCount() != 0)
            state.SkipWithError("pages left out, or a code where there is none");
    }
}

// Each page drawn at 300 dpi by poppler, then read by zxing-cpp alone.
void ScanPdf_DrawAndZxing(benchmark::State& state)
{
    const QString path = scannedPdf();
    for (auto _ : state) {
        const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
        if (!document) {
            state.SkipWithError("the document cannot be opened");
            break;
        }
        for (int i = 0; i < document->numPages(); ++i) {
            const std::unique_ptr<Poppler::Page> page = document->page(i);
            benchmark::DoNotOptimize(zxingRead(page->renderToImage(300, 300)));
        }
    }
}

void Pdf_OnePage(benchmark::State& state)
{
    const QString path = onePagePdf();
    for (auto _ : state) {
        const DocumentReader::Result result = DocumentReader::read(path);
        if (result.decodedCount() != 1)
            state.SkipWithError("the page's code was not read");
    }
}

void Png_OnePage(benchmark::State& state)
{
    const QString path = onePagePng();
    for (auto _ : state) {
        QString why;
        // Loading the file is timed along with finding the code, since the PDF side also starts
        // from a file on each pass.
        const QImage page = ImageLoader::read(path, &why);
        if (CodeReader::read(page).isEmpty())
            state.SkipWithError("the page's code was not read");
    }
}

void Pdf_TwentyPages(benchmark::State& state)
{
    const QString path = twentyPages();
    for (auto _ : state) {
        const DocumentReader::Result result = DocumentReader::read(path);
        if (result.pages.size() != 20)
            state.SkipWithError("pages left out");
    }
    // Two iterations make 40 pages. kIsRate divides that by the elapsed time, which is wall time
    // because of UseRealTime.
    state.SetItemsProcessed(state.iterations() * 20);
    state.counters["pages/s"] =
        benchmark::Counter(double(state.iterations() * 20), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(Pdf_OnePage)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(Png_OnePage)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(Pdf_TwentyPages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(ScanPage_Ours)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(ScanPage_Zxing)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(ScanPage_Zbar)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(ScanPdf_Ours)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);
BENCHMARK(ScanPdf_DrawAndZxing)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(
        {{"one A4 page: PDF / PNG of the page at 300 dpi", "Pdf_OnePage/repeats:5/real_time",
          "Png_OnePage/repeats:5/real_time", 1.3},
         {"scanned page without a code: ours / zxing-cpp alone",
          "ScanPage_Ours/repeats:5/real_time", "ScanPage_Zxing/repeats:5/real_time", 2},
         {"scanned page without a code: ours / zbar alone", "ScanPage_Ours/repeats:5/real_time",
          "ScanPage_Zbar/repeats:5/real_time", 2},
         {"scanned PDF without codes: ours / poppler + zxing-cpp per page",
          "ScanPdf_Ours/iterations:1/repeats:3/real_time",
          "ScanPdf_DrawAndZxing/iterations:1/repeats:3/real_time", 1.5}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

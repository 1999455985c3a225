// Reading documents: a one-page A4 PDF with one code next to a PNG of the same page at the same
// resolution (the cost of drawing the page, target <= 1.3), and the pages read a second from a
// 20-page document.
#include "Extensions/CodeReader.h"
#include "Extensions/DocumentReader.h"
#include "Extensions/ImageLoader.h"
#include "RatioReporter.h"
#include "support/DocumentFixtures.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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

// These settings become part of the benchmark's name, here "Pdf_OnePage/repeats:5/real_time".
// Changing the repetitions or the clock means changing the names given to RatioReporter in main
// too.
BENCHMARK(Pdf_OnePage)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(Png_OnePage)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(Pdf_TwentyPages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(
        {{"one A4 page: PDF / PNG of the page at 300 dpi", "Pdf_OnePage/repeats:5/real_time",
          "Png_OnePage/repeats:5/real_time", 1.3}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

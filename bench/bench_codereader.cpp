// The code reader on camera-sized luminance frames, next to one bare zxing-cpp call on the
// same buffer: the stateless reads, and the camera's frame reader frame after frame.
#include "Extensions/CodeReader.h"
#include "RatioReporter.h"

#include <QImage>
#include <QPainter>
#include <ZXing/ReadBarcode.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <qrencode.h>
#include <string>
#include <vector>

namespace {

// A busy grey scene (shading, noise, boxes of other greys), with a QR code of a 100-byte
// link in the middle when `withCode`.
QImage frame(int width, int height, bool withCode)
{
    // One byte per pixel, so the finished buffer can be handed to both readers as luminance
    // without a conversion.
    QImage image(width, height, QImage::Format_Grayscale8);
    // The fixed seed and the wrapping 32-bit arithmetic give the same sequence on each call, so a
    // scene with a code and one without share the same background.
    quint32 seed = 12345;
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int y = 0; y < height; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // The shade stays between 70 and 170. The top four bits of the random number give 0 to
            // 15, less 8, so the noise is -8 to 7 and the pixel stays within 62 to 177.
            const double shade = 120 + 50 * std::sin(x / 97.0) * std::cos(y / 131.0);
            line[x] = uchar(std::clamp(shade + int(next() >> 28) - 8, 0.0, 255.0));
        }
    }
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 40; ++i) {
        // Boxes are 20 to 219 pixels wide and 20 to 179 high. One that starts near the right or
        // bottom border runs over it and is clipped by the painter.
        const int w = 20 + int(next() % 200), h = 20 + int(next() % 160);
        painter.setBrush(QColor::fromHsv(0, 0, int(next() % 256)));
        painter.drawRect(int(next() % uint(width)), int(next() % uint(height)), w, h);
    }
    // The code is drawn last, so that no box covers it.
    if (withCode) {
        const QByteArray url = "https://www.example.com/products/glimmet/scanner?item=1234567890"
                               "&ref=benchmark&lang=en&v=42";
        QRcode* code = QRcode_encodeData(
            int(url.size()), reinterpret_cast<const unsigned char*>(url.data()), 0, QR_ECLEVEL_L);
        // The module size follows the height: 6 pixels at 720 lines, 9 at 1080. The side adds the
        // quiet zone of four modules at each edge. For this link the symbol is 37 modules wide, so
        // at 1280x720 the side is (37 + 8) * 6 = 270, left is 505 and top is 225.
        const int module = height / 120;
        const int side = (code->width + 8) * module;
        const int left = (width - side) / 2, top = (height - side) / 2;
        painter.setBrush(Qt::white);
        painter.drawRect(left, top, side, side);
        painter.setBrush(Qt::black);
        for (int y = 0; y < code->width; ++y) {
            for (int x = 0; x < code->width; ++x) {
                // Only the lowest bit of a libqrencode module byte tells black from white; the
                // higher bits describe the module's role and must be masked off.
                if (code->data[y * code->width + x] & 1)
                    painter.drawRect(left + (x + 4) * module, top + (y + 4) * module, module,
                                     module);
            }
        }
        QRcode_free(code);
    }
    return image;
}

// The formats the bare call searches for. This set decides the cost that the ratios are divided
// by, so changing it shifts them all.
ZXing::BarcodeFormats thirteenFormats()
{
    using ZXing::BarcodeFormat;
    return BarcodeFormat::UPCE | BarcodeFormat::UPCA | BarcodeFormat::EAN8 | BarcodeFormat::EAN13 |
           BarcodeFormat::Code39 | BarcodeFormat::Code93 | BarcodeFormat::Code128 |
           BarcodeFormat::ITF | BarcodeFormat::QRCode | BarcodeFormat::Aztec |
           BarcodeFormat::DataMatrix | BarcodeFormat::PDF417;
}

struct Frame
{
    // Ends the benchmark names and is used again to look up the ratios, so it must be unique among
    // the frames.
    const char* name;
    int width;
    int height;
    bool withCode;
};

const Frame frames[] = {
    {"720p/code", 1280, 720, true},
    {"720p/none", 1280, 720, false},
    {"1080p/code", 1920, 1080, true},
    {"1080p/none", 1920, 1080, false},
};

// Wraps the caller's pixels without copying them. The row stride is passed on because QImage may
// pad its lines beyond the width.
ZXing::Results bareRead(const LuminanceView& view)
{
    const ZXing::ImageView zx(view.data, view.width, view.height, ZXing::ImageFormat::Lum,
                              view.rowStride);
    return ZXing::ReadBarcodes(zx, ZXing::DecodeHints().setFormats(thirteenFormats()));
}

// Registers the benchmarks for each frame under names that main builds again for the ratios; it
// must run before the benchmarks are started.
void registerAll()
{
    for (const Frame& f : frames) {
        const QImage image = frame(f.width, f.height, f.withCode);
        const LuminanceView view(image.constBits(), image.width(), image.height(),
                                 int(image.bytesPerLine()));
        const size_t expected = f.withCode ? 1 : 0;
        // The view points into the image's pixels. Capturing the image by value shares that buffer
        // and keeps it alive after this loop iteration ends, when the benchmark really runs;
        // capturing the view alone would leave it dangling.
        benchmark::RegisterBenchmark((std::string("Bare_ReadBarcodes/") + f.name).c_str(),
                                     [image, view, expected](benchmark::State& state) {
                                         for (auto _ : state) {
                                             auto results = bareRead(view);
                                             // A wrong number of codes marks the benchmark as
                                             // failed, so that a quick but mistaken read does not
                                             // pass for a good time.
                                             if (results.size() != expected)
                                                 state.SkipWithError("unexpected result");
                                             benchmark::DoNotOptimize(results);
                                         }
                                     })
            ->Unit(benchmark::kMillisecond);
        for (auto scope : {CodeReader::Scope::FirstCode, CodeReader::Scope::AllCodes}) {
            const char* scopeName =
                scope == CodeReader::Scope::FirstCode ? "FirstCode" : "AllCodes";
            benchmark::RegisterBenchmark(
                (std::string("CodeReader_") + scopeName + "/" + f.name).c_str(),
                [image, view, scope, expected](benchmark::State& state) {
                    for (auto _ : state) {
                        auto codes = CodeReader::read(view, scope);
                        if (size_t(codes.size()) != expected)
                            state.SkipWithError("unexpected result");
                        benchmark::DoNotOptimize(codes);
                    }
                })
                ->Unit(benchmark::kMillisecond);
        }
        // One frame per iteration: the mean over the rotation of extra passes.
        benchmark::RegisterBenchmark((std::string("FrameReader/") + f.name).c_str(),
                                     [image, view, expected](benchmark::State& state) {
                                         // Made once per run of the benchmark and kept across the
                                         // iterations, so that the reader goes on from frame to
                                         // frame as it does with a camera.
                                         CodeReader::FrameReader reader;
                                         for (auto _ : state) {
                                             auto codes = reader.read(view);
                                             if (size_t(codes.size()) != expected)
                                                 state.SkipWithError("unexpected result");
                                             benchmark::DoNotOptimize(codes);
                                         }
                                     })
            ->Unit(benchmark::kMillisecond);
    }
}

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Takes the values by copy, so the caller's order survives the sort. The list must not be empty.
// An even count yields the upper of the two middle values: with 12 rounds, the seventh smallest.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Bare calls and frame reads alternate, so a busy machine slows both alike. Each frame read
// is set against the bare call just before it; for each extra pass (frame of a rotation) the
// median of those ratios over the rounds, then the mean and the slowest of the passes.
void alternatingRuns(int rounds)
{
    std::printf("\nFrame reader / bare ReadBarcodes, alternating (%d rounds of %d frames):\n",
                rounds, CodeReader::FrameReader::extraPasses);
    std::printf("  %-12s %9s %9s %11s %12s  %s\n", "frame", "bare ms", "frame ms", "mean ratio",
                "worst ratio", "per extra pass");
    for (const Frame& f : frames) {
        const QImage image = frame(f.width, f.height, f.withCode);
        const LuminanceView view(image.constBits(), image.width(), image.height(),
                                 int(image.bytesPerLine()));
        // A new reader for each frame, read exactly once per pass, keeps the pass index in step
        // with the reader's own rotation.
        CodeReader::FrameReader reader;
        const int passes = CodeReader::FrameReader::extraPasses;
        std::vector<double> bare, read;
        std::vector<std::vector<double>> ratios(static_cast<size_t>(passes));
        for (int round = 0; round < rounds; ++round) {
            for (int pass = 0; pass < passes; ++pass) {
                auto start = std::chrono::steady_clock::now();
                benchmark::DoNotOptimize(bareRead(view));
                bare.push_back(msSince(start));
                start = std::chrono::steady_clock::now();
                const auto codes = reader.read(view);
                read.push_back(msSince(start));
                // A wrong count is only printed here; the timing still enters the figures.
                if (codes.size() != (f.withCode ? 1 : 0))
                    std::printf("  %s: unexpected result\n", f.name);
                ratios[size_t(pass)].push_back(read.back() / bare.back());
            }
        }
        double mean = 0, worst = 0;
        std::string each;
        for (const auto& pass : ratios) {
            // Each pass adds its share of the mean. With two passes whose medians are 1.0 and 1.1,
            // the mean is 1.05 and the worst 1.1.
            mean += median(pass) / passes;
            worst = std::max(worst, median(pass));
            char figure[16];
            std::snprintf(figure, sizeof figure, " %.2f", median(pass));
            each += figure;
        }
        // The two times are medians over all rounds and passes, while the ratios come from
        // neighbouring pairs, so dividing the printed times need not give the mean ratio.
        std::printf("  %-12s %9.2f %9.2f %11.2f %12.2f %s\n", f.name, median(bare), median(read),
                    mean, worst, each.c_str());
    }
    // These targets are only printed for the reader to compare; nothing here checks them.
    std::printf("  targets: with a code mean <= 1.0; without one mean <= 1.05, worst <= 1.1\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    registerAll();
    benchmark::Initialize(&argc, argv);
    std::vector<RatioReporter::Ratio> ratios;
    for (const Frame& f : frames) {
        for (const char* scope : {"FirstCode", "AllCodes"}) {
            // The two benchmark names must be put together just as in registerAll, or the ratio
            // shows as not run. A target of 0.0, for frames without a code, prints the ratio
            // without a verdict.
            ratios.push_back(
                {std::string("CodeReader ") + scope + " / bare ReadBarcodes, " + f.name,
                 std::string("CodeReader_") + scope + "/" + f.name,
                 std::string("Bare_ReadBarcodes/") + f.name, f.withCode ? 1.1 : 0.0});
        }
        ratios.push_back({std::string("FrameReader (mean frame) / bare ReadBarcodes, ") + f.name,
                          std::string("FrameReader/") + f.name,
                          std::string("Bare_ReadBarcodes/") + f.name, f.withCode ? 1.0 : 1.05});
    }
    RatioReporter reporter(ratios);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Runs outside the benchmark library, so a filter on the command line does not leave it out.
    alternatingRuns(12);
    return 0;
}

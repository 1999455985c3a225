// Drawing a code image next to the bare QR encoding it starts from.
#include "Extensions/CodeImages.h"
#include "Model/Code.h"
#include "RatioReporter.h"

#include <qrencode.h>

namespace {

// A 100-byte link.
#define GLIMMET_BENCH_URL                                                                          \
    "https://www.example.com/products/glimmet/scanner?item=1234567890&ref=bench&lang=en&v=42"      \
    "&page=7890123"
// The array size counts the terminating zero, so 101 means exactly 100 bytes of text; a link of
// another length stops the build.
static_assert(sizeof(GLIMMET_BENCH_URL) == 101);
const QByteArray url = GLIMMET_BENCH_URL;

void BareQRcodeEncodeData(benchmark::State& state)
{
    for (auto _ : state) {
        // Version 0 lets libqrencode pick the smallest symbol that holds the bytes. The caller
        // owns the result, so freeing it is part of the measured time.
        QRcode* code = QRcode_encodeData(
            int(url.size()), reinterpret_cast<const unsigned char*>(url.data()), 0, QR_ECLEVEL_L);
        benchmark::DoNotOptimize(code);
        QRcode_free(code);
    }
}
BENCHMARK(BareQRcodeEncodeData)->Unit(benchmark::kMicrosecond);

void CodeImage_QR(benchmark::State& state)
{
    auto code = std::make_shared<Code>();
    // The same link as in the bare encoding, set before the loop, so the ratio compares equal
    // payloads and leaves out the set-up.
    code->setRawValue(QString::fromLatin1(url));
    for (auto _ : state) {
        QImage image = CodeImages::codeImage(*code);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(CodeImage_QR)->Unit(benchmark::kMicrosecond);

void CodeImage_Barcode(benchmark::State& state)
{
    auto code = std::make_shared<Code>();
    code->setType(QRCodeType::bar);
    // Thirteen digits with a valid EAN-13 check digit: the first twelve give a weighted sum of 89,
    // and the final 1 brings it to 90.
    code->setRawValue(QStringLiteral("4006381333931"));
    for (auto _ : state) {
        QImage image = CodeImages::codeImage(*code);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(CodeImage_Barcode)->Unit(benchmark::kMicrosecond);

void ShareImage_QR(benchmark::State& state)
{
    auto code = std::make_shared<Code>();
    code->setRawValue(QString::fromLatin1(url));
    for (auto _ : state) {
        QImage image = CodeImages::shareImage(*code, 2);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(ShareImage_QR)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Both names must equal the registered function names, or the line prints "not run".
    RatioReporter reporter({
        {"codeImage (100-byte link) / bare QRcode_encodeData", "CodeImage_QR",
         "BareQRcodeEncodeData", 5.0},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

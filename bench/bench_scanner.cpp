// The scanner on the file camera's frames (tests/data/camera, decoded by GStreamer as in the
// application): a frame's way to its result on the interface thread, the interface thread's
// busy time per frame while scanning next to the preview alone, frames dropped, and the
// decode next to a bare ZXing::ReadBarcodes call on the same luminance plane.
#include "../tests/fakes/FakeCameraSource.h"
#include "Controllers/QRScannerVC.h"
#include "Kit/Navigation/AppWindow.h"
#include "Managers/FrameScanner.h"
#include "Platform/Permissions.h"
#include "Platform/Strings.h"
#include "RatioReporter.h"
#include "ScannerRig.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaPlayer>
#include <QMutex>
#include <QTimer>
#include <QVideoSink>
#include <ZXing/ReadBarcode.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <time.h>

namespace {

// One test video and its kept frames. `decode` fills both lists before any benchmark is
// registered, and the benchmarks only read them. They hold plain pointers to these objects, so the
// objects must outlive the run.
struct Clip
{
    const char* name;
    const char* file;
    QList<QVideoFrame> code;   // frames where "Glimmet camera one" is in view
    QList<QVideoFrame> noCode; // frames without a readable code (empty, or the unreadable one)
};

Clip clips[] = {{"720p", "scan-720p.webm", {}, {}}, {"1080p", "scan-1080p.webm", {}, {}}};

// Processor time of the calling thread alone: time asleep in the event loop and work done on other
// threads are left out. Only the difference between two calls on the same thread means anything.
qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// A frame of our own with the same layout: the decoder's buffers go back to it at once.
QVideoFrame copyOf(const QVideoFrame& source)
{
    // A second handle on the same frame, because `map` is not const; the pixels are not copied
    // here.
    QVideoFrame in = source;
    if (!in.map(QVideoFrame::ReadOnly))
        return {};
    QVideoFrame out(in.surfaceFormat());
    out.map(QVideoFrame::WriteOnly);
    for (int plane = 0; plane < in.planeCount(); ++plane) {
        // The row count comes from the plane's own size, since chroma planes can be shorter than
        // the picture: 230400 bytes at 640 per line give 360 rows. The `max` avoids dividing by
        // zero.
        const int rows = in.mappedBytes(plane) / std::max(1, in.bytesPerLine(plane));
        // The two frames may pad their lines differently, so only the shorter length is copied:
        // 1344 against 1280 copies 1280.
        const int bytes = std::min(in.bytesPerLine(plane), out.bytesPerLine(plane));
        // The second test stops at the end of the output plane: with 1280 bytes per line and
        // 921600 in all, row 720 would start at 921600 and is refused.
        for (int row = 0; row < rows && row * out.bytesPerLine(plane) < out.mappedBytes(plane);
             ++row)
            std::memcpy(out.bits(plane) + row * out.bytesPerLine(plane),
                        in.bits(plane) + row * in.bytesPerLine(plane), size_t(bytes));
    }
    out.unmap();
    in.unmap();
    return out;
}

// Plays the video once through Qt Multimedia and keeps its frames, sorted by what they show.
void decode(Clip& clip)
{
    QMediaPlayer player;
    QVideoSink sink;
    player.setVideoSink(&sink);
    QMutex mutex;
    QList<QPair<qint64, QVideoFrame>> frames;
    frames.reserve(400);
    // A direct connection runs this on whichever thread emits the signal, so the copy is finished
    // before the sink's caller goes on. That thread need not be this one, hence the mutex around
    // the list.
    const auto connection = QObject::connect(
        &sink, &QVideoSink::videoFrameChanged, &sink,
        [&](const QVideoFrame& frame) {
            if (!frame.isValid())
                return;
            // Copied before the lock is taken, so the lock covers only the append.
            const QVideoFrame copy = copyOf(frame);
            QMutexLocker lock(&mutex);
            // The cap bounds the memory held by uncompressed frames. Start times are in
            // microseconds: 4600000 is stored as 4600 ms.
            if (frames.size() < 400)
                frames.append({frame.startTime() / 1000, copy});
        },
        Qt::DirectConnection);
    QEventLoop loop;
    QObject::connect(
        &player, &QMediaPlayer::mediaStatusChanged, &loop, [&](QMediaPlayer::MediaStatus status) {
            // Invalid media must end the loop too; the lists then stay empty and `main` skips the
            // clip.
            if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia)
                loop.quit();
        });
    // Ends the wait if neither status arrives; the frames received by then are still sorted.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    player.setSource(QUrl::fromLocalFile(QStringLiteral(GLIMMET_TEST_DATA_DIR "/camera/") +
                                         QLatin1String(clip.file)));
    player.play();
    loop.exec();
    QObject::disconnect(connection);
    player.stop();
    QMutexLocker lock(&mutex);
    for (const auto& [ms, frame] : frames) {
        if (!frame.isValid())
            continue;
        // The times are tied to the content of these videos. Frames near a change of scene go to
        // neither list: 4700 ms counts as code, 6500 ms as no code, and 6000 ms is dropped.
        if (ms >= 4600 && ms < 5900)
            clip.code.append(frame);
        else if (ms < 3400 || (ms >= 6100 && ms < 6900))
            clip.noCode.append(frame);
    }
    // The first number includes the frames dropped between the windows, so the other two need not
    // add up to it.
    std::printf("%s: %lld frames (%lld with the code, %lld without), format %d\n", clip.name,
                qint64(frames.size()), qint64(clip.code.size()), qint64(clip.noCode.size()),
                frames.isEmpty() ? -1 : int(frames.first().second.pixelFormat()));
}

// Frame handed to the scanner → its result delivered on the interface thread.
void frameToResult(benchmark::State& state, Clip* clip)
{
    FrameScanner scanner;
    QObject receiver;
    std::atomic<qint64> doneNs{0};
    QEventLoop loop;
    // The receiver belongs to this thread, so a signal emitted on another thread is queued and the
    // time is stamped here, after the wait for the event loop.
    QObject::connect(&scanner, &FrameScanner::metadataOutput, &receiver,
                     [&](const MetadataDelivery&) {
                         doneNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                      std::chrono::steady_clock::now().time_since_epoch())
                                      .count();
                         loop.quit();
                     });
    qsizetype next = 0;
    for (auto _ : state) {
        const QVideoFrame& frame = clip->code[next++ % clip->code.size()];
        const auto start = std::chrono::steady_clock::now();
        scanner.submit(frame);
        // Only a delivery ends this loop, and it has to arrive through the event loop: a `quit`
        // called before `exec` would have no effect.
        loop.exec();
        const double seconds =
            (doneNs - std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch())
                          .count()) /
            1e9;
        // The end was stamped in the slot, so leaving the loop is not counted: a start at 5.000 s
        // and a stamp at 5.012 s give 0.012.
        state.SetIterationTime(seconds);
    }
}

// The scanner's decode called directly, without the hand-over between threads that `frameToResult`
// includes. One reader serves all the iterations.
void readFrame(benchmark::State& state, Clip* clip)
{
    CodeReader::FrameReader reader;
    qsizetype next = 0;
    for (auto _ : state) {
        const MetadataDelivery result =
            FrameScanner::readFrame(clip->code[next++ % clip->code.size()], reader);
        benchmark::DoNotOptimize(result);
    }
}

// The baseline for `readFrame`, over the same frames in the same order. Mapping and finding the
// luminance plane are inside the timed part.
void bareReadBarcodes(benchmark::State& state, Clip* clip)
{
    using ZXing::BarcodeFormat;
    // Without an explicit set the library would look for every format it knows, and the comparison
    // would be uneven.
    const auto formats = BarcodeFormat::UPCE | BarcodeFormat::UPCA | BarcodeFormat::EAN8 |
                         BarcodeFormat::EAN13 | BarcodeFormat::Code39 | BarcodeFormat::Code93 |
                         BarcodeFormat::Code128 | BarcodeFormat::ITF | BarcodeFormat::QRCode |
                         BarcodeFormat::Aztec | BarcodeFormat::DataMatrix | BarcodeFormat::PDF417;
    qsizetype next = 0;
    for (auto _ : state) {
        QVideoFrame frame = clip->code[next++ % clip->code.size()];
        frame.map(QVideoFrame::ReadOnly);
        const LuminanceView y = FrameScanner::luminance(frame, nullptr);
        // The view only points at the pixels, so the frame must stay mapped until the read has
        // returned.
        const ZXing::ImageView view(y.data, y.width, y.height, ZXing::ImageFormat::Lum, y.rowStride,
                                    y.pixelStride);
        benchmark::DoNotOptimize(
            ZXing::ReadBarcodes(view, ZXing::DecodeHints().setFormats(formats)));
        frame.unmap();
    }
}

// The scanner screen fed 30 frames a second for three seconds, as a camera would: the time
// the interface thread is awake per frame (manual time), with frames read or only shown.
void interfaceBusy(benchmark::State& state, Clip* clip, bool scanning)
{
    for (auto _ : state) {
        // Built before the clock is read, so setting up the screen is not counted as busy time.
        ScannerRig rig;
        QRScannerVC* scanner = rig.scanner();
        // The only difference between the two variants, so their ratio shows what reading the
        // frames adds.
        scanner->frameScanner()->setActive(scanning);

        // The interface thread's own processor time over the run, and the longest stretch a
        // 2 ms heartbeat on it had to wait (how long the thread was unavailable at a time).
        const qint64 cpuStart = threadCpuNs();
        QElapsedTimer beat;
        beat.start();
        qint64 lastBeat = 0, longestGapNs = 0;
        QTimer heartbeat;
        heartbeat.setTimerType(Qt::PreciseTimer);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            const qint64 now = beat.nsecsElapsed();
            // Beats at 10, 12 and 40 ms give a longest gap of 28 ms. An idle thread still shows
            // about 2 ms, the timer's own interval.
            longestGapNs = std::max(longestGapNs, now - lastBeat);
            lastBeat = now;
        });
        // Starts the first gap here, leaving out the timer's set-up.
        lastBeat = beat.nsecsElapsed();
        heartbeat.start(2);

        constexpr int frameCount = 90;
        // Only frames without a readable code are fed, so the run measures the search and not the
        // handling of a found code.
        rig.feed(frameCount, 30, [clip](int i) -> const QVideoFrame& {
            return clip->noCode[i % clip->noCode.size()];
        });
        heartbeat.stop();
        const qint64 busyNs = threadCpuNs() - cpuStart;

        // Averaged over the frames fed, including any the scanner dropped: 180 ms of processor
        // time over 90 frames is reported as 2 ms.
        state.SetIterationTime(double(busyNs) / frameCount / 1e9);
        state.counters["longest_wait_ms"] = double(longestGapNs) / 1e6;
        state.counters["frames_read"] = double(scanner->frameScanner()->framesRead());
        state.counters["frames_dropped"] = double(scanner->frameScanner()->framesDropped());
        state.counters["frames_shown"] = double(scanner->videoPreviewLayer()->framesShown());
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Strings::install();
    Permissions::shared().setState(Permissions::Capability::Camera, Permissions::State::Authorized);
    std::vector<RatioReporter::Ratio> ratios;
    for (Clip& clip : clips) {
        decode(clip);
        // The benchmarks index with a remainder by the list size, so an empty list must never
        // reach them.
        if (clip.code.isEmpty() || clip.noCode.isEmpty()) {
            std::printf("%s: the video gave no frames; skipped\n", clip.name);
            continue;
        }
        const std::string n = clip.name;
        benchmark::RegisterBenchmark(("FrameToResult/" + n).c_str(), frameToResult, &clip)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(40);
        benchmark::RegisterBenchmark(("ScannerReadFrame/" + n).c_str(), readFrame, &clip)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Bare_ReadBarcodes/" + n).c_str(), bareReadBarcodes, &clip)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("InterfaceBusyPerFrame/" + n + "/scanning").c_str(),
                                     interfaceBusy, &clip, true)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark(("InterfaceBusyPerFrame/" + n + "/preview_only").c_str(),
                                     interfaceBusy, &clip, false)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        // These must match the names the benchmark library reports, which appends the fixed
        // iteration count and the manual time mark. Changing either setting above means changing
        // these strings.
        ratios.push_back({"Interface busy per frame, scanning / preview only, " + n,
                          "InterfaceBusyPerFrame/" + n + "/scanning/iterations:1/manual_time",
                          "InterfaceBusyPerFrame/" + n + "/preview_only/iterations:1/manual_time",
                          1.10});
        ratios.push_back({"Scanner frame read / bare ReadBarcodes, " + n, "ScannerReadFrame/" + n,
                          "Bare_ReadBarcodes/" + n, 0});
    }
    // Takes the library's own options out of the arguments. It runs after the decoding, so a
    // filter shortens the benchmarks but not the preparation.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(ratios);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

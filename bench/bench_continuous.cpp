// Scanning continuously on a 720p video with a new code every 15 frames at 30 frames a
// second: the scanner screen, in continuous mode, is fed the video's frames in real time as
// a camera would feed them; reported are the share of the codes caught (target ≥ 0.95) and
// the frames dropped because the reader was still busy. The video (40 QR codes, 600 frames,
// VP8) is made at the start with gst-launch-1.0 from frames drawn here and read back with
// GStreamer, as the file camera reads its videos.
#include "Controllers/QRContinuousScan.h"
#include "Controllers/QRScannerVC.h"
#include "Extensions/CodeImages.h"
#include "Managers/FrameScanner.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Platform/Permissions.h"
#include "Platform/Settings.h"
#include "Platform/Strings.h"
#include "Platform/VideoFileFrames.h"
#include "ScannerRig.h"

#include <QApplication>
#include <QPainter>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

// Makes a test video of QR codes and measures how many of them the scanner screen catches.
// drawFrame paints each picture from a code number and a step, and makeVideo saves the pictures,
// has GStreamer encode them and reads the result back into g_frames. main runs makeVideo first and
// registers continuousCatch only if it succeeds, because the benchmark takes its input from
// g_frames. Drawing and checking both get their texts from codeText, so the catch is judged by
// exactly the strings that were drawn.
constexpr int codeCount = 40;
constexpr int framesPerCode = 15;
constexpr int fps = 30;

QString codeText(int i)
{
    // The number is padded to three digits and starts at one: i = 0 gives "Glimmet bench 001" and
    // i = 39 gives "Glimmet bench 040".
    return QStringLiteral("Glimmet bench %1").arg(i + 1, 3, 10, QLatin1Char('0'));
}

// One frame: the code on white paper on a grey ground; the paper drifts a little from frame
// to frame, as a hand-held code does.
QImage drawFrame(int code, int step)
{
    // A new QImage holds uninitialised pixels, so the fill has to come before any drawing.
    QImage frame(1280, 720, QImage::Format_RGB32);
    frame.fill(QColor(172, 168, 160));
    const CodeImages::Symbol symbol = CodeImages::qrSymbol(codeText(code));
    // Whole pixels per module, counting four modules of white margin on each side. A symbol 21
    // modules wide gives 280 / 29 = 9 pixels, so side is 189 and the paper 261. Rounding down
    // keeps the paper within 280 pixels and the module edges sharp.
    const int module = 280 / (symbol.width + 8);
    const int side = module * symbol.width;
    // Neighbouring codes sit at different places, and each step moves the paper two pixels right:
    // code 7 at step 3 starts at (566, 220). The largest origin is (648, 240), so paper of at most
    // 280 pixels stays inside the frame.
    const QPoint origin(500 + (code % 5) * 30 + step * 2, 200 + (code % 3) * 20);
    QPainter painter(&frame);
    painter.fillRect(
        QRect(origin - QPoint(4 * module, 4 * module), QSize(side + 8 * module, side + 8 * module)),
        QColor(245, 245, 240));
    for (int y = 0; y < symbol.height; ++y)
        for (int x = 0; x < symbol.width; ++x)
            if (symbol.at(x, y))
                painter.fillRect(origin.x() + x * module, origin.y() + y * module, module, module,
                                 QColor(20, 20, 20));
    return frame;
}

QList<QImage> g_frames; // the video's frames as the file gives them back (luminance)

bool makeVideo(QString* why)
{
    const QString launch = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    if (launch.isEmpty()) {
        *why = QStringLiteral("gst-launch-1.0 is not installed (gstreamer1.0-tools)");
        return false;
    }
    // The folder and its files are removed when this function returns, so the video has to be read
    // into g_frames before then.
    QTemporaryDir dir;
    // Frame 37 shows code 2 at step 7 and is saved as f0037.png. The four-digit padding must agree
    // with the f%04d.png pattern given to multifilesrc below.
    for (int i = 0; i < codeCount * framesPerCode; ++i)
        drawFrame(i / framesPerCode, i % framesPerCode)
            .save(dir.filePath(QStringLiteral("f%1.png").arg(i, 4, 10, QLatin1Char('0'))));
    const QString video = dir.filePath(QStringLiteral("continuous-720p.webm"));
    QProcess gst;
    // The arguments go straight to the program without a shell, so each "!" is an argument of its
    // own and paths need no quoting. The stop index is inclusive, hence 599 for 600 frames.
    gst.start(launch, {QStringLiteral("-q"),
                       QStringLiteral("multifilesrc"),
                       QStringLiteral("location=") + dir.filePath(QStringLiteral("f%04d.png")),
                       QStringLiteral("index=0"),
                       QStringLiteral("stop-index=%1").arg(codeCount * framesPerCode - 1),
                       QStringLiteral("caps=image/png,framerate=%1/1").arg(fps),
                       QStringLiteral("!"),
                       QStringLiteral("pngdec"),
                       QStringLiteral("!"),
                       QStringLiteral("videoconvert"),
                       QStringLiteral("!"),
                       QStringLiteral("video/x-raw,format=I420"),
                       QStringLiteral("!"),
                       QStringLiteral("vp8enc"),
                       QStringLiteral("deadline=1"),
                       QStringLiteral("cpu-used=4"),
                       QStringLiteral("end-usage=cq"),
                       QStringLiteral("cq-level=20"),
                       QStringLiteral("!"),
                       QStringLiteral("webmmux"),
                       QStringLiteral("!"),
                       QStringLiteral("filesink"),
                       QStringLiteral("location=") + video});
    // Waits up to five minutes. waitForFinished also returns false if the program could not be
    // started.
    if (!gst.waitForFinished(300000) || gst.exitCode() != 0) {
        *why = QStringLiteral("gst-launch-1.0 failed: ") +
               QString::fromUtf8(gst.readAllStandardError());
        return false;
    }
    VideoFileFrames frames(video);
    if (!frames.open(why))
        return false;
    VideoFileFrames::Frame frame;
    while (frames.next(frame))
        g_frames << frame.luminance;
    std::printf("video: %lld frames of %dx%d, %d codes, a new one every %d frames at %d fps\n",
                qint64(g_frames.size()), g_frames.isEmpty() ? 0 : g_frames.first().width(),
                g_frames.isEmpty() ? 0 : g_frames.first().height(), codeCount, framesPerCode, fps);
    return !g_frames.isEmpty();
}

void continuousCatch(benchmark::State& state)
{
    // Converted once, ahead of the iterations, so that feeding a frame only hands over a reference
    // to one that is ready.
    QList<QVideoFrame> frames;
    for (const QImage& image : std::as_const(g_frames))
        frames << FakeCameraSource::frameOf(image);
    for (auto _ : state) {
        ManagedObjectContext* context = AMCoreData::context();
        // Every iteration scans the same 40 texts, so the codes in the store are deleted, and the
        // deletion saved, before the next scanner is built.
        for (const auto& code : context->fetch<Code>())
            context->deleteObject(code);
        context->save();
        Settings::shared().setValue(Settings::Key::ScanContinuous, true);
        Settings::shared().setValue(Settings::Key::ScanIgnoreHistory, false);

        ScannerRig rig;
        QRScannerVC* scanner = rig.scanner();
        const auto started = std::chrono::steady_clock::now();
        // At 30 frames a second the 600 frames take about 20 seconds. The time therefore mostly
        // reflects the pace of the feed; the results to watch are the counters.
        rig.feed(int(frames.size()), fps,
                 [&frames](int i) -> const QVideoFrame& { return frames[i]; });
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

        // A set, because a code counts once however often it was read. A code without a raw value
        // goes in as an empty string, which matches no drawn text and so counts as wrong.
        QSet<QString> caught;
        for (const auto& code : scanner->continuousScan()->codes())
            caught.insert(code->rawValue().value_or(QString()));
        int expected = 0;
        for (int i = 0; i < codeCount; ++i)
            expected += caught.contains(codeText(i)) ? 1 : 0;
        state.SetIterationTime(seconds);
        // Counters are assigned, not added up, so the benchmark's report shows those of the last
        // iteration; the line printed below gives the figures of each one. With 39 different texts
        // caught, 38 of them drawn ones, the share is 38 / 40 = 0.95 and wrong is 1.
        state.counters["codes"] = codeCount;
        state.counters["caught"] = expected;
        state.counters["caught_share"] = double(expected) / codeCount;
        state.counters["wrong"] = double(caught.size() - expected);
        state.counters["frames"] = double(frames.size());
        state.counters["frames_read"] = double(scanner->frameScanner()->framesRead());
        state.counters["frames_dropped"] = double(scanner->frameScanner()->framesDropped());
        std::printf("caught %d of %d codes (%.3f; target >= 0.95), frames read %lld, dropped "
                    "%lld of %lld\n",
                    expected, codeCount, double(expected) / codeCount,
                    scanner->frameScanner()->framesRead(), scanner->frameScanner()->framesDropped(),
                    qint64(frames.size()));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Strings::install();
    Permissions::shared().setState(Permissions::Capability::Camera, Permissions::State::Authorized);
    QString why;
    if (!makeVideo(&why)) {
        // A machine that cannot make the video skips the benchmark with exit code 0, so this does
        // not count as a failure.
        std::printf("continuous: no video (%s); skipped\n", qPrintable(why));
        return 0;
    }
    // Manual time makes the library use the value given to SetIterationTime, which leaves out
    // clearing the store and building the rig. The iteration count is fixed because each one plays
    // the whole video.
    benchmark::RegisterBenchmark("ContinuousCatch/720p30", continuousCatch)
        ->UseManualTime()
        ->Unit(benchmark::kSecond)
        ->Iterations(3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

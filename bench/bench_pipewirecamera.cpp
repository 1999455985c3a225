// The PipeWire camera on a private PipeWire (tests/support/PipeWireHarness.h) with a 720p
// virtual camera showing a QR code: the time from a frame reaching the appsink to its result on
// the interface thread, through our camera source and FrameScanner, next to a bare
// `pipewiresrc ! appsink` pipeline on the same node reading the same frames' luminance in place
// with the same FrameReader; and the interface thread's busy share per frame through ours.
#include "../tests/support/PipeWireHarness.h"
#include "Extensions/CodeReader.h"
#include "Managers/FrameScanner.h"
#include "Platform/CameraSource.h"
#include "Platform/GstCameraSource.h"
#include "RatioReporter.h"

#undef signals
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>
#define signals Q_SIGNALS

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <time.h>
#include <vector>

namespace {

const QString node = QStringLiteral("glimmet-bench");

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// When the latest buffer reached the appsink (frames come every 100 ms; a read takes less, so
// the latest one is the one whose result comes next).
std::atomic<qint64> arrivedNs{0};

GstPadProbeReturn stampArrival(GstPad*, GstPadProbeInfo*, gpointer)
{
    arrivedNs = nowNs();
    return GST_PAD_PROBE_OK;
}

void watchAppsink(GstElement* appsink)
{
    GstPad* pad = gst_element_get_static_pad(appsink, "sink");
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, stampArrival, nullptr, nullptr);
    gst_object_unref(pad);
}

// Every frame's time by pipeline, over all runs: their median is the figure a slow moment of
// the scheduler moves least.
std::map<std::string, std::vector<double>> frameTimes;

double medianOf(std::vector<double> times)
{
    if (times.empty())
        return 0;
    std::sort(times.begin(), times.end());
    const size_t middle = times.size() / 2;
    return times.size() % 2 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
}

// Waits on the interface thread for the next result; its latency from the appsink.
struct Results : QObject
{
    QEventLoop loop;
    qint64 latencyNs = 0;
    int found = 0;
    void deliver(bool hasCode)
    {
        latencyNs = nowNs() - arrivedNs;
        found += hasCode;
        loop.quit();
    }
    double next()
    {
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
        return double(latencyNs) / 1e9;
    }
};

void ourSource(benchmark::State& state)
{
    auto source = CameraSource::create(node);
    QString error;
    if (!source->open(&error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    source->start();
    watchAppsink(gst_bin_get_by_name(
        GST_BIN(static_cast<GstCameraSource*>(source.get())->pipeline()), "sink"));
    FrameScanner scanner;
    scanner.setCamera(source.get());
    Results results;
    QObject::connect(&scanner, &FrameScanner::metadataOutput, &results,
                     [&](const MetadataDelivery& d) { results.deliver(!d.objects.isEmpty()); });
    results.next(); // the first frame, as the stream settles
    const qint64 cpuStart = threadCpuNs();
    const qint64 wallStart = nowNs();
    auto& frames = frameTimes["ours"];
    for (auto _ : state) {
        frames.push_back(results.next());
        state.SetIterationTime(frames.back());
    }
    const double busy = double(threadCpuNs() - cpuStart);
    state.counters["ui_busy_ms_per_frame"] = busy / double(state.iterations()) / 1e6;
    state.counters["ui_busy_share"] = busy / double(nowNs() - wallStart);
    state.counters["frames_with_code"] = results.found;
    scanner.setCamera(nullptr);
    scanner.setActive(false);
    scanner.waitForIdle();
}

struct Bare
{
    CodeReader::FrameReader reader;
    Results* results = nullptr;
};

GstFlowReturn bareSample(GstAppSink* appsink, gpointer data)
{
    auto* bare = static_cast<Bare*>(data);
    GstSample* sample = gst_app_sink_pull_sample(appsink);
    GstVideoInfo info;
    GstVideoFrame frame;
    if (sample && gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) &&
        gst_video_frame_map(&frame, &info, gst_sample_get_buffer(sample), GST_MAP_READ)) {
        // YUY2: the luminance is every other byte of the one plane, read in place.
        const LuminanceView view(static_cast<const uchar*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)),
                                 GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info),
                                 GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0), 2);
        const bool hasCode = !bare->reader.read(view).isEmpty();
        gst_video_frame_unmap(&frame);
        QMetaObject::invokeMethod(
            bare->results, [bare, hasCode] { bare->results->deliver(hasCode); },
            Qt::QueuedConnection);
    }
    if (sample)
        gst_sample_unref(sample);
    return GST_FLOW_OK;
}

// `copied`: pipewiresrc copies each frame out of PipeWire's memory, as our source has it do
// (a frame in PipeWire's memory is unmapped under its reader when the camera goes).
void barePipeline(benchmark::State& state, bool copied)
{
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(
        QStringLiteral("pipewiresrc target-object=%1 always-copy=%2 stream-properties=\"props,"
                       "media.type=Video,media.category=Capture,media.role=Camera\" ! appsink "
                       "name=sink caps=video/x-raw,format=YUY2 max-buffers=1 drop=true sync=false")
            .arg(node, copied ? QStringLiteral("true") : QStringLiteral("false"))
            .toUtf8()
            .constData(),
        &error);
    if (!pipeline) {
        state.SkipWithError(error ? error->message : "no pipeline");
        return;
    }
    Results results;
    Bare bare;
    bare.results = &results;
    GstElement* appsink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
    watchAppsink(appsink);
    GstAppSinkCallbacks callbacks = {};
    callbacks.new_sample = bareSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(appsink), &callbacks, &bare, nullptr);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    results.next();
    auto& frames = frameTimes[copied ? "bare copied" : "bare"];
    for (auto _ : state) {
        frames.push_back(results.next());
        state.SetIterationTime(frames.back());
    }
    state.counters["frames_with_code"] = results.found;
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(appsink);
    gst_object_unref(pipeline);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    gst_init(nullptr, nullptr);
    GlimmetTest::PipeWireHarness pipewire;
    if (!pipewire.start() ||
        !pipewire.addCamera(
            node, QStringLiteral("Bench camera"),
            pipewire.scene(QStringLiteral(GLIMMET_TEST_DATA_DIR "/symbols/qr_code.png")))) {
        std::fprintf(stderr, "PipeWire could not be started: %s\n", qPrintable(pipewire.why()));
        return 1;
    }
    // Runs differ by up to 15 % on a quiet machine (the scheduler, not the pipelines): the
    // ratios compare medians of 15 runs of 50 frames each.
    constexpr int repeats = 15;
    benchmark::RegisterBenchmark("FrameToResult/720p/our_source", ourSource)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(50)
        ->Repetitions(repeats);
    benchmark::RegisterBenchmark("FrameToResult/720p/bare_pipewiresrc_copied", barePipeline, true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(50)
        ->Repetitions(repeats);
    benchmark::RegisterBenchmark("FrameToResult/720p/bare_pipewiresrc", barePipeline, false)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(50)
        ->Repetitions(repeats);
    // The three pipelines' runs are interleaved in a random order: the machine is still settling
    // after PipeWire's start, and whichever ran first came out slower (an option given on the
    // command line comes later and wins).
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter(
        {{"Frame to result, ours / bare pipewiresrc, both copying, 720p",
          "FrameToResult/720p/our_source/iterations:50/repeats:15/manual_time",
          "FrameToResult/720p/bare_pipewiresrc_copied/iterations:50/repeats:15/manual_time", 1.10},
         {"Frame to result, ours / bare pipewiresrc in PipeWire's memory, 720p",
          "FrameToResult/720p/our_source/iterations:50/repeats:15/manual_time",
          "FrameToResult/720p/bare_pipewiresrc/iterations:50/repeats:15/manual_time", 0}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = medianOf(frameTimes["ours"]), copied = medianOf(frameTimes["bare copied"]),
                 inPlace = medianOf(frameTimes["bare"]);
    if (ours > 0 && copied > 0 && inPlace > 0) {
        std::printf("\nPer-frame medians over every run (%zu frames each): ours %.2f ms, bare "
                    "copying %.2f ms, bare in PipeWire's memory %.2f ms\n"
                    "  ours / bare pipewiresrc, both copying %6.2f  (target <= 1.10: %s)\n"
                    "  ours / bare pipewiresrc in PipeWire's memory %6.2f\n",
                    frameTimes["ours"].size(), ours * 1e3, copied * 1e3, inPlace * 1e3,
                    ours / copied, ours / copied <= 1.10 ? "met" : "MISSED", ours / inPlace);
    }
    benchmark::Shutdown();
    return 0;
}

#include "Platform/GstCameraSource.h"

#include "Platform/CameraPortal.h"
#include "Platform/GstCameraMonitor.h"
#include "Platform/LedTorch.h"
#include "Platform/PixelLayout.h"
#include "Platform/Settings.h"

#undef signals
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>
#define signals Q_SIGNALS

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

// Bus messages and frames arrive on GStreamer's threads; the relay reaches the source for as
// long as it lives.
struct GstCameraSource::Relay
{
    QMutex mutex;
    GstCameraSource* owner = nullptr;
    QVideoSink* sink = nullptr;
    // The code reader, where it takes frames before the sink's copy is made.
    CameraSource::FrameReceiver receiver;
    std::atomic<qint64> frames{0};
    // Frames handed to the reader in the pipeline's own buffer, and in the preview's copy.
    std::atomic<qint64> readInPipeline{0};
    std::atomic<qint64> readInPreviewCopy{0};
    // The pipeline whose frames are wanted; frames of pipelines left behind are dropped.
    std::atomic<quint64> current{0};
    // Runner threads still at work, for the source's destructor to wait on for a while.
    std::mutex threadsMutex;
    std::condition_variable threadsDone;
    int threads = 0;

    // Runs `call` on the source's thread, unless the source is gone by then.
    void post(std::function<void(GstCameraSource*)> call)
    {
        QMutexLocker lock(&mutex);
        if (GstCameraSource* source = owner)
            QMetaObject::invokeMethod(
                source, [source, call = std::move(call)] { call(source); }, Qt::QueuedConnection);
    }

    void fail(quint64 generation, const QString& message)
    {
        post([generation, message](GstCameraSource* source) {
            source->failLater(generation, message);
        });
    }
};

// One pipeline with a thread of its own for its state changes, done in order. Released, the
// thread takes the pipeline to NULL, frees it and ends; nobody waits for it: a camera that
// stopped answering may hold it for many seconds.
struct GstCameraSource::Runner
{
    GstElement* pipeline = nullptr;
    // The PipeWire connection the pipeline's source element was given, kept open until the
    // pipeline is freed (its own, or the portal's shared one).
    std::shared_ptr<const void> connection;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool released = false;

    static std::shared_ptr<Runner> start(GstElement* pipeline,
                                         std::shared_ptr<const void> connection,
                                         const std::shared_ptr<Relay>& relay)
    {
        auto runner = std::make_shared<Runner>();
        runner->pipeline = pipeline;
        runner->connection = std::move(connection);
        {
            std::lock_guard lock(relay->threadsMutex);
            ++relay->threads;
        }
        ++liveThreads();
        std::thread([runner, relay] {
            runner->run();
            {
                std::lock_guard lock(relay->threadsMutex);
                --relay->threads;
                relay->threadsDone.notify_all();
            }
            --liveThreads();
        }).detach();
        return runner;
    }

    static std::atomic<int>& liveThreads()
    {
        static std::atomic<int> count{0};
        return count;
    }

    void post(std::function<void()> job)
    {
        std::lock_guard lock(mutex);
        jobs.push_back(std::move(job));
        wake.notify_one();
    }

    // Jobs not begun by now are dropped: the pipeline is going away.
    void release()
    {
        std::lock_guard lock(mutex);
        released = true;
        wake.notify_one();
    }

private:
    void run()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return released || !jobs.empty(); });
                if (released)
                    break;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            job();
        }
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
        connection.reset();
    }
};

namespace {

using Relay = std::shared_ptr<GstCameraSource::Relay>;

// What GStreamer's callbacks of one pipeline get: the relay and which pipeline they are from.
struct Link
{
    Relay relay;
    quint64 generation;
    // Whether the appsink's buffers are the pipeline's own memory (copied out of the camera's,
    // converted or decoded), which stays readable for as long as a buffer is held; else they
    // may point into the camera's memory, which can go away with the camera.
    bool ownsFrames = false;
};

// The layouts the appsink takes: each has a luminance plane the scanner reads in place.
constexpr const char* sinkCaps =
    "video/x-raw,format=(string){NV12,NV21,I420,YV12,YUY2,UYVY,Y42B,GRAY8}";

QVideoFrameFormat::PixelFormat qtFormat(GstVideoFormat format)
{
    switch (format) {
    case GST_VIDEO_FORMAT_NV12:
        return QVideoFrameFormat::Format_NV12;
    case GST_VIDEO_FORMAT_NV21:
        return QVideoFrameFormat::Format_NV21;
    case GST_VIDEO_FORMAT_I420:
        return QVideoFrameFormat::Format_YUV420P;
    case GST_VIDEO_FORMAT_YV12:
        return QVideoFrameFormat::Format_YV12;
    case GST_VIDEO_FORMAT_YUY2:
        return QVideoFrameFormat::Format_YUYV;
    case GST_VIDEO_FORMAT_UYVY:
        return QVideoFrameFormat::Format_UYVY;
    case GST_VIDEO_FORMAT_Y42B:
        return QVideoFrameFormat::Format_YUV422P;
    case GST_VIDEO_FORMAT_GRAY8:
        return QVideoFrameFormat::Format_Y8;
    default:
        return QVideoFrameFormat::Format_Invalid;
    }
}

// The sample as a Qt frame. Qt 6.4 has no public way to wrap GStreamer's memory, so the
// planes are copied once, here on the streaming thread, for the preview.
QVideoFrame frameOf(GstSample* sample)
{
    GstVideoInfo info;
    GstCaps* caps = gst_sample_get_caps(sample);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    if (!caps || !buffer || !gst_video_info_from_caps(&info, caps))
        return {};
    const auto format = qtFormat(GST_VIDEO_INFO_FORMAT(&info));
    if (format == QVideoFrameFormat::Format_Invalid)
        return {};
    GstVideoFrame mapped;
    if (!gst_video_frame_map(&mapped, &info, buffer, GST_MAP_READ))
        return {};
    QVideoFrame frame(QVideoFrameFormat(
        QSize(GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info)), format));
    if (frame.map(QVideoFrame::WriteOnly)) {
        const int planes = std::min<int>(frame.planeCount(), GST_VIDEO_FRAME_N_PLANES(&mapped));
        for (int plane = 0; plane < planes; ++plane) {
            const auto* from =
                static_cast<const uchar*>(GST_VIDEO_FRAME_PLANE_DATA(&mapped, plane));
            const int fromStride = GST_VIDEO_FRAME_PLANE_STRIDE(&mapped, plane);
            uchar* to = frame.bits(plane);
            const int toStride = frame.bytesPerLine(plane);
            const int rows = GST_VIDEO_FRAME_COMP_HEIGHT(
                &mapped,
                plane == 0 ? 0 : std::min(plane, int(GST_VIDEO_INFO_N_COMPONENTS(&info)) - 1));
            const int rowBytes = std::min(fromStride, toStride);
            const int available = frame.mappedBytes(plane) / std::max(toStride, 1);
            for (int row = 0; row < std::min(rows, available); ++row)
                std::memcpy(to + row * toStride, from + row * fromStride, size_t(rowBytes));
        }
        frame.unmap();
    } else {
        frame = QVideoFrame();
    }
    gst_video_frame_unmap(&mapped);
    return frame;
}

// A sample mapped for reading, held by the reader until it is done with it.
struct MappedSample
{
    GstSample* sample = nullptr;
    GstVideoFrame frame{};
    bool mapped = false;

    explicit MappedSample(GstSample* from)
        : sample(gst_sample_ref(from))
    {
        GstVideoInfo info;
        GstCaps* caps = gst_sample_get_caps(sample);
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        mapped = caps && buffer && gst_video_info_from_caps(&info, caps) &&
                 qtFormat(GST_VIDEO_INFO_FORMAT(&info)) != QVideoFrameFormat::Format_Invalid &&
                 gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ);
    }
    ~MappedSample()
    {
        if (mapped)
            gst_video_frame_unmap(&frame);
        gst_sample_unref(sample);
    }
    MappedSample(const MappedSample&) = delete;
    MappedSample& operator=(const MappedSample&) = delete;
};

// The sample's luminance in its own memory, held with the sample.
CameraSource::LuminanceFrame luminanceOf(GstSample* sample)
{
    auto held = std::make_shared<MappedSample>(sample);
    if (!held->mapped)
        return {};
    const GstVideoFrame& frame = held->frame;
    const PixelLayout::Luma luma = PixelLayout::lumaOf(qtFormat(GST_VIDEO_FRAME_FORMAT(&frame)));
    if (luma == PixelLayout::Luma::None)
        return {};
    CameraSource::LuminanceFrame luminance;
    luminance.data = static_cast<const uchar*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)) +
                     PixelLayout::offset(luma);
    luminance.width = GST_VIDEO_FRAME_WIDTH(&frame);
    luminance.height = GST_VIDEO_FRAME_HEIGHT(&frame);
    luminance.rowStride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
    luminance.pixelStride = PixelLayout::step(luma);
    luminance.hold = std::move(held);
    return luminance;
}

// The luminance of the preview's copy, held mapped with the copy.
CameraSource::LuminanceFrame luminanceOf(const QVideoFrame& copy)
{
    struct MappedFrame
    {
        QVideoFrame frame;
        ~MappedFrame() { frame.unmap(); }
    };
    auto held = std::make_shared<MappedFrame>(MappedFrame{copy});
    if (!held->frame.map(QVideoFrame::ReadOnly))
        return {};
    const PixelLayout::Luma luma = PixelLayout::lumaOf(held->frame.pixelFormat());
    if (luma == PixelLayout::Luma::None)
        return {};
    CameraSource::LuminanceFrame luminance;
    luminance.data = held->frame.bits(0) + PixelLayout::offset(luma);
    luminance.width = held->frame.width();
    luminance.height = held->frame.height();
    luminance.rowStride = held->frame.bytesPerLine(0);
    luminance.pixelStride = PixelLayout::step(luma);
    luminance.hold = std::move(held);
    return luminance;
}

GstFlowReturn onNewSample(GstAppSink* appsink, gpointer data)
{
    GstSample* sample = gst_app_sink_pull_sample(appsink);
    if (!sample)
        return GST_FLOW_OK;
    const auto& link = *static_cast<Link*>(data);
    const Relay& relay = link.relay;
    // The generation is checked under the relay's lock, where the frame is handed on: once
    // teardown has cleared it (under the same lock), no frame of that pipeline reaches anyone.
    const auto wanted = [&] { return relay->current.load() == link.generation; };
    if (!wanted()) {
        gst_sample_unref(sample);
        return GST_FLOW_OK;
    }
    relay->frames.fetch_add(1);
    // The reader gets a frame that is the pipeline's own memory first, before the preview's
    // copy is made (which then runs beside the read); a frame in the camera's memory is read
    // from that copy, made while the frame is still the camera's.
    if (link.ownsFrames) {
        QMutexLocker lock(&relay->mutex);
        if (relay->receiver && wanted()) {
            CameraSource::LuminanceFrame luminance = luminanceOf(sample);
            if (luminance.data) {
                relay->receiver(std::move(luminance));
                relay->readInPipeline.fetch_add(1);
            }
        }
    }
    const QVideoFrame frame = frameOf(sample);
    gst_sample_unref(sample);
    if (!frame.isValid())
        return GST_FLOW_OK;
    QMutexLocker lock(&relay->mutex);
    if (!wanted())
        return GST_FLOW_OK;
    if (relay->sink)
        relay->sink->setVideoFrame(frame);
    if (!link.ownsFrames && relay->receiver) {
        CameraSource::LuminanceFrame luminance = luminanceOf(frame);
        if (luminance.data) {
            relay->receiver(std::move(luminance));
            relay->readInPreviewCopy.fetch_add(1);
        }
    }
    return GST_FLOW_OK;
}

GstBusSyncReply onBusMessage(GstBus*, GstMessage* message, gpointer data)
{
    QString failure;
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        GError* error = nullptr;
        gchar* debug = nullptr;
        gst_message_parse_error(message, &error, &debug);
        failure = QString::fromUtf8(error ? error->message : "camera error");
        if (debug)
            failure += QStringLiteral(" (%1)").arg(QString::fromUtf8(debug));
        if (error)
            g_error_free(error);
        g_free(debug);
    } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) {
        failure = QStringLiteral("the camera stopped sending pictures");
    }
    if (!failure.isEmpty()) {
        const auto& link = *static_cast<Link*>(data);
        link.relay->fail(link.generation, failure);
    }
    gst_message_unref(message);
    return GST_BUS_DROP;
}

void destroyLink(gpointer data)
{
    delete static_cast<Link*>(data);
}

// A connection of its own to the PipeWire daemon (found as PipeWire's clients find it):
// GStreamer's PipeWire elements otherwise share one connection in the process, and a stream
// begun on a connection that an earlier stream left in disorder may never run.
int connectToPipeWire()
{
    QString remote = qEnvironmentVariable("PIPEWIRE_REMOTE", QStringLiteral("pipewire-0"));
    if (!remote.startsWith(QLatin1Char('/'))) {
        QString folder = qEnvironmentVariable("PIPEWIRE_RUNTIME_DIR");
        if (folder.isEmpty())
            folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (folder.isEmpty())
            return -1;
        remote = folder + QLatin1Char('/') + remote;
    }
    const QByteArray path = QFile::encodeName(remote);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof(address.sun_path))
        return -1;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

GstElement* make(const char* factory)
{
    GstElement* element = gst_element_factory_make(factory, nullptr);
    if (!element)
        qWarning().noquote()
            << QStringLiteral("GStreamer element %1 is missing").arg(QString::fromLatin1(factory));
    return element;
}

} // namespace

namespace {
int stallTimeoutMs = 4000;
// Many times what a working camera takes to start, even on a busy machine.
int startTimeoutMs = 8000;
std::atomic<bool> copyOutOfPipeWire{true};
} // namespace

qint64 GstCameraSource::framesReadInPipeline() const
{
    return m_relay->readInPipeline.load();
}

qint64 GstCameraSource::framesReadInPreviewCopy() const
{
    return m_relay->readInPreviewCopy.load();
}

int GstCameraSource::pipelineThreads()
{
    return Runner::liveThreads().load();
}

void GstCameraSource::setStallTimeoutMs(int ms)
{
    stallTimeoutMs = ms;
}

void GstCameraSource::setCopyOutOfPipeWire(bool copy)
{
    copyOutOfPipeWire = copy;
}

void GstCameraSource::setStartTimeoutMs(int ms)
{
    startTimeoutMs = ms;
}

GstCameraSource::GstCameraSource(Mode mode, const QString& asked, bool portalHasCamera,
                                 QObject* parent)
    : CameraSource(parent)
    , m_relay(std::make_shared<Relay>())
    , m_mode(mode)
    , m_asked(asked)
    , m_portalHasCamera(portalHasCamera)
    , m_sink(new QVideoSink(this))
{
    m_relay->owner = this;
    m_relay->sink = m_sink;
    connect(&m_watchdog, &QTimer::timeout, this, &GstCameraSource::checkPictures);
    m_startLimit.setSingleShot(true);
    connect(&m_startLimit, &QTimer::timeout, this,
            [this] { onStalled(QStringLiteral("%1 does not start").arg(m_current.name)); });
    connect(&m_retry, &QTimer::timeout, this, &GstCameraSource::retryStalled);
    if (mode == Mode::Direct) {
        m_monitor = std::make_unique<GstCameraMonitor>();
        connect(m_monitor.get(), &GstCameraMonitor::camerasChanged, this,
                &GstCameraSource::onCamerasChanged);
    }
}

GstCameraSource::~GstCameraSource()
{
    {
        QMutexLocker lock(&m_relay->mutex);
        m_relay->owner = nullptr;
        m_relay->sink = nullptr;
        m_relay->receiver = nullptr;
    }
    teardown();
    // A healthy pipeline is released in a few milliseconds: waiting for it lets the camera go
    // before the next source (or another application) asks for it. A camera that stopped
    // answering can hold its pipeline for half a minute; that one is left to its thread, which
    // frees it once GStreamer lets go, and the window goes on after half a second at most.
    std::unique_lock lock(m_relay->threadsMutex);
    m_relay->threadsDone.wait_for(lock, std::chrono::milliseconds(releaseWaitMs),
                                  [this] { return m_relay->threads == 0; });
}

bool GstCameraSource::setFrameReceiver(FrameReceiver receiver)
{
    QMutexLocker lock(&m_relay->mutex);
    m_relay->receiver = std::move(receiver);
    return true;
}

GstElement* GstCameraSource::pipeline() const
{
    return m_runner ? m_runner->pipeline : nullptr;
}

QList<CameraDeviceInfo> GstCameraSource::monitoredCameras() const
{
    return m_monitor ? m_monitor->cameras() : QList<CameraDeviceInfo>();
}

QList<CameraDeviceInfo> GstCameraSource::usableCameras() const
{
    if (!m_monitor)
        return {};
    // PipeWire's nodes, where there are any; libcamera's cameras without PipeWire.
    QList<CameraDeviceInfo> cameras = m_monitor->cameras(CameraDeviceInfo::Backend::PipeWire);
    if (cameras.isEmpty())
        cameras = m_monitor->cameras(CameraDeviceInfo::Backend::LibCamera);
    return cameras;
}

bool GstCameraSource::hasDevice() const
{
    if (m_mode == Mode::Portal && !m_monitor)
        return m_portalHasCamera;
    return !usableCameras().isEmpty();
}

QString GstCameraSource::description() const
{
    return m_current.name;
}

QList<CameraSource::Camera> GstCameraSource::cameras() const
{
    QList<Camera> result;
    for (const CameraDeviceInfo& camera : usableCameras())
        result.append({camera.id, camera.name});
    return result;
}

QString GstCameraSource::backendName() const
{
    if (m_mode == Mode::Portal)
        return QStringLiteral("portal");
    if (m_current.backend == CameraDeviceInfo::Backend::LibCamera)
        return QStringLiteral("libcamera");
    return QStringLiteral("pipewire");
}

bool GstCameraSource::open(QString* error)
{
    if (m_runner && !m_probing)
        return true;
    // Asked for a camera again: that ends trying the stalled one in the background.
    if (m_probing)
        teardown();
    m_stalled = CameraDeviceInfo();
    m_retry.stop();
    if (m_mode == Mode::Portal && !m_monitor) {
        if (!m_portal) {
            // Consent first; the cameras come with the connection the portal then gives.
            m_portal = new CameraPortal(this);
            connect(m_portal, &CameraPortal::granted, this, &GstCameraSource::onPortalGranted);
            connect(m_portal, &CameraPortal::denied, this, &CameraSource::accessDenied);
            connect(m_portal, &CameraPortal::failed, this, &GstCameraSource::onPipelineFailed);
            m_portal->requestAccess();
        }
        return true;
    }
    const QList<CameraDeviceInfo> cameras = usableCameras();
    const int index =
        CameraChooser::pick(cameras, m_asked, Settings::shared().text(Settings::Key::CameraChoice));
    if (index < 0) {
        if (error)
            *error = QStringLiteral("No camera device");
        return false;
    }
    m_restarts = 0;
    if (!build(cameras[index], error))
        return false;
    if (m_wantsRunning)
        play();
    return true;
}

bool GstCameraSource::build(const CameraDeviceInfo& camera, QString* error)
{
    teardown();
    const CameraFormatPlan plan = CameraFormatPlan::choose(camera.formats);
    if (!plan.usable) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(camera.name, plan.why);
        return false;
    }
    // The pipeline's PipeWire connection, closed (when it is the last holder) once the
    // pipeline is freed.
    std::shared_ptr<const void> connection;
    GstElement* source = m_monitor->createSource(camera.id, &connection);
    if (!source) {
        if (error)
            *error = QStringLiteral("%1 cannot be opened").arg(camera.name);
        return false;
    }
    if (!connection && m_mode == Mode::Direct &&
        camera.backend == CameraDeviceInfo::Backend::PipeWire &&
        g_object_class_find_property(G_OBJECT_GET_CLASS(source), "fd")) {
        const int fd = connectToPipeWire();
        if (fd >= 0) {
            g_object_set(source, "fd", fd, nullptr);
            connection = GstCameraMonitor::closingHolder(fd);
        }
    }
    if (g_object_class_find_property(G_OBJECT_GET_CLASS(source), "stream-properties")) {
        // The session manager links a stream to its camera only when it says what it is.
        GstStructure* properties = gst_structure_new(
            "props", "media.type", G_TYPE_STRING, "Video", "media.category", G_TYPE_STRING,
            "Capture", "media.role", G_TYPE_STRING, "Camera", nullptr);
        g_object_set(source, "stream-properties", properties, nullptr);
        gst_structure_free(properties);
    }
    bool copied = false;
    if (copyOutOfPipeWire &&
        g_object_class_find_property(G_OBJECT_GET_CLASS(source), "always-copy")) {
        // pipewiresrc's buffers otherwise point into PipeWire's shared memory, which PipeWire
        // unmaps when the camera goes (unplugged, its node removed) even while a buffer is on
        // its way to us: reading it then reads freed memory (found by AddressSanitizer). A copy
        // made while the buffer is still PipeWire's is ours for as long as we hold it.
        g_object_set(source, "always-copy", TRUE, nullptr);
        copied = true;
    }
    QList<GstElement*> chain{source};
    QStringList names{QString::fromUtf8(GST_OBJECT_NAME(gst_element_get_factory(source))) +
                      (copied ? QStringLiteral(" always-copy=true") : QString())};
    GstElement* filter = make("capsfilter");
    GstCaps* caps = gst_caps_from_string(plan.sourceCaps().toUtf8().constData());
    g_object_set(filter, "caps", caps, nullptr);
    gst_caps_unref(caps);
    chain.append(filter);
    names.append(plan.sourceCaps());
    if (plan.kind == CameraFormat::Kind::Jpeg) {
        chain.append(make("jpegdec"));
        names.append(QStringLiteral("jpegdec"));
    }
    if (plan.convert) {
        chain.append(make("videoconvert"));
        names.append(QStringLiteral("videoconvert"));
    }
    GstElement* appsink = gst_element_factory_make("appsink", "sink");
    chain.append(appsink);
    names.append(QStringLiteral("appsink"));
    if (chain.contains(nullptr)) {
        for (GstElement* element : chain) {
            if (element)
                gst_object_unref(gst_object_ref_sink(element));
        }
        if (error)
            *error = QStringLiteral("GStreamer lacks an element the camera needs");
        return false;
    }
    const quint64 generation = ++m_generation;

    GstCaps* accepted = gst_caps_from_string(sinkCaps);
    // One frame at a time, the newest: a busy reader drops frames, it never queues them.
    g_object_set(appsink, "caps", accepted, "max-buffers", 1, "drop", TRUE, "sync", FALSE, nullptr);
    gst_caps_unref(accepted);
    GstAppSinkCallbacks callbacks = {};
    callbacks.new_sample = onNewSample;
    const bool ownsFrames = copied || plan.convert || plan.kind == CameraFormat::Kind::Jpeg;
    gst_app_sink_set_callbacks(GST_APP_SINK(appsink), &callbacks,
                               new Link{m_relay, generation, ownsFrames}, destroyLink);

    GstElement* pipeline = gst_pipeline_new("glimmet-camera");
    for (GstElement* element : chain)
        gst_bin_add(GST_BIN(pipeline), element);
    bool linked = true;
    for (int i = 0; i + 1 < chain.size(); ++i)
        linked = linked && gst_element_link(chain[i], chain[i + 1]);
    GstBus* bus = gst_pipeline_get_bus(GST_PIPELINE(pipeline));
    gst_bus_set_sync_handler(bus, onBusMessage, new Link{m_relay, generation}, destroyLink);
    gst_object_unref(bus);
    if (!linked) {
        // Never started, so freeing it does not wait on anything.
        gst_object_unref(pipeline);
        if (error)
            *error = QStringLiteral("%1: the camera's pictures cannot be read").arg(camera.name);
        return false;
    }
    m_runner = Runner::start(pipeline, connection, m_relay);
    {
        QMutexLocker lock(&m_relay->mutex);
        m_relay->current = generation;
    }
    m_current = camera;
    m_description = names.join(QStringLiteral(" ! "));
    QStringList torchDevices{camera.devicePath};
    // Phones keep the flash controls on sub-devices of the camera's media graph.
    for (const QFileInfo& entry :
         QDir(QStringLiteral("/dev"))
             .entryInfoList(QStringList{QStringLiteral("v4l-subdev*")}, QDir::System))
        torchDevices.append(entry.filePath());
    m_torch = std::make_unique<LedTorch>(torchDevices);
    qInfo().noquote() << QStringLiteral("Camera %1 (%2, node %3): %4")
                             .arg(camera.name, backendName(), camera.target, m_description);
    return true;
}

void GstCameraSource::teardown()
{
    m_watchdog.stop();
    m_startLimit.stop();
    if (m_runner) {
        // Never waited for here: see Runner.
        m_runner->release();
        m_runner.reset();
    }
    {
        // A barrier: a frame of the pipeline being handed on holds this lock; once it is
        // taken here, none of its frames reaches the sink or the reader any more.
        QMutexLocker lock(&m_relay->mutex);
        m_relay->current = 0;
    }
    m_playing = false;
    m_probing = false;
    m_current = CameraDeviceInfo();
    m_torch.reset();
}

void GstCameraSource::play()
{
    if (!m_runner || m_playing)
        return;
    m_playing = true;
    m_framesSeen = m_relay->frames.load();
    const quint64 ticket = ++m_ticket;
    m_startLimit.start(startTimeoutMs);
    GstElement* pipeline = m_runner->pipeline;
    m_runner->post([pipeline, relay = m_relay, ticket] {
        const bool started =
            gst_element_set_state(pipeline, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
        relay->post(
            [ticket, started](GstCameraSource* source) { source->onStarted(ticket, started); });
    });
}

void GstCameraSource::onStarted(quint64 ticket, bool started)
{
    if (ticket != m_ticket || !m_playing)
        return;
    m_startLimit.stop();
    if (!started) {
        if (m_probing)
            onStalled(QString());
        else
            onPipelineFailed(QStringLiteral("%1 cannot be started").arg(m_current.name));
        return;
    }
    m_watchdog.start(stallTimeoutMs);
}

void GstCameraSource::checkPictures()
{
    const qint64 frames = m_relay->frames.load();
    if (!m_playing)
        return;
    if (frames != m_framesSeen) {
        m_framesSeen = frames;
        m_restarts = 0;
        if (m_probing) {
            // The stalled camera sends again: the scanner may go on with it.
            m_probing = false;
            m_stalled = CameraDeviceInfo();
            m_retry.stop();
            if (!m_wantsRunning) {
                m_watchdog.stop();
                m_runner->post([pipeline = m_runner->pipeline] {
                    gst_element_set_state(pipeline, GST_STATE_NULL);
                });
                m_playing = false;
            }
            emit camerasChanged();
        }
        return;
    }
    if (m_probing) {
        onStalled(QString());
        return;
    }
    if (m_restarts >= 3) {
        onStalled(QStringLiteral("%1 sends no pictures").arg(m_current.name));
        return;
    }
    ++m_restarts;
    const CameraDeviceInfo camera = m_current;
    QString error;
    if (!build(camera, &error)) {
        onPipelineFailed(error);
        return;
    }
    play();
}

void GstCameraSource::onStalled(const QString& message)
{
    const CameraDeviceInfo camera = m_current;
    const bool probing = m_probing;
    teardown();
    m_stalled = camera;
    if (!m_retry.isActive())
        m_retry.start(stallTimeoutMs);
    // A failed try in the background was already told about.
    if (!probing)
        emit errorOccurred(message);
}

void GstCameraSource::retryStalled()
{
    if (m_stalled.id.isEmpty()) {
        m_retry.stop();
        return;
    }
    // A camera is open (a try under way, or one asked for), or an earlier pipeline still
    // waits on the camera: not now, so tries never pile up behind a camera that hangs.
    if (m_runner)
        return;
    {
        std::lock_guard lock(m_relay->threadsMutex);
        if (m_relay->threads > 0)
            return;
    }
    const CameraDeviceInfo camera = m_stalled;
    QString error;
    if (!build(camera, &error))
        return;
    m_probing = true;
    m_restarts = 0;
    play();
}

void GstCameraSource::start()
{
    m_wantsRunning = true;
    play();
}

void GstCameraSource::stop()
{
    m_wantsRunning = false;
    m_lost.clear();
    // A stalled camera tried in the background is not the scanner's stream.
    if (m_probing)
        return;
    if (m_torch && m_torch->isOn())
        m_torch->set(false, nullptr);
    m_watchdog.stop();
    m_startLimit.stop();
    if (m_runner && m_playing) {
        // Stopped, the node is let go: another application may use the camera meanwhile.
        m_runner->post(
            [pipeline = m_runner->pipeline] { gst_element_set_state(pipeline, GST_STATE_NULL); });
        m_playing = false;
    }
}

bool GstCameraSource::isRunning() const
{
    return m_playing;
}

bool GstCameraSource::hasTorch() const
{
    return m_torch && m_torch->isAvailable();
}

bool GstCameraSource::setTorch(bool on, QString* error)
{
    if (!m_torch) {
        if (error)
            *error = QStringLiteral("the camera is not open");
        return false;
    }
    return m_torch->set(on, error);
}

bool GstCameraSource::selectCamera(const QString& id, QString* error)
{
    const QList<CameraDeviceInfo> cameras = usableCameras();
    const int index = CameraChooser::pick(cameras, id, QString());
    if (index < 0 || cameras[index].id != id) {
        if (error)
            *error = QStringLiteral("no camera %1").arg(id);
        return false;
    }
    m_stalled = CameraDeviceInfo();
    m_retry.stop();
    m_restarts = 0;
    if (!build(cameras[index], error))
        return false;
    Settings::shared().setValue(Settings::Key::CameraChoice, id);
    if (m_wantsRunning)
        play();
    return true;
}

void GstCameraSource::onCamerasChanged()
{
    const QList<CameraDeviceInfo> cameras = usableCameras();
    if (!m_stalled.id.isEmpty()) {
        bool present = false;
        for (const CameraDeviceInfo& camera : cameras)
            present = present || camera.id == m_stalled.id;
        if (!present) {
            // Gone while it was tried in the background: nothing more to try.
            if (m_probing)
                teardown();
            m_stalled = CameraDeviceInfo();
            m_retry.stop();
        }
    }
    if (m_runner) {
        bool present = false;
        for (const CameraDeviceInfo& camera : cameras)
            present = present || camera.id == m_current.id;
        if (!present) {
            const QString name = m_current.name;
            m_lost = m_current.id;
            teardown();
            emit errorOccurred(QStringLiteral("The camera %1 went away").arg(name));
        }
    } else if (!m_lost.isEmpty() && m_wantsRunning) {
        // The camera that went away is back while pictures are still wanted: on with it.
        for (const CameraDeviceInfo& camera : cameras) {
            if (camera.id != m_lost)
                continue;
            m_lost.clear();
            QString error;
            if (build(camera, &error))
                play();
            else
                emit errorOccurred(error);
            break;
        }
    }
    emit camerasChanged();
}

void GstCameraSource::onPipelineFailed(const QString& message)
{
    teardown();
    emit errorOccurred(message);
}

void GstCameraSource::failLater(quint64 generation, const QString& message)
{
    if (!m_runner || generation != m_generation)
        return;
    if (m_probing)
        onStalled(QString());
    else
        onPipelineFailed(message);
}

void GstCameraSource::onPortalGranted(int fd)
{
    m_monitor = std::make_unique<GstCameraMonitor>(fd);
    connect(m_monitor.get(), &GstCameraMonitor::camerasChanged, this,
            &GstCameraSource::onCamerasChanged);
    QString error;
    if (!open(&error)) {
        emit errorOccurred(error);
        return;
    }
    emit camerasChanged();
}

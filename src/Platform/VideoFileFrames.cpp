/*
 * Decodes a video file through a GStreamer pipeline and hands out its frames one by one as grey
 * images. open() builds filesrc, decodebin, videoconvert, capsfilter and appsink, starts them and
 * waits for the first result; next() then pulls one sample per call and copies its pixels. The
 * pipeline exists only between a successful open() and the first failure: failed() stores the
 * reason and deletes it, after which next() returns false. Errors posted by the elements arrive on
 * the bus and are fetched with busError().
 */
#include "Platform/VideoFileFrames.h"

#include <QFileInfo>
#include <cstring>
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

namespace {

constexpr GstClockTime pullTimeout = 20 * GST_SECOND;

bool initGStreamer(QString* error)
{
    // The outcome is kept for the whole process: GStreamer is initialised on the first call, and
    // later calls repeat the same result and the same message.
    static bool ok = false;
    static QString why;
    static bool tried = false;
    if (!tried) {
        tried = true;
        GError* gerror = nullptr;
        ok = gst_init_check(nullptr, nullptr, &gerror);
        if (!ok)
            why = gerror ? QString::fromUtf8(gerror->message) : QStringLiteral("GStreamer failed");
        if (gerror)
            g_error_free(gerror);
    }
    if (!ok && error)
        *error = why;
    return ok;
}

// decodebin names its pads only once it knows the streams: the first video one is linked.
void onPadAdded(GstElement*, GstPad* pad, gpointer convertElement)
{
    auto* convert = static_cast<GstElement*>(convertElement);
    GstPad* sink = gst_element_get_static_pad(convert, "sink");
    // An already linked converter means that an earlier video stream was taken, so later pads are
    // left unconnected. Audio pads fail the prefix test below and stay unconnected too.
    if (!gst_pad_is_linked(sink)) {
        // A pad may not have settled on a format yet; what it could produce is then asked for
        // instead. Both calls return a reference that is released below.
        GstCaps* caps = gst_pad_get_current_caps(pad);
        if (!caps)
            caps = gst_pad_query_caps(pad, nullptr);
        const GstStructure* s = caps ? gst_caps_get_structure(caps, 0) : nullptr;
        if (s && g_str_has_prefix(gst_structure_get_name(s), "video/"))
            gst_pad_link(pad, sink);
        if (caps)
            gst_caps_unref(caps);
    }
    gst_object_unref(sink);
}

} // namespace

// Owns the pipeline and its bus, so deleting it is the whole cleanup, even when open() stopped
// halfway and some pointers are still null.
struct VideoFileFrames::Pipeline
{
    GstElement* pipeline = nullptr;
    // Not released in the destructor: once added, the sink belongs to the pipeline and goes with
    // it.
    GstElement* sink = nullptr;
    GstBus* bus = nullptr;

    ~Pipeline()
    {
        if (pipeline) {
            // An element has to be back in the NULL state before its last reference is dropped;
            // this also stops the streaming threads.
            gst_element_set_state(pipeline, GST_STATE_NULL);
            gst_object_unref(pipeline);
        }
        if (bus)
            gst_object_unref(bus);
    }
};

VideoFileFrames::VideoFileFrames(QString path)
    : m_path(std::move(path))
{}

VideoFileFrames::~VideoFileFrames()
{
    delete m_pipeline;
}

// Returns false so that callers can fail and report in one statement. A bus message has to be read
// before this call, because the bus is deleted here.
bool VideoFileFrames::failed(const QString& why)
{
    m_error = why;
    delete m_pipeline;
    m_pipeline = nullptr;
    return false;
}

bool VideoFileFrames::open(QString* error)
{
    const auto fail = [&](const QString& why) {
        failed(why);
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo info(m_path);
    if (!info.exists())
        return fail(QStringLiteral("no such file"));
    if (!info.isFile() || !info.isReadable())
        return fail(QStringLiteral("not a readable file"));
    QString why;
    if (!initGStreamer(&why))
        return fail(why);

    auto* p = new Pipeline;
    // Stored at once, so that each later fail() frees whatever has been built so far.
    m_pipeline = p;
    p->pipeline = gst_pipeline_new("video-file-frames");
    GstElement* source = gst_element_factory_make("filesrc", nullptr);
    GstElement* decode = gst_element_factory_make("decodebin", nullptr);
    GstElement* convert = gst_element_factory_make("videoconvert", nullptr);
    GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
    p->sink = gst_element_factory_make("appsink", nullptr);
    if (!p->pipeline || !source || !decode || !convert || !filter || !p->sink) {
        // The elements are not in the pipeline yet, so nothing else would release them. An element
        // is null when its plugin is not installed.
        for (GstElement* e : {source, decode, convert, filter, p->sink}) {
            if (e)
                gst_object_unref(e);
        }
        p->sink = nullptr;
        return fail(QStringLiteral("the GStreamer base plugins are missing"));
    }
    // The path is a property, never parsed as a pipeline description.
    g_object_set(source, "location", QFile::encodeName(info.absoluteFilePath()).constData(),
                 nullptr);
    // Forces the converter to deliver one byte of luminance per pixel, which is the layout next()
    // copies.
    GstCaps* gray = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "GRAY8", nullptr);
    g_object_set(filter, "caps", gray, nullptr);
    gst_caps_unref(gray);
    // Pulled one at a time as fast as they are read: no clock, no frame dropped.
    g_object_set(p->sink, "sync", FALSE, "max-buffers", 4, "drop", FALSE, "emit-signals", FALSE,
                 nullptr);
    // From here on the pipeline owns the elements, and deleting it releases them all.
    gst_bin_add_many(GST_BIN(p->pipeline), source, decode, convert, filter, p->sink, nullptr);
    // The link from decode to convert is absent on purpose; onPadAdded() makes it while the
    // pipeline starts.
    if (!gst_element_link(source, decode) ||
        !gst_element_link_many(convert, filter, p->sink, nullptr))
        return fail(QStringLiteral("the decoder could not be built"));
    // Connected before the pipeline starts, or the pads could appear with nobody listening.
    g_signal_connect(decode, "pad-added", G_CALLBACK(onPadAdded), convert);
    p->bus = gst_element_get_bus(p->pipeline);

    if (gst_element_set_state(p->pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        const QString bus = busError();
        return fail(bus.isEmpty() ? QStringLiteral("the file cannot be played") : bus);
    }
    // Waits for the first frame (or the failure): a file that is no video fails here.
    GstState state = GST_STATE_NULL;
    // Running out of time is not reported as a failure by this call, so a slow file still opens
    // and next() waits for its frame again.
    if (gst_element_get_state(p->pipeline, &state, nullptr, pullTimeout) ==
        GST_STATE_CHANGE_FAILURE) {
        const QString bus = busError();
        return fail(bus.isEmpty() ? QStringLiteral("the file cannot be played") : bus);
    }
    // An error can be posted although the state change itself did not fail, so the bus is asked
    // once more.
    const QString bus = busError();
    if (!bus.isEmpty())
        return fail(bus);
    m_error.clear();
    return true;
}

QString VideoFileFrames::busError()
{
    if (!m_pipeline || !m_pipeline->bus)
        return {};
    // Only error messages are taken; others are discarded while searching. The loop body returns
    // at the first error, so it runs at most once.
    while (GstMessage* message = gst_bus_pop_filtered(m_pipeline->bus, GST_MESSAGE_ERROR)) {
        GError* gerror = nullptr;
        gchar* debug = nullptr;
        gst_message_parse_error(message, &gerror, &debug);
        QString text =
            gerror ? QString::fromUtf8(gerror->message) : QStringLiteral("unknown error");
        if (gerror)
            g_error_free(gerror);
        g_free(debug);
        gst_message_unref(message);
        return text;
    }
    return {};
}

// Blocks for up to 20 seconds. A clean end leaves the pipeline in place and the error string
// empty, while a failure deletes the pipeline, so the calls after it return at once.
bool VideoFileFrames::next(Frame& frame)
{
    if (!m_pipeline)
        return false;
    GstAppSink* appsink = GST_APP_SINK(m_pipeline->sink);
    GstSample* sample = gst_app_sink_try_pull_sample(appsink, pullTimeout);
    // No sample can mean an error, the end or a timeout. The bus is asked first, so that a
    // decoding error is not mistaken for a normal end of the video.
    if (!sample) {
        const QString bus = busError();
        if (!bus.isEmpty())
            return failed(bus);
        if (!gst_app_sink_is_eos(appsink))
            return failed(QStringLiteral("the decoder stopped answering"));
        return false;
    }
    GstVideoInfo info;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstCaps* caps = gst_sample_get_caps(sample);
    GstMapInfo map;
    bool ok = false;
    if (buffer && caps && gst_video_info_from_caps(&info, caps) &&
        gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        const int w = int(GST_VIDEO_INFO_WIDTH(&info));
        const int h = int(GST_VIDEO_INFO_HEIGHT(&info));
        const int stride = GST_VIDEO_INFO_PLANE_STRIDE(&info, 0);
        const gsize offset = GST_VIDEO_INFO_PLANE_OFFSET(&info, 0);
        // The last row needs only its w pixels, not a full stride. For 638 x 480 with a stride of
        // 640 and offset 0, the buffer must hold 640 * 479 + 638 = 307198 bytes.
        if (w > 0 && h > 0 && stride >= w &&
            map.size >= offset + gsize(stride) * gsize(h - 1) + gsize(w)) {
            QImage image(w, h, QImage::Format_Grayscale8);
            // Copied row by row because the buffer and the QImage may pad their rows differently.
            // The copy also lets the frame outlive the sample.
            for (int y = 0; y < h; ++y)
                std::memcpy(image.scanLine(y), map.data + offset + gsize(y) * gsize(stride),
                            size_t(w));
            frame.luminance = image;
            // A buffer without a timestamp leaves the caller's value alone: the previous frame's
            // time when the same Frame is reused, 0 in a fresh one.
            frame.timeMs = GST_BUFFER_PTS_IS_VALID(buffer)
                               ? qint64(GST_BUFFER_PTS(buffer) / GST_MSECOND)
                               : frame.timeMs;
            ok = true;
        }
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
    if (!ok)
        return failed(QStringLiteral("a frame could not be read"));
    return true;
}

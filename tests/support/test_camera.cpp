// A virtual camera for the tests: a still picture offered to PipeWire as a Video/Source node,
// frame after frame, for as long as the process runs. Readers may come and go; ending the
// process (SIGTERM) takes the node away as unplugging a camera would.
//
//   glimmet_test_camera NODE DESCRIPTION PICTURE [WIDTH HEIGHT FPS]
//
// Prints "ready" once the node is there. Only YUY2 is offered: it is what the tests' cameras
// send, and the reader takes it without conversion.

#include <QImage>
#include <QPainter>
#include <QString>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <pipewire/pipewire.h>
#include <spa/param/video/format-utils.h>
#include <vector>

namespace {

// State shared by the callbacks, each of which gets it as its `data` pointer. It lives in main()
// and has to outlast the loop and the stream.
struct Camera
{
    pw_main_loop* loop = nullptr;
    pw_stream* stream = nullptr;
    spa_hook listener = {};
    spa_source* timer = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t fps = 10;
    uint32_t stride = 0;
    uint32_t sequence = 0;
    // Keeps "ready" to a single line, since the stream pauses again whenever its reader leaves.
    bool announced = false;
    std::vector<uint8_t> frame; // the picture as YUY2, `stride` bytes a row
};

// Narrowing alone would wrap round: 260 would become 4 instead of 255.
uint8_t clamp(int value)
{
    return uint8_t(value < 0 ? 0 : value > 255 ? 255 : value);
}

// BT.601 with studio range, as cameras send it.
std::vector<uint8_t> yuy2Of(const QImage& picture, uint32_t stride)
{
    std::vector<uint8_t> out(size_t(stride) * uint32_t(picture.height()));
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        uint8_t* to = out.data() + size_t(y) * stride;
        // Each step turns two pixels into four bytes: luma, U, luma, V. The pair at x = 2 fills
        // bytes 4 to 7 of the row. An odd last column would be left out, so main() makes the width
        // even.
        for (int x = 0; x + 1 < picture.width(); x += 2) {
            int luma[2];
            int u = 0;
            int v = 0;
            for (int k = 0; k < 2; ++k) {
                const QRgb pixel = row[x + k];
                const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
                // Integer arithmetic scaled by 256, where adding 128 rounds. White gives (220 *
                // 255 + 128) >> 8 = 219, plus 16 is 235; black gives 16.
                luma[k] = ((66 * r + 129 * g + 25 * b + 128) >> 8) + 16;
                u += ((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128;
                v += ((112 * r - 94 * g - 18 * b + 128) >> 8) + 128;
            }
            to[2 * x] = clamp(luma[0]);
            // The pair shares one U and one V, so the two pixels' sums are halved. Two white
            // pixels add up to 256 and give the neutral 128.
            to[2 * x + 1] = clamp(u / 2);
            to[2 * x + 2] = clamp(luma[1]);
            to[2 * x + 3] = clamp(v / 2);
        }
    }
    return out;
}

// Timer callback that copies the prepared picture into a free buffer and hands it to the reader.
// The picture is converted once in main(), so a frame costs only a copy.
void sendFrame(void* data, uint64_t)
{
    auto& camera = *static_cast<Camera*>(data);
    pw_buffer* buffer = pw_stream_dequeue_buffer(camera.stream);
    if (!buffer)
        return; // the reader still holds them all: this frame is dropped, as a camera's would be
    spa_buffer* spa = buffer->buffer;
    auto* to = static_cast<uint8_t*>(spa->datas[0].data);
    // The buffer's size is negotiated with the reader, so the copy is bounded by whichever of the
    // two is smaller.
    const size_t size = std::min<size_t>(camera.frame.size(), spa->datas[0].maxsize);
    if (to) {
        std::memcpy(to, camera.frame.data(), size);
        // The header is there only if the metadata asked for in onParamChanged() was agreed on.
        // The sequence number counts filled headers, so a frame dropped for lack of a buffer
        // leaves no gap.
        if (auto* header = static_cast<spa_meta_header*>(
                spa_buffer_find_meta_data(spa, SPA_META_Header, sizeof(spa_meta_header)))) {
            header->pts = -1;
            header->flags = 0;
            header->seq = camera.sequence++;
            header->dts_offset = 0;
        }
        spa->datas[0].chunk->offset = 0;
        spa->datas[0].chunk->size = uint32_t(size);
        spa->datas[0].chunk->stride = int32_t(camera.stride);
    }
    // Queued even if it had no mapped memory, because a dequeued buffer that isn't returned is
    // lost to the stream.
    pw_stream_queue_buffer(camera.stream, buffer);
}

// Ties the timer to the stream's state: streaming starts it, pausing stops it. An error ends the
// main loop and with it the process.
void onStateChanged(void* data, pw_stream_state, pw_stream_state state, const char* error)
{
    auto& camera = *static_cast<Camera*>(data);
    pw_loop* loop = pw_main_loop_get_loop(camera.loop);
    switch (state) {
    case PW_STREAM_STATE_ERROR:
        std::fprintf(stderr, "stream error: %s\n", error ? error : "?");
        pw_main_loop_quit(camera.loop);
        break;
    case PW_STREAM_STATE_PAUSED:
        // Known to PipeWire and waiting for a reader: no frames until one comes.
        pw_loop_update_timer(loop, camera.timer, nullptr, nullptr, false);
        if (!camera.announced) {
            camera.announced = true;
            std::printf("ready\n");
            // Output to a pipe is buffered in blocks, so without the flush a waiting parent would
            // not see the line.
            std::fflush(stdout);
        }
        break;
    case PW_STREAM_STATE_STREAMING: {
        // One nanosecond means "at once"; a first expiry of zero would disarm the timer. At 10
        // frames a second the interval is 100,000,000 ns.
        timespec first{0, 1};
        timespec interval{0, long(SPA_NSEC_PER_SEC / camera.fps)};
        pw_loop_update_timer(loop, camera.timer, &first, &interval, false);
        break;
    }
    default:
        break;
    }
}

// Once a format is agreed on, answers with the buffers and metadata the stream wants. A null param
// means the format was cleared, which needs no answer.
void onParamChanged(void* data, uint32_t id, const spa_pod* param)
{
    auto& camera = *static_cast<Camera*>(data);
    if (!param || id != SPA_PARAM_Format)
        return;
    uint8_t storage[512];
    spa_pod_builder builder{};
    spa_pod_builder_init(&builder, storage, sizeof(storage));
    const spa_pod* params[2];
    spa_pod_frame frame{};
    spa_pod_builder_push_object(&builder, &frame, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers);
    // Asks for 4 buffers and accepts 2 to 16, each one block holding a whole frame: at 1280x720
    // the stride is 2560 and the size 1,843,200 bytes.
    spa_pod_builder_add(&builder, SPA_PARAM_BUFFERS_buffers, SPA_POD_CHOICE_RANGE_Int(4, 2, 16),
                        SPA_PARAM_BUFFERS_blocks, SPA_POD_Int(1), SPA_PARAM_BUFFERS_size,
                        SPA_POD_Int(int(camera.stride * camera.height)), SPA_PARAM_BUFFERS_stride,
                        SPA_POD_Int(int(camera.stride)), 0);
    params[0] = static_cast<const spa_pod*>(spa_pod_builder_pop(&builder, &frame));
    spa_pod_builder_push_object(&builder, &frame, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta);
    spa_pod_builder_add(&builder, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Header),
                        SPA_PARAM_META_size, SPA_POD_Int(int(sizeof(spa_meta_header))), 0);
    params[1] = static_cast<const spa_pod*>(spa_pod_builder_pop(&builder, &frame));
    // Both params point into `storage`, so they have to be passed on before this function returns.
    pw_stream_update_params(camera.stream, params, 2);
}

pw_stream_events streamEvents()
{
    pw_stream_events events{};
    events.version = PW_VERSION_STREAM_EVENTS;
    events.state_changed = onStateChanged;
    events.param_changed = onParamChanged;
    return events;
}

// Runs from the loop's own dispatch, not inside a raw signal handler, so it may call PipeWire.
// main() then goes on to its cleanup.
void quit(void* data, int)
{
    pw_main_loop_quit(static_cast<Camera*>(data)->loop);
}

} // namespace

int main(int argc, char* argv[])
{
    // Size and rate come all together or not at all. Bad arguments exit with 2, an unreadable
    // picture or a failed connection with 1.
    if (argc != 4 && argc != 7) {
        std::fprintf(stderr, "usage: %s NODE DESCRIPTION PICTURE [WIDTH HEIGHT FPS]\n", argv[0]);
        return 2;
    }
    Camera camera;
    camera.width = argc == 7 ? uint32_t(std::atoi(argv[4])) : 1280;
    camera.height = argc == 7 ? uint32_t(std::atoi(argv[5])) : 720;
    camera.fps = argc == 7 ? uint32_t(std::atoi(argv[6])) : 10;
    // Text that is no number becomes 0 through atoi and is caught here; a rate of 0 would divide
    // by zero when the timer is set. At least 2 pixels of width are needed for the rounding below
    // to leave a pair.
    if (camera.width < 2 || camera.height < 1 || camera.fps < 1) {
        std::fprintf(stderr, "bad size or rate\n");
        return 2;
    }
    const QImage picture = QImage(QString::fromLocal8Bit(argv[3]));
    if (picture.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[3]);
        return 1;
    }
    // Clears the lowest bit, so 641 becomes 640. The stride is derived afterwards, at two bytes a
    // pixel.
    camera.width &= ~1u; // YUY2 pairs pixels
    camera.stride = camera.width * 2;
    // The picture fills the frame as far as its shape allows, on white (a code on paper).
    QImage shown(int(camera.width), int(camera.height), QImage::Format_RGB32);
    shown.fill(Qt::white);
    {
        // A square picture in a 1280x720 frame is scaled to 720x720 and drawn at x = 280, y = 0.
        // Drawing into the RGB32 image also gives yuy2Of() the 32-bit pixels it reads, whatever
        // format the file had. The block ends the painter before the image is read.
        const QImage scaled =
            picture.scaled(shown.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter painter(&shown);
        painter.drawImage((shown.width() - scaled.width()) / 2,
                          (shown.height() - scaled.height()) / 2, scaled);
    }
    camera.frame = yuy2Of(shown, camera.stride);

    pw_init(&argc, &argv);
    camera.loop = pw_main_loop_new(nullptr);
    pw_loop* loop = pw_main_loop_get_loop(camera.loop);
    pw_loop_add_signal(loop, SIGINT, quit, &camera);
    pw_loop_add_signal(loop, SIGTERM, quit, &camera);
    // Created idle, and before the stream connects, because onStateChanged() sets it as soon as
    // the stream pauses or starts.
    camera.timer = pw_loop_add_timer(loop, sendFrame, &camera);

    // The stream keeps a pointer to this table instead of a copy, so it must live as long as the
    // stream does.
    static const pw_stream_events events = streamEvents();
    camera.stream =
        pw_stream_new_simple(loop, "glimmet-test-camera",
                             pw_properties_new(PW_KEY_MEDIA_CLASS, "Video/Source", PW_KEY_NODE_NAME,
                                               argv[1], PW_KEY_NODE_DESCRIPTION, argv[2], nullptr),
                             &events, &camera);

    uint8_t storage[512];
    spa_pod_builder builder{};
    spa_pod_builder_init(&builder, storage, sizeof(storage));
    spa_rectangle size{camera.width, camera.height};
    spa_fraction rate{camera.fps, 1};
    spa_pod_frame frame{};
    // Size and rate are single values, not ranges, so a reader takes this one format or none.
    spa_pod_builder_push_object(&builder, &frame, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat);
    spa_pod_builder_add(&builder, SPA_FORMAT_mediaType, SPA_POD_Id(SPA_MEDIA_TYPE_video),
                        SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw),
                        SPA_FORMAT_VIDEO_format, SPA_POD_Id(SPA_VIDEO_FORMAT_YUY2),
                        SPA_FORMAT_VIDEO_size, SPA_POD_Rectangle(&size), SPA_FORMAT_VIDEO_framerate,
                        SPA_POD_Fraction(&rate), 0);
    const spa_pod* format = static_cast<const spa_pod*>(spa_pod_builder_pop(&builder, &frame));

    // The stream drives the graph itself, paced by the timer, and PipeWire maps the buffers so
    // that sendFrame() gets a pointer to write to. Only an immediate failure shows here; later
    // ones arrive in onStateChanged().
    if (pw_stream_connect(camera.stream, PW_DIRECTION_OUTPUT, PW_ID_ANY,
                          pw_stream_flags(PW_STREAM_FLAG_DRIVER | PW_STREAM_FLAG_MAP_BUFFERS),
                          &format, 1) < 0) {
        std::fprintf(stderr, "cannot connect to PipeWire\n");
        return 1;
    }
    pw_main_loop_run(camera.loop);

    // The stream goes before the loop it runs on, and the library is shut down last.
    pw_stream_destroy(camera.stream);
    pw_main_loop_destroy(camera.loop);
    pw_deinit();
    return 0;
}

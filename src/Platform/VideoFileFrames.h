#pragma once

#include <QImage>
#include <QString>

// The frames of a video file, every one of them, in order, as 8-bit luminance, decoded as
// fast as they are asked for (GStreamer, any format its plugins play). For reading a whole
// video for codes (`glimmet scan --video`, tests, benchmarks), where no frame may be skipped;
// a camera stand-in that plays in real time is FileCameraSource. Not thread-safe.
class VideoFileFrames
{
public:
    struct Frame
    {
        QImage luminance;  // Format_Grayscale8
        qint64 timeMs = 0; // the frame's time in the video
    };

    explicit VideoFileFrames(QString path);
    ~VideoFileFrames();
    VideoFileFrames(const VideoFileFrames&) = delete;
    VideoFileFrames& operator=(const VideoFileFrames&) = delete;

    // Starts decoding; false with the reason when the file cannot be read or holds no video.
    bool open(QString* error);
    // The next frame; false at the end of the video, or on an error (errorString() says,
    // empty at a clean end).
    bool next(Frame& frame);
    QString errorString() const { return m_error; }

private:
    struct Pipeline;
    bool failed(const QString& why);
    // The first error the pipeline posted, if any.
    QString busError();

    QString m_path;
    QString m_error;
    Pipeline* m_pipeline = nullptr;
};

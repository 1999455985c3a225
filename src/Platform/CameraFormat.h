#pragma once

#include <QList>
#include <QSize>
#include <QString>

// One kind of picture a camera offers: raw pixels of a named layout (GStreamer's names:
// "YUY2", "NV12", ...), MJPEG, or anything else, over a range of sizes.
struct CameraFormat
{
    enum class Kind
    {
        Raw,
        Jpeg,
        Other, // H.264, Bayer, ...: nothing we read
    };
    Kind kind = Kind::Raw;
    QString pixelFormat; // raw only
    int minWidth = 0;
    int maxWidth = 0;
    int minHeight = 0;
    int maxHeight = 0;

    static CameraFormat raw(const QString& format, int width, int height)
    {
        return {Kind::Raw, format, width, width, height, height};
    }
    static CameraFormat jpeg(int width, int height)
    {
        return {Kind::Jpeg, QString(), width, width, height, height};
    }
};

// What to ask a camera for: about 1280 × 720 (where the code reader does best), never more than
// 1920 × 1080, raw layouts with a luminance plane first (read without conversion), MJPEG
// through a decoder next, other raw layouts through a converter last.
struct CameraFormatPlan
{
    static constexpr QSize preferred{1280, 720};
    static constexpr QSize largest{1920, 1080};

    bool usable = false;
    CameraFormat::Kind kind = CameraFormat::Kind::Raw;
    QString pixelFormat;  // raw: the layout asked for
    QSize size;           // empty: any size up to `largest` (nothing known about the camera)
    bool convert = false; // the raw layout has no luminance plane: converted to NV12
    QString why;          // not usable: the reason, for the console

    // The GStreamer caps asked of the camera.
    QString sourceCaps() const;

    // Raw layouts the scanner reads without conversion (a luminance plane to read directly).
    static bool hasLuminancePlane(const QString& pixelFormat);
    static CameraFormatPlan choose(const QList<CameraFormat>& offered);
};

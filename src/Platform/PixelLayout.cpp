/*
 * Sorts Qt's frame formats by where the 8-bit luminance samples sit in the first plane, so that a
 * reader can walk them with offset() and step().
 */
#include "Platform/PixelLayout.h"

PixelLayout::Luma PixelLayout::lumaOf(QVideoFrameFormat::PixelFormat format)
{
    switch (format) {
    case QVideoFrameFormat::Format_YUV420P:
    case QVideoFrameFormat::Format_YUV422P:
    case QVideoFrameFormat::Format_YV12:
    case QVideoFrameFormat::Format_NV12:
    case QVideoFrameFormat::Format_NV21:
    case QVideoFrameFormat::Format_IMC1:
    case QVideoFrameFormat::Format_IMC2:
    case QVideoFrameFormat::Format_IMC3:
    case QVideoFrameFormat::Format_IMC4:
    case QVideoFrameFormat::Format_Y8:
        return Luma::Plane;
    case QVideoFrameFormat::Format_YUYV:
        return Luma::EvenBytes;
    case QVideoFrameFormat::Format_UYVY:
    // A P010 sample 0x8040 is stored as the bytes 40 80; starting at byte 1 and stepping by 2
    // reads 0x80.
    case QVideoFrameFormat::Format_Y16:
    case QVideoFrameFormat::Format_P010:
    case QVideoFrameFormat::Format_P016:
        return Luma::OddBytes;
    default:
        // step() is 0 for None, so a reader has to test for it before walking.
        return Luma::None;
    }
}

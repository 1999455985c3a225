#pragma once

#include <QVideoFrameFormat>

// Where a frame layout's 8-bit luminance lies, for readers that read it in place: every
// camera source and the frame scanner take it from here. As zxing-cpp's ImageFormat does, one
// number holds it: the bytes from one sample to the next (high byte) and the first sample's
// byte in the first plane (low byte); 0 for a layout without such a plane (RGB and the like,
// which a reader converts).
class PixelLayout
{
public:
    enum class Luma : unsigned
    {
        None = 0,
        Plane = 0x0100,     // a plane of 8-bit samples (the planar and semi-planar layouts)
        EvenBytes = 0x0200, // every other byte from the first (YUYV)
        OddBytes = 0x0201,  // every other byte from the second (UYVY; 16-bit little-endian
                            // samples, whose high byte is the 8-bit luminance)
    };

    static Luma lumaOf(QVideoFrameFormat::PixelFormat format);
    static constexpr int offset(Luma luma) { return int(unsigned(luma) & 0xFF); }
    static constexpr int step(Luma luma) { return int(unsigned(luma) >> 8); }
};

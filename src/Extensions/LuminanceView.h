#pragma once

#include <cstdint>

// The 8-bit luminance of an RGB colour (BT.601's weights in 1024ths, rounded): the one sum
// every reader of colour pictures turns them to gray with.
constexpr int luminanceOf(int red, int green, int blue)
{
    return (306 * red + 601 * green + 117 * blue + 512) >> 10;
}

// A non-owning view of 8-bit luminance pixels: a grayscale image, or the Y plane of a camera
// frame (planar and semi-planar YUV frames with pixelStride 1, packed YUYV / UYVY frames with
// pixelStride 2 and data pointing at the first Y byte). The pixels must outlive the view.
struct LuminanceView
{
    const std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int rowStride = 0;   // bytes from one row to the next
    int pixelStride = 1; // bytes from one pixel to the next in a row

    LuminanceView() = default;
    LuminanceView(const std::uint8_t* pixels, int w, int h, int rowBytes = 0, int pixelBytes = 1)
        : data(pixels)
        , width(w)
        , height(h)
        , rowStride(rowBytes ? rowBytes : w * pixelBytes)
        , pixelStride(pixelBytes)
    {}

    bool isNull() const { return !data || width <= 0 || height <= 0; }
    std::uint8_t at(int x, int y) const { return data[y * rowStride + x * pixelStride]; }
    const std::uint8_t* row(int y) const { return data + y * rowStride; }

    // The rectangle (clamped to the view), sharing the pixels.
    LuminanceView cropped(int left, int top, int w, int h) const
    {
        left = left < 0 ? 0 : left;
        top = top < 0 ? 0 : top;
        w = left + w > width ? width - left : w;
        h = top + h > height ? height - top : h;
        if (w <= 0 || h <= 0)
            return {};
        return {data + top * rowStride + left * pixelStride, w, h, rowStride, pixelStride};
    }
};

#pragma once

#include <QImage>

// Gaussian-like blur for shadows and frosted backgrounds: three box passes in each
// direction, linear in the image size whatever the radius.
class ImageBlur
{
public:
    // `sigma` in pixels of `image`; the result has the same size, in premultiplied ARGB.
    static QImage blurred(const QImage& image, qreal sigma);
    // For large radii: blurs a copy shrunk by `downscale` and scales it back up. Much
    // faster and indistinguishable for frosted glass.
    static QImage blurredFast(const QImage& image, qreal sigma, int downscale = 4);
};

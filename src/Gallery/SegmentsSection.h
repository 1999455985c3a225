#pragma once

#include "Gallery/GallerySection.h"

// Segmented controls, with words and with pictures, restyled as the code page does it.
class SegmentsSection : public GallerySection
{
public:
    explicit SegmentsSection(bool dark, QWidget* parent = nullptr);
};

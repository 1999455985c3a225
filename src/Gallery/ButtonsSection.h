#pragma once

#include "Gallery/GallerySection.h"

// Gradient buttons: the round ones of the add menu (the + plays its layer steps) and a wide
// one.
class ButtonsSection : public GallerySection
{
public:
    explicit ButtonsSection(bool dark, QWidget* parent = nullptr);
};

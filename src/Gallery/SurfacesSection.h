#pragma once

#include "Gallery/GallerySection.h"

// Continuous and circular corners on shadow views, and a frosted panel over colours.
class SurfacesSection : public GallerySection
{
public:
    explicit SurfacesSection(bool dark, QWidget* parent = nullptr);
};

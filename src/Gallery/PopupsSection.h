#pragma once

#include "Gallery/GallerySection.h"

#include <memory>

class Code;

// Buttons that open the value picker, an alert, a delete alert, a toast and the share sheet
// (with `shared`'s share image; no share without it). `screen` is the topmost screen the
// picker opens over.
class PopupsSection : public GallerySection
{
public:
    PopupsSection(bool dark, QWidget* screen, std::shared_ptr<Code> shared,
                  QWidget* parent = nullptr);
};

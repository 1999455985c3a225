#pragma once

#include "Gallery/GallerySection.h"

#include <QList>
#include <memory>

class Code;

// A table of every kind of cell: basic, item, image card, code cards with and without an
// address, and a message. `codes` are a link with an address, the same link, and a
// barcode; without them the table stays empty.
class CellsSection : public GallerySection
{
public:
    CellsSection(bool dark, QList<std::shared_ptr<Code>> codes, QWidget* parent = nullptr);
};

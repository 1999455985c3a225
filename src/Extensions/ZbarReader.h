#pragma once

#include "Extensions/CodeReader.h"

#include <QList>

// The second engine: zbar's scanline reader, strong on curved, blurred or low-contrast retail
// barcodes where zxing-cpp finds nothing. Reads the linear symbologies Glimmet reads and QR
// codes; the texts come in the reader's forms (see CheckDigits), check digits verified.
class ZbarReader
{
public:
    // `density`: look along every density-th row and column (1: all of them).
    static QList<CodeReader::FoundCode> read(const LuminanceView& image, int density = 1);
};

#pragma once

#include "Extensions/CodeReader.h"

#include <QList>

// The second engine: zbar's scanline reader, strong on curved, blurred or low-contrast retail
// barcodes where zxing-cpp finds nothing. Reads the linear symbologies Glimmet reads and QR
// codes; the texts come in the reader's forms (see CheckDigits), check digits verified.
class ZbarReader
{
public:
    enum class Part
    {
        All,
        Rows,    // barcodes, along the rows only
        Columns, // barcodes, along the columns only
        QrCodes,
    };
    // `density`: look along every density-th row and column (1: all of them). The parts
    // together find what All finds, each at a part of the cost.
    static QList<CodeReader::FoundCode> read(const LuminanceView& image, int density = 1,
                                             Part part = Part::All);
};

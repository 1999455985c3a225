#pragma once

#include <QByteArray>
#include <vector>

// Code 128 symbols (ISO/IEC 15417) of any length. zxing-cpp's writer stops at 80 characters,
// while scanned Aztec, PDF417 and Data Matrix texts stored as barcodes are often longer.
class Code128Encoder
{
public:
    // The symbol's modules from its start character to its stop pattern, true for a bar,
    // without quiet zones. Empty when the text is empty or holds a byte outside ASCII.
    static std::vector<bool> encode(const QByteArray& ascii);
};

#pragma once

// What the code page is doing with its code.
enum class QRCodeTVCMode
{
    add = 0,  // a new code, not saved yet
    view = 1, // a saved code
};

#pragma once

// The rows of the style editor, one section each, top to bottom.
enum class QRCodeCustomizeSection
{
    header = 0,     // the card's top edge
    code = 1,       // the preview of the code image
    background = 2, // the background colour
    foreground = 3, // the foreground colour
    reset = 4,      // the reset button
    footer = 5,     // the card's bottom edge
};

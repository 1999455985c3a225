#pragma once

#include "Model/QRCodeContentType.h"

class QRCellCodeContent;

// Told when the user picks another payload kind in a QRCellCodeContent.
class QRCellCodeContentDelegate
{
public:
    virtual ~QRCellCodeContentDelegate() = default;
    virtual void contentTypeDidChange(QRCellCodeContent* cell, QRCodeContentType newKind) = 0;
};

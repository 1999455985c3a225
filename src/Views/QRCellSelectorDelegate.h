#pragma once

#include "Model/QRCodeType.h"

// Told when the user picks another symbol kind in a QRCellCodeType.
class QRCellSelectorDelegate
{
public:
    virtual ~QRCellSelectorDelegate() = default;
    virtual void codeTypeDidChange(QRCodeType newType) = 0;
};

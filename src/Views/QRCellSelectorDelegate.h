#pragma once

#include "Kit/Delegation/WeakTarget.h"
#include "Model/QRCodeType.h"

// Told when the user picks another symbol kind in a QRCellCodeType.
class QRCellSelectorDelegate : public WeakTarget
{
public:
    virtual void codeTypeDidChange(QRCodeType newType) = 0;
};

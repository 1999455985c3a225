#pragma once

#include "Kit/Delegation/WeakTarget.h"
#include "Model/QRCodeContentType.h"

class QRCellCodeContent;

// Told when the user picks another payload kind in a QRCellCodeContent.
class QRCellCodeContentDelegate : public WeakTarget
{
public:
    virtual void contentTypeDidChange(QRCellCodeContent* cell, QRCodeContentType newKind) = 0;
};

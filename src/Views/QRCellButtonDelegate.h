#pragma once

#include "Kit/Delegation/WeakTarget.h"

class QRCellButton;

// Told which button of a QRCellButton was tapped, by the tag its owner gave it.
class QRCellButtonDelegate : public WeakTarget
{
public:
    virtual void buttonTapped(QRCellButton* cell, int tag) = 0;
};

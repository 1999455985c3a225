#pragma once

#include "Kit/Delegation/WeakTarget.h"

class QRCellSwitch;

// Told when the user flips the switch of a QRCellSwitch.
class QRCellSwitchDelegate : public WeakTarget
{
public:
    virtual void switchChanged(QRCellSwitch* cell, bool isOn) = 0;
};

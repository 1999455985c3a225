#pragma once

class QRCellSwitch;

// Told when the user flips the switch of a QRCellSwitch.
class QRCellSwitchDelegate
{
public:
    virtual ~QRCellSwitchDelegate() = default;
    virtual void switchChanged(QRCellSwitch* cell, bool isOn) = 0;
};

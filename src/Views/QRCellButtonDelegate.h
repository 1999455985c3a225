#pragma once

class QRCellButton;

// Told which button of a QRCellButton was tapped, by the tag its owner gave it.
class QRCellButtonDelegate
{
public:
    virtual ~QRCellButtonDelegate() = default;
    virtual void buttonTapped(QRCellButton* cell, int tag) = 0;
};

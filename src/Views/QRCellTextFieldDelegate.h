#pragma once

#include "Kit/Delegation/WeakTarget.h"

#include <QString>
#include <optional>

class QRCellTextField;

// Told when the user finished editing the field of a QRCellTextField.
class QRCellTextFieldDelegate : public WeakTarget
{
public:
    virtual void textFieldDidEnd(QRCellTextField* cell, const std::optional<QString>& text) = 0;
};

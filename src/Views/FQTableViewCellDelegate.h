#pragma once

#include "Kit/Delegation/WeakTarget.h"

class FQTableViewCell;

// Told when a pressable row was tapped.
class FQTableViewCellDelegate : public WeakTarget
{
public:
    virtual ~FQTableViewCellDelegate() = default;
    virtual void tableViewCellDidTap(FQTableViewCell* cell) = 0;
};

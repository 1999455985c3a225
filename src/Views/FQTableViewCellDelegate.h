#pragma once

class FQTableViewCell;

// Told when a pressable row was tapped.
class FQTableViewCellDelegate
{
public:
    virtual ~FQTableViewCellDelegate() = default;
    virtual void tableViewCellDidTap(FQTableViewCell* cell) = 0;
};

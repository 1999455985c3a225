#pragma once

#include "Kit/Delegation/WeakTarget.h"

class SPSegmentedControl;
class SPSegmentedControlCell;

// Told on every selection update which segment is selected (during a drag: the one
// nearest to the indicator) and which are not, so that the owner restyles them. Both
// operations are optional.
class SPSegmentControlCellStyleDelegate : public WeakTarget
{
public:
    virtual ~SPSegmentControlCellStyleDelegate() = default;
    virtual void selectedState(SPSegmentedControlCell* /*cell*/, int /*index*/) {}
    virtual void normalState(SPSegmentedControlCell* /*cell*/, int /*index*/) {}
};

// Follows the indicator while it is dragged.
class SPSegmentControlDelegate : public WeakTarget
{
public:
    virtual ~SPSegmentControlDelegate() = default;
    // `position`: the indicator's left edge in the control's coordinates.
    virtual void indicatorViewRelativPosition(qreal /*position*/, SPSegmentedControl* /*control*/)
    {}
};

#pragma once

#include "Kit/Delegation/WeakTarget.h"

class VKPopupView;

// The four moments of a popup's showing and hiding, in this order: will show (at once),
// did show (after the spring), will hide (at the tap), did hide (after the spring).
class VKPopupViewDelegate : public WeakTarget
{
public:
    virtual ~VKPopupViewDelegate() = default;
    virtual void popupViewWillShow(VKPopupView* /*popup*/) {}
    virtual void popupViewDidShow(VKPopupView* /*popup*/) {}
    virtual void popupViewWillHide(VKPopupView* /*popup*/) {}
    virtual void popupViewDidHide(VKPopupView* /*popup*/) {}
};

#pragma once

#include "Platform/OnScreenKeyboard.h"

// Phosh's keyboard, squeekboard, told to show or hide over the session bus while it is there.
// It takes no input hints that way: it picks its layout from what the compositor says of the
// field.
class SqueekboardKeyboard : public OnScreenKeyboard
{
public:
    static constexpr char service[] = "sm.puri.OSK0";
    static constexpr char path[] = "/sm/puri/OSK0";

    // Whether the keyboard is on the session bus.
    static bool available();

    void setVisible(bool visible) override;
};

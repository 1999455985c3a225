#pragma once

#include <memory>

// The session's on-screen keyboard, for sessions where the toolkit cannot raise it itself:
// the application says when an editable field has the focus.
class OnScreenKeyboard
{
public:
    virtual ~OnScreenKeyboard();

    virtual void setVisible(bool visible) = 0;

    // The keyboard to drive in this session, or none where Qt's own text input reaches the
    // compositor (it shows the keyboard, with the field's input hints).
    static std::unique_ptr<OnScreenKeyboard> forSession();
    // Whether the compositor offers a text-input protocol that this Qt speaks.
    static bool qtTextInputWorks();
};

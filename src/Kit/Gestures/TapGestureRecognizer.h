#pragma once

#include "Kit/Gestures/GestureRecognizer.h"

// A single tap: press and release without moving further than the slop. Recognised
// (Ended) at the release.
class TapGestureRecognizer : public GestureRecognizer
{
    Q_OBJECT

public:
    using GestureRecognizer::GestureRecognizer;

    static constexpr qreal kSlop = 10.0;

protected:
    void pressed() override {}
    void moved() override;
    void released() override;
};

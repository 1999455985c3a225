#pragma once

#include "Platform/OnScreenKeyboard.h"

#include <QList>
#include <memory>

// An on-screen keyboard for tests: records each show (true) and hide (false), in order.
class RecordingOnScreenKeyboard : public OnScreenKeyboard
{
public:
    explicit RecordingOnScreenKeyboard(std::shared_ptr<QList<bool>> calls)
        : m_calls(std::move(calls))
    {}

    void setVisible(bool visible) override { m_calls->append(visible); }

private:
    std::shared_ptr<QList<bool>> m_calls;
};

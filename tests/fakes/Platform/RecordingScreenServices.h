#pragma once

#include "Platform/Backlight.h"
#include "Platform/IdleInhibitor.h"

#include <QStringList>
#include <memory>

// An idle inhibitor and a backlight for tests: each records its calls ("inhibit", "release",
// "raise", "restore") in one shared list, in order. Only what was taken is given back.
class RecordingIdleInhibitor : public IdleInhibitor
{
public:
    explicit RecordingIdleInhibitor(std::shared_ptr<QStringList> calls)
        : m_calls(std::move(calls))
    {}
    bool inhibit(const QString&) override
    {
        if (!m_held)
            m_calls->append(QStringLiteral("inhibit"));
        m_held = true;
        return true;
    }
    void release() override
    {
        if (m_held)
            m_calls->append(QStringLiteral("release"));
        m_held = false;
    }
    bool isInhibiting() const override { return m_held; }

private:
    std::shared_ptr<QStringList> m_calls;
    bool m_held = false;
};

class RecordingBacklight : public Backlight
{
public:
    explicit RecordingBacklight(std::shared_ptr<QStringList> calls)
        : m_calls(std::move(calls))
    {}
    bool raiseToFull() override
    {
        m_calls->append(QStringLiteral("raise"));
        return true;
    }
    void restore() override { m_calls->append(QStringLiteral("restore")); }

private:
    std::shared_ptr<QStringList> m_calls;
};

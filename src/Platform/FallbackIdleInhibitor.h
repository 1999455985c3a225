#pragma once

#include "Platform/IdleInhibitor.h"

// Asks the first inhibitor, and the second only when the first took nothing (a desktop
// without the portal's Inhibit interface).
class FallbackIdleInhibitor : public IdleInhibitor
{
public:
    FallbackIdleInhibitor(std::unique_ptr<IdleInhibitor> first,
                          std::unique_ptr<IdleInhibitor> second);
    ~FallbackIdleInhibitor() override;

    bool inhibit(const QString& reason) override;
    void release() override;
    bool isInhibiting() const override;

private:
    std::unique_ptr<IdleInhibitor> m_first;
    std::unique_ptr<IdleInhibitor> m_second;
};

#pragma once

#include "Platform/IdleInhibitor.h"

#include <QString>

// The desktop portal's Inhibit interface (org.freedesktop.portal.Inhibit) on the session
// bus: the request lives as a Request object until it is closed.
class PortalIdleInhibitor : public IdleInhibitor
{
public:
    PortalIdleInhibitor() = default;
    ~PortalIdleInhibitor() override;

    bool inhibit(const QString& reason) override;
    void release() override;
    bool isInhibiting() const override { return !m_request.isEmpty(); }

private:
    QString m_request; // the Request object's path while inhibiting
};

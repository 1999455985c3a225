/*
 * Builds the session's inhibitor from two backends, handing the portal one over first and the
 * screen saver one second.
 */
#include "Platform/IdleInhibitor.h"

#include "Platform/FallbackIdleInhibitor.h"
#include "Platform/PortalIdleInhibitor.h"
#include "Platform/ScreenSaverIdleInhibitor.h"

std::unique_ptr<IdleInhibitor> IdleInhibitor::session()
{
    return std::make_unique<FallbackIdleInhibitor>(std::make_unique<PortalIdleInhibitor>(),
                                                   std::make_unique<ScreenSaverIdleInhibitor>());
}

#include "Controllers/PermissionPrompt.h"

void requestAccess(Permissions::Capability capability, QWidget* /*presenter*/,
                   const std::function<void(bool granted)>& done)
{
    const bool granted = Permissions::shared().isAuthorized(capability);
    if (done)
        done(granted);
}

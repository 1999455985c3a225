#pragma once

#include "Platform/Permissions.h"

#include <functional>

class QWidget;

// Asks the user, once, for access to a capability with Glimmet's own question over
// `presenter`, then reports whether access is granted. An answer given earlier is reported at
// once without asking again.
void requestAccess(Permissions::Capability capability, QWidget* presenter,
                   const std::function<void(bool granted)>& done);

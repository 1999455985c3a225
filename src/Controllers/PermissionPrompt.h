#pragma once

#include "Platform/Permissions.h"

#include <QString>
#include <functional>

class QWidget;

// Asks the user, once, for access to a capability with Glimmet's own question over
// `presenter`, then reports whether access is granted. An answer given earlier is reported at
// once without asking again: authorised gives true, denied false (the Permissions page
// changes it).
void requestAccess(Permissions::Capability capability, QWidget* presenter,
                   const std::function<void(bool granted)>& done);

// The question's title and message for a capability: what Glimmet uses it for and, for
// contacts, where saved contacts go.
QString accessQuestionTitle(Permissions::Capability capability);
QString accessQuestionMessage(Permissions::Capability capability);

// Opens Glimmet's Permissions page as a sheet over `presenter`'s screen: where the user
// changes an answer given earlier.
void openPermissionsPage(QWidget* presenter);

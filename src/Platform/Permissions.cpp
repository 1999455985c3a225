/*
 * Stores the user's answer for each capability as an integer in the shared settings, keeping no
 * copy of its own. Reading maps the stored number back to a state, and writing goes through that
 * same reading to detect a real change before it saves and signals.
 */
#include "Platform/Permissions.h"

#include "Platform/Settings.h"

namespace {

Settings::Key keyOf(Permissions::Capability capability)
{
    switch (capability) {
    case Permissions::Capability::Camera:
        return Settings::Key::PermissionCamera;
    case Permissions::Capability::Location:
        return Settings::Key::PermissionLocation;
    case Permissions::Capability::Contacts:
        break;
    }
    return Settings::Key::PermissionContacts;
}

} // namespace

Permissions& Permissions::shared()
{
    static Permissions permissions;
    return permissions;
}

Permissions::State Permissions::state(Capability capability) const
{
    // A value from a damaged settings file reads as "not asked yet", so Glimmet asks again.
    const int stored = Settings::shared().number(keyOf(capability));
    switch (stored) {
    case int(State::Authorized):
        return State::Authorized;
    case int(State::Denied):
        return State::Denied;
    default:
        return State::NotDetermined;
    }
}

void Permissions::setState(Capability capability, State state)
{
    // Compares states, not raw numbers: a stored 7 already reads as NotDetermined, so setting
    // NotDetermined leaves it in place.
    if (this->state(capability) == state)
        return;
    Settings::shared().setValue(keyOf(capability), int(state));
    // Emitted after saving, so a listener that calls state() sees the new answer.
    emit stateChanged(capability, state);
}

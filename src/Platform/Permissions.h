#pragma once

#include <QObject>

// What the user allowed Glimmet to use. Linux desktops have no per-application permission
// store for these, so Glimmet keeps its own in the settings: Glimmet asks once with its own
// question and afterwards follows the answer, which the Permissions page can change.
class Permissions : public QObject
{
    Q_OBJECT
public:
    enum class Capability
    {
        Camera,
        Location,
        Contacts,
    };
    Q_ENUM(Capability)

    enum class State
    {
        NotDetermined = 0,
        Authorized = 1,
        Denied = 2,
    };
    Q_ENUM(State)

    static Permissions& shared();

    State state(Capability capability) const;
    void setState(Capability capability, State state);
    bool isAuthorized(Capability capability) const
    {
        return state(capability) == State::Authorized;
    }

signals:
    void stateChanged(Permissions::Capability capability, Permissions::State state);

private:
    Permissions() = default;
};

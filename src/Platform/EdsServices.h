#pragma once

#include <initializer_list>

// Evolution Data Server's D-Bus services on the session bus, for its address book and calendar
// backends alike.
class EdsServices
{
public:
    // Whether the session bus has every one of NAMES, running or startable on demand.
    static bool answer(std::initializer_list<const char*> names);
};

#pragma once

// The interface description "Main": registers every screen under its identifier.
class MainStoryboard
{
public:
    // Idempotent.
    static void registerScreens();
};

#pragma once

// The application-update check. Updates come from the system's package manager, so nothing
// is asked of any server; the call at launch is kept.
class UpdateCheck
{
public:
    static void start();
    static bool isStarted();
};

#pragma once

// Usage analytics. Glimmet sends nothing anywhere: the call site at launch is kept so that a
// local, opt-in facility can live here one day.
class Analytics
{
public:
    static void configure();
    static bool isConfigured();
};

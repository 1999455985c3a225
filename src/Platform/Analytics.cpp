/*
 * Holds a process-wide flag, false until configure() sets it for good.
 */
#include "Platform/Analytics.h"

namespace {
bool g_configured = false;
}

void Analytics::configure()
{
    g_configured = true;
}

bool Analytics::isConfigured()
{
    return g_configured;
}

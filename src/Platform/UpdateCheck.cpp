/*
 * Keeps a process-wide flag that start() sets and isStarted() reads.
 */
#include "Platform/UpdateCheck.h"

namespace {
bool g_started = false;
}

void UpdateCheck::start()
{
    g_started = true;
}

bool UpdateCheck::isStarted()
{
    return g_started;
}

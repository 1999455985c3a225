#pragma once

#include <functional>

class QObject;

// Runs `action` once on the main thread after `seconds` (negative counts as 0), without
// blocking the caller, which may be any thread. Returns at once, even for 0 seconds.
void runAfter(double seconds, std::function<void()> action);

// The same, but the action is dropped if `context` is destroyed before the time is up.
void runAfter(double seconds, const QObject* context, std::function<void()> action);

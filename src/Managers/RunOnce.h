#pragma once

#include <QString>
#include <functional>

// Runs `action` only the first time `token` is seen in this run of the application. Safe from
// any thread: the seen tokens are guarded by a lock held while the action runs.
void runOnce(const QString& token, const std::function<void()>& action);

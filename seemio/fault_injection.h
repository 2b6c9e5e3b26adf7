#pragma once

#include <functional>

namespace seemio::testing {

// The steps of a save or an in-place change that a test can make fail.
enum class Step { kWrite, kSync, kClose, kRename };

// Makes the next `step` of a save, record write or in-place change fail with the system's
// error number `error`, once. A write or rename fails before the call; a sync or close after
// the real call, as the system reports them (a failed close still closes the file).
// For tests of the fault matrix only: the real save code runs around the failure.
void FailStep(Step step, int error);

// Clears a failure set by FailStep that has not happened yet.
void ClearFailures();

// Runs `hook` in every read after the file's size was taken and before its bytes are read,
// so a test can grow or shrink the file in between. An empty hook removes it.
void SetBeforeReadHook(std::function<void()> hook);

}  // namespace seemio::testing

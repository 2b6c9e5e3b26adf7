#pragma once

#include <chrono>
#include <functional>

namespace seemio::testing {

// The steps of a save or an in-place change that a test can make fail. New steps go at the
// end: tests keep steps as numbers.
enum class Step {
  kWrite,
  kSync,
  kClose,
  kRename,
  kLock,              // taking the advisory lock on the file a save replaces or a change writes
  kCreateTemporary,   // creating the new file beside the target
  kKeepOwnerAndMode,  // giving the new file the old one's owner, group and permission bits
  kCopyAttributes,    // giving it the old one's extended attributes, the ACL included
};

// Makes the next `step` of a save, record write or in-place change fail with the system's
// error number `error` (errno on POSIX, a system error code on Windows), once. A sync or close
// fails after the real call, as the system reports them (a failed close still closes the file);
// every other step before it. For tests of the fault matrix only: the real save code runs around
// the failure.
void FailStep(Step step, int error);

// Clears a failure set by FailStep that has not happened yet.
void ClearFailures();

// Runs `hook` in every read after the file's size was taken and before its bytes are read,
// so a test can grow or shrink the file in between. An empty hook removes it.
void SetBeforeReadHook(std::function<void()> hook);

// Runs `hook` on the thread that takes each step above, as it takes it: before the system's
// call (and before an injected failure of that step), so that a test can act between a save's
// check and its rename, or see an in-place change reach the lock. An empty hook removes it.
void SetBeforeStepHook(std::function<void(Step)> hook);

// How long a save waits for another program's lock on the file before it gives up; 10
// seconds unless a test sets it shorter.
void SetLockWait(std::chrono::milliseconds wait);

}  // namespace seemio::testing

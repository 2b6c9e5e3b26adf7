#pragma once

#include <QString>
#include <QStringList>

#include <sys/resource.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

namespace faults {

// One of the flags `chattr` sets, set on a file or folder for the guard's lifetime. Unlike
// permissions these stop root too, as the tests run.
class FlagAttribute {
 public:
  ~FlagAttribute();
  FlagAttribute(const FlagAttribute&) = delete;
  FlagAttribute& operator=(const FlagAttribute&) = delete;

  bool IsSet() const { return set_; }
  // Why the attribute could not be set, for the skip message.
  const QString& Failure() const { return failure_; }

 protected:
  // `what` names the attribute in the failure: "immutable (the chattr +i attribute)".
  FlagAttribute(const QString& path, int flag, const QString& what);

 private:
  QString path_;
  int flag_;
  bool set_ = false;
  QString failure_;
};

// Makes a file or folder immutable (the attribute `chattr +i` sets): an immutable file cannot
// be written or replaced, and nothing can be created, renamed or removed in an immutable folder.
class ImmutableAttribute : public FlagAttribute {
 public:
  explicit ImmutableAttribute(const QString& path);
};

// Makes a folder append-only (`chattr +a`): files can be created in it, but none renamed or
// removed, so a file in it can be changed in place but never replaced.
class AppendOnlyAttribute : public FlagAttribute {
 public:
  explicit AppendOnlyAttribute(const QString& path);
};

// Limits the size of every file this process writes, with SIGXFSZ ignored, so that a write
// past the limit fails with EFBIG instead of ending the process. Both are restored when the
// guard goes.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  bool IsSet() const { return set_; }
  const QString& Failure() const { return failure_; }

 private:
  struct rlimit previous_limit_ {};
  struct sigaction previous_action_ {};
  bool action_saved_ = false;
  bool set_ = false;
  QString failure_;
};

// Ends the test process with a failure when the guarded step has not returned in time, so
// that a read which blocks (a FIFO opened, a device read without end) fails the run instead of
// holding CI forever.
class HangGuard {
 public:
  HangGuard(const QString& step, std::chrono::seconds limit);
  ~HangGuard();
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable finished_;
  bool done_ = false;
  std::thread watcher_;
};

// Every entry of a folder, hidden ones included, so a left temporary file shows.
QStringList FolderEntries(const QString& folder);

}  // namespace faults

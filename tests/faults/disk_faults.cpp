/*
 * Scoped guards that make real file operations fail, through file flags or a process-wide size
 * limit, and a watchdog for steps that block. The fault guards act in the constructor and undo it
 * in the destructor; when setup fails they keep a reason for the caller instead of throwing. Flag
 * guards also register in a shared set, which the watchdog's thread empties before it ends the
 * process.
 */
#include "tests/faults/disk_faults.h"

#include <QDir>
#include <QFile>

#include <linux/fs.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <utility>

#include "tests/support/file_flags.h"

namespace faults {
namespace {

// `strerror` answers in the locale's encoding, hence the local 8-bit conversion.
QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Sets or clears a flag; gives the system's reason on failure, else nothing.
QString ChangeFlag(const QString& path, int flag, bool on) {
  return QString::fromLocal8Bit(
      testing_support::ChangeFileFlag(QFile::encodeName(path).toStdString(), flag, on));
}

// The flags set and not yet cleared, so that a hang, which ends the process without running
// destructors, does not leave a scratch folder that cannot be removed.
std::mutex flag_mutex;
// Hold `flag_mutex` while using the set, since the watchdog thread reads it too. The flag is part
// of the key, so one path can carry both flags.
std::set<std::pair<QString, int>>& FlaggedPaths() {
  static std::set<std::pair<QString, int>> paths;
  return paths;
}

void ClearAllFlags() {
  const std::lock_guard lock(flag_mutex);
  for (const auto& [path, flag] : FlaggedPaths()) ChangeFlag(path, flag, false);
  FlaggedPaths().clear();
}

}  // namespace

FlagAttribute::FlagAttribute(const QString& path, int flag, const QString& what)
    : path_(path), flag_(flag) {
  // Registered only once the flag is really set, so `ClearAllFlags` touches no path whose guard
  // failed.
  const QString failure = ChangeFlag(path, flag, true);
  if (failure.isEmpty()) {
    set_ = true;
    const std::lock_guard lock(flag_mutex);
    FlaggedPaths().emplace(path, flag);
  } else {
    failure_ = QStringLiteral("cannot make %1 %2: %3").arg(path, what, failure);
  }
}

FlagAttribute::~FlagAttribute() {
  if (!set_) return;
  // Held across both the erase and the clearing, so the watchdog cannot walk the set between them.
  const std::lock_guard lock(flag_mutex);
  FlaggedPaths().erase({path_, flag_});
  const QString failure = ChangeFlag(path_, flag_, false);
  // Left set, the test's scratch folder could not be removed; say so rather than hide it.
  if (!failure.isEmpty()) {
    std::fprintf(stderr, "could not clear the attribute of %s: %s\n", qPrintable(path_),
                 qPrintable(failure));
  }
}

ImmutableAttribute::ImmutableAttribute(const QString& path)
    : FlagAttribute(path, FS_IMMUTABLE_FL, QStringLiteral("immutable (the chattr +i attribute)")) {}

AppendOnlyAttribute::AppendOnlyAttribute(const QString& path)
    : FlagAttribute(path, FS_APPEND_FL, QStringLiteral("append-only (the chattr +a attribute)")) {}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  // Comes before the limit, because the default action of SIGXFSZ ends the process. If a later
  // step fails, `action_saved_` still makes the destructor restore the action.
  if (::sigaction(SIGXFSZ, &ignore, &previous_action_) != 0) {
    failure_ = QStringLiteral("cannot ignore SIGXFSZ: %1").arg(SystemReason(errno));
    return;
  }
  action_saved_ = true;
  if (::getrlimit(RLIMIT_FSIZE, &previous_limit_) != 0) {
    failure_ = QStringLiteral("cannot read RLIMIT_FSIZE: %1").arg(SystemReason(errno));
    return;
  }
  // A soft limit cannot exceed the hard one: with a hard limit of 4096, a request for 8192 stops
  // here.
  if (previous_limit_.rlim_max != RLIM_INFINITY && previous_limit_.rlim_max < bytes) {
    failure_ = QStringLiteral("the hard file size limit is already below %1 bytes").arg(bytes);
    return;
  }
  struct rlimit limit = previous_limit_;
  // Only the soft limit changes; lowering the hard one could not be undone without privileges.
  limit.rlim_cur = bytes;
  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
    failure_ = QStringLiteral("cannot set RLIMIT_FSIZE: %1").arg(SystemReason(errno));
    return;
  }
  set_ = true;
}

FileSizeLimit::~FileSizeLimit() {
  // The limit goes first, so it is never in force with the previous signal action back in place.
  if (set_) ::setrlimit(RLIMIT_FSIZE, &previous_limit_);
  if (action_saved_) ::sigaction(SIGXFSZ, &previous_action_, nullptr);
}

HangGuard::HangGuard(const QString& step, std::chrono::seconds limit) {
  watcher_ = std::thread([this, what = step.toStdString(), limit] {
    std::unique_lock lock(mutex_);
    // The predicate covers a step that finishes before the wait begins, as well as spurious
    // wakeups; false means the time ran out.
    if (finished_.wait_for(lock, limit, [this] { return done_; })) return;
    std::fprintf(stderr, "FAIL! %s has not returned after %lld s: it hangs\n", what.c_str(),
                 static_cast<long long>(limit.count()));
    std::fflush(stderr);
    ClearAllFlags();
    std::_Exit(EXIT_FAILURE);
  });
}

HangGuard::~HangGuard() {
  {
    // The lock must be released before the join, as the watcher needs the mutex to return from its
    // wait.
    std::lock_guard lock(mutex_);
    done_ = true;
  }
  finished_.notify_one();
  watcher_.join();
}

QStringList FolderEntries(const QString& folder) {
  // On Unix, `QDir::System` adds FIFOs, sockets and device files.
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                QDir::NoDotAndDotDot);
}

}  // namespace faults

#include "tests/faults/disk_faults.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

namespace faults {
namespace {

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Sets or clears the immutable flag; gives the system's reason on failure, else nothing.
QString ChangeImmutable(const QString& path, bool on) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return SystemReason(errno);
  QString failure;
  int flags = 0;
  if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
    failure = SystemReason(errno);
  } else {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) failure = SystemReason(errno);
  }
  ::close(fd);
  return failure;
}

// The paths made immutable and not yet cleared, so that a hang, which ends the process
// without running destructors, does not leave a scratch folder that cannot be removed.
std::mutex immutable_mutex;
std::set<QString>& ImmutablePaths() {
  static std::set<QString> paths;
  return paths;
}

void ClearAllImmutable() {
  const std::lock_guard lock(immutable_mutex);
  for (const QString& path : ImmutablePaths()) ChangeImmutable(path, false);
  ImmutablePaths().clear();
}

}  // namespace

ImmutableAttribute::ImmutableAttribute(const QString& path) : path_(path) {
  const QString failure = ChangeImmutable(path, true);
  if (failure.isEmpty()) {
    set_ = true;
    const std::lock_guard lock(immutable_mutex);
    ImmutablePaths().insert(path);
  } else {
    failure_ =
        QStringLiteral("cannot make %1 immutable (the chattr +i attribute): %2").arg(path, failure);
  }
}

ImmutableAttribute::~ImmutableAttribute() {
  if (!set_) return;
  const std::lock_guard lock(immutable_mutex);
  ImmutablePaths().erase(path_);
  const QString failure = ChangeImmutable(path_, false);
  // Left set, the test's scratch folder could not be removed; say so rather than hide it.
  if (!failure.isEmpty()) {
    std::fprintf(stderr, "could not clear the immutable attribute of %s: %s\n", qPrintable(path_),
                 qPrintable(failure));
  }
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  if (::sigaction(SIGXFSZ, &ignore, &previous_action_) != 0) {
    failure_ = QStringLiteral("cannot ignore SIGXFSZ: %1").arg(SystemReason(errno));
    return;
  }
  action_saved_ = true;
  if (::getrlimit(RLIMIT_FSIZE, &previous_limit_) != 0) {
    failure_ = QStringLiteral("cannot read RLIMIT_FSIZE: %1").arg(SystemReason(errno));
    return;
  }
  if (previous_limit_.rlim_max != RLIM_INFINITY && previous_limit_.rlim_max < bytes) {
    failure_ = QStringLiteral("the hard file size limit is already below %1 bytes").arg(bytes);
    return;
  }
  struct rlimit limit = previous_limit_;
  limit.rlim_cur = bytes;
  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
    failure_ = QStringLiteral("cannot set RLIMIT_FSIZE: %1").arg(SystemReason(errno));
    return;
  }
  set_ = true;
}

FileSizeLimit::~FileSizeLimit() {
  if (set_) ::setrlimit(RLIMIT_FSIZE, &previous_limit_);
  if (action_saved_) ::sigaction(SIGXFSZ, &previous_action_, nullptr);
}

HangGuard::HangGuard(const QString& step, std::chrono::seconds limit) {
  watcher_ = std::thread([this, what = step.toStdString(), limit] {
    std::unique_lock lock(mutex_);
    if (finished_.wait_for(lock, limit, [this] { return done_; })) return;
    std::fprintf(stderr, "FAIL! %s has not returned after %lld s: it hangs\n", what.c_str(),
                 static_cast<long long>(limit.count()));
    std::fflush(stderr);
    ClearAllImmutable();
    std::_Exit(EXIT_FAILURE);
  });
}

HangGuard::~HangGuard() {
  {
    std::lock_guard lock(mutex_);
    done_ = true;
  }
  finished_.notify_one();
  watcher_.join();
}

QStringList FolderEntries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                QDir::NoDotAndDotDot);
}

}  // namespace faults

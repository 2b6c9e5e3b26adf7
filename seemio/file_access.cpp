#include "seemio/file_access.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>

#include "seemio/fault_injection.h"
#include "seemio/read_loop.h"

namespace seemio {
namespace {

namespace fs = std::filesystem;

// The failure a test asked for, taken by the first step that matches it.
std::mutex injection_mutex;
std::optional<std::pair<testing::Step, int>> injected_failure;
std::function<void()> before_read_hook;

int TakeInjected(testing::Step step) {
  const std::lock_guard lock(injection_mutex);
  if (!injected_failure || injected_failure->first != step) return 0;
  const int error = injected_failure->second;
  injected_failure.reset();
  return error;
}

void RunBeforeReadHook() {
  std::function<void()> hook;
  {
    const std::lock_guard lock(injection_mutex);
    hook = before_read_hook;
  }
  if (hook) hook();
}

// A zero character would end the message there, hiding the reason: it is shown escaped.
QString Shown(const QString& path) {
  return QDir::toNativeSeparators(path).replace(QChar(u'\0'), QStringLiteral("\\x00"));
}

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

[[noreturn]] void Fail(const QString& verb, const QString& path, const QString& reason) {
  throw FileError(
      QStringLiteral("Could not %1 %2: %3").arg(verb, Shown(path), reason).toStdString());
}

[[noreturn]] void FailErrno(const QString& verb, const QString& path, int error) {
  Fail(verb, path, SystemReason(error));
}

// The name the system is given for `path`. A name whose bytes do not come back as the same
// text (a lone surrogate, a zero character that would end the name early) would open or
// replace some other file, so it is refused before anything is opened.
QByteArray SystemName(const QString& verb, const QString& path) {
  if (path.isEmpty()) {
    throw FileError(QStringLiteral("Could not %1: the file name is empty").arg(verb).toStdString());
  }
  const QByteArray name = QFile::encodeName(path);
  if (name.contains('\0') || QFile::decodeName(name) != path) {
    Fail(verb, path,
         QStringLiteral("the name cannot be written in the system's file name encoding"));
  }
  return name;
}

fs::path FsPath(const QByteArray& name) { return fs::path(name.toStdString()); }

QString RegularFileFailure(mode_t mode) {
  return S_ISDIR(mode) ? QStringLiteral("it is a folder, not a file")
                       : QStringLiteral("it is not a regular file");
}

// Folders, FIFOs and devices are refused before they are opened: opening a FIFO would block
// and a save would replace it with a regular file. A missing path is left to the open call,
// which reports it in the system's words.
void RequireRegularFileIfPresent(const QString& verb, const QString& path, const QByteArray& name) {
  struct stat status {};
  if (::stat(name.constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
    Fail(verb, path, RegularFileFailure(status.st_mode));
  }
}

// Closes a descriptor on every way out of a step that failed.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int Get() const { return fd_; }
  // Closes it, checked: a delayed write error (a network file system, failing media) may show
  // only here. The descriptor is gone either way.
  int Close() {
    const int fd = std::exchange(fd_, -1);
    int error = ::close(fd) == 0 ? 0 : errno;
    if (const int injected = TakeInjected(testing::Step::kClose); injected != 0) error = injected;
    // Linux releases the descriptor even when close is interrupted; trying again could close
    // another thread's new file.
    return error == EINTR ? 0 : error;
  }

 private:
  int fd_;
};

int OpenForReading(const QString& verb, const QString& path, const QByteArray& name) {
  RequireRegularFileIfPresent(verb, path, name);
  // No waiting on a FIFO put in place since the check; fstat below refuses it.
  const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) FailErrno(verb, path, errno);
  return fd;
}

ReadChunk ChunksOf(int fd) {
  return [fd](std::uint8_t* into, std::size_t most) -> std::ptrdiff_t {
    const ssize_t n = ::read(fd, into, most);
    return n < 0 ? -static_cast<std::ptrdiff_t>(errno) : static_cast<std::ptrdiff_t>(n);
  };
}

std::vector<std::uint8_t> ReadUpTo(const QString& path, std::size_t limit, bool refuse_larger,
                                   const QString& limit_text = {}) {
  const QString verb = QStringLiteral("read");
  const QByteArray name = SystemName(verb, path);
  Descriptor file(OpenForReading(verb, path, name));
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) FailErrno(verb, path, errno);
  if (!S_ISREG(status.st_mode)) Fail(verb, path, RegularFileFailure(status.st_mode));

  const auto oversize = [&](const QString& size_said) {
    const QString limit_said = limit_text.isEmpty()
                                   ? QStringLiteral("this editor opens files of at most %1 bytes")
                                         .arg(static_cast<qulonglong>(limit))
                                   : limit_text;
    throw FileError(
        QStringLiteral("%1 is %2; %3").arg(Shown(path), size_said, limit_said).toStdString());
  };
  const auto bytes_said = [](qulonglong count) { return QStringLiteral("%1 bytes").arg(count); };
  if (refuse_larger && static_cast<std::uint64_t>(status.st_size) > limit) {
    oversize(bytes_said(static_cast<qulonglong>(status.st_size)));
  }

  // The size only spares reading a file far too large; the read itself goes to the end.
  RunBeforeReadHook();
  const ReadToEndResult result = refuse_larger ? ReadToEnd(ChunksOf(file.Get()), limit)
                                               : ReadAtMost(ChunksOf(file.Get()), limit);
  if (result.error != 0) FailErrno(verb, path, result.error);
  if (result.oversize) {
    // It grew while it was read. Its size now says how large it became; should that be
    // smaller again, the bytes read show only that it outgrew the limit.
    if (::fstat(file.Get(), &status) == 0 && static_cast<std::uint64_t>(status.st_size) > limit) {
      oversize(bytes_said(static_cast<qulonglong>(status.st_size)));
    }
    oversize(QStringLiteral("more than %1 bytes").arg(static_cast<qulonglong>(limit)));
  }
  return result.bytes;
}

// Writes every byte at `offset`, repeating a write the system cuts short (a full disk, a file
// size limit) for the rest, so that the system's reason for the failure shows. Returns the
// system's error number, or 0.
int WriteAll(int fd, std::span<const std::uint8_t> bytes, off_t offset) {
  if (const int injected = TakeInjected(testing::Step::kWrite); injected != 0) return injected;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;  // no progress and no reason: the disk takes no more
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int Sync(int fd) {
  int error = ::fsync(fd) == 0 ? 0 : errno;
  if (const int injected = TakeInjected(testing::Step::kSync); injected != 0) error = injected;
  return error;
}

// A save through a symbolic link writes the file it points to and keeps the link.
QByteArray SaveTarget(const QByteArray& name) {
  std::error_code error;
  const fs::path p = FsPath(name);
  if (fs::is_symlink(fs::symlink_status(p, error))) {
    const fs::path target = fs::weakly_canonical(p, error);
    if (!error) return QByteArray::fromStdString(target.native());
  }
  return name;
}

// Creates a new, empty file beside `target`, exclusively, so that no other file is ever
// opened in its place. Gives its descriptor and name, or the system's error number.
struct TemporaryFile {
  int fd = -1;
  QByteArray name;
  int error = 0;
};

TemporaryFile CreateBeside(const QByteArray& target, mode_t mode) {
  const qsizetype slash = target.lastIndexOf('/');
  const QByteArray folder = slash < 0 ? QByteArray() : target.left(slash + 1);
  // A hidden name that shows which file it stands in for, short enough to fit any name limit.
  const QByteArray base = target.mid(slash + 1).left(200);
  TemporaryFile temporary;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QByteArray suffix =
        QByteArray::number(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFFFull, 36);
    temporary.name = folder + '.' + base + '.' + suffix + ".tmp";
    temporary.fd = ::open(temporary.name.constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (temporary.fd >= 0) return temporary;
    if (errno != EEXIST) break;
  }
  temporary.error = errno;
  return temporary;
}

// Gives the new file the old one's owner, group and permission bits. Changing the owner
// needs root; without it, the group alone is tried, and then the file stays the saver's.
// The owner goes first: a change of owner clears the set-user-ID bits that chmod then sets.
int KeepOwnerAndMode(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0)
    (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  return ::fchmod(fd, old.st_mode & 07777) == 0 ? 0 : errno;
}

// Makes the rename itself durable; some file systems cannot sync a folder, and the new file
// is whole either way, so a failure here does not undo a finished save.
void SyncFolderOf(const QByteArray& target) {
  const qsizetype slash = target.lastIndexOf('/');
  const QByteArray folder = slash < 0    ? QByteArray(".")
                            : slash == 0 ? QByteArray("/")
                                         : target.left(slash);
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

// Writes `bytes` to a temporary file beside `target` and renames it over the target once
// every step succeeded. Gives the system's error number of the first failed step, with the
// temporary file removed and the target untouched, or 0.
int ReplaceFile(const QByteArray& target, std::span<const std::uint8_t> bytes) {
  struct stat old {};
  const bool replacing = ::stat(target.constData(), &old) == 0;
  // A file its owner made read-only, an immutable one or one on a read-only mount is not
  // replaced behind its back; the system says why.
  if (replacing && ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0) return errno;
  // A new file gets the usual 0666 less the umask; a replacement starts private and takes
  // the old file's bits once its owner is set.
  TemporaryFile temporary = CreateBeside(target, replacing ? 0600 : 0666);
  if (temporary.fd < 0) return temporary.error;
  Descriptor file(temporary.fd);
  const auto discard = [&](int error) {
    ::unlink(temporary.name.constData());
    return error;
  };
  if (const int error = WriteAll(file.Get(), bytes, 0); error != 0) return discard(error);
  if (replacing) {
    if (const int error = KeepOwnerAndMode(file.Get(), old); error != 0) return discard(error);
  }
  if (const int error = Sync(file.Get()); error != 0) return discard(error);
  if (const int error = file.Close(); error != 0) return discard(error);
  // An injected failure stands for a rename that did not happen, so it comes before the call.
  int error = TakeInjected(testing::Step::kRename);
  if (error == 0 && ::rename(temporary.name.constData(), target.constData()) != 0) error = errno;
  if (error != 0) return discard(error);
  SyncFolderOf(target);
  return 0;
}

}  // namespace

namespace testing {

void FailStep(Step step, int error) {
  const std::lock_guard lock(injection_mutex);
  if (error == 0) {
    injected_failure.reset();
  } else {
    injected_failure = std::make_pair(step, error);
  }
}

void ClearFailures() {
  const std::lock_guard lock(injection_mutex);
  injected_failure.reset();
}

void SetBeforeReadHook(std::function<void()> hook) {
  const std::lock_guard lock(injection_mutex);
  before_read_hook = std::move(hook);
}

}  // namespace testing

std::vector<std::uint8_t> ReadExactly(QIODevice& device, std::int64_t count, const QString& path) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
  qint64 got = 0;
  while (got < count) {
    const qint64 n = device.read(reinterpret_cast<char*>(bytes.data()) + got, count - got);
    if (n < 0) Fail(QStringLiteral("read"), path, device.errorString());
    if (n == 0) break;
    got += n;
  }
  if (got != count) {
    Fail(QStringLiteral("read"), path,
         QStringLiteral("the file ended after %1 of %2 bytes").arg(got).arg(count));
  }
  return bytes;
}

std::vector<std::uint8_t> ReadWholeFile(const QString& path, std::size_t capacity,
                                        const QString& limit_text) {
  return ReadUpTo(path, capacity, true, limit_text);
}

std::vector<std::uint8_t> ReadFilePrefix(const QString& path, std::size_t count) {
  return ReadUpTo(path, count, false);
}

void LoadWhole(TFileBuffer& buffer, const QString& path) {
  const std::vector<std::uint8_t> bytes = ReadWholeFile(path, buffer.Capacity());
  buffer.Assign(bytes);
}

void SaveWhole(const TFileBuffer& buffer, const QString& path) {
  WriteRecord(path, buffer.Contents());
}

void WriteRecord(const QString& path, std::span<const std::uint8_t> bytes) {
  const QString verb = QStringLiteral("save");
  const QByteArray name = SystemName(verb, path);
  RequireRegularFileIfPresent(verb, path, name);
  if (const int error = ReplaceFile(SaveTarget(name), bytes); error != 0) {
    FailErrno(verb, path, error);
  }
}

void WriteInPlace(const QString& path, std::int64_t offset, std::span<const std::uint8_t> bytes) {
  const QString verb = QStringLiteral("change");
  const QByteArray name = SystemName(verb, path);
  RequireRegularFileIfPresent(verb, path, name);
  if (offset < 0) Fail(verb, path, QStringLiteral("the offset %1 is negative").arg(offset));
  Descriptor file(::open(name.constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK));
  if (file.Get() < 0) FailErrno(verb, path, errno);
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) FailErrno(verb, path, errno);
  if (!S_ISREG(status.st_mode)) Fail(verb, path, RegularFileFailure(status.st_mode));

  // What the change overwrites, to put back should a later step fail: once written, the new
  // bytes are in the file whether or not the sync or close then succeeds.
  const off_t at = static_cast<off_t>(offset);
  std::vector<std::uint8_t> before(bytes.size());
  const ssize_t got = ::pread(file.Get(), before.data(), before.size(), at);
  if (got < 0) FailErrno(verb, path, errno);
  before.resize(static_cast<std::size_t>(got));
  const off_t old_size = status.st_size;
  const auto restore = [&] {
    const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return;
    if (!before.empty()) (void)::pwrite(fd, before.data(), before.size(), at);
    (void)::ftruncate(fd, old_size);
    (void)::fsync(fd);
    ::close(fd);
  };

  int error = WriteAll(file.Get(), bytes, at);
  if (error == 0) error = Sync(file.Get());
  if (error != 0) {
    (void)file.Close();
    restore();
    FailErrno(verb, path, error);
  }
  if (error = file.Close(); error != 0) {
    restore();
    FailErrno(verb, path, error);
  }
}

bool ChangedOnDisk(const QString& path, const QString& read_path,
                   std::span<const std::uint8_t> read_bytes) {
  if (read_path.isEmpty()) return false;
  const QString verb = QStringLiteral("save");
  const fs::path target = FsPath(SystemName(verb, path));
  const fs::path read_from = FsPath(SystemName(QStringLiteral("read"), read_path));
  std::error_code error;
  if (!fs::equivalent(target, read_from, error) || error) return false;
  // One byte more than was read shows a file that grew.
  try {
    const std::vector<std::uint8_t> now = ReadFilePrefix(path, read_bytes.size() + 1);
    return !std::equal(now.begin(), now.end(), read_bytes.begin(), read_bytes.end());
  } catch (const FileError&) {
    // The same file, but it cannot be read back (made a folder, or unreadable): nothing
    // confirms that it still holds what was read.
    return true;
  }
}

}  // namespace seemio

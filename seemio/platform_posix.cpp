#include "seemio/platform.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <random>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace seemio::platform {
namespace {

namespace fs = std::filesystem;

Error Errno(int number) { return Error(std::error_code(number, std::system_category())); }
Error LastError() { return Errno(errno); }

int Fd(const File& file) { return static_cast<int>(file.Native()); }

Status FromStat(const struct stat& status) {
  Status result;
  result.kind = S_ISREG(status.st_mode)   ? Kind::kRegular
                : S_ISDIR(status.st_mode) ? Kind::kFolder
                                          : Kind::kOther;
  result.identity = {static_cast<std::uint64_t>(status.st_dev),
                     static_cast<std::uint64_t>(status.st_ino)};
  result.size = static_cast<std::uint64_t>(status.st_size);
  result.modified_ns =
      static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
  return result;
}

// Linux follows at most 40 links in one name; a longer chain is taken as a loop.
constexpr int kMostLinks = 40;

bool IsDecimal(std::string_view text) {
  return !text.empty() && text.size() < 10 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// True for this process's own descriptor folder on the process file system: PROC/PID/fd or
// PROC/PID/task/TID/fd, as /proc/self/fd and /proc/thread-self/fd resolve.
bool IsOwnDescriptorFolder(const fs::path& folder) {
  if (folder.filename() != "fd") return false;
  const std::string pid = std::to_string(::getpid());
  const fs::path owner = folder.parent_path();
  if (owner.filename() == pid) return true;
  return owner.parent_path().filename() == "task" &&
         owner.parent_path().parent_path().filename() == pid;
}

bool OnProcessFileSystem(const fs::path& folder) {
  struct statfs about {};
  return ::statfs(folder.c_str(), &about) == 0 && about.f_type == PROC_SUPER_MAGIC;
}

Error ReadLink(const fs::path& link, fs::path& text) {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
    if (n < 0) return LastError();
    if (static_cast<std::size_t>(n) < buffer.size()) {
      text = fs::path(std::string(buffer.data(), static_cast<std::size_t>(n)));
      return {};
    }
    buffer.resize(buffer.size() * 2);
  }
}

// The names of a file's extended attributes. A file system without them has none.
Error AttributeNames(int fd, std::vector<std::string>& names) {
  names.clear();
  std::vector<char> list;
  for (;;) {
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size < 0) return errno == ENOTSUP ? Error() : LastError();
    list.resize(static_cast<std::size_t>(size));
    const ssize_t got = size == 0 ? 0 : ::flistxattr(fd, list.data(), list.size());
    if (got < 0 && errno == ERANGE) continue;  // an attribute was added since the size was taken
    if (got < 0) return LastError();
    list.resize(static_cast<std::size_t>(got));
    break;
  }
  for (std::size_t at = 0; at < list.size();) {
    const std::string name(list.data() + at);
    at += name.size() + 1;
    if (!name.empty()) names.push_back(name);
  }
  return {};
}

// The value of one attribute; `present` is false when the file has none of that name.
Error AttributeValue(int fd, const std::string& name, std::vector<char>& value, bool& present) {
  present = false;
  for (;;) {
    const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
    if (size < 0) return errno == ENODATA || errno == ENOTSUP ? Error() : LastError();
    value.resize(static_cast<std::size_t>(size));
    const ssize_t got = size == 0 ? 0 : ::fgetxattr(fd, name.c_str(), value.data(), value.size());
    if (got < 0 && errno == ERANGE) continue;
    if (got < 0) return errno == ENODATA ? Error() : LastError();
    value.resize(static_cast<std::size_t>(got));
    present = true;
    return {};
  }
}

constexpr const char* kAccessAcl = "system.posix_acl_access";

}  // namespace

Error SystemError(int number) { return Errno(number); }

File::~File() {
  if (owned_ && native_ != kNone) ::close(static_cast<int>(native_));
}

File::File(File&& other) noexcept
    : native_(std::exchange(other.native_, kNone)), owned_(other.owned_) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (owned_ && native_ != kNone) ::close(static_cast<int>(native_));
    native_ = std::exchange(other.native_, kNone);
    owned_ = other.owned_;
  }
  return *this;
}

Error File::Close() {
  const int fd = static_cast<int>(std::exchange(native_, kNone));
  if (!owned_ || fd < 0) return {};
  // Linux releases the descriptor even when close is interrupted; trying again could close
  // another thread's new file.
  if (::close(fd) != 0 && errno != EINTR) return LastError();
  return {};
}

Error StatusOf(const fs::path& path, Status& status) {
  struct stat about {};
  if (::stat(path.c_str(), &about) != 0) {
    if (errno != ENOENT) return LastError();
    status = Status{};
    return {};
  }
  status = FromStat(about);
  return {};
}

Error StatusOf(const File& file, Status& status) {
  struct stat about {};
  if (::fstat(Fd(file), &about) != 0) return LastError();
  status = FromStat(about);
  return {};
}

Error OpenForReading(const fs::path& path, File& file) {
  // No waiting on a FIFO put in place since the caller looked; it is refused after the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return LastError();
  file = File(fd, true);
  return {};
}

Error Read(const File& file, std::uint8_t* into, std::size_t most, std::size_t& got) {
  got = 0;
  for (;;) {
    const ssize_t n = ::read(Fd(file), into, most);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return LastError();
    got = static_cast<std::size_t>(n);
    return {};
  }
}

Error ReadAt(const File& file, std::int64_t offset, std::span<std::uint8_t> into,
             std::size_t& got) {
  got = 0;
  while (got < into.size()) {
    const ssize_t n = ::pread(Fd(file), into.data() + got, into.size() - got,
                              static_cast<off_t>(offset) + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return LastError();
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return {};
}

Error OpenForChange(const fs::path& path, File& file) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return LastError();
  file = File(fd, true);
  return {};
}

Error WriteAll(const File& file, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(Fd(file), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return LastError();
    if (n == 0) return Errno(ENOSPC);  // no progress and no reason: the disk takes no more
    done += static_cast<std::size_t>(n);
  }
  return {};
}

Error WriteAllAt(const File& file, std::span<const std::uint8_t> bytes, std::int64_t offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(Fd(file), bytes.data() + done, bytes.size() - done,
                               static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return LastError();
    if (n == 0) return Errno(ENOSPC);
    done += static_cast<std::size_t>(n);
  }
  return {};
}

Error Truncate(const File& file, std::int64_t size) {
  return ::ftruncate(Fd(file), static_cast<off_t>(size)) == 0 ? Error() : LastError();
}

Error Sync(const File& file) { return ::fsync(Fd(file)) == 0 ? Error() : LastError(); }

Error CheckWritable(const fs::path& path) {
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? Error() : LastError();
}

bool IsAppendOnlyFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(),
                        O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  // File systems without these flags refuse the call; they have no append-only folders.
  int flags = 0;
  const bool append_only = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_APPEND_FL);
  ::close(fd);
  return append_only;
}

Error ResolveTarget(const fs::path& path, Target& target) {
  target = Target{};
  fs::path current = path;
  for (int links = 0; links <= kMostLinks; ++links) {
    const fs::path name = current.filename();
    if (name.empty() || name == "." || name == "..") {
      // The name of a folder, not of a file in one: nothing to follow.
      target.path = current;
      return StatusOf(current, target.status);
    }
    // The folder's own links are the system's to follow; the last name's are followed here,
    // so that a dangling link leads to the file it names.
    const fs::path folder = current.has_parent_path() ? current.parent_path() : fs::path(".");
    char* resolved = ::realpath(folder.c_str(), nullptr);
    if (resolved == nullptr) return LastError();
    const fs::path real_folder(resolved);
    ::free(resolved);
    const fs::path here = real_folder / name;
    target.path = here;

    struct stat about {};
    if (::lstat(here.c_str(), &about) != 0) {
      if (errno != ENOENT) return LastError();
      // A descriptor that is not open is no file to create, nor is anything else there.
      if (OnProcessFileSystem(real_folder)) {
        return Errno(IsOwnDescriptorFolder(real_folder) ? EBADF : ENOENT);
      }
      target.status = Status{};
      return {};
    }
    if (!S_ISLNK(about.st_mode)) {
      target.status = FromStat(about);
      return {};
    }
    // The process file system's links stand for open files, pipes and terminals: reopening one
    // would truncate or overwrite what a descriptor opened for appending leads to.
    if (OnProcessFileSystem(real_folder)) {
      const std::string number = name.native();
      if (IsOwnDescriptorFolder(real_folder) && IsDecimal(number)) {
        const int fd = std::stoi(number);
        struct stat open_file {};
        if (::fstat(fd, &open_file) != 0) return LastError();
        target.descriptor = fd;
        target.status = FromStat(open_file);
        return {};
      }
      target.process_link = true;
      target.status.kind = Kind::kOther;
      return {};
    }
    fs::path text;
    if (const Error error = ReadLink(here, text)) return error;
    current = text.is_absolute() ? text : real_folder / text;
  }
  return Errno(ELOOP);
}

Error OpenForLock(const fs::path& path, File& file) {
  // NFS takes an exclusive flock as a lock on the whole file, which needs a handle open for
  // writing; the file is one this process may write, or the save was refused before.
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return LastError();
  file = File(fd, true);
  return {};
}

Error TryLock(const File& file, bool& taken) {
  taken = false;
  for (;;) {
    if (::flock(Fd(file), LOCK_EX | LOCK_NB) == 0) {
      taken = true;
      return {};
    }
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return {};
    return LastError();
  }
}

Error OpenFolderForLock(const fs::path& folder, File& file) {
  const int fd =
      ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return LastError();
  file = File(fd, true);
  return {};
}

Error TryLockShared(const File& file, bool& taken) {
  taken = false;
  for (;;) {
    if (::flock(Fd(file), LOCK_SH | LOCK_NB) == 0) {
      taken = true;
      return {};
    }
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return {};
    return LastError();
  }
}

Error OpenRegularForLock(const fs::path& path, File& file) {
  // Looked at before it is opened: opening a device can act on it.
  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0) return LastError();
  if (!S_ISREG(named.st_mode)) return Errno(EINVAL);
  // As OpenForLock, for NFS; a link put in its place meanwhile is not followed.
  constexpr int kFlags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW;
  int fd = ::open(path.c_str(), O_WRONLY | kFlags);
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | kFlags);
  if (fd < 0) return LastError();
  file = File(fd, true);
  struct stat opened {};
  if (::fstat(fd, &opened) != 0) return LastError();
  if (!S_ISREG(opened.st_mode) || opened.st_ino != named.st_ino || opened.st_dev != named.st_dev) {
    file = File();
    return Errno(EINVAL);
  }
  return {};
}

Error CreateTemporaryBeside(const fs::path& target, bool replacing, File& file, fs::path& name) {
  thread_local std::mt19937_64 random(
      std::random_device{}() ^
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      std::hash<std::thread::id>{}(std::this_thread::get_id()));
  // A hidden name that shows which file it stands in for, short enough to fit any name limit.
  const std::string base = target.filename().native().substr(0, 200);
  // A new file gets the usual 0666 less the umask; a replacement starts private and takes the
  // old file's bits once its owner is set.
  const mode_t mode = replacing ? 0600 : 0666;
  int error = EEXIST;
  for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
    std::uint64_t number = random() & 0xFFFFFFFFFFFFull;
    std::string suffix;
    do {
      suffix.insert(suffix.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[number % 36]);
      number /= 36;
    } while (number != 0);
    name = target.parent_path() / ("." + base + "." + suffix + ".tmp");
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0) {
      error = errno;
      continue;
    }
    // Locked while it is open, so that the removal of files left by saves cut short passes it
    // over even where the folder lock could not be taken. One that was opened for removal
    // between its creation and the lock is given up for another name.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
      ::close(fd);
      ::unlink(name.c_str());
      continue;
    }
    file = File(fd, true);
    return {};
  }
  name.clear();
  return Errno(error);
}

// Changing the owner needs root; without it the group alone is tried, and then the file stays
// the saver's. The owner goes first: a change of owner clears the set-user-ID bits that chmod
// then sets.
Error CopyOwnerAndMode(const File& from, const File& to) {
  struct stat old {};
  if (::fstat(Fd(from), &old) != 0) return LastError();
  // A group the saver may not give keeps the file the saver's, as a new file would be.
  if (::fchown(Fd(to), old.st_uid, old.st_gid) != 0 &&
      ::fchown(Fd(to), static_cast<uid_t>(-1), old.st_gid) != 0) {
  }
  return ::fchmod(Fd(to), old.st_mode & 07777) == 0 ? Error() : LastError();
}

AttributeFailure CopyAttributes(const File& from, const File& to) {
  std::vector<std::string> names;
  if (const Error error = AttributeNames(Fd(from), names)) return {error, {}};
  std::vector<char> value;
  std::vector<char> present_value;
  // An ACL the new file took from its folder's default ACL, where the old file had none,
  // would grant what the old file's bits did not.
  if (std::find(names.begin(), names.end(), kAccessAcl) == names.end()) {
    bool has = false;
    if (const Error error = AttributeValue(Fd(to), kAccessAcl, present_value, has)) {
      return {error, kAccessAcl};
    }
    if (has && ::fremovexattr(Fd(to), kAccessAcl) != 0 && errno != ENODATA) {
      return {LastError(), kAccessAcl};
    }
  }
  for (const std::string& name : names) {
    bool present = false;
    if (const Error error = AttributeValue(Fd(from), name, value, present)) return {error, name};
    if (!present) continue;  // removed since the names were read
    // An attribute the new file already holds as it is (a security label the system gave it)
    // is left alone: setting it may need rights that keeping it does not.
    bool has = false;
    if (!AttributeValue(Fd(to), name, present_value, has) && has && present_value == value) {
      continue;
    }
    // The ACL's mask entry becomes the group bits, which chmod set from the old file; the old
    // file's ACL and mode agree, so the group bits stay as they were.
    if (::fsetxattr(Fd(to), name.c_str(), value.data(), value.size(), 0) != 0) {
      return {LastError(), name};
    }
  }
  return {};
}

Error Replace(const fs::path& from, const fs::path& to, bool only_if_absent) {
  if (only_if_absent) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
      return {};
    }
    // A file system that cannot tell falls back to the plain rename.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return LastError();
  }
  return ::rename(from.c_str(), to.c_str()) == 0 ? Error() : LastError();
}

Error Remove(const fs::path& path) { return ::unlink(path.c_str()) == 0 ? Error() : LastError(); }

void SyncFolderOf(const fs::path& path) {
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

Error OpenStream(const Target& target, File& file) {
  if (target.descriptor) {
    file = File(*target.descriptor, false);
    return {};
  }
  // A FIFO without a reader would hold the save for ever: it fails at once (ENXIO) instead.
  const int fd = ::open(target.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return LastError();
  file = File(fd, true);
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return LastError();
  return {};
}

}  // namespace seemio::platform

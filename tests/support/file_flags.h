#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

// The flags `chattr` sets (immutable, append-only), which stop root too where permissions do
// not: the tests run as root. Linux only, like the faults they build.
namespace testing_support {

// Sets or clears one flag (FS_IMMUTABLE_FL, FS_APPEND_FL) of a file or folder. Gives the
// system's reason when it cannot (a file system without these flags), else nothing.
inline std::string ChangeFileFlag(const std::filesystem::path& path, int flag, bool on) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  std::string failure;
  int flags = 0;
  if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
    failure = std::strerror(errno);
  } else {
    flags = on ? (flags | flag) : (flags & ~flag);
    if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) failure = std::strerror(errno);
  }
  ::close(fd);
  return failure;
}

// Makes a folder append-only (`chattr +a`) for the guard's lifetime: files can be created in
// it, but none renamed or removed.
class AppendOnlyFolder {
 public:
  explicit AppendOnlyFolder(const std::filesystem::path& path)
      : path_(path), failure_(ChangeFileFlag(path, FS_APPEND_FL, true)) {}
  ~AppendOnlyFolder() { Clear(); }
  AppendOnlyFolder(const AppendOnlyFolder&) = delete;
  AppendOnlyFolder& operator=(const AppendOnlyFolder&) = delete;

  bool IsSet() const { return set_ && failure_.empty(); }
  // Why the flag could not be set, for the skip message.
  std::string Failure() const {
    return "cannot make " + path_.string() + " append-only (chattr +a): " + failure_;
  }
  void Clear() {
    if (IsSet()) ChangeFileFlag(path_, FS_APPEND_FL, false);
    set_ = false;
  }

 private:
  std::filesystem::path path_;
  std::string failure_;
  bool set_ = true;
};

}  // namespace testing_support

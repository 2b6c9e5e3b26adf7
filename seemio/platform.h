#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <system_error>

// The system's file steps, behind one seam: one implementation per system, picked by the
// build (platform_posix.cpp, platform_windows.cpp). The file session above it uses the standard
// library only, and the fault seam wraps these calls there, so it covers every system's steps
// alike.
namespace seemio::platform {

// A step that failed, with the system's reason in the system's words.
class Error {
 public:
  Error() = default;
  explicit Error(std::error_code code) : code_(code) {}
  // An error number of <cerrno>.
  static Error FromNumber(int number) {
    return Error(std::error_code(number, std::generic_category()));
  }

  explicit operator bool() const { return static_cast<bool>(code_); }
  bool Is(std::errc condition) const { return code_ == condition; }
  std::string Reason() const { return code_.message(); }

 private:
  std::error_code code_;
};

// An error in the system's own numbering, as the fault seam's tests give them: an errno value
// on POSIX, a system error code (GetLastError) on Windows.
Error SystemError(int number);

enum class Kind { kMissing, kRegular, kFolder, kOther };

// Tells one file from another whatever names lead to it: two links or hard links to one file
// have the same identity, a file put in another's place by a rename a new one.
struct Identity {
  std::uint64_t device = 0;
  std::uint64_t file = 0;
  bool operator==(const Identity&) const = default;
};

struct Status {
  Kind kind = Kind::kMissing;
  Identity identity;
  std::uint64_t size = 0;
  std::int64_t modified_ns = 0;  // the last change of its contents, in nanoseconds
  bool operator==(const Status&) const = default;
};

// An open file, closed unchecked when it goes unless Close() was called.
class File {
 public:
  File() = default;
  // `native` is the system's handle; a file not owned is never closed here (a descriptor the
  // process was given, such as its standard output).
  File(std::intptr_t native, bool owned) : native_(native), owned_(owned) {}
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;

  bool IsOpen() const { return native_ != kNone; }
  std::intptr_t Native() const { return native_; }
  // Closes it, checked: a delayed write error (a network file system, failing media) may show
  // only here. Closed either way.
  Error Close();

 private:
  static constexpr std::intptr_t kNone = -1;
  std::intptr_t native_ = kNone;
  bool owned_ = true;
};

// What `path` names, links followed. A path where nothing stands is kMissing, not an error.
Error StatusOf(const std::filesystem::path& path, Status& status);
Error StatusOf(const File& file, Status& status);

// Opens an existing file for reading, without waiting for a writer of a FIFO.
Error OpenForReading(const std::filesystem::path& path, File& file);
// Reads at most `most` bytes from the current position; `got` is 0 at the end of the file.
Error Read(const File& file, std::uint8_t* into, std::size_t most, std::size_t& got);
Error ReadAt(const File& file, std::int64_t offset, std::span<std::uint8_t> into, std::size_t& got);

// Opens an existing file for a change in place: never created, never truncated.
Error OpenForChange(const std::filesystem::path& path, File& file);
// Writes every byte, repeating a write the system cuts short, so that the system's reason for
// a failure shows. WriteAll writes at the current position, WriteAllAt at `offset`.
Error WriteAll(const File& file, std::span<const std::uint8_t> bytes);
Error WriteAllAt(const File& file, std::span<const std::uint8_t> bytes, std::int64_t offset);
Error Truncate(const File& file, std::int64_t size);
Error Sync(const File& file);

// Whether this process may replace the file at `path`: a file made read-only by its owner, an
// immutable one or one on a read-only mount is not replaced behind its back.
Error CheckWritable(const std::filesystem::path& path);

// True when `folder` takes new names but lets none be renamed or removed (Linux's append-only
// attribute): a new file could be put in it, never renamed into place. False where the system
// cannot tell.
bool IsAppendOnlyFolder(const std::filesystem::path& folder);

// Where a save to a path lands, every symbolic link followed.
struct Target {
  std::filesystem::path path;  // the file itself, no link in its name; may not exist yet
  Status status;
  // The path leads to a descriptor this process holds open (/dev/stdout, /proc/self/fd/N):
  // written to that descriptor, never reopened.
  std::optional<int> descriptor;
  // The path leads to a link of another process's open files: never followed or written.
  bool process_link = false;
};
// Follows the chain of links of `path` itself: a dangling link leads to the file it names, a
// loop fails with the system's reason (ELOOP), as does a folder that does not exist.
Error ResolveTarget(const std::filesystem::path& path, Target& target);

// Opens the existing file `path` to hold the advisory lock on it: the save lock, taken by a
// save and by an in-place change alike.
Error OpenForLock(const std::filesystem::path& path, File& file);
// Takes the exclusive advisory lock without waiting; `taken` is false when another holds it.
// Closing the file releases it.
Error TryLock(const File& file, bool& taken);

// The folder lock: a save holds it shared from before it creates its temporary file until that
// file is renamed or removed, and the removal of temporary files left by saves cut short takes
// it exclusively, so that it never meets a save still going on. Opens `folder` to hold it; fails
// where the system has no such lock (Windows).
Error OpenFolderForLock(const std::filesystem::path& folder, File& file);
// Takes the lock shared without waiting; `taken` is false when another holds it exclusively.
Error TryLockShared(const File& file, bool& taken);
// Opens the existing regular file `path` to take its lock, never through a link and never a
// FIFO or device.
Error OpenRegularForLock(const std::filesystem::path& path, File& file);

// Creates a new, empty file beside `target`, exclusively, so that no other file is ever
// opened in its place, and takes its lock (where the system has one) for as long as it is
// open. A replacement starts private; a new file gets the system's usual permissions for a new
// file.
Error CreateTemporaryBeside(const std::filesystem::path& target, bool replacing, File& file,
                            std::filesystem::path& name);
// Gives `to` the owner, group and permission bits of `from`, as far as this process may.
Error CopyOwnerAndMode(const File& from, const File& to);

struct AttributeFailure {
  Error error;
  std::string attribute;  // the attribute that could not be kept; empty when none is known
  explicit operator bool() const { return static_cast<bool>(error); }
};
// Gives `to` every extended attribute of `from`, the access control list included, and no
// access control list that `from` lacks. Called after CopyOwnerAndMode: an ACL rules the
// permission bits it overlaps.
AttributeFailure CopyAttributes(const File& from, const File& to);

// Renames `from` over `to`. With `only_if_absent`, fails with EEXIST when a file stands at
// `to`, where the system can tell.
Error Replace(const std::filesystem::path& from, const std::filesystem::path& to,
              bool only_if_absent);
Error Remove(const std::filesystem::path& path);
// Makes a rename in the folder of `path` durable, where the file system can.
void SyncFolderOf(const std::filesystem::path& path);

// Opens what a save writes as a stream: the descriptor itself for target.descriptor (not
// owned), else the device or FIFO opened for writing, never created or truncated.
Error OpenStream(const Target& target, File& file);

}  // namespace seemio::platform

#include "seemio/platform.h"

#include <io.h>
#include <windows.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <utility>

namespace seemio::platform {
namespace {

namespace fs = std::filesystem;

// Windows error codes with the system's own words, as UTF-8, and the conditions the file
// session asks about (a missing file, a denial, a name already taken).
class WindowsCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "windows"; }

  std::string message(int code) const override {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring wide = length > 0 && text != nullptr ? std::wstring(text, length) : std::wstring();
    if (text != nullptr) ::LocalFree(text);
    // The system ends its messages with a full stop and a line break; the file session's
    // messages add their own full stop.
    while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' '))
      wide.pop_back();
    if (!wide.empty() && wide.back() == L'.') wide.pop_back();
    if (wide.empty()) return "error " + std::to_string(code);
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) {
      ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(),
                            size, nullptr, nullptr);
    }
    return utf8;
  }

  std::error_condition default_error_condition(int code) const noexcept override {
    switch (code) {
      case ERROR_FILE_NOT_FOUND:
      case ERROR_PATH_NOT_FOUND:
      case ERROR_INVALID_DRIVE:
      case ERROR_BAD_NETPATH:
      case ERROR_BAD_NET_NAME:
        return std::errc::no_such_file_or_directory;
      case ERROR_ACCESS_DENIED:
        return std::errc::permission_denied;
      case ERROR_FILE_EXISTS:
      case ERROR_ALREADY_EXISTS:
        return std::errc::file_exists;
      case ERROR_DISK_FULL:
      case ERROR_HANDLE_DISK_FULL:
        return std::errc::no_space_on_device;
      case ERROR_SHARING_VIOLATION:
      case ERROR_LOCK_VIOLATION:
        return std::errc::device_or_resource_busy;
      default:
        return std::error_condition(code, *this);
    }
  }
};

const WindowsCategory& Category() {
  static const WindowsCategory category;
  return category;
}

Error Code(DWORD code) { return Error(std::error_code(static_cast<int>(code), Category())); }
Error LastError() { return Code(::GetLastError()); }

HANDLE Handle(const File& file) { return reinterpret_cast<HANDLE>(file.Native()); }
File Owned(HANDLE handle) { return File(reinterpret_cast<std::intptr_t>(handle), true); }

// Every open shares reading, writing and deleting: a save renames its new file over a file that
// its own lock, and any other save waiting for that lock, holds open.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE Open(const fs::path& path, DWORD access, DWORD disposition, DWORD flags = 0) {
  return ::CreateFileW(path.c_str(), access, kShareAll, nullptr, disposition,
                       flags | FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The save lock covers one byte far past the end of any file: Windows locks keep every other
// handle from the bytes they cover, and readers must still read the file while a save holds it.
constexpr DWORD kLockOffsetHigh = 0x40000000;

void Unlock(HANDLE handle) {
  OVERLAPPED place{};
  place.OffsetHigh = kLockOffsetHigh;
  (void)::UnlockFileEx(handle, 0, 1, 0, &place);
}

void CloseOwned(std::intptr_t native) {
  const HANDLE handle = reinterpret_cast<HANDLE>(native);
  // Windows releases a lock left at close only when it gets round to it; another save would
  // wait for it meanwhile.
  Unlock(handle);
  ::CloseHandle(handle);
}

std::int64_t Nanoseconds(const FILETIME& time) {
  // FILETIME counts 100 ns steps from 1601; only differences matter here.
  const std::uint64_t ticks =
      (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return static_cast<std::int64_t>(ticks) * 100;
}

Error StatusOfHandle(HANDLE handle, Status& status) {
  status = Status{};
  const DWORD type = ::GetFileType(handle);
  if (type == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR) return LastError();
  if (type != FILE_TYPE_DISK) {
    // A device (NUL, CON) or a pipe: written as a stream, never replaced.
    status.kind = Kind::kOther;
    return {};
  }
  BY_HANDLE_FILE_INFORMATION about{};
  if (!::GetFileInformationByHandle(handle, &about)) return LastError();
  status.kind =
      (about.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? Kind::kFolder : Kind::kRegular;
  status.identity = {
      about.dwVolumeSerialNumber,
      (static_cast<std::uint64_t>(about.nFileIndexHigh) << 32) | about.nFileIndexLow};
  status.size = (static_cast<std::uint64_t>(about.nFileSizeHigh) << 32) | about.nFileSizeLow;
  status.modified_ns = Nanoseconds(about.ftLastWriteTime);
  return {};
}

bool IsMissing(DWORD code) { return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND; }

// Opens what a name leads to, links followed, for its attributes alone: Windows checks no
// sharing for that, so a file another program holds open is still seen. Folders open too.
HANDLE OpenForStatus(const fs::path& path) {
  return Open(path, FILE_READ_ATTRIBUTES, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
}

// The path the system gives an open file, every link followed, without the \\?\ prefix that a
// message would otherwise show.
Error FinalPath(HANDLE handle, fs::path& path) {
  std::wstring text(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetFinalPathNameByHandleW(handle, text.data(), static_cast<DWORD>(text.size()), 0);
    if (length == 0) return LastError();
    if (length < text.size()) {
      text.resize(length);
      break;
    }
    text.resize(length);
  }
  if (text.starts_with(LR"(\\?\UNC\)")) {
    text = LR"(\\)" + text.substr(8);
  } else if (text.starts_with(LR"(\\?\)") && text.size() >= 6 && text[5] == L':') {
    text = text.substr(4);
  }
  path = fs::path(text);
  return {};
}

// Moves the whole of a write into steps Windows takes (at most a gigabyte each).
constexpr std::size_t kMostPerCall = std::size_t{1} << 30;

DWORD Chunk(std::size_t left) {
  return static_cast<DWORD>(left < kMostPerCall ? left : kMostPerCall);
}

OVERLAPPED At(std::int64_t offset) {
  OVERLAPPED place{};
  place.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
  place.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
  return place;
}

fs::path RandomNameBeside(const fs::path& target, const char* ending) {
  thread_local std::mt19937_64 random(
      std::random_device{}() ^
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      std::hash<std::thread::id>{}(std::this_thread::get_id()));
  std::uint64_t number = random() & 0xFFFFFFFFFFFFull;
  std::wstring suffix;
  do {
    suffix.insert(suffix.begin(), L"0123456789abcdefghijklmnopqrstuvwxyz"[number % 36]);
    number /= 36;
  } while (number != 0);
  // A name that shows which file it stands in for, short enough to fit any name limit.
  const std::wstring base = target.filename().native().substr(0, 200);
  return target.parent_path() /
         (L"." + base + L"." + suffix + std::wstring(ending, ending + std::strlen(ending)));
}

// Windows refuses to open a file with the read-only attribute for writing. Asked here as well,
// so that the answer does not depend on who asks: wine run as root opens it.
Error RefuseReadOnly(const fs::path& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
      !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return Code(ERROR_ACCESS_DENIED);
  }
  return {};
}

}  // namespace

Error SystemError(int number) { return Code(static_cast<DWORD>(number)); }

File::~File() {
  if (owned_ && native_ != kNone) CloseOwned(native_);
}

File::File(File&& other) noexcept
    : native_(std::exchange(other.native_, kNone)), owned_(other.owned_) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (owned_ && native_ != kNone) CloseOwned(native_);
    native_ = std::exchange(other.native_, kNone);
    owned_ = other.owned_;
  }
  return *this;
}

Error File::Close() {
  const std::intptr_t native = std::exchange(native_, kNone);
  if (!owned_ || native == kNone) return {};
  const HANDLE handle = reinterpret_cast<HANDLE>(native);
  Unlock(handle);
  return ::CloseHandle(handle) ? Error() : LastError();
}

Error StatusOf(const fs::path& path, Status& status) {
  const HANDLE handle = OpenForStatus(path);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    if (!IsMissing(code)) return Code(code);
    status = Status{};
    return {};
  }
  const File file = Owned(handle);
  return StatusOfHandle(handle, status);
}

Error StatusOf(const File& file, Status& status) { return StatusOfHandle(Handle(file), status); }

Error OpenForReading(const fs::path& path, File& file) {
  const HANDLE handle = Open(path, GENERIC_READ, OPEN_EXISTING);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  file = Owned(handle);
  return {};
}

Error Read(const File& file, std::uint8_t* into, std::size_t most, std::size_t& got) {
  got = 0;
  DWORD n = 0;
  if (!::ReadFile(Handle(file), into, Chunk(most), &n, nullptr)) {
    const DWORD code = ::GetLastError();
    // The end of a pipe whose writer has gone is the end of what it had to give.
    if (code == ERROR_HANDLE_EOF || code == ERROR_BROKEN_PIPE) return {};
    return Code(code);
  }
  got = n;
  return {};
}

Error ReadAt(const File& file, std::int64_t offset, std::span<std::uint8_t> into,
             std::size_t& got) {
  got = 0;
  while (got < into.size()) {
    OVERLAPPED place = At(offset + static_cast<std::int64_t>(got));
    DWORD n = 0;
    if (!::ReadFile(Handle(file), into.data() + got, Chunk(into.size() - got), &n, &place)) {
      if (::GetLastError() == ERROR_HANDLE_EOF) break;
      return LastError();
    }
    if (n == 0) break;
    got += n;
  }
  return {};
}

Error OpenForChange(const fs::path& path, File& file) {
  if (const Error error = RefuseReadOnly(path)) return error;
  const HANDLE handle = Open(path, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  file = Owned(handle);
  return {};
}

Error WriteAll(const File& file, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD n = 0;
    if (!::WriteFile(Handle(file), bytes.data() + done, Chunk(bytes.size() - done), &n, nullptr))
      return LastError();
    if (n == 0) return Code(ERROR_DISK_FULL);  // no progress and no reason: the disk takes no more
    done += n;
  }
  return {};
}

Error WriteAllAt(const File& file, std::span<const std::uint8_t> bytes, std::int64_t offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    OVERLAPPED place = At(offset + static_cast<std::int64_t>(done));
    DWORD n = 0;
    if (!::WriteFile(Handle(file), bytes.data() + done, Chunk(bytes.size() - done), &n, &place))
      return LastError();
    if (n == 0) return Code(ERROR_DISK_FULL);
    done += n;
  }
  return {};
}

Error Truncate(const File& file, std::int64_t size) {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = size;
  return ::SetFileInformationByHandle(Handle(file), FileEndOfFileInfo, &end, sizeof end)
             ? Error()
             : LastError();
}

Error Sync(const File& file) { return ::FlushFileBuffers(Handle(file)) ? Error() : LastError(); }

// Opening the file for writing asks the system every question a replacement raises: the
// read-only attribute, the file's access control list, and another program that holds it open
// without letting others write (a locked file). Each refuses in the system's words.
Error CheckWritable(const fs::path& path) {
  if (const Error error = RefuseReadOnly(path)) return error;
  const HANDLE handle = Open(path, GENERIC_WRITE, OPEN_EXISTING);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  ::CloseHandle(handle);
  return {};
}

// Windows folders have no such attribute.
bool IsAppendOnlyFolder(const fs::path& /*folder*/) { return false; }

Error ResolveTarget(const fs::path& path, Target& target) {
  target = Target{};
  const HANDLE handle = OpenForStatus(path);
  if (handle != INVALID_HANDLE_VALUE) {
    const File file = Owned(handle);
    if (const Error error = StatusOfHandle(handle, target.status)) return error;
    if (target.status.kind == Kind::kOther) {
      target.path = path;
      return {};
    }
    // The file at the end of every link, which the save replaces, keeping the links.
    return FinalPath(handle, target.path);
  }
  const DWORD code = ::GetLastError();
  if (!IsMissing(code)) return Code(code);
  // A link whose file is missing would be replaced by the new file, the link lost: refused with
  // the system's reason, where POSIX creates the file the link names.
  const HANDLE link = Open(path, FILE_READ_ATTRIBUTES, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT);
  if (link != INVALID_HANDLE_VALUE) {
    ::CloseHandle(link);
    return Code(code);
  }
  // A new file, in the folder the system finds for the name; a missing folder fails here.
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(L".");
  const HANDLE folder_handle = OpenForStatus(folder);
  if (folder_handle == INVALID_HANDLE_VALUE) return LastError();
  const File folder_file = Owned(folder_handle);
  fs::path real_folder;
  if (const Error error = FinalPath(folder_handle, real_folder)) return error;
  target.path = real_folder / path.filename();
  return {};
}

Error OpenForLock(const fs::path& path, File& file) {
  HANDLE handle = Open(path, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
  if (handle == INVALID_HANDLE_VALUE) handle = Open(path, GENERIC_READ, OPEN_EXISTING);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  file = Owned(handle);
  return {};
}

Error TryLock(const File& file, bool& taken) {
  taken = false;
  OVERLAPPED place{};
  place.OffsetHigh = kLockOffsetHigh;
  if (::LockFileEx(Handle(file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                   &place)) {
    taken = true;
    return {};
  }
  const DWORD code = ::GetLastError();
  if (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING) return {};
  return Code(code);
}

// Windows locks no folder: files left by saves cut short are not removed here, since nothing
// tells them from a save still going on.
Error OpenFolderForLock(const fs::path& /*folder*/, File& /*file*/) {
  return Code(ERROR_NOT_SUPPORTED);
}

Error TryLockShared(const File& /*file*/, bool& taken) {
  taken = false;
  return Code(ERROR_NOT_SUPPORTED);
}

Error OpenRegularForLock(const fs::path& /*path*/, File& /*file*/) {
  return Code(ERROR_NOT_SUPPORTED);
}

Error CreateTemporaryBeside(const fs::path& target, bool /*replacing*/, File& file,
                            fs::path& name) {
  // The new file takes its folder's inherited permissions; a replacement takes the old file's
  // when it is renamed into place.
  DWORD code = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < 100 && code == ERROR_FILE_EXISTS; ++attempt) {
    name = RandomNameBeside(target, ".tmp");
    const HANDLE handle = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      file = Owned(handle);
      return {};
    }
    code = ::GetLastError();
  }
  name.clear();
  return Code(code);
}

// The attributes a person sets (hidden, system, archive, not indexed); ReplaceFileW gives the
// new file the old one's security and streams as it takes its place, but not everywhere these.
Error CopyOwnerAndMode(const File& from, const File& to) {
  constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                          FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  FILE_BASIC_INFO old{};
  if (!::GetFileInformationByHandleEx(Handle(from), FileBasicInfo, &old, sizeof old))
    return LastError();
  FILE_BASIC_INFO now{};
  if (!::GetFileInformationByHandleEx(Handle(to), FileBasicInfo, &now, sizeof now))
    return LastError();
  const DWORD wanted = (now.FileAttributes & ~kKept) | (old.FileAttributes & kKept);
  if (wanted == now.FileAttributes) return {};
  FILE_BASIC_INFO change{};  // zero times: left as they are
  change.FileAttributes = wanted;
  return ::SetFileInformationByHandle(Handle(to), FileBasicInfo, &change, sizeof change)
             ? Error()
             : LastError();
}

// The access control list and the named streams are the old file's through ReplaceFileW.
AttributeFailure CopyAttributes(const File& /*from*/, const File& /*to*/) { return {}; }

Error Replace(const fs::path& from, const fs::path& to, bool only_if_absent) {
  if (only_if_absent) {
    return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) ? Error() : LastError();
  }
  // ReplaceFileW replaces a file other handles hold open (with delete shared, as the save lock
  // holds it), where MoveFileExW cannot. The old file is first renamed to a backup name, so that
  // a failure part way leaves it whole under one of the two names; without one, a failed step
  // can leave it deleted.
  const fs::path backup = RandomNameBeside(to, ".old");
  if (::ReplaceFileW(to.c_str(), from.c_str(), backup.c_str(), 0, nullptr, nullptr)) {
    // Still open under the save's lock: it goes when the last handle closes.
    (void)::DeleteFileW(backup.c_str());
    return {};
  }
  const DWORD code = ::GetLastError();
  if (::GetFileAttributesW(to.c_str()) == INVALID_FILE_ATTRIBUTES &&
      ::GetFileAttributesW(backup.c_str()) != INVALID_FILE_ATTRIBUTES) {
    // The old file was moved aside and the new one not put in its place: it goes back.
    (void)::MoveFileExW(backup.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH);
  }
  return Code(code);
}

Error Remove(const fs::path& path) { return ::DeleteFileW(path.c_str()) ? Error() : LastError(); }

// A new file's rename asks for write-through itself, and NTFS journals renames; Windows opens no
// folder for flushing.
void SyncFolderOf(const fs::path& /*path*/) {}

Error OpenStream(const Target& target, File& file) {
  if (target.descriptor) {
    const std::intptr_t handle = ::_get_osfhandle(*target.descriptor);
    if (handle == -1) return Code(ERROR_INVALID_HANDLE);
    file = File(handle, false);
    return {};
  }
  const HANDLE handle =
      ::CreateFileW(target.path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  file = Owned(handle);
  return {};
}

}  // namespace seemio::platform

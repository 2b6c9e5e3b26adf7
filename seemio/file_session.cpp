#include "seemio/file_session.h"

#include "seemio/codes.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>

#include "seemio/fault_injection.h"
#include "seemio/platform.h"
#include "seemio/read_loop.h"

namespace seemio {
namespace {

namespace fs = std::filesystem;
using platform::Error;
using platform::File;
using platform::Kind;
using platform::Status;
using testing::Step;

constexpr std::chrono::milliseconds kLockWait{10'000};
constexpr std::chrono::milliseconds kLockPoll{20};

// The failure a test asked for, taken by the first step that matches it.
std::mutex injection_mutex;
std::optional<std::pair<Step, int>> injected_failure;
std::function<void()> before_read_hook;
std::function<void(Step)> before_step_hook;
std::chrono::milliseconds lock_wait = kLockWait;

// Runs the test's hook as a step is taken, before the step's own failure is looked up.
void RunBeforeStepHook(Step step) {
  std::function<void(Step)> hook;
  {
    const std::lock_guard lock(injection_mutex);
    hook = before_step_hook;
  }
  if (hook) hook(step);
}

Error Injected(Step step) {
  const std::lock_guard lock(injection_mutex);
  if (!injected_failure || injected_failure->first != step) return {};
  const int error = injected_failure->second;
  injected_failure.reset();
  return platform::SystemError(error);
}

// A step that fails before the real call: the test's hook runs, then an injected failure takes
// the place of the call.
Error Before(Step step) {
  RunBeforeStepHook(step);
  return Injected(step);
}

// A step the system reports after the real call: an injected failure takes the place of its
// result, the call having happened.
Error After(Step step, Error real) {
  if (Error injected = Injected(step)) return injected;
  return real;
}

void RunBeforeReadHook() {
  std::function<void()> hook;
  {
    const std::lock_guard lock(injection_mutex);
    hook = before_read_hook;
  }
  if (hook) hook();
}

std::chrono::milliseconds LockWait() {
  const std::lock_guard lock(injection_mutex);
  return lock_wait;
}

// The platform's steps that a test can fail, as every writer calls them.
namespace step {

Error Write(const File& file, std::span<const std::uint8_t> bytes) {
  if (Error injected = Before(Step::kWrite)) return injected;
  return platform::WriteAll(file, bytes);
}

Error WriteAt(const File& file, std::span<const std::uint8_t> bytes, std::int64_t offset) {
  if (Error injected = Before(Step::kWrite)) return injected;
  return platform::WriteAllAt(file, bytes, offset);
}

Error Sync(const File& file) {
  RunBeforeStepHook(Step::kSync);
  return After(Step::kSync, platform::Sync(file));
}

Error Close(File& file) {
  RunBeforeStepHook(Step::kClose);
  return After(Step::kClose, file.Close());
}

Error TryLock(const File& file, bool& taken) {
  taken = false;
  if (Error injected = Before(Step::kLock)) return injected;
  return platform::TryLock(file, taken);
}

Error CreateTemporaryBeside(const fs::path& target, bool replacing, File& file, fs::path& name) {
  if (Error injected = Before(Step::kCreateTemporary)) return injected;
  return platform::CreateTemporaryBeside(target, replacing, file, name);
}

Error CopyOwnerAndMode(const File& from, const File& to) {
  if (Error injected = Before(Step::kKeepOwnerAndMode)) return injected;
  return platform::CopyOwnerAndMode(from, to);
}

platform::AttributeFailure CopyAttributes(const File& from, const File& to) {
  if (Error injected = Before(Step::kCopyAttributes)) return {injected, {}};
  return platform::CopyAttributes(from, to);
}

// An injected failure stands for a rename that did not happen, so it comes before the call.
Error Replace(const fs::path& from, const fs::path& to, bool only_if_absent) {
  if (Error injected = Before(Step::kRename)) return injected;
  return platform::Replace(from, to, only_if_absent);
}

}  // namespace step

[[noreturn]] void Fail(std::string_view verb, const fs::path& path, const std::string& reason) {
  throw FileError("Could not " + std::string(verb) + " " + ShownPath(path) + ": " + reason);
}

// The name the folder of `path` holds in other letters only ("GAIN_TABLE.BIN" beside
// "gain_table.bin"), as the handset and its tools match names; none when it holds none.
std::optional<std::string> OtherLettersBeside(const fs::path& path) {
  const std::string name = PathToUtf8(path.filename());
  const std::string folded = FoldedFileName(name);
  std::error_code error;
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string other = PathToUtf8(it->path().filename());
    if (other != name && FoldedFileName(other) == folded) return other;
  }
  return std::nullopt;
}

void RequireName(std::string_view verb, const fs::path& path) {
  if (path.empty()) throw FileError("Could not " + std::string(verb) + ": the file name is empty");
}

std::string RegularFileFailure(Kind kind) {
  return kind == Kind::kFolder ? "it is a folder, not a file" : "it is not a regular file";
}

// Folders, FIFOs and devices are refused before they are opened: opening a FIFO would block
// and a save would replace it with a regular file. A missing path is left to the open call,
// which reports it in the system's words.
void RequireRegularFileIfPresent(std::string_view verb, const fs::path& path) {
  Status status;
  if (!platform::StatusOf(path, status) &&
      (status.kind == Kind::kFolder || status.kind == Kind::kOther)) {
    Fail(verb, path, RegularFileFailure(status.kind));
  }
}

std::vector<std::uint8_t> ReadUpTo(const fs::path& path, std::size_t limit, bool refuse_larger,
                                   const std::string& limit_text = {}) {
  const std::string_view verb = "read";
  RequireName(verb, path);
  RequireRegularFileIfPresent(verb, path);
  File file;
  if (Error error = platform::OpenForReading(path, file)) Fail(verb, path, error.Reason());
  Status status;
  if (Error error = platform::StatusOf(file, status)) Fail(verb, path, error.Reason());
  if (status.kind != Kind::kRegular) Fail(verb, path, RegularFileFailure(status.kind));

  const auto oversize = [&](const std::string& size_said) {
    const std::string limit_said = limit_text.empty() ? "this editor opens files of at most " +
                                                            std::to_string(limit) + " bytes"
                                                      : limit_text;
    throw FileError(ShownPath(path) + " is " + size_said + "; " + limit_said);
  };
  const auto bytes_said = [](std::uint64_t count) { return std::to_string(count) + " bytes"; };
  if (refuse_larger && status.size > limit) oversize(bytes_said(status.size));

  // The size only spares reading a file far too large; the read itself goes to the end.
  RunBeforeReadHook();
  Error read_error;
  const ReadChunk chunks = [&](std::uint8_t* into, std::size_t most) -> std::ptrdiff_t {
    std::size_t got = 0;
    if (Error error = platform::Read(file, into, most, got)) {
      read_error = error;
      return -EIO;
    }
    return static_cast<std::ptrdiff_t>(got);
  };
  const auto expected = static_cast<std::size_t>(std::min<std::uint64_t>(status.size, limit));
  const ReadToEndResult result =
      refuse_larger ? ReadToEnd(chunks, limit, expected) : ReadAtMost(chunks, limit, expected);
  if (result.error != 0) {
    Fail(verb, path, (read_error ? read_error : Error::FromNumber(result.error)).Reason());
  }
  if (result.oversize) {
    // It grew while it was read. Its size now says how large it became; should that be
    // smaller again, the bytes read show only that it outgrew the limit.
    if (!platform::StatusOf(file, status) && status.size > limit) {
      oversize(bytes_said(status.size));
    }
    oversize("more than " + std::to_string(limit) + " bytes");
  }
  return result.bytes;
}

// The new file of a save while it is written: closed and removed unless it was renamed into
// place.
struct Temporary {
  File file;
  fs::path name;
  // Closes and removes it. Where the system keeps it, gives what a message adds to name it.
  std::string Discard() {
    if (name.empty()) return {};
    file = File();
    const fs::path left = std::exchange(name, fs::path());
    const Error error = platform::Remove(left);
    if (!error || error.Is(std::errc::no_such_file_or_directory)) return {};
    return "; the temporary file " + ShownPath(left) + " could not be removed: " + error.Reason();
  }
  ~Temporary() { (void)Discard(); }
};

// What the file a question was asked about held then, to tell whether it still does.
struct Snapshot {
  Status status;
  bool readable = false;
  std::vector<std::uint8_t> bytes;
  bool operator==(const Snapshot&) const = default;
};

// Of a file not the session's, what is compared is its first megabyte, its size and time.
constexpr std::size_t kSnapshotBytes = std::size_t{1} << 20;

Snapshot TakeSnapshot(const fs::path& path, const File& locked, std::size_t count) {
  Snapshot snapshot;
  (void)platform::StatusOf(locked, snapshot.status);
  try {
    snapshot.bytes = ReadUpTo(path, count, false);
    snapshot.readable = true;
  } catch (const FileError&) {
    // Unreadable now: nothing confirms what it holds.
  }
  return snapshot;
}

std::string WaitSaid(std::chrono::milliseconds wait) {
  const auto count = wait.count();
  if (count % 1000 != 0) return std::to_string(count) + " milliseconds";
  return count == 1000 ? "1 second" : std::to_string(count / 1000) + " seconds";
}

// Takes the exclusive advisory lock on the existing regular file at `target`, which every save
// and every in-place change takes before it looks at the file and holds until its last write,
// waiting a bounded time for another to finish. None when the file went or stopped being a
// regular file since it was found: the caller looks again. Failures name `path`.
std::optional<File> LockExisting(std::string_view verb, const fs::path& path,
                                 const fs::path& target) {
  const auto deadline = std::chrono::steady_clock::now() + LockWait();
  for (;;) {
    File file;
    if (Error error = platform::OpenForLock(target, file)) {
      if (error.Is(std::errc::no_such_file_or_directory)) return std::nullopt;
      Fail(verb, path, error.Reason());
    }
    Status held;
    if (Error error = platform::StatusOf(file, held)) Fail(verb, path, error.Reason());
    if (held.kind != Kind::kRegular) return std::nullopt;
    for (;;) {
      bool taken = false;
      if (Error error = step::TryLock(file, taken)) Fail(verb, path, error.Reason());
      if (taken) break;
      if (std::chrono::steady_clock::now() >= deadline) {
        Fail(verb, path,
             "another program has kept it locked for more than " + WaitSaid(LockWait()) +
                 "; try again when it has finished");
      }
      std::this_thread::sleep_for(kLockPoll);
    }
    // Another save may have renamed its new file over this one while this one waited: the
    // lock then holds a file no name leads to, and the new file is the one to lock.
    Status now;
    if (Error error = platform::StatusOf(target, now)) Fail(verb, path, error.Reason());
    if (now.kind == Kind::kMissing) return std::nullopt;
    if (now.identity == held.identity) return file;
  }
}

// A save loops back to the start when the file changed under it in a way that needs a fresh
// look (replaced while it waited for the lock, created since it was found missing); a file
// that keeps changing is given up on.
constexpr int kMostRestarts = 100;

// The letters of the number a temporary file's name carries (base 36 of 48 bits).
bool IsTemporaryNumber(std::string_view text) {
  return !text.empty() && text.size() <= 10 && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
  });
}

// Removes what saves cut short left in the folder a save just finished in; that save is whole
// whatever happens here.
void RemoveLeftBeside(const fs::path& target, const FileSession::SaveOptions& options) {
  if (!options.left_temporaries_of) return;
  try {
    (void)RemoveLeftTemporaries(target.parent_path(), options.left_temporaries_of);
  } catch (const std::exception&) {
  }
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

void SetBeforeStepHook(std::function<void(Step)> hook) {
  const std::lock_guard lock(injection_mutex);
  before_step_hook = std::move(hook);
}

void SetLockWait(std::chrono::milliseconds wait) {
  const std::lock_guard lock(injection_mutex);
  lock_wait = wait;
}

}  // namespace testing

std::string ShownPath(const fs::path& path) {
  return ShownText(PathToUtf8(fs::path(path).make_preferred()));
}

std::optional<fs::path> PathFromUtf8(std::string_view utf8) {
  if (!IsUtf8(utf8) || utf8.find('\0') != std::string_view::npos) return std::nullopt;
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string PathToUtf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

FileError UnwritableName(std::string_view verb, std::string_view shown_name) {
  return FileError("Could not " + std::string(verb) + " " + std::string(shown_name) +
                   ": the name cannot be written in the system's file name encoding");
}

std::optional<std::string> TemporaryStandsFor(std::string_view file_name) {
  constexpr std::string_view kEnding = ".tmp";
  if (!file_name.starts_with('.') || !file_name.ends_with(kEnding)) return std::nullopt;
  const std::string_view middle = file_name.substr(1, file_name.size() - 1 - kEnding.size());
  const std::size_t dot = middle.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || !IsTemporaryNumber(middle.substr(dot + 1))) {
    return std::nullopt;
  }
  return std::string(middle.substr(0, dot));
}

std::vector<fs::path> SaveTemporaries(const fs::path& folder,
                                      const std::function<bool(std::string_view)>& ours) {
  std::vector<fs::path> found;
  std::error_code error;
  fs::directory_iterator entry(folder.empty() ? fs::path(".") : folder, error);
  for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
    const fs::path& path = entry->path();
    std::string name;
    try {
      name = PathToUtf8(path.filename());
    } catch (const std::exception&) {
      continue;  // a name the system's encoding cannot give as UTF-8 is none of ours
    }
    if (const std::optional<std::string> stands_for = TemporaryStandsFor(name);
        stands_for && ours(*stands_for)) {
      found.push_back(path);
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<fs::path> RemoveLeftTemporaries(const fs::path& folder,
                                            const std::function<bool(std::string_view)>& ours) {
  File lock;
  bool alone = false;
  if (platform::OpenFolderForLock(folder, lock) || platform::TryLock(lock, alone) || !alone) {
    return {};
  }
  std::vector<fs::path> removed;
  for (const fs::path& path : SaveTemporaries(folder, ours)) {
    // A file a save still holds open keeps its lock; one whose save ended by itself is gone.
    File file;
    bool free = false;
    if (platform::OpenRegularForLock(path, file) || platform::TryLock(file, free) || !free) {
      continue;
    }
    if (!platform::Remove(path)) removed.push_back(path);
  }
  return removed;
}

std::vector<std::uint8_t> ReadWholeFile(const fs::path& path, std::size_t capacity,
                                        const std::string& limit_text) {
  return ReadUpTo(path, capacity, true, limit_text);
}

std::vector<std::uint8_t> ReadFilePrefix(const fs::path& path, std::size_t count) {
  return ReadUpTo(path, count, false);
}

void WriteInPlace(const fs::path& path, std::int64_t offset, std::span<const std::uint8_t> bytes) {
  const std::string_view verb = "change";
  RequireName(verb, path);
  if (offset < 0) Fail(verb, path, "the offset " + std::to_string(offset) + " is negative");
  for (int restarts = 0;; ++restarts) {
    if (restarts > kMostRestarts) Fail(verb, path, "it kept changing while it was being changed");
    RequireRegularFileIfPresent(verb, path);
    File file;
    if (Error error = platform::OpenForChange(path, file)) Fail(verb, path, error.Reason());
    Status opened;
    if (Error error = platform::StatusOf(file, opened)) Fail(verb, path, error.Reason());
    if (opened.kind != Kind::kRegular) Fail(verb, path, RegularFileFailure(opened.kind));

    // The save lock, held from before the old bytes are read until the file is closed: a save
    // either sees this change in its changed-on-disk check or renames its new file into place
    // first, and this change then goes into the new file.
    const std::optional<File> lock = LockExisting(verb, path, path);
    if (!lock) continue;
    Status status;
    if (Error error = platform::StatusOf(*lock, status)) Fail(verb, path, error.Reason());
    if (status.identity != opened.identity) continue;  // a save replaced it while this waited

    // What the change overwrites, to put back should a later step fail: once written, the new
    // bytes are in the file whether or not the sync or close then succeeds.
    std::vector<std::uint8_t> before(bytes.size());
    std::size_t got = 0;
    if (Error error = platform::ReadAt(file, offset, before, got)) {
      Fail(verb, path, error.Reason());
    }
    before.resize(got);
    const auto old_size = static_cast<std::int64_t>(status.size);
    const auto restore_through = [&](const File& changed) {
      if (!before.empty()) (void)platform::WriteAllAt(changed, before, offset);
      (void)platform::Truncate(changed, old_size);
      (void)platform::Sync(changed);
    };
    // Through a handle of its own, opened again by name, but only into the file changed.
    const auto restore = [&] {
      File again;
      Status reopened;
      if (platform::OpenForChange(path, again) || platform::StatusOf(again, reopened) ||
          reopened.identity != status.identity) {
        return;
      }
      restore_through(again);
      (void)again.Close();
    };

    Error error = step::WriteAt(file, bytes, offset);
    if (!error) error = step::Sync(file);
    if (error) {
      (void)step::Close(file);
      restore();
      Fail(verb, path, error.Reason());
    }
    // A program that takes no lock may have put a new file in its place meanwhile; the change
    // then reached a file no name leads to, and goes into the new one instead.
    Status now;
    if (Error status_error = platform::StatusOf(path, now)) {
      restore_through(file);
      Fail(verb, path, status_error.Reason());
    }
    if (now.kind != Kind::kRegular || now.identity != status.identity) {
      restore_through(file);
      continue;
    }
    if (error = step::Close(file); error) {
      restore();
      Fail(verb, path, error.Reason());
    }
    return;
  }
}

namespace {

// The steps of one save, on the path as given (for messages) and where it leads.
class Saver {
 public:
  Saver(const fs::path& path, std::span<const std::uint8_t> bytes) : path_(path), bytes_(bytes) {}

  [[noreturn]] void Fail(const std::string& reason) const { seemio::Fail("save", path_, reason); }

  // A folder that keeps every name it was given (Linux's append-only attribute) lets the new
  // file be created but neither renamed over the target nor removed again: refused before
  // anything is created.
  void RequireRenamesInFolderOf(const fs::path& target, bool replacing) const {
    const fs::path folder = target.parent_path();
    if (!platform::IsAppendOnlyFolder(folder)) return;
    Fail("the folder " + ShownPath(folder) +
         " is append-only (files can be added to it, but none renamed or removed), so the file "
         "cannot be " +
         (replacing ? "replaced" : "created") + " safely");
  }

  // Writes the new file beside `target` and renames it into place; `old` is the locked file
  // it replaces, or none for a new file. False when a file was put at `target` since it was
  // found missing: nothing was replaced.
  bool Replace(const fs::path& target, const File* old) const {
    const bool replacing = old != nullptr;
    // Released after the temporary file is renamed or removed.
    const std::optional<File> folder_lock = ShareFolderLock(target.parent_path());
    Temporary temporary;
    if (Error error =
            step::CreateTemporaryBeside(target, replacing, temporary.file, temporary.name)) {
      std::string reason = error.Reason();
      // Replacing a file needs its folder writable, which the file's own permissions do not
      // show.
      if (error.Is(std::errc::permission_denied)) {
        reason += "; the folder " + ShownPath(target.parent_path()) +
                  (replacing ? " must be writable to replace the file safely"
                             : " must be writable to create the file");
      }
      Fail(reason);
    }
    // A temporary file the system keeps (a folder made append-only meanwhile) is named.
    const auto fail = [&](const std::string& reason) { Fail(reason + temporary.Discard()); };
    if (Error error = step::Write(temporary.file, bytes_)) fail(error.Reason());
    if (replacing) {
      if (Error error = step::CopyOwnerAndMode(*old, temporary.file)) fail(error.Reason());
      if (const platform::AttributeFailure failure = step::CopyAttributes(*old, temporary.file)) {
        fail(failure.attribute.empty()
                 ? "its extended attributes cannot be kept: " + failure.error.Reason()
                 : "its extended attribute " + failure.attribute +
                       " cannot be kept: " + failure.error.Reason());
      }
    }
    if (Error error = step::Sync(temporary.file)) fail(error.Reason());
    if (Error error = step::Close(temporary.file)) fail(error.Reason());
    if (Error error = step::Replace(temporary.name, target, !replacing)) {
      if (!replacing && error.Is(std::errc::file_exists)) return false;
      fail(error.Reason());
    }
    temporary.name.clear();
    // Makes the rename itself durable; some file systems cannot sync a folder, and the new
    // file is whole either way, so a failure here does not undo a finished save.
    platform::SyncFolderOf(target);
    return true;
  }

  // The folder's lock, shared with other saves, so that no removal of files left by saves cut
  // short takes this one's temporary file. None where the folder cannot be opened for it (or
  // the system has no such lock): the temporary file's own lock still keeps it.
  std::optional<File> ShareFolderLock(const fs::path& folder) const {
    File file;
    if (platform::OpenFolderForLock(folder, file)) return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + LockWait();
    for (;;) {
      bool taken = false;
      if (platform::TryLockShared(file, taken)) return std::nullopt;
      if (taken) return file;
      if (std::chrono::steady_clock::now() >= deadline) {
        Fail("another program has kept the folder " + ShownPath(folder) + " locked for more than " +
             WaitSaid(LockWait()) + "; try again when it has finished");
      }
      std::this_thread::sleep_for(kLockPoll);
    }
  }

  // Writes to a device, a FIFO or an open descriptor. False when something else was put at
  // the path since it was found: nothing was written.
  bool WriteStream(const platform::Target& target) const {
    File stream;
    if (Error error = platform::OpenStream(target, stream)) Fail(error.Reason());
    if (!target.descriptor) {
      Status status;
      if (Error error = platform::StatusOf(stream, status)) Fail(error.Reason());
      if (status.kind != Kind::kOther) return false;
    }
    if (Error error = step::Write(stream, bytes_)) Fail(error.Reason());
    if (Error error = step::Close(stream)) Fail(error.Reason());
    return true;
  }

 private:
  const fs::path& path_;
  std::span<const std::uint8_t> bytes_;
};

}  // namespace

std::vector<std::uint8_t> FileSession::Read(const fs::path& path, std::size_t capacity,
                                            const std::string& limit_text) {
  std::vector<std::uint8_t> bytes = ReadWholeFile(path, capacity, limit_text);
  Settle(path, bytes);
  return bytes;
}

bool FileSession::Save(const fs::path& path, std::span<const std::uint8_t> bytes,
                       const SaveOptions& options) {
  RequireName("save", path);
  const Saver saver(path, bytes);
  // The question last answered yes and what the file held then: the yes holds only as long as
  // the file still holds that.
  std::optional<std::pair<SaveQuestion, Snapshot>> answered;
  for (int restarts = 0;; ++restarts) {
    if (restarts > kMostRestarts) saver.Fail("it kept changing while it was being saved");
    platform::Target target;
    if (Error error = platform::ResolveTarget(path, target)) saver.Fail(error.Reason());
    const Kind kind = target.status.kind;
    if (target.process_link) saver.Fail(RegularFileFailure(Kind::kOther));
    if (kind == Kind::kFolder && !target.descriptor) saver.Fail(RegularFileFailure(kind));
    if (target.descriptor || kind == Kind::kOther) {
      if (!options.allow_stream) saver.Fail(RegularFileFailure(Kind::kOther));
      if (saver.WriteStream(target)) return true;
      continue;
    }
    if (kind == Kind::kMissing) {
      // A new file never stands beside the same name in other letters: the handset, and the
      // folder commands, would take either for the other.
      if (const std::optional<std::string> other = OtherLettersBeside(target.path)) {
        saver.Fail("the folder holds " + ShownText(*other) +
                   ", the same name in another case; save to that name, or rename or remove it "
                   "first");
      }
      saver.RequireRenamesInFolderOf(target.path, false);
      if (!saver.Replace(target.path, nullptr)) continue;
      Settle(path, bytes);
      RemoveLeftBeside(target.path, options);
      return true;
    }

    // A file its owner made read-only, an immutable one or one on a read-only mount is not
    // replaced behind its back; the system says why.
    if (Error error = platform::CheckWritable(target.path)) saver.Fail(error.Reason());
    saver.RequireRenamesInFolderOf(target.path, true);
    std::optional<File> lock = LockExisting("save", path, target.path);
    if (!lock) continue;
    if (options.confirm) {
      // Read through the path now that the lock is held: a save that waited for another sees
      // what that one wrote.
      Status locked;
      (void)platform::StatusOf(*lock, locked);
      Status own;
      const bool own_file = has_file_ && !platform::StatusOf(path_, own) &&
                            own.kind != Kind::kMissing && own.identity == locked.identity;
      const Snapshot now =
          TakeSnapshot(target.path, *lock, std::max(bytes_.size() + 1, kSnapshotBytes));
      std::optional<SaveQuestion> question;
      if (!own_file) {
        question = SaveQuestion::kReplacesOtherFile;
      } else if (!now.readable || now.bytes != bytes_) {
        question = SaveQuestion::kChangedOnDisk;
      }
      if (question && !(answered && answered->first == *question && answered->second == now)) {
        lock.reset();  // no lock is held while the question waits for its answer
        if (!options.confirm(*question)) return false;
        answered.emplace(*question, now);
        continue;
      }
    }
    saver.Replace(target.path, &*lock);
    lock.reset();
    Settle(path, bytes);
    RemoveLeftBeside(target.path, options);
    return true;
  }
}

bool FileSession::Save(const fs::path& path, std::span<const std::uint8_t> bytes) {
  return Save(path, bytes, SaveOptions{});
}

bool FileSession::RemoveOwn(const fs::path& path) {
  const std::string_view verb = "remove";
  RequireName(verb, path);
  for (int restarts = 0;; ++restarts) {
    if (restarts > kMostRestarts) Fail(verb, path, "it kept changing while it was being removed");
    platform::Target target;
    if (Error error = platform::ResolveTarget(path, target)) Fail(verb, path, error.Reason());
    if (target.status.kind == Kind::kMissing) return true;
    if (target.descriptor || target.process_link || target.status.kind != Kind::kRegular) {
      return false;
    }
    const std::optional<File> lock = LockExisting(verb, path, target.path);
    if (!lock) continue;
    Status locked;
    Status own;
    if (!has_file_ || platform::StatusOf(*lock, locked) || platform::StatusOf(path_, own) ||
        own.kind == Kind::kMissing || own.identity != locked.identity) {
      return false;
    }
    const Snapshot now = TakeSnapshot(target.path, *lock, bytes_.size() + 1);
    if (!now.readable || now.bytes != bytes_) return false;
    if (Error error = platform::Remove(target.path)) Fail(verb, path, error.Reason());
    platform::SyncFolderOf(target.path);
    Forget();
    return true;
  }
}

bool FileSession::ChangedOnDisk(const fs::path& path) const {
  if (!has_file_) return false;
  Status target;
  Status own;
  if (platform::StatusOf(path, target) || platform::StatusOf(path_, own)) return false;
  if (target.kind == Kind::kMissing || own.kind == Kind::kMissing) return false;
  if (target.identity != own.identity) return false;
  // One byte more than was read shows a file that grew.
  try {
    const std::vector<std::uint8_t> now = ReadFilePrefix(path, bytes_.size() + 1);
    return !std::equal(now.begin(), now.end(), bytes_.begin(), bytes_.end());
  } catch (const FileError&) {
    // The same file, but it cannot be read back (made a folder, or unreadable): nothing
    // confirms that it still holds what was read.
    return true;
  }
}

void FileSession::Settle(const fs::path& path, std::span<const std::uint8_t> bytes) {
  // `bytes` may be this session's own.
  std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
  path_ = path;
  bytes_ = std::move(copy);
  has_file_ = true;
}

void FileSession::Forget() {
  path_.clear();
  bytes_.clear();
  has_file_ = false;
}

}  // namespace seemio

#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace seemio {

// A read, save or change that failed. The text names the file and the system's reason and
// has no closing full stop; the error report adds it.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A path as a message shows it: its UTF-8 text, with control characters (codes 0 to 31, 127
// and 128 to 159) and bytes that are not UTF-8 as \xHH, so a name cannot move the cursor or
// clear the terminal; a control character past ASCII by its code (U+0085 as \x85). Folders
// are separated as the system separates them.
std::string ShownPath(const std::filesystem::path& path);

// The path a UTF-8 text names. None when the text is not UTF-8 or holds a zero character:
// taken as a name it would stand for another file.
std::optional<std::filesystem::path> PathFromUtf8(std::string_view utf8);
// The path as UTF-8 text (on POSIX its bytes as they are).
std::string PathToUtf8(const std::filesystem::path& path);

// "Could not VERB PATH: the name cannot be written in the system's file name encoding", for
// a name a front could not turn into a path.
FileError UnwritableName(std::string_view verb, std::string_view shown_name);

// Reads a whole regular file of at most `capacity` bytes, all or nothing, until the system
// reports its end. A larger file is refused with "PATH is N bytes; " and `limit_text`, or by
// default "this editor opens files of at most CAPACITY bytes". Folders, FIFOs and devices
// are refused before they are opened.
std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path, std::size_t capacity,
                                        const std::string& limit_text = {});

// Reads the first `count` bytes of a regular file, or all of a shorter one.
std::vector<std::uint8_t> ReadFilePrefix(const std::filesystem::path& path, std::size_t count);

// Writes bytes at `offset` of an existing regular file without truncating it; a write past
// the end grows the file with zero bytes in between. Every step is checked; when a step after
// the write fails, the old bytes and length are put back. It holds the save lock (see
// FileSession) from before it reads the old bytes until the file is closed, so a save either
// sees the change or renames its new file into place first and the change goes into that one;
// it returns only once the name still leads to the file changed.
void WriteInPlace(const std::filesystem::path& path, std::int64_t offset,
                  std::span<const std::uint8_t> bytes);

// The name of the file a temporary file of a save stands in for, when `file_name` has the
// naming a save gives its new file while it writes it (".NAME.XXXX.tmp"); none otherwise.
std::optional<std::string> TemporaryStandsFor(std::string_view file_name);
// The temporary files of saves in `folder` that stand in for a name `ours` takes, by path: a
// save cut short (its program killed, the machine stopped) leaves its own behind.
std::vector<std::filesystem::path> SaveTemporaries(
    const std::filesystem::path& folder, const std::function<bool(std::string_view)>& ours);
// Removes those of them whose save is over, and gives them. A save holds the folder's lock from
// before it creates its temporary file until that file is renamed or removed, and the file's own
// lock while it is open: one is taken as left behind only while the folder's lock is held here
// alone and the file's lock is free. Where the folder's lock cannot be had (another save is
// going on, or the system has none, as on Windows) nothing is removed.
std::vector<std::filesystem::path> RemoveLeftTemporaries(
    const std::filesystem::path& folder, const std::function<bool(std::string_view)>& ours);

// What a save asks about before it replaces a file.
enum class SaveQuestion {
  kChangedOnDisk,      // the session's own file no longer holds what was read or saved
  kReplacesOtherFile,  // an existing file that is not the session's own
};

// One file as an editor or a command holds it: the file last read or saved and its bytes as
// they were then. Every save goes through here: atomic (a temporary file beside the target,
// renamed over it once every step succeeded), with the owner, group, mode, ACL and extended
// attributes of the file it replaces (or refused, naming the attribute that cannot be kept),
// written through a chain of symbolic links (a dangling one's file created, a loop refused),
// and holding an exclusive advisory lock on the file it replaces from the changed-on-disk
// check until the rename, so that two saves at once, or a save and an in-place change, never
// lose one. A save waits at most 10 seconds for another's lock, then fails saying so. A folder
// that lets no name be renamed or removed (append-only) is refused before anything is created.
class FileSession {
 public:
  struct SaveOptions {
    // Asked with no lock held; true goes on. After a yes the save takes the lock again and
    // goes on only while the file still holds what it held when asked; else it asks again.
    // Unset, both questions are answered with yes.
    std::function<bool(SaveQuestion)> confirm;
    // A character device, a pipe or an open descriptor (/dev/stdout, /proc/self/fd/N) is
    // written as a stream, never replaced; without this it is refused as not a regular file.
    // A descriptor is written itself, never reopened; a FIFO with no reader fails at once.
    bool allow_stream = false;
    // The names whose temporary files, left behind by saves cut short, a finished save removes
    // from the folder it saved into (see RemoveLeftTemporaries). Unset: none.
    std::function<bool(std::string_view)> left_temporaries_of;
  };

  bool HasFile() const { return has_file_; }
  // The file last read or saved; empty before either.
  const std::filesystem::path& Path() const { return path_; }
  // Its bytes as read or saved.
  std::span<const std::uint8_t> Bytes() const { return bytes_; }

  // Reads a whole file as ReadWholeFile does; on success it becomes the session's file.
  std::vector<std::uint8_t> Read(const std::filesystem::path& path, std::size_t capacity,
                                 const std::string& limit_text = {});

  // Replaces (or creates) `path` with exactly `bytes`. Before it replaces the session's own
  // file it checks that the file still holds Bytes(); before it replaces any other existing
  // file it asks. Gives false, writing nothing, when `confirm` answered no. Throws FileError
  // for every failure, the old file left whole and no temporary file behind. On success
  // `path` becomes the session's file (a stream does not).
  bool Save(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
            const SaveOptions& options);
  // With the default options: every question taken as yes, no stream. (A default argument
  // cannot name the options here: their member initializers are not complete until the class
  // is.)
  bool Save(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

  // Removes the file `path` leads to (the links stay), which this session saved and which
  // must still hold Bytes(): under the save lock, so that a save or change by another program
  // either comes first, and the file is then left, or finds it gone. False, removing nothing,
  // when it holds other bytes or is another file; true also when nothing stands there.
  // Throws FileError for a failure.
  bool RemoveOwn(const std::filesystem::path& path);

  // True when a save to `path` would replace the session's own file and that file no longer
  // holds Bytes() (or can no longer be read). Without the lock: for a question asked early.
  bool ChangedOnDisk(const std::filesystem::path& path) const;

  // The session's file now holds `bytes`, written by other means.
  void Settle(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
  // What is held is a new file's: no file is the session's.
  void Forget();

 private:
  std::filesystem::path path_;
  std::vector<std::uint8_t> bytes_;
  bool has_file_ = false;
};

}  // namespace seemio

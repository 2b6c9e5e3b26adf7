#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "formats/format.h"

namespace formats {

// The largest record a description may give: a seem record is a few dozen bytes to a few
// kilobytes.
inline constexpr std::size_t kMostDescribedSize = 65536;
// The largest description read: one of a few hundred fields is a few tens of kilobytes.
inline constexpr std::size_t kMostDescriptionBytes = 1024 * 1024;

// A description refused, in words that name the file, the line where there is one, and the
// rule: "ringer.toml: line 12: the field \"silent-mode\" has no \"bit\"".
class DescriptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whose a kind name or a file name is already, so that a description takes none of them: the
// words that say so ("the built-in kind gain", "the kind ringer of /home/a/ringer.toml"), or
// empty when it is free. Either may be left out.
struct TakenNames {
  std::function<std::string(std::string_view kind)> kind;
  std::function<std::string(std::string_view file_name)> file;
};

// The lines a description gives its kind's name and each of its file names on, for the
// messages of a name another kind has.
struct DescribedNames {
  int kind = 0;
  std::vector<int> files;
};

// Reads a kind from its description in the kinds' language (TOML): the kind's name, title,
// file names and size, and its fields, each a switch, radio button, number, choice or text at
// a byte of the record. A description that could write outside its record or over another
// field, or that says anything the language does not, is refused as a whole; so is one whose
// kind name or file names `taken` says another kind has, last. `where` names it in messages;
// `lines`, where given, is told where its names stand. Throws DescriptionError.
KindDescription ReadDescription(std::string_view text, std::string_view where,
                                const TakenNames& taken = {}, DescribedNames* lines = nullptr);
// Refuses, as ReadDescription does, a kind whose name or file names another kind has: for
// descriptions read on their own, then taken in order.
void RequireNamesFree(const KindDescription& kind, const DescribedNames& lines,
                      std::string_view where, const TakenNames& taken);

}  // namespace formats

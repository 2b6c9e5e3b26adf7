#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "formats/format.h"
#include "formats/json_stream.h"

namespace formats {

// The most bytes a text form or a patch is read in: that of the largest file is a few
// megabytes, so a larger one is not one.
inline constexpr std::size_t kMostTextBytes = 64 * 1024 * 1024;

// A text form that is well formed but whose values cannot stand together in one file (two
// radio buttons of one pair both selected, a field past the end of the file).
class ConflictingText : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The whole of a file as text: one JSON document with its kind, its length, every field by
// its key (label, where it lives, value), one to a line in the editor's order, and the
// file's other bytes sixteen to a line, with the bits a field's value stands for cleared.
// Importing it gives the file back byte for byte. A value changed in it is written as the
// bits it stands for (a level, a colour, a bit, a name and its zero), or, for a field whose
// value stands for no bits of its own (a start-up option, "Engineering Menu"), as the editor
// sets it.
std::string ExportText(const Format& format, std::span<const std::uint8_t> file);

struct Imported {
  const Format* format = nullptr;
  std::vector<std::uint8_t> bytes;
};
// Rebuilds the file a text form describes. Throws MalformedText for a document that is not a
// text form of a kind, or leaves out a field its file has; ConflictingText where values, or a
// field and the other bytes, give one byte two ways.
Imported ImportText(std::string_view text, JsonRead read = ReadJson);

}  // namespace formats

#include "formats/document.h"

#include <stdexcept>

namespace formats {

Document::Document(const Format& format) : format_(&format), buffer_(format.Capacity()) {}

std::vector<seemio::Change> Document::Changes() const {
  if (!HasBaseline()) return {};
  return format_->Differences(Baseline(), Bytes());
}

void Document::Load(std::span<const std::uint8_t> file) {
  const std::vector<std::uint8_t> image = format_->Image(file);
  if (file.size() > buffer_.Capacity() || !buffer_.Assign(image)) {
    throw std::length_error("a file of " + std::to_string(file.size()) +
                            " bytes does not fit the " + std::to_string(buffer_.Capacity()) +
                            "-byte buffer");
  }
  baseline_.Set(file);
}

void Document::StartNew() {
  buffer_.Assign(format_->Blank());
  baseline_.Set(Bytes());
}

bool Document::Bit(std::size_t offset, int bit) const { return buffer_.Bit(offset, bit); }

void Document::SetBit(std::size_t offset, int bit, bool on) { buffer_.PutBit(offset, bit, on); }

// The file's own bytes: no change reaches past its end, so the rest of the buffer stays as
// the last read left it.
std::vector<std::uint8_t> Document::Snapshot() const { return {Bytes().begin(), Bytes().end()}; }

void Document::Restore(std::span<const std::uint8_t> snapshot) {
  if (!buffer_.Assign(snapshot)) throw std::invalid_argument("a snapshot larger than the buffer");
}

}  // namespace formats

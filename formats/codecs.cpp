#include "formats/codecs.h"

#include <variant>

namespace formats {
namespace {

class Bits : public Codec {
 public:
  Value Read(const Field& field, const seemio::TFileBuffer& buffer) const override {
    return buffer.Bit(field.offset, field.bits.front()) == (field.on_value != 0);
  }

  void Write(const Field& field, const Value& value, seemio::TFileBuffer& buffer) const override {
    // A radio button that loses its selection writes nothing: its partner does.
    if (field.type == FieldType::kChoice && !std::get<bool>(value)) return;
    const bool bit = std::get<bool>(value) == (field.on_value != 0);
    for (const int each : field.bits) buffer.PutBit(field.offset, each, bit);
  }

  // "Engineering Menu" shows one of the three bits it writes: its value stands for no bits of
  // its own, and a changed value is set as a click sets it.
  void WriteExact(const Field& field, const Value& value,
                  std::span<std::uint8_t> bytes) const override {
    if (bytes.empty() || !std::holds_alternative<bool>(value) || field.bits.size() > 1) return;
    const bool bit = std::get<bool>(value) == (field.on_value != 0);
    const auto mask = static_cast<std::uint8_t>(1u << field.bits.front());
    bytes[0] = static_cast<std::uint8_t>(bit ? bytes[0] | mask : bytes[0] & ~mask);
  }
};

// "Off" is every value but one, so an option's value stands for no bits of its own.
class OptionByte : public Codec {
 public:
  Value Read(const Field& field, const seemio::TFileBuffer& buffer) const override {
    return buffer.At(field.offset) == field.on_value;
  }

  void Write(const Field& field, const Value& value, seemio::TFileBuffer& buffer) const override {
    buffer.Put(field.offset, std::get<bool>(value) ? field.on_value : field.off_value);
  }
};

class ByteNumber : public Codec {
 public:
  Value Read(const Field& field, const seemio::TFileBuffer& buffer) const override {
    return std::int64_t{buffer.At(field.offset)};
  }

  void Write(const Field& field, const Value& value, seemio::TFileBuffer& buffer) const override {
    buffer.Put(field.offset, static_cast<std::uint8_t>(std::get<std::int64_t>(value)));
  }

  void WriteExact(const Field& /*field*/, const Value& value,
                  std::span<std::uint8_t> bytes) const override {
    if (bytes.empty() || !std::holds_alternative<std::int64_t>(value)) return;
    bytes[0] = static_cast<std::uint8_t>(std::get<std::int64_t>(value));
  }
};

}  // namespace

const Codec& BitsCodec() {
  static const Bits codec;
  return codec;
}

const Codec& OptionByteCodec() {
  static const OptionByte codec;
  return codec;
}

const Codec& ByteNumberCodec() {
  static const ByteNumber codec;
  return codec;
}

}  // namespace formats

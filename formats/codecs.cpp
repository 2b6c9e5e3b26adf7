#include "formats/codecs.h"

#include <algorithm>
#include <variant>

#include "seemio/codes.h"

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

// 8-bit codes from the field's first byte, to the first zero or the field's end.
class FixedText : public Codec {
 public:
  Value Read(const Field& field, const seemio::TFileBuffer& buffer) const override {
    const auto bytes = buffer.Bytes();
    const std::size_t start = std::min(field.offset, bytes.size());
    const auto own = bytes.subspan(start, std::min(field.size, bytes.size() - start));
    const auto end = std::find(own.begin(), own.end(), std::uint8_t{0});
    return seemio::CodesToUtf8(std::string(reinterpret_cast<const char*>(own.data()),
                                           static_cast<std::size_t>(end - own.begin())));
  }

  std::string Refuse(const Field& field, const Value& value) const override {
    return RefuseHeld(field, value);
  }

  // A zero would end the text where the user did not.
  std::string RefuseHeld(const Field& field, const Value& value) const override {
    const std::string& text = std::get<std::string>(value);
    if (text.find('\0') != std::string::npos) return "cannot hold the character code 0";
    return CodesTextRefusal(text, field.max);
  }

  // Its whole field is written, so all of it must lie in the file.
  std::string Reach(const Field& field, const Value& /*value*/, std::size_t length) const override {
    return RequireInFile(field.offset + field.size - 1, length);
  }

  void Write(const Field& field, const Value& value, seemio::TFileBuffer& buffer) const override {
    const std::string codes = seemio::Utf8ToCodes(std::get<std::string>(value), "The text");
    std::vector<std::uint8_t> bytes(field.size, 0);
    std::copy_n(codes.begin(), std::min(codes.size(), bytes.size()), bytes.begin());
    buffer.Write(field.offset,
                 std::span(bytes).first(std::min(bytes.size(), buffer.Capacity() - field.offset)));
  }

  // The characters and the zero after them, where the field has room for one.
  void WriteExact(const Field& field, const Value& value,
                  std::span<std::uint8_t> bytes) const override {
    const std::optional<std::string> codes = TextCodes(value);
    const std::size_t room = std::min(bytes.size(), field.size);
    if (!codes || codes->size() > room) return;
    std::copy(codes->begin(), codes->end(), bytes.begin());
    if (codes->size() < room) bytes[codes->size()] = 0;
  }
};

class Choice : public Codec {
 public:
  Value Read(const Field& field, const seemio::TFileBuffer& buffer) const override {
    const std::uint8_t byte = buffer.At(field.offset);
    if (const std::string* label = ChoiceLabel(field, byte)) return *label;
    return std::int64_t{byte};
  }

  // The editor sets a value the list names.
  std::string Refuse(const Field& field, const Value& value) const override {
    if (ByteOf(field, value, true)) return {};
    std::string list;
    for (const auto& [number, label] : field.choices) {
      list += (list.empty() ? "" : ", ") + ("\"" + seemio::ShownText(label) + "\" (") +
              std::to_string(number) + ")";
    }
    return "is one of " + list;
  }

  std::string RefuseHeld(const Field& field, const Value& value) const override {
    if (ByteOf(field, value, false)) return {};
    return "is one of its labels or a number from 0 to 255";
  }

  void Write(const Field& field, const Value& value, seemio::TFileBuffer& buffer) const override {
    buffer.Put(field.offset, *ByteOf(field, value, false));
  }

  void WriteExact(const Field& field, const Value& value,
                  std::span<std::uint8_t> bytes) const override {
    const std::optional<std::uint8_t> byte = ByteOf(field, value, false);
    if (!bytes.empty() && byte) bytes[0] = *byte;
  }

 private:
  // The byte a value stands for: a label's, or a number's (only a labelled one, `named`).
  static std::optional<std::uint8_t> ByteOf(const Field& field, const Value& value, bool named) {
    if (const std::string* text = std::get_if<std::string>(&value)) return ChoiceByte(field, *text);
    const std::int64_t* number = std::get_if<std::int64_t>(&value);
    if (!number || *number < 0 || *number > 255) return std::nullopt;
    const auto byte = static_cast<std::uint8_t>(*number);
    if (named && !ChoiceLabel(field, byte)) return std::nullopt;
    return byte;
  }
};

}  // namespace

const Codec& FixedTextCodec() {
  static const FixedText codec;
  return codec;
}

const Codec& ChoiceCodec() {
  static const Choice codec;
  return codec;
}

const std::string* ChoiceLabel(const Field& field, std::uint8_t byte) {
  for (const auto& [number, label] : field.choices) {
    if (number == byte) return &label;
  }
  return nullptr;
}

std::optional<std::uint8_t> ChoiceByte(const Field& field, std::string_view label) {
  for (const auto& [number, text] : field.choices) {
    if (text == label) return number;
  }
  return std::nullopt;
}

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

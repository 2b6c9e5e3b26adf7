#pragma once

#include "formats/format.h"

namespace formats {

// The codecs fields of several kinds share. A kind's own (a seem text, a menu name, a
// colour, a style name) stand with its description.

// Check boxes and radio buttons over bits of one byte: on (checked, or selected) exactly when
// the first bit holds the field's on_value. Setting it writes every one of its bits: the
// on_value when checked, the other value when cleared; a radio button is only ever selected,
// its partner clearing it.
const Codec& BitsCodec();
// A byte that is on exactly when it holds on_value; setting writes on_value, clearing
// off_value.
const Codec& OptionByteCodec();
// A byte as a number, as stored (a level above what the editor sets included).
const Codec& ByteNumberCodec();
// A text of 8-bit codes in a field of `size` bytes, ended by a zero where it is shorter: at
// most `size` characters, no zero among them.
const Codec& FixedTextCodec();
// One byte of a list of labelled values: its label, or its number where it has none. Set by
// a label or a labelled value's number; a patch carries any byte a file held.
const Codec& ChoiceCodec();
// The label of a byte of a list field, or none where the byte has none.
const std::string* ChoiceLabel(const Field& field, std::uint8_t byte);
// The byte a label of a list field stands for, or none where no value has that label.
std::optional<std::uint8_t> ChoiceByte(const Field& field, std::string_view label);

}  // namespace formats

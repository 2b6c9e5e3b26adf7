#pragma once

#include <string>
#include <string_view>

#include "formats/document.h"

namespace cli {

// The fields of a document as their editor shows them, in the order its kind lists them:
// a line each, or one JSON object with the file's length and a list named `listing` (every
// field with its key). How a field reads follows its control and its place: a check box or
// radio button over bits, an option byte, a level, a text.
void PrintFields(const formats::Document& document, std::string_view listing, bool json);
// What PrintFields prints, each line ended by a new line.
std::string FieldsText(const formats::Document& document, std::string_view listing, bool json);

}  // namespace cli

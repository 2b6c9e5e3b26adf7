#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "formats/colour_scheme.h"
#include "formats/document.h"
#include "formats/kinds.h"
#include "formats/text_form.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Files of every kind: random bytes of random lengths up to the capacity, and files of the
// kind's own shape whose fields hold the values the editors meet (names with control
// characters, characters past the 8-bit codes, levels above 8, bytes after a name's zero).
std::vector<Bytes> Files(const formats::Format& format, std::mt19937& random) {
  std::vector<Bytes> files;
  const auto bytes = [&](std::size_t size) {
    Bytes file(size);
    for (auto& byte : file) byte = static_cast<std::uint8_t>(random());
    return file;
  };
  const std::size_t capacity = format.Capacity();
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, capacity / 3, capacity}) {
    files.push_back(bytes(size));
  }
  for (int n = 0; n < 40; ++n) files.push_back(bytes(random() % (capacity + 1)));
  // Sparse files: mostly zeros, so names end early and bits stand alone.
  for (int n = 0; n < 20; ++n) {
    Bytes file(random() % (capacity + 1), 0);
    for (int k = 0; k < 12 && !file.empty(); ++k) {
      file[random() % file.size()] = static_cast<std::uint8_t>(random());
    }
    files.push_back(file);
  }
  return files;
}

// A file exported and imported again comes back byte for byte, for every kind and any
// content the editors accept.
TEST(TextForm, EveryFileComesBackByteForByte) {
  std::mt19937 random(2026);
  for (const formats::Format* format : formats::AllFormats()) {
    int taken = 0;
    for (const Bytes& file : Files(*format, random)) {
      if (!format->Refusal(file).empty()) continue;
      ++taken;
      const std::string text = formats::ExportText(*format, file);
      const formats::Imported again = formats::ImportText(text);
      EXPECT_EQ(again.format, format);
      ASSERT_EQ(again.bytes, file) << format->Name() << ", " << file.size() << " bytes\n"
                                   << text.substr(0, 2000);
    }
    EXPECT_GT(taken, 10) << format->Name();
  }
}

// The text reads like the Changes panel: one field a line, the editor's order. A value
// changed in it is written as the bits it stands for, or, where it stands for none of its own,
// as the editor sets it.
TEST(TextForm, AValueChangedInTheTextIsTheEditorsChange) {
  Bytes file(122, 0);
  file[68] = 0x10;  // Engineering Menu on, bits 5 and 7 off
  const std::string text = formats::ExportText(formats::FeatureBits(), file);
  EXPECT_NE(text.find("\n    {\"key\": \"engineering-menu\", \"label\": \"Engineering Menu\", "
                      "\"offset\": 68, \"bits\": [4, 5, 7], \"value\": true}"),
            std::string::npos)
      << text;
  std::string edited = text;
  const std::string on =
      "\"label\": \"Engineering Menu\", \"offset\": 68, \"bits\": [4, 5, 7], "
      "\"value\": true";
  edited.replace(edited.find(on), on.size(),
                 "\"label\": \"Engineering Menu\", \"offset\": 68, \"bits\": [4, 5, 7], "
                 "\"value\": false");
  Bytes expected = file;
  expected[68] = 0x00;
  EXPECT_EQ(formats::ImportText(edited).bytes, expected);

  // The same field changed in the other direction sets all three bits, as a click does.
  file[68] = 0x00;
  std::string off = formats::ExportText(formats::FeatureBits(), file);
  const std::string was = "\"bits\": [4, 5, 7], \"value\": false";
  off.replace(off.find(was), was.size(), "\"bits\": [4, 5, 7], \"value\": true");
  EXPECT_EQ(formats::ImportText(off).bytes[68], 0xB0);

  // A level is its byte, also above what the slider shows, and changes that line alone.
  Bytes gain(80, 3);
  const std::string levels = formats::ExportText(formats::GainTable(), gain);
  std::string louder = levels;
  const std::string earpiece = "\"offset\": 13, \"size\": 1, \"value\": 3}";
  louder.replace(louder.find(earpiece), earpiece.size(),
                 "\"offset\": 13, \"size\": 1, \"value\": 12}");
  gain[13] = 12;
  EXPECT_EQ(formats::ImportText(louder).bytes, gain);
  EXPECT_EQ(formats::ExportText(formats::GainTable(), gain), louder);
}

TEST(TextForm, WhatCannotBeTakenIsNamed) {
  const std::string good = formats::ExportText(formats::GainTable(), Bytes(80, 3));
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const struct {
    std::string text;
    const char* says;
    bool malformed;
  } cases[] = {
      {"{", "not JSON", true},
      {"[]", "not a JSON object", true},
      {replaced("\"gain\"", "\"tuner\""), "kind: \"tuner\"", true},
      {replaced("\"key\": \"earpiece-volume\"", "\"key\": \"earpiece\""), "fields[0].key", true},
      {replaced("\"value\": 3}", "\"value\": 300}"), "fields[0].value: a number from 0 to 255",
       true},
      {replaced("\"value\": 3}", "\"value\": \"3\"}"), "fields[0].value", true},
      {replaced("\"length\": 80", "\"length\": 81"), "other_bytes: 80 bytes", true},
      {replaced("0000:", "0010:"), "other_bytes[0]", true},
  };
  for (const auto& c : cases) {
    try {
      formats::ImportText(c.text);
      ADD_FAILURE() << "taken: " << c.says;
    } catch (const formats::MalformedText& error) {
      EXPECT_TRUE(c.malformed) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    } catch (const formats::ConflictingText& error) {
      EXPECT_FALSE(c.malformed) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    }
  }
}

// Both buttons of the radio pair selected cannot stand in one file.
TEST(TextForm, ValuesThatCannotStandTogetherAreRefused) {
  std::string text = formats::ExportText(formats::FeatureBits(), Bytes(122, 0));
  const std::string sim =
      "\"label\": \"SIM Card\", \"offset\": 64, \"bits\": [6], \"value\": false";
  text.replace(text.find(sim), sim.size(),
               "\"label\": \"SIM Card\", \"offset\": 64, \"bits\": [6], \"value\": true");
  EXPECT_THROW(formats::ImportText(text), formats::ConflictingText);
}

}  // namespace

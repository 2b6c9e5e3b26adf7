#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "formats/colour_scheme.h"
#include "formats/document.h"
#include "formats/kinds.h"
#include "formats/text_form.h"
#include "tests/formats/menu_files.h"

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

// Replaces the first `from` in `text` by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The text without its line that holds `piece`.
std::string WithoutLine(const std::string& text, const std::string& piece) {
  const std::size_t at = text.find(piece);
  const std::size_t start = text.rfind('\n', at) + 1;
  return text.substr(0, start) + text.substr(text.find('\n', at) + 1);
}

// What ImportText refuses `text` with, and as which kind of fault; empty when it takes it.
struct Refusal {
  std::string what;
  bool conflicting = false;
};
Refusal RefusalOf(std::string_view text) {
  try {
    formats::ImportText(text);
  } catch (const formats::MalformedText& error) {
    return {error.what(), false};
  } catch (const formats::ConflictingText& error) {
    return {error.what(), true};
  }
  return {};
}

// A field left out would be taken from the other bytes, where the export cleared its bits: it
// is refused by its key, whichever field and however many are left out.
TEST(TextForm, AFieldLeftOutIsRefused) {
  Bytes gain(90, 4);
  gain[13] = 3;
  const std::string gains = formats::ExportText(formats::GainTable(), gain);
  const std::string features = formats::ExportText(formats::FeatureBits(), Bytes(122, 0x5A));
  std::vector<menu_testing::RecordShape> records = {{255, "A"}, {0, "B"}, {1, "C"}};
  const std::string menu =
      formats::ExportText(formats::MenuTree(), menu_testing::MenuFileBytes(records));
  const std::size_t list = features.find("\"fields\": [") + 11;
  const std::string no_features =
      features.substr(0, list) + "]" + features.substr(features.find("\n  ],\n", list) + 4);
  const struct {
    std::string text;
    const char* says;
  } cases[] = {
      {WithoutLine(gains, "earpiece-volume"), "fields: the field \"earpiece-volume\" is missing;"},
      {WithoutLine(gains, "speakerphone-volume"),
       "fields: the field \"speakerphone-volume\" is missing;"},
      {no_features, "fields: the field \"other-information\" is missing, and 62 more;"},
      {WithoutLine(menu, "\"menu.1.name\""), "fields: the field \"menu.1.name\" is missing;"},
  };
  for (const auto& c : cases) {
    const Refusal refusal = RefusalOf(c.text);
    EXPECT_FALSE(refusal.conflicting) << refusal.what;
    EXPECT_NE(refusal.what.find(c.says), std::string::npos) << refusal.what << "\n" << c.text;
  }
}

// A byte that a field and the other bytes both give, two ways, is refused by its offset and the
// field; the bits the export clears for a value are the only ones compared.
TEST(TextForm, OtherBytesThatContradictAFieldAreRefused) {
  Bytes gain(90, 4);
  gain[13] = 3;
  const std::string gains = formats::ExportText(formats::GainTable(), gain);
  const std::string line = "\"0000: 04 04 04 04 04 04 04 04 04 04 04 04 04 00 04 04\"";
  ASSERT_NE(gains.find(line), std::string::npos) << gains;
  const struct {
    std::string text;
    const char* says;  // empty where the text is taken
  } cases[] = {
      {Replaced(gains, line, "\"0000: 04 04 04 04 04 04 04 04 04 04 04 04 04 07 04 04\""),
       "byte 0x0D is 07 in other_bytes, but fields[0] (earpiece-volume), 3, makes it 03"},
      {Replaced(gains, line, "\"0000: 04 04 04 04 04 04 04 04 04 04 04 04 04 03 04 04\""), ""},
      {Replaced(gains, "\"value\": 3}", "\"value\": 0}"), ""},
  };
  for (const auto& c : cases) {
    const Refusal refusal = RefusalOf(c.text);
    if (*c.says == '\0') {
      EXPECT_EQ(refusal.what, "") << c.text;
      continue;
    }
    EXPECT_TRUE(refusal.conflicting) << refusal.what;
    EXPECT_NE(refusal.what.find(c.says), std::string::npos) << refusal.what;
  }

  // A longer name written over bytes the shorter one left to the other bytes (after its zero)
  // is the change a user made, not a contradiction.
  const Bytes menu = menu_testing::MenuFileBytes({{255, "A", 0xEE}, {0, "B"}});
  const std::string names = formats::ExportText(formats::MenuTree(), menu);
  Bytes renamed = menu;
  const std::string games = "Games";
  std::copy(games.begin(), games.end(), renamed.begin() + 10 + 6);
  renamed[10 + 6 + games.size()] = 0;
  EXPECT_EQ(formats::ImportText(Replaced(names, "\"value\": \"A\"", "\"value\": \"Games\"")).bytes,
            renamed);

  // Every single bit of a features export's other bytes flipped: refused, naming the byte, or
  // the file comes back with that one bit as the other bytes now give it. The bytes of a field
  // whose value stands for no bits of its own ("Engineering Menu") are the other bytes' alone,
  // and the field is set there as the editor sets it.
  const formats::Format& kind = formats::FeatureBits();
  Bytes features(122);
  for (std::size_t i = 0; i < features.size(); ++i) {
    features[i] = static_cast<std::uint8_t>(i * 37 + 11);
  }
  std::vector<bool> editors(features.size(), false);
  for (const formats::Field& field : kind.Fields(kind.BufferOf(features))) {
    for (const bool on : {false, true}) {
      Bytes zeros(field.size, 0x00), ones(field.size, 0xFF);
      kind.WriteExact(field, on, zeros);
      kind.WriteExact(field, on, ones);
      if (zeros == Bytes(field.size, 0x00) && ones == Bytes(field.size, 0xFF)) {
        editors[field.offset] = true;
      }
    }
  }
  const std::string text = formats::ExportText(kind, features);
  const std::size_t first = text.find("\"other_bytes\": [");
  int refused = 0;
  for (std::size_t offset = 0; offset < features.size(); ++offset) {
    if (editors[offset]) continue;
    // "\n    \"0070: 00 ..." : the line of the byte, then its place in the line.
    char head[24];
    std::snprintf(head, sizeof head, "\"%04zX:", offset / 16 * 16);
    const std::size_t at = text.find(head, first) + 7 + 3 * (offset % 16);
    const int given = std::stoi(text.substr(at, 2), nullptr, 16);
    for (int bit = 0; bit < 8; ++bit) {
      char flipped[3];
      std::snprintf(flipped, sizeof flipped, "%02X", given ^ (1 << bit));
      std::string edited = text;
      edited.replace(at, 2, flipped);
      char byte[32];
      std::snprintf(byte, sizeof byte, "byte 0x%02zX ", offset);
      try {
        const Bytes back = formats::ImportText(edited).bytes;
        Bytes expected = features;
        expected[offset] = static_cast<std::uint8_t>((features[offset] & ~(1 << bit)) |
                                                     ((given ^ (1 << bit)) & (1 << bit)));
        EXPECT_EQ(back, expected) << "byte " << offset << ", bit " << bit;
      } catch (const formats::ConflictingText& error) {
        ++refused;
        EXPECT_NE(std::string(error.what()).find(byte), std::string::npos) << error.what();
      }
    }
  }
  EXPECT_GT(refused, 0);
}

// A member given twice is a malformed document, named with its line, wherever it stands.
TEST(TextForm, AMemberGivenTwiceIsRefused) {
  const std::string good = formats::ExportText(formats::GainTable(), Bytes(80, 3));
  const struct {
    std::string text;
    const char* says;
  } cases[] = {
      {Replaced(good, "\"length\": 80,", "\"length\": 80, \"kind\": \"gain\","),
       "the member \"kind\" is given twice (line 3)"},
      {Replaced(good, "\"length\": 80,", "\"length\": 80,\n\"length\": 81,"),
       "the member \"length\" is given twice (line 4)"},
      {Replaced(good, "\"size\": 1, \"value\": 3}", "\"size\": 1, \"value\": 3, \"value\": 4}"),
       "fields[0]: the member \"value\" is given twice (line 5)"},
      {Replaced(good, "\"key\": \"ringtone-video-volume\"",
                "\"key\": \"ringtone-video-volume\", \"key\": \"earpiece-volume\""),
       "fields[3]: the member \"key\" is given twice (line 8)"},
      {Replaced(good, "\"other_bytes\"", "\"fields\": [], \"other_bytes\""),
       "the member \"fields\" is given twice"},
  };
  for (const auto& c : cases) {
    const Refusal refusal = RefusalOf(c.text);
    EXPECT_FALSE(refusal.conflicting) << refusal.what;
    EXPECT_NE(refusal.what.find(c.says), std::string::npos) << refusal.what << "\n" << c.text;
  }
}

// A text saved with a byte-order mark is the same text; no text at all is empty.
TEST(TextForm, ByteOrderMarkAndEmptyText) {
  const Bytes gain(90, 5);
  const std::string text = formats::ExportText(formats::GainTable(), gain);
  EXPECT_EQ(formats::ImportText("\xEF\xBB\xBF" + text).bytes, gain);
  for (const char* empty : {"", "\xEF\xBB\xBF", " \n\t\r\n"}) {
    EXPECT_EQ(RefusalOf(empty).what, "the document is empty") << empty;
  }
  EXPECT_EQ(RefusalOf("\xEF\xBB\xBF{").what,
            "the document is not JSON: line 1, column 2: the text ends early");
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

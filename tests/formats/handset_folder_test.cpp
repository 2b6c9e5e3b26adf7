#include "formats/handset_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/kinds.h"
#include "formats/text_form.h"
#include "seemio/fault_injection.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using seemio::testing::Step;
using testing_support::ScratchFolder;

Bytes GainFile(std::uint8_t earpiece) {
  Bytes bytes(90, 0x21);
  for (const int offset : {13, 25, 49, 73, 78}) bytes[offset] = 4;
  bytes[13] = earpiece;
  return bytes;
}

Bytes OptionsFile(std::uint8_t lock) {
  Bytes bytes(449, 0x05);
  bytes[42] = lock;
  return bytes;
}

// Two handsets: the tuned one has a louder earpiece and its phone locks on start-up.
struct Handsets {
  ScratchFolder stock;
  ScratchFolder tuned;
  Handsets() {
    stock.Write("gain_table.bin", GainFile(3));
    stock.Write("004a_0001.seem", OptionsFile(0));
    tuned.Write("GAIN_TABLE.BIN", GainFile(6));  // matched in any case
    tuned.Write("004a_0001.seem", OptionsFile(1));
  }
  formats::PatchSet Set() const {
    return formats::ParsePatchSet(formats::PatchSetText(formats::CompareFolders(
        formats::ReadHandsetFolder(stock.Path()), formats::ReadHandsetFolder(tuned.Path()))));
  }
};

seemio::FileSession::SaveOptions Yes() { return {}; }

TEST(HandsetFolder, ListsTheFilesOfAKindAndPassesOverTheRest) {
  ScratchFolder folder;
  folder.Write("SPCOLOR.SCH", Bytes(304, 0));
  folder.Write("mma_ucp", Bytes(32, 0));
  folder.Write("notes.txt", {});
  fs::create_directory(folder.Path("photos"));
  const formats::HandsetFolder read = formats::ReadHandsetFolder(folder.Path());
  ASSERT_EQ(read.files.size(), 2u);
  EXPECT_EQ(read.files[0].name, "SPCOLOR.SCH");
  EXPECT_EQ(read.files[0].kind, &formats::ColourScheme());
  EXPECT_EQ(read.files[1].kind, &formats::MenuTree());
  EXPECT_EQ(read.passed_over, (std::vector<std::string>{"notes.txt", "photos/"}));
  EXPECT_THROW(formats::ReadHandsetFolder(folder.Path("missing")), seemio::FileError);
  EXPECT_THROW(formats::ReadHandsetFolder(folder.Path("notes.txt")), seemio::FileError);
}

// The set diff prints carries the edits to a third handset, all of them; a second time it
// changes nothing.
TEST(HandsetFolder, ASetCarriesEveryFilesEditsAndIsIdempotent) {
  Handsets handsets;
  const formats::PatchSet set = handsets.Set();
  ASSERT_EQ(set.files.size(), 2u);
  ScratchFolder friend_handset;
  friend_handset.Write("gain_table.bin", GainFile(3));
  friend_handset.Write("004a_0001.seem", OptionsFile(0));
  const formats::HandsetFolder folder = formats::ReadHandsetFolder(friend_handset.Path());
  formats::SetOutcome outcome =
      formats::ApplyPatchSet(folder, set, friend_handset.Path(), false, Yes());
  ASSERT_TRUE(outcome.Applied());
  EXPECT_EQ(outcome.written.size(), 2u);
  EXPECT_EQ(friend_handset.Read("gain_table.bin"), GainFile(6));
  EXPECT_EQ(friend_handset.Read("004a_0001.seem"), OptionsFile(1));
  outcome = formats::ApplyPatchSet(formats::ReadHandsetFolder(friend_handset.Path()), set,
                                   friend_handset.Path(), false, Yes());
  EXPECT_TRUE(outcome.Applied());
  EXPECT_TRUE(outcome.written.empty());
  EXPECT_EQ(outcome.unchanged, 2u);
}

// One file that does not hold the set's "before" stops every file: nothing is written, and
// each mismatch is named. Another folder receives only the changed files.
TEST(HandsetFolder, ASetIsAllOrNothing) {
  Handsets handsets;
  const formats::PatchSet set = handsets.Set();
  ScratchFolder other;
  other.Write("gain_table.bin", GainFile(2));
  other.Write("004a_0001.seem", OptionsFile(0));
  formats::SetOutcome outcome = formats::ApplyPatchSet(formats::ReadHandsetFolder(other.Path()),
                                                       set, other.Path(), false, Yes());
  EXPECT_FALSE(outcome.Applied());
  ASSERT_EQ(outcome.said.size(), 1u);
  EXPECT_EQ(outcome.said[0], "gain_table.bin: Earpiece Volume holds 2 where the patch expects 3");
  EXPECT_EQ(other.Read("gain_table.bin"), GainFile(2));
  EXPECT_EQ(other.Read("004a_0001.seem"), OptionsFile(0));

  ScratchFolder out;
  other.Write("gain_table.bin", GainFile(3));
  other.Write("004a_0001.seem", OptionsFile(1));  // holds the "after" already
  outcome = formats::ApplyPatchSet(formats::ReadHandsetFolder(other.Path()), set, out.Path(), false,
                                   Yes());
  ASSERT_TRUE(outcome.Applied());
  EXPECT_EQ(out.Entries(), (ScratchFolder::Names{"gain_table.bin"}));
  EXPECT_EQ(out.Read("gain_table.bin"), GainFile(6));
  EXPECT_EQ(other.Read("gain_table.bin"), GainFile(3));
}

TEST(HandsetFolder, NamesThatArePathsAreRefusedBeforeAnythingIsRead) {
  for (const char* name : {"../gain_table.bin", "/tmp/gain_table.bin", "a/gain_table.bin", "..", "",
                           "C:gain_table.bin", "a\\\\gain_table.bin"}) {
    const std::string text = std::string("{\"files\": [{\"name\": \"") + name +
                             "\", \"kind\": \"gain\", \"changes\": []}]}";
    try {
      formats::ParsePatchSet(text);
      ADD_FAILURE() << name;
    } catch (const formats::MalformedText& error) {
      EXPECT_NE(std::string(error.what()).find("files[0].name"), std::string::npos) << error.what();
    }
  }
  EXPECT_THROW(formats::ParsePatchSet("{\"files\": [{\"name\": \"mma_ucp\", \"kind\": \"menu\", "
                                      "\"changes\": []}, {\"name\": \"MMA_UCP\", \"kind\": "
                                      "\"menu\", \"changes\": []}]}"),
               formats::MalformedText);
}

// A disk that fails between two files' saves: the file saved before it is put back, so the
// folder holds what it held, and the message says so.
TEST(HandsetFolder, AFailedSaveBetweenTwoFilesPutsTheFirstBack) {
  Handsets handsets;
  const formats::PatchSet set = handsets.Set();
  ScratchFolder target;
  target.Write("gain_table.bin", GainFile(3));
  target.Write("004a_0001.seem", OptionsFile(0));
  int renames = 0;
  seemio::testing::SetBeforeStepHook([&](Step step) {
    if (step == Step::kRename && ++renames == 2) seemio::testing::FailStep(Step::kRename, EIO);
  });
  try {
    formats::ApplyPatchSet(formats::ReadHandsetFolder(target.Path()), set, target.Path(), false,
                           Yes());
    ADD_FAILURE() << "the second save failed";
  } catch (const seemio::FileError& error) {
    const std::string said = error.what();
    // The system's words for the fault differ between platforms; the file it struck does not.
    EXPECT_NE(said.find("Could not save"), std::string::npos) << said;
    EXPECT_NE(said.find("gain_table.bin"), std::string::npos) << said;
    EXPECT_NE(said.find("were put back as they were"), std::string::npos) << said;
  }
  seemio::testing::SetBeforeStepHook({});
  seemio::testing::ClearFailures();
  EXPECT_EQ(target.Read("gain_table.bin"), GainFile(3));
  EXPECT_EQ(target.Read("004a_0001.seem"), OptionsFile(0));
  EXPECT_EQ(target.Entries(), (ScratchFolder::Names{"004a_0001.seem", "gain_table.bin"}));
}

}  // namespace

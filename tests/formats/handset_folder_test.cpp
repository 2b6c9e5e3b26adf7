#include "formats/handset_folder.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "formats/checks.h"
#include "formats/codecs.h"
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
  ASSERT_EQ(read.passed_over.size(), 2u);
  EXPECT_EQ(read.passed_over[0].name, "notes.txt");
  EXPECT_FALSE(read.passed_over[0].folder);
  EXPECT_EQ(read.passed_over[1].name, "photos/");
  EXPECT_EQ(read.passed_over[1].path, folder.Path("photos"));
  EXPECT_TRUE(read.passed_over[1].folder);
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

// What a failed set puts back, in a folder that receives the files and in place: the file
// OUTDIR held (larger than its kind takes), no file where a dangling link stood (the link
// kept, nothing left where it leads), and never over a change another program made since.
TEST(HandsetFolder, AFailedSetPutsBackWhatWasThereAndNothingElse) {
  Handsets handsets;
  const formats::PatchSet set = handsets.Set();
  const Bytes large(2000, 0x44);
  const struct {
    const char* label;
    bool in_place;
    // Prepares OUTDIR (or the folder itself); `elsewhere` is a folder outside it.
    std::function<void(const ScratchFolder& out, const ScratchFolder& elsewhere)> prepare;
    // Runs between the first save and the failing second one.
    std::function<void(const ScratchFolder& out)> meanwhile;
    const char* said;
    std::function<void(const ScratchFolder& out, const ScratchFolder& elsewhere)> check;
  } cases[] = {
      {"a file larger than its kind takes",
       false,
       [&](const ScratchFolder& out, const ScratchFolder&) { out.Write("004a_0001.seem", large); },
       {},
       "were put back as they were",
       [&](const ScratchFolder& out, const ScratchFolder&) {
         EXPECT_EQ(out.Read("004a_0001.seem"), large);
         EXPECT_EQ(out.Entries(), ScratchFolder::Names{"004a_0001.seem"});
       }},
#ifndef _WIN32  // Windows refuses to save through a dangling link
      {"a dangling link",
       false,
       [](const ScratchFolder& out, const ScratchFolder& elsewhere) {
         fs::create_symlink(elsewhere.Path("options.seem"), out.Path("004a_0001.seem"));
       },
       {},
       "were put back as they were",
       [](const ScratchFolder& out, const ScratchFolder& elsewhere) {
         EXPECT_TRUE(fs::is_symlink(out.Path("004a_0001.seem")));
         EXPECT_EQ(out.Entries(), ScratchFolder::Names{"004a_0001.seem"});
         EXPECT_EQ(elsewhere.Entries(), ScratchFolder::Names{});
       }},
#endif
      {"a new file",
       false,
       [](const ScratchFolder&, const ScratchFolder&) {},
       {},
       "were put back as they were",
       [](const ScratchFolder& out, const ScratchFolder&) {
         EXPECT_EQ(out.Entries(), ScratchFolder::Names{});
       }},
      {"a file another program changed since", true,
       [](const ScratchFolder& out, const ScratchFolder&) {
         out.Write("gain_table.bin", GainFile(3));
         out.Write("004a_0001.seem", OptionsFile(0));
       },
       [](const ScratchFolder& out) { out.Write("004a_0001.seem", OptionsFile(7)); },
       "changed by another program since this run saved them, and were left as they are: ",
       [](const ScratchFolder& out, const ScratchFolder&) {
         EXPECT_EQ(out.Read("004a_0001.seem"), OptionsFile(7));
         EXPECT_EQ(out.Read("gain_table.bin"), GainFile(3));
       }},
      {"a file replaced by another program since", true,
       [](const ScratchFolder& out, const ScratchFolder&) {
         out.Write("gain_table.bin", GainFile(3));
         out.Write("004a_0001.seem", OptionsFile(0));
       },
       [](const ScratchFolder& out) {
         out.Write("new.seem", OptionsFile(9));
         fs::rename(out.Path("new.seem"), out.Path("004a_0001.seem"));
       },
       "and were left as they are: ",
       [](const ScratchFolder& out, const ScratchFolder&) {
         EXPECT_EQ(out.Read("004a_0001.seem"), OptionsFile(9));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ScratchFolder source;
    source.Write("gain_table.bin", GainFile(3));
    source.Write("004a_0001.seem", OptionsFile(0));
    ScratchFolder out;
    ScratchFolder elsewhere;
    c.prepare(out, elsewhere);
    const ScratchFolder& from = c.in_place ? out : source;
    int renames = 0;
    seemio::testing::SetBeforeStepHook([&](Step step) {
      if (step != Step::kRename || ++renames != 2) return;
      if (c.meanwhile) c.meanwhile(out);
      seemio::testing::FailStep(Step::kRename, EIO);
    });
    std::string said;
    try {
      formats::ApplyPatchSet(formats::ReadHandsetFolder(from.Path()), set, out.Path(), false,
                             Yes());
    } catch (const seemio::FileError& error) {
      said = error.what();
    }
    seemio::testing::SetBeforeStepHook({});
    seemio::testing::ClearFailures();
    EXPECT_NE(said.find("gain_table.bin: "), std::string::npos) << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_NE(said.find("004a_0001.seem"), std::string::npos) << said;
    c.check(out, elsewhere);
  }
}

#ifndef _WIN32
// FIFOs, links and names in two cases in one folder are POSIX matters.

// A file OUTDIR holds that could not be put back is not replaced: nothing is written.
TEST(HandsetFolder, AFileThatCouldNotBePutBackIsNotReplaced) {
  Handsets handsets;
  ScratchFolder source;
  source.Write("gain_table.bin", GainFile(3));
  source.Write("004a_0001.seem", OptionsFile(0));
  ScratchFolder out;
  ASSERT_EQ(::mkfifo(out.Path("gain_table.bin").c_str(), 0600), 0);
  try {
    formats::ApplyPatchSet(formats::ReadHandsetFolder(source.Path()), handsets.Set(), out.Path(),
                           false, Yes());
    ADD_FAILURE() << "a FIFO was taken";
  } catch (const seemio::FileError& error) {
    EXPECT_NE(std::string(error.what()).find("could not be put back"), std::string::npos)
        << error.what();
  }
  EXPECT_EQ(out.Entries(), ScratchFolder::Names{"gain_table.bin"});
}

// Names that differ only in case: an exact name wins, one in another case is taken when it is
// the only one, and two of them are named, never guessed between.
TEST(HandsetFolder, NamesInTwoCasesAreNotGuessedBetween) {
  ScratchFolder both;
  both.Write("gain_table.bin", GainFile(6));
  both.Write("GAIN_TABLE.BIN", GainFile(3));
  const formats::HandsetFolder folder = formats::ReadHandsetFolder(both.Path());
  EXPECT_EQ(formats::FileNamed(folder, "gain_table.bin")->name, "gain_table.bin");
  EXPECT_EQ(formats::FileNamed(folder, "GAIN_TABLE.BIN")->name, "GAIN_TABLE.BIN");
  EXPECT_THROW(formats::FileNamed(folder, "Gain_Table.bin"), seemio::FileError);
  EXPECT_EQ(formats::CaseVariants(folder),
            (std::vector<std::vector<std::string>>{{"GAIN_TABLE.BIN", "gain_table.bin"}}));
  const std::vector<formats::FolderFinding> findings = formats::CheckFolder(folder);
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(findings[1].path, both.Path("gain_table.bin"));
  EXPECT_EQ(findings[1].finding.severity, formats::Severity::kError);
  EXPECT_NE(findings[1].finding.text.find("GAIN_TABLE.BIN, the same name in another case"),
            std::string::npos)
      << findings[1].finding.text;

  // diff names them rather than compare one of them.
  ScratchFolder one;
  one.Write("gain_table.bin", GainFile(3));
  try {
    formats::CompareFolders(formats::ReadHandsetFolder(one.Path()), folder);
    ADD_FAILURE() << "compared";
  } catch (const seemio::FileError& error) {
    EXPECT_NE(std::string(error.what())
                  .find("holds GAIN_TABLE.BIN and gain_table.bin, one name "
                        "in two cases"),
              std::string::npos)
        << error.what();
  }

  // A set naming gain_table.bin changes that file and no other.
  Handsets handsets;
  formats::PatchSet set = handsets.Set();
  set.files.erase(set.files.begin());  // 004a_0001.seem
  ASSERT_EQ(set.files.front().name, "gain_table.bin");
  both.Write("gain_table.bin", GainFile(3));
  both.Write("GAIN_TABLE.BIN", GainFile(2));
  ASSERT_TRUE(formats::ApplyPatchSet(formats::ReadHandsetFolder(both.Path()), set, both.Path(),
                                     false, Yes())
                  .Applied());
  EXPECT_EQ(both.Read("gain_table.bin"), GainFile(6));
  EXPECT_EQ(both.Read("GAIN_TABLE.BIN"), GainFile(2));

  // Into a folder that holds the name in another case, that file is replaced: no second one.
  ScratchFolder source;
  source.Write("gain_table.bin", GainFile(3));
  ScratchFolder out;
  out.Write("GAIN_TABLE.BIN", GainFile(1));
  const formats::SetOutcome outcome = formats::ApplyPatchSet(
      formats::ReadHandsetFolder(source.Path()), set, out.Path(), false, Yes());
  ASSERT_EQ(outcome.written.size(), 1u);
  EXPECT_EQ(outcome.written[0].path, out.Path("GAIN_TABLE.BIN"));
  EXPECT_EQ(out.Entries(), ScratchFolder::Names{"GAIN_TABLE.BIN"});
  EXPECT_EQ(out.Read("GAIN_TABLE.BIN"), GainFile(6));
}

// A name of a kind that is no regular file is listed among the files, so that reading it says
// what is wrong: diff names it instead of calling it a file of one folder alone.
TEST(HandsetFolder, ANameOfAKindThatIsNoFileFailsWhenRead) {
  ScratchFolder a;
  a.Write("gain_table.bin", GainFile(3));
  fs::create_symlink(a.Path("missing"), a.Path("mma_ucp"));
  ASSERT_EQ(::mkfifo(a.Path("spcolor.sch").c_str(), 0600), 0);
  const formats::HandsetFolder folder = formats::ReadHandsetFolder(a.Path());
  ASSERT_EQ(folder.files.size(), 3u);
  EXPECT_TRUE(folder.passed_over.empty());
  ScratchFolder b;
  b.Write("gain_table.bin", GainFile(3));
  try {
    formats::CompareFolders(folder, formats::ReadHandsetFolder(b.Path()));
    ADD_FAILURE() << "compared";
  } catch (const seemio::FileError& error) {
    EXPECT_NE(std::string(error.what()).find(a.Path("mma_ucp").string()), std::string::npos)
        << error.what();
  }
}

#endif

// Temporary files of saves for names of a kind are listed apart, and checking warns of them;
// the next save into the folder removes those whose save is over.
TEST(HandsetFolder, TemporaryFilesLeftBehindAreNamedAndRemovedByTheNextSave) {
  ScratchFolder folder;
  folder.Write("gain_table.bin", GainFile(3));
  folder.Write(".gain_table.bin.k3j2x9.tmp", GainFile(6));
  folder.Write(".notes.txt.k3j2x9.tmp", {});  // none of ours: another program's
  formats::HandsetFolder read = formats::ReadHandsetFolder(folder.Path());
  ASSERT_EQ(read.temporaries, std::vector<fs::path>{folder.Path(".gain_table.bin.k3j2x9.tmp")});
  const std::vector<formats::FolderFinding> findings = formats::CheckFolder(read);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].finding.severity, formats::Severity::kWarning);

  Handsets handsets;
  formats::PatchSet set = handsets.Set();
  set.files.erase(set.files.begin());
  ASSERT_TRUE(formats::ApplyPatchSet(read, set, folder.Path(), false, Yes()).Applied());
#ifndef _WIN32  // Windows has no folder lock to tell a save going on: nothing is removed
  EXPECT_EQ(folder.Entries(), (ScratchFolder::Names{".notes.txt.k3j2x9.tmp", "gain_table.bin"}));
#endif
}

// A check gives the findings of a file's fields in the editor's order, whatever order the
// kind's description lists its fields in.
TEST(HandsetFolder, FindingsFollowTheEditorsOrder) {
  for (const formats::Format* format : formats::AllFormats()) {
    SCOPED_TRACE(std::string(format->Name()));
    const Bytes file(std::min<std::size_t>(format->Capacity(), 512), 0xFF);
    if (!format->Refusal(file).empty()) continue;
    const std::vector<formats::Field> shown = format->Fields(format->BufferOf(file));
    std::ptrdiff_t last = -1;
    for (const formats::Finding& finding : formats::CheckFile(*format, file, "")) {
      if (finding.key.empty() || finding.severity != formats::Severity::kWarning) continue;
      const auto at =
          std::find_if(shown.begin(), shown.end(),
                       [&](const formats::Field& field) { return field.key == finding.key; }) -
          shown.begin();
      if (at == static_cast<std::ptrdiff_t>(shown.size())) continue;  // a record's, by the kind
      EXPECT_GT(at, last) << finding.key;
      last = at;
    }
  }
  // Two levels listed in the other order than the window shows them.
  formats::KindDescription kind;
  kind.name = "levels";
  kind.file_names = {"levels.bin"};
  kind.capacity = 8;
  kind.groups = {{"Levels", 0, 0}};
  for (const auto& [key, offset, order] : {std::tuple("second", 1, 2), std::tuple("first", 0, 1)}) {
    formats::Field level;
    level.key = level.label = key;
    level.offset = static_cast<std::size_t>(offset);
    level.type = formats::FieldType::kNumber;
    level.max = 5;
    level.group = "Levels";
    level.order = order;
    level.codec = &formats::ByteNumberCodec();
    kind.fields.push_back(level);
  }
  const formats::Format levels(kind);
  const std::vector<formats::Finding> found = formats::CheckFile(levels, Bytes{9, 9}, "");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].key, "first");
  EXPECT_EQ(found[1].key, "second");
}

}  // namespace

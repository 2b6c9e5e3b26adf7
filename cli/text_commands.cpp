// Settings as text: a file's text form (export, import), patches that carry the edits of one
// file to another (apply), and the checks before a file goes back to the handset (check).

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "formats/checks.h"
#include "formats/handset_folder.h"
#include "formats/kinds.h"
#include "formats/patch.h"
#include "formats/read_file.h"
#include "formats/text_form.h"
#include "seemio/changes.h"
#include "seemio/codes.h"

namespace cli {
namespace {

// Runs the export, import, apply and check subcommands on top of the formats library.
// AddTextCommands registers each one with an argument struct that the parser fills and a callback
// then hands to the matching Run function. Export and import signal failure by exceptions alone,
// while apply and check also return a status that their callbacks store in exit_code. RunApply
// passes the work to RunApplySet when its file argument is a folder. RunCheck gathers findings
// file by file and folds them into one status through CheckStatus and Worse.
struct KindArgs {
  CommonOptions common;
  std::string file;
  std::string kind;
};

void RunExport(const KindArgs& args) {
  const formats::Format& format = KindOf(args.file, args.kind);
  seemio::FileSession session;
  const std::vector<std::uint8_t> bytes = formats::ReadFile(format, session, ToPath(args.file));
  // The text goes out exactly as ExportText made it, since fputs adds no newline, so a redirected
  // export holds nothing beyond the document.
  std::fputs(formats::ExportText(format, bytes).c_str(), stdout);
}

struct ImportArgs {
  CommonOptions common;
  std::string document;
};

// The document itself says which kind of file it describes: ImportText returns the format next to
// the bytes, and Save gets both. That is why import takes no kind argument.
void RunImport(const ImportArgs& args) {
  formats::Imported imported;
  try {
    // Only the parsing stands inside the try. An error raised by Save below keeps its own wording
    // and is not blamed on the document.
    imported = formats::ImportText(ReadText(args.document));
  } catch (const formats::MalformedText& error) {
    throw UsageError(Shown(args.document) + ": " + error.what());
  } catch (const formats::ConflictingText& error) {
    // The words "nothing was written" hold because Save is reached only after ImportText has
    // returned.
    throw ContentError(Shown(args.document) + ": " + error.what() + "; nothing was written");
  }
  Save(args.common.out, imported.bytes, imported.format);
}

struct ApplyArgs {
  CommonOptions common;
  std::string file;
  std::string patch;
  std::string kind;
};

// RunApply fills this by position (common, folder, set), so a change in the order of the fields
// must be made there too. The folder and the set are both strings, and the compiler would not
// notice a swap.
struct ApplySetArgs {
  CommonOptions common;
  std::string folder;
  std::string set;
};

// Declared ahead of its definition because RunApply hands folders over to it.
int RunApplySet(const ApplySetArgs& args);

// Parses the patch first, because the patch decides the format in which the file is read. Then it
// applies the edits in memory, and saves only when none was refused. Returns 0 once the file is
// saved and 1 on a refusal; unusable input leaves by UsageError.
int RunApply(const ApplyArgs& args) {
  if (IsFolder(args.file)) {
    if (!args.kind.empty()) throw UsageError("--kind names the kind of a FILE, not of a folder");
    // The patch argument is read as a patch set from here on, and each file of the set brings its
    // own kind.
    return RunApplySet({args.common, args.file, args.patch});
  }
  formats::Patch patch;
  try {
    patch = formats::ParsePatch(ReadText(args.patch));
  } catch (const formats::MalformedText& error) {
    throw UsageError(Shown(args.patch) + ": " + error.what());
  }
  // The file is read as the kind its name (or --kind) says; a patch of another kind does not
  // apply to it.
  const formats::Format* named =
      !args.kind.empty() ? &KindOf(args.file, args.kind)
                         : formats::FormatForFile(seemio::PathToUtf8(ToPath(args.file).filename()));
  // With no --kind and a file name that gives no format, named is null and the test is skipped, so
  // the patch's kind alone decides how the file is read. Formats are compared by address, which
  // relies on each kind being one shared object.
  if (named && named != patch.kind) {
    throw UsageError(Shown(args.patch) + ": a patch of " + std::string(patch.kind->Name()) +
                     " files, and " + Shown(args.file) + " is a " + std::string(named->Name()) +
                     " file");
  }
  formats::DocumentFile file = ReadDocument(*patch.kind, args.file);
  formats::PatchOutcome outcome;
  try {
    // The patch was well formed as text, yet applying it can still raise MalformedText. The
    // message names the patch and not the file, since the patch is what the user has to correct.
    outcome = formats::ApplyPatch(file.Doc(), patch, args.common.force);
  } catch (const formats::MalformedText& error) {
    throw UsageError(Shown(args.patch) + ": " + error.what());
  }
  // Leaving here, ahead of Save, is what keeps a refused patch from writing anything. Each refusal
  // gets its own line, so the user sees all of them in one run.
  if (!outcome.Applied()) {
    for (const std::string& refusal : outcome.refusals) {
      std::fprintf(stderr, "seemtool: %s: %s\n", Shown(args.file).c_str(), refusal.c_str());
    }
    std::fprintf(stderr,
                 "seemtool: %s does not hold what the patch expects; nothing was written "
                 "(--force sets each field anyway)\n",
                 Shown(args.file).c_str());
    return 1;
  }
  // The comparison below needs the bytes as they were read, so they are copied out before Save is
  // given the file.
  const std::vector<std::uint8_t> read(file.Session().Bytes().begin(),
                                       file.Session().Bytes().end());
  Save(args.common, file);
  // The changes are worked out from the bytes before and after, not taken from the patch. A field
  // that already held its new value is therefore not listed, even though the patch names it.
  PrintChanges(std::string(patch.kind->Name()), patch.kind->Differences(read, file.Doc().Bytes()),
               args.common.json);
  return 0;
}

// A finding's text is shown text already.
std::string FindingLine(const formats::Finding& finding) {
  // Gives "severity [key]: text", or "severity: text" when the finding has no key.
  return std::string(formats::SeverityName(finding.severity)) +
         (finding.key.empty() ? "" : " [" + finding.key + "]") + ": " +
         seemio::ShownMessage(finding.text);
}

// Adds one member to an object the caller has already begun, and leaves that object open for the
// caller to end.
void FindingsJson(JsonWriter& json, const std::vector<formats::Finding>& findings) {
  json.Key("findings").BeginArray();
  for (const formats::Finding& finding : findings) {
    json.BeginObject().Field("severity", formats::SeverityName(finding.severity)).Key("key");
    // An empty key becomes null, so the member is present in every finding and a reader need not
    // test for it. The conditional is used for its effect alone.
    finding.key.empty() ? json.Null() : json.String(finding.key);
    json.Field("text", finding.text).EndObject();
  }
  json.EndArray();
}

// 0 nothing to say, 4 warnings alone, 1 an error.
int CheckStatus(const std::vector<formats::Finding>& findings) {
  const bool error = std::any_of(findings.begin(), findings.end(), [](const auto& f) {
    return f.severity == formats::Severity::kError;
  });
  // Whatever is not kError counts as a warning here: two warnings give 4, and one error among them
  // gives 1.
  return error ? 1 : findings.empty() ? 0 : 4;
}

// The exit codes are not ordered by number, since 1 is worse than 4, so a plain maximum would be
// wrong. Worse(4, 1) compares ranks 1 and 2 and gives 1; Worse(0, 4) gives 4. Any other status
// ranks with 0.
int Worse(int a, int b) {
  const auto rank = [](int status) { return status == 1 ? 2 : status == 4 ? 1 : 0; };
  return rank(a) >= rank(b) ? a : b;
}

// The kind applies to paths that name files. Files found inside a folder use the kind the folder
// listing gives them.
struct CheckArgs {
  CommonOptions common;
  std::vector<std::string> paths;
  std::string kind;
  bool verbose = false;
};

// The file as read, with its kind's limits: checking needs no buffer of the kind's capacity.
std::vector<formats::Finding> CheckOne(const formats::Format& format,
                                       const std::filesystem::path& path) {
  const std::vector<std::uint8_t> bytes = formats::ReadFile(format, path);
  // The bare file name goes along because the name is checked too; the directories before it are
  // left out.
  return formats::CheckFile(format, bytes, seemio::PathToUtf8(path.filename()));
}

// A path as check --json gives it: its bytes where they are UTF-8, else as messages show it.
std::string JsonPath(const std::filesystem::path& path, std::string_view ending = {}) {
  // The ending is joined before the UTF-8 test, so path and ending are either both kept as they
  // are or both turned into shown text.
  const std::string text = seemio::PathToUtf8(path) + std::string(ending);
  // JSON text has to be valid Unicode, while a file name on Linux can hold almost any bytes.
  return seemio::IsUtf8(text) ? text : seemio::ShownText(text);
}

// Has two output shapes. A single file gives its findings without a path, and its read error goes
// to the caller as an exception. Several paths, or a folder, give findings with paths, and there a
// read error is recorded while the loop goes on.
int RunCheck(const CheckArgs& args) {
  // One file: its findings alone, as ever.
  if (args.paths.size() == 1 && !IsFolder(args.paths[0])) {
    const formats::Format& format = KindOf(args.paths[0], args.kind);
    const std::vector<formats::Finding> findings = CheckOne(format, ToPath(args.paths[0]));
    if (args.common.json) {
      JsonWriter json;
      json.BeginObject().Field("kind", format.Name());
      FindingsJson(json, findings);
      PrintLine(json.EndObject().Text());
    } else {
      for (const formats::Finding& finding : findings) PrintLine(FindingLine(finding));
    }
    return CheckStatus(findings);
  }
  // Files and folders: every file of a kind in a folder, as if named alone; each finding
  // with its file's path. A file that cannot be read is named, and the others still checked.
  int status = 0;
  // Filled only with --json, and printed as a single document at the very end. Text findings, by
  // contrast, are printed as they are found.
  JsonWriter json;
  if (args.common.json) json.BeginObject().Key("files").BeginArray();
  std::vector<std::string> passed_over;  // as --verbose lists them
  std::vector<std::string> passed_over_json;
  std::vector<std::string> unreadable;
  // Records an error without ending the run. Setting status to 1 outright is enough, because Worse
  // ranks 1 highest and no later report can lower it.
  const auto fail = [&](const std::string& error) {
    std::fprintf(stderr, "seemtool: %s\n", seemio::ShownMessage(error).c_str());
    unreadable.push_back(error);
    status = 1;
  };
  const auto report = [&](const std::filesystem::path& path, const formats::Format* format,
                          const std::vector<formats::Finding>& findings) {
    // Folds this file into the overall status: a file with warnings after a clean one moves it
    // from 0 to 4, and a later clean file leaves it at 4.
    status = Worse(status, CheckStatus(findings));
    if (args.common.json) {
      json.BeginObject().Field("path", JsonPath(path)).Key("kind");
      // The format is null for a save's temporary file, which belongs to no kind.
      format ? json.String(format->Name()) : json.Null();
      FindingsJson(json, findings);
      json.EndObject();
      return;
    }
    const std::string shown = seemio::ShownPath(path);
    for (const formats::Finding& finding : findings) {
      PrintLine(shown + ": " + FindingLine(finding));
    }
  };
  // `also`: what the folder says of the file, told even when the file cannot be read.
  const auto check = [&](const formats::Format& format, const std::filesystem::path& path,
                         std::vector<formats::Finding> also) {
    std::vector<formats::Finding> findings;
    try {
      // Only FileError is caught here, so any other exception still ends the whole command.
      findings = CheckOne(format, path);
    } catch (const seemio::FileError& error) {
      fail(error.what());
      // The file has already been named as unreadable by fail; this adds what the folder listing
      // alone could tell about it.
      if (!also.empty()) report(path, &format, also);
      return;
    }
    // The file's own findings come first and the folder's after them, in one list, so that the
    // file is reported once.
    findings.insert(findings.end(), also.begin(), also.end());
    report(path, &format, findings);
  };
  for (const std::string& argument : args.paths) {
    const std::filesystem::path path = ToPath(argument);
    formats::HandsetFolder folder;
    // A folder that cannot be read costs this argument only, and the loop moves on to the next
    // one.
    try {
      if (!IsFolder(argument)) {
        check(KindOf(argument, args.kind), path, {});
        continue;
      }
      folder = formats::ReadHandsetFolder(path);
    } catch (const seemio::FileError& error) {
      fail(error.what());
      continue;
    }
    const std::vector<formats::FolderFinding> about_folder = formats::CheckFolder(folder);
    // Picks out the folder's findings for one file. Paths are matched by equality, so CheckFolder
    // has to give a finding the same path as the folder listing does.
    const auto about = [&](const std::filesystem::path& file) {
      std::vector<formats::Finding> found;
      for (const formats::FolderFinding& each : about_folder) {
        if (each.path == file) found.push_back(each.finding);
      }
      return found;
    };
    for (const formats::FolderFile& file : folder.files)
      check(*file.kind, file.path, about(file.path));
    // Temporary files are not opened; what is reported of them comes from the folder check alone.
    for (const std::filesystem::path& temporary : folder.temporaries) {
      report(temporary, nullptr, about(temporary));
    }
    // Each entry is kept in two forms, a sentence for --verbose and a bare path for JSON, where a
    // trailing slash marks a folder. Neither form touches the status.
    for (const formats::PassedOver& entry : folder.passed_over) {
      passed_over.push_back(seemio::ShownPath(entry.path) + (entry.folder
                                                                 ? "/: passed over, a folder"
                                                                 : ": passed over, of no kind"));
      passed_over_json.push_back(JsonPath(entry.path, entry.folder ? "/" : ""));
    }
  }
  if (args.common.json) {
    // The writer emits members in the order of the calls, so these lists had to wait until the
    // files array was complete. They appear in the JSON with or without --verbose.
    json.EndArray().Key("passed_over").BeginArray();
    for (const std::string& path : passed_over_json) json.String(path);
    json.EndArray().Key("unreadable").BeginArray();
    for (const std::string& error : unreadable) json.String(error);
    PrintLine(json.EndArray().EndObject().Text());
  } else if (args.verbose) {
    for (const std::string& line : passed_over) PrintLine(line);
  }
  return status;
}

// A patch set carried to another handset's folder: all or nothing.
int RunApplySet(const ApplySetArgs& args) {
  formats::PatchSet set;
  try {
    set = formats::ParsePatchSet(ReadText(args.set));
  } catch (const formats::MalformedText& error) {
    throw UsageError(Shown(args.set) + ": " + error.what());
  }
  // Tested before the handset's folder is read or anything is written. The output folder has to
  // exist already.
  if (!IsFolder(args.common.out)) {
    throw UsageError("-o " + Shown(args.common.out) +
                     ": a patch set is written into a folder, the handset's or another");
  }
  const formats::HandsetFolder folder = formats::ReadHandsetFolder(ToPath(args.folder));
  seemio::FileSession::SaveOptions options;
  // Answers the questions a save may ask, as there is nobody to prompt. A file changed on disk is
  // overwritten only with --force, and every other question gets a yes. The flag is captured by
  // value, so the callback does not depend on args.
  options.confirm = [force = args.common.force](seemio::SaveQuestion question) {
    return question != seemio::SaveQuestion::kChangedOnDisk || force;
  };
  formats::SetOutcome outcome;
  try {
    // Takes the source folder and the output folder separately, so the edits can be written
    // elsewhere than where the files were read.
    outcome =
        formats::ApplyPatchSet(folder, set, ToPath(args.common.out), args.common.force, options);
  } catch (const formats::MalformedText& error) {
    throw UsageError(Shown(args.set) + ": " + error.what());
  }
  for (const formats::SetOutcome::Written& file : outcome.written) {
    NoteSaved(seemio::ShownPath(file.path));
  }
  // Refusals can concern several files at once, so all are printed before the status 1 is
  // returned.
  if (!outcome.Applied()) {
    for (const std::string& refusal : outcome.refusals) {
      std::fprintf(stderr, "seemtool: %s: %s\n", Shown(args.folder).c_str(),
                   seemio::ShownMessage(refusal).c_str());
    }
    std::fprintf(stderr,
                 "seemtool: %s does not hold what the patch set expects; no file was written "
                 "(--force sets each field anyway)\n",
                 Shown(args.folder).c_str());
    return 1;
  }
  JsonWriter json;
  if (args.common.json) json.BeginObject().Key("files").BeginArray();
  for (const formats::SetOutcome::Written& file : outcome.written) {
    // Each file is read back from disk into a fresh document, so the findings reported are about
    // what was really saved.
    formats::DocumentFile saved(*file.kind);
    saved.Read(file.path);
    ReportFindings(*file.kind, saved.Session().Bytes(), seemio::PathToUtf8(file.path));
    if (args.common.json) {
      json.BeginObject().Field("name", file.name).Field("kind", file.kind->Name()).Key("changes");
      formats::WriteChanges(json, file.changes);
      json.EndObject();
      continue;
    }
    for (const seemio::Change& change : file.changes) {
      // The file name is joined in its raw form, and the whole line then passes through ShownText
      // once.
      PrintLine(seemio::ShownText(file.name + ": " + seemio::ChangeText(change)));
    }
  }
  if (args.common.json) PrintLine(json.EndArray().EndObject().Text());
  return 0;
}

}  // namespace

// The callbacks run after this function has returned. Each one holds its arguments by shared
// pointer, which also keeps alive the fields that the options write into. The exit code is
// captured by reference, so the caller's variable has to outlive the parsing.
void AddTextCommands(CLI::App& app, int& exit_code) {
  {
    auto args = std::make_shared<KindArgs>();
    CLI::App* command = app.add_subcommand(
        "export", "Print a file as text: every field by its key, and every other byte");
    AddFileArgument(*command, args->file, "The file to print")->required();
    AddKindOption(*command, args->kind);
    command->footer(
        "One JSON document, one field a line in the editor's order, so that a diff of two\n"
        "exports reads like the editor's Changes panel. `seemtool import` gives the file back\n"
        "byte for byte.\n\n"
        "Examples:\n"
        "  seemtool export 0032_0001.seem > features.json\n"
        "  seemtool export backup.bin --kind gain");
    command->callback([args] { RunExport(*args); });
  }
  {
    auto args = std::make_shared<ImportArgs>();
    CLI::App* command =
        app.add_subcommand("import", "Write the file a text form made by export describes");
    command->add_option("DOC", args->document, "The text form; - reads standard input")->required();
    AddOutOption(*command, args->common, true);
    command->footer(
        "A value changed in the text is written as the bits it stands for, or as the editor\n"
        "sets it where it stands for none of its own. A document that is not a text form, of an\n"
        "unknown kind or field, that leaves out a field of its file or gives a member twice, or\n"
        "with a value of the wrong type is a usage error (exit 2); values that cannot stand\n"
        "together in one file, or other bytes that contradict a field, are refused (exit 1).\n\n"
        "Example:\n"
        "  seemtool import features.json -o 0032_0001.seem");
    command->callback([args] { RunImport(*args); });
  }
  {
    auto args = std::make_shared<ApplyArgs>();
    CLI::App* command = app.add_subcommand(
        "apply", "Make the changes of a patch (what diff --json prints) in another file");
    AddFileArgument(*command, args->file,
                    "The file to change; or a handset's folder, for a patch set (what diff "
                    "DIR_A DIR_B --json prints), written into the folder -o names")
        ->required();
    command->add_option("PATCH", args->patch, "The patch; - reads standard input")->required();
    AddOutOption(*command, args->common, true);
    // One flag with two effects: it goes to the patching code as permission to override a field's
    // value, and for a patch set it also answers the save's question about a file changed on disk.
    command->add_flag("--force", args->common.force,
                      "Set each change's \"after\" also where the field holds neither value, and "
                      "save over the file even when another program changed it since");
    AddKindOption(*command, args->kind);
    AddJsonFlag(*command, args->common);
    command->footer(
        "Each change whose field holds \"before\" is set to \"after\" as the editor sets it; one\n"
        "that holds \"after\" already counts as applied, so applying twice changes nothing.\n"
        "When a field holds neither, nothing is written, each such field is named, and the\n"
        "exit status is 1. A patch of another kind, a key the kind does not know, a value out\n"
        "of the field's range or text that is not JSON (or gives a member twice) is a usage\n"
        "error (exit 2). What changed is printed as the Changes panel says it (or, with --json,\n"
        "as diff --json does).\n"
        "A folder takes a patch set all or nothing; its names are matched exactly, or in another\n"
        "case where the folder holds one such file only. Should a later save fail, the files\n"
        "saved before it are put back as they were, except one another program changed since:\n"
        "that is left as it is and named (exit 1).\n\n"
        "Example:\n"
        "  seemtool diff features stock.seem mine.seem --json > tweaks.json\n"
        "  seemtool apply friend/0032_0001.seem tweaks.json -o friend/0032_0001.seem");
    command->callback([args, &exit_code] { exit_code = RunApply(*args); });
  }
  {
    auto args = std::make_shared<CheckArgs>();
    CLI::App* command = app.add_subcommand(
        "check", "Tell what files hold that the handset may not take, before they go back");
    // The target is a vector, so the option takes one path or more, and being required it does not
    // leave RunCheck with an empty list.
    command
        ->add_option("PATH", args->paths,
                     "The files to check, and folders: a handset's files, by their names")
        ->required()
        ->check(PathCheck("input"));
    AddKindOption(*command, args->kind);
    // Matters for text output of folders only; RunCheck does not look at it with --json or for a
    // single file.
    command->add_flag("--verbose", args->verbose,
                      "List the files and subfolders of a folder that no kind names");
    AddJsonFlag(*command, args->common);
    command->footer(
        "One line a finding, a warning or an error, with the field it is about: a level the\n"
        "editor cannot show, a name with control characters or characters the handset's font\n"
        "may lack, a colour scheme whose header is not SCH, menu records that do not fit or\n"
        "whose parent does not exist, a length files of the kind do not have, a file name that\n"
        "is not its kind's.\n"
        "A folder is checked file by file: every file whose name names a kind (in any case), as\n"
        "if it were named alone, each finding after its file's path; files of no kind and\n"
        "subfolders are passed over. A file that cannot be read (a dangling link, a FIFO too) is\n"
        "an error naming it, and the others are still checked. One name in two cases is an\n"
        "error; a save's temporary file left behind (.NAME.XXXX.tmp), a warning: the next save\n"
        "into the folder removes it. With --json and folders: {\"files\": [{\"path\", \"kind\",\n"
        "\"findings\"}], \"passed_over\": [...], \"unreadable\": [...]}.\n"
        "Exit codes: 0 nothing to say, 4 warnings only, 1 an error (or a file error), 2 a usage\n"
        "error; for several files, the worst of them.\n\n"
        "Examples:\n"
        "  seemtool check gain_table.bin\n"
        "  seemtool check handsets/*/ --json");
    command->callback([args, &exit_code] { exit_code = RunCheck(*args); });
  }
}

}  // namespace cli

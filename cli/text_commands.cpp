// Settings as text: a file's text form (export, import), patches that carry the edits of one
// file to another (apply), and the checks before a file goes back to the handset (check).

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "formats/checks.h"
#include "formats/kinds.h"
#include "formats/patch.h"
#include "formats/read_file.h"
#include "formats/text_form.h"
#include "seemio/changes.h"
#include "seemio/codes.h"

namespace cli {
namespace {

struct KindArgs {
  CommonOptions common;
  std::string file;
  std::string kind;
};

void AddKindOption(CLI::App& command, std::string& kind) {
  command.add_option("--kind", kind,
                     "The kind of FILE: " + KindNames() + "; without it, the file's name says");
}

void RunExport(const KindArgs& args) {
  const formats::Format& format = KindOf(args.file, args.kind);
  seemio::FileSession session;
  const std::vector<std::uint8_t> bytes = formats::ReadFile(format, session, ToPath(args.file));
  std::fputs(formats::ExportText(format, bytes).c_str(), stdout);
}

struct ImportArgs {
  CommonOptions common;
  std::string document;
};

void RunImport(const ImportArgs& args) {
  formats::Imported imported;
  try {
    imported = formats::ImportText(ReadText(args.document));
  } catch (const formats::MalformedText& error) {
    throw UsageError(Shown(args.document) + ": " + error.what());
  } catch (const formats::ConflictingText& error) {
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

int RunApply(const ApplyArgs& args) {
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
  if (named && named != patch.kind) {
    throw UsageError(Shown(args.patch) + ": a patch of " + std::string(patch.kind->Name()) +
                     " files, and " + Shown(args.file) + " is a " + std::string(named->Name()) +
                     " file");
  }
  formats::DocumentFile file = ReadDocument(*patch.kind, args.file);
  formats::PatchOutcome outcome;
  try {
    outcome = formats::ApplyPatch(file.Doc(), patch, args.common.force);
  } catch (const formats::MalformedText& error) {
    throw UsageError(Shown(args.patch) + ": " + error.what());
  }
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
  const std::vector<std::uint8_t> read(file.Session().Bytes().begin(),
                                       file.Session().Bytes().end());
  Save(args.common, file);
  PrintChanges(std::string(patch.kind->Name()),
               patch.kind->Differences(read, file.Doc().Bytes()), args.common.json);
  return 0;
}

int RunCheck(const KindArgs& args) {
  const formats::Format& format = KindOf(args.file, args.kind);
  seemio::FileSession session;
  const std::vector<std::uint8_t> bytes = formats::ReadFile(format, session, ToPath(args.file));
  const std::vector<formats::Finding> findings =
      formats::CheckFile(format, bytes, seemio::PathToUtf8(ToPath(args.file).filename()));
  if (args.common.json) {
    JsonWriter json;
    json.BeginObject().Field("kind", format.Name()).Key("findings").BeginArray();
    for (const formats::Finding& finding : findings) {
      json.BeginObject().Field("severity", formats::SeverityName(finding.severity)).Key("key");
      finding.key.empty() ? json.Null() : json.String(finding.key);
      json.Field("text", finding.text).EndObject();
    }
    PrintLine(json.EndArray().EndObject().Text());
  } else {
    for (const formats::Finding& finding : findings) {
      PrintLine(std::string(formats::SeverityName(finding.severity)) +
                (finding.key.empty() ? "" : " [" + finding.key + "]") + ": " +
                seemio::ShownText(finding.text));
    }
  }
  const bool error = std::any_of(findings.begin(), findings.end(), [](const auto& f) {
    return f.severity == formats::Severity::kError;
  });
  return error ? 1 : findings.empty() ? 0 : 4;
}

}  // namespace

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
    AddFileArgument(*command, args->file, "The file to change")->required();
    command->add_option("PATCH", args->patch, "The patch; - reads standard input")->required();
    AddOutOption(*command, args->common, true);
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
        "as diff --json does).\n\n"
        "Example:\n"
        "  seemtool diff features stock.seem mine.seem --json > tweaks.json\n"
        "  seemtool apply friend/0032_0001.seem tweaks.json -o friend/0032_0001.seem");
    command->callback([args, &exit_code] { exit_code = RunApply(*args); });
  }
  {
    auto args = std::make_shared<KindArgs>();
    CLI::App* command = app.add_subcommand(
        "check", "Tell what a file holds that the handset may not take, before it goes back");
    AddFileArgument(*command, args->file, "The file to check")->required();
    AddKindOption(*command, args->kind);
    AddJsonFlag(*command, args->common);
    command->footer(
        "One line a finding, a warning or an error, with the field it is about: a level the\n"
        "editor cannot show, a name with control characters or characters the handset's font\n"
        "may lack, a colour scheme whose header is not SCH, menu records that do not fit or\n"
        "whose parent does not exist, a length files of the kind do not have, a file name that\n"
        "is not its kind's.\n"
        "Exit codes: 0 nothing to say, 4 warnings only, 1 an error (or a file error), 2 a usage\n"
        "error.\n\n"
        "Example:\n"
        "  seemtool check gain_table.bin");
    command->callback([args, &exit_code] { exit_code = RunCheck(*args); });
  }
}

}  // namespace cli

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "formats/json_writer.h"
#include "formats/kinds.h"
#include "seemio/changes.h"
#include "seemio/codes.h"

namespace cli {
namespace {

struct DiffArgs {
  CommonOptions common;
  std::string kind;
  std::string before;
  std::string after;
};

int RunDiff(const DiffArgs& args) {
  // Each kind reads its files with the limits of its own command, so diff refuses what that
  // command refuses.
  const formats::Format& format = *formats::FormatNamed(args.kind);
  const formats::DocumentFile before = ReadDocument(format, args.before);
  const formats::DocumentFile after = ReadDocument(format, args.after);
  // The files as read: a short scheme is compared as it is, not as a save would complete it.
  const std::vector<seemio::Change> changes =
      format.Differences(before.Session().Bytes(), after.Session().Bytes());
  PrintChanges(args.kind, changes, args.common.json);
  return changes.empty() ? 0 : 3;
}

}  // namespace

void AddDiffCommand(CLI::App& app, int& exit_code) {
  auto args = std::make_shared<DiffArgs>();
  CLI::App* command = app.add_subcommand(
      "diff", "Show what differs between two files of one kind, as the editors' Changes lists");
  std::vector<std::string> names;
  for (const formats::Format* format : formats::AllFormats()) {
    names.emplace_back(format->Name());
  }
  command->add_option("KIND", args->kind, KindNames())->required()->check(CLI::IsMember(names));
  command->add_option("A", args->before, "The file before the change")
      ->check(PathCheck("input"))
      ->required();
  command->add_option("B", args->after, "The file after the change")
      ->check(PathCheck("input"))
      ->required();
  AddJsonFlag(*command, args->common);
  command->footer(
      "One line per field whose value differs, in the editor's words and order: a control's\n"
      "caption or row label, the value in A, then in B. A changed byte that no field shows\n"
      "is listed by bit (\"byte 0x2C, bit 5: 0 → 1\"); files of different lengths add a\n"
      "\"length\" line. With --json, fields and values take the forms of the kind's own\n"
      "--json view, each with its stable \"key\"; a byte no field shows has \"key\": null\n"
      "and \"field\": null.\n"
      "Exit codes: 0 the files hold the same values, 3 they differ, 1 a file or content\n"
      "error, 2 a usage error.\n\n"
      "Examples:\n"
      "  seemtool diff features 0032_0001.seem.orig 0032_0001.seem\n"
      "  seemtool diff scheme night.sch day.sch --json\n"
      "  seemtool diff gain old/gain_table.bin gain_table.bin && echo unchanged");
  command->callback([args, &exit_code] { exit_code = RunDiff(*args); });
}

}  // namespace cli

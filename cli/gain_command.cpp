/*
 * Adds the gain subcommand, which reads a gain table, applies the --set assignments to it in
 * memory, and then either saves it or prints it. Parsing fills a shared GainArgs and the callback
 * hands it to RunGain, which relies on the check attached to --set and so converts rows and levels
 * without testing them again. With an output path the file is saved and the listing skipped.
 */
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "cli/field_listing.h"
#include "formats/json_writer.h"
#include "formats/kinds.h"

namespace cli {
namespace {

struct GainArgs {
  CommonOptions common;
  std::string file;
  std::vector<std::string> sets;
};

void RunGain(const GainArgs& args) {
  formats::DocumentFile file = ReadDocument(formats::GainTable(), args.file);
  formats::Document& document = file.Doc();
  const std::vector<formats::Field> fields = document.Fields();
  for (const std::string& text : args.sets) {
    const auto [row, level] = SplitAssignment(text);
    // ROW counts from 1 and the fields from 0, so 5=0 sets fields[4] to 0. The index and stoi rely
    // on the --set check, which is given the bounds 1 and rows and takes a single digit as LEVEL.
    SetField(document, fields[static_cast<std::size_t>(row - 1)], std::int64_t{std::stoi(level)},
             args.file);
  }
  if (!args.common.out.empty()) {
    Save(args.common, file);
    return;
  }
  PrintFields(document, document.Kind().Description().listing, args.common.json);
}

}  // namespace

void AddGainCommand(CLI::App& app) {
  const int rows = static_cast<int>(formats::GainTable().Description().fields.size());
  auto args = std::make_shared<GainArgs>();
  CLI::App* command =
      app.add_subcommand("gain", "Show or set the five volume levels of a gain_table.bin");
  AddFileArgument(*command, args->file, "The gain_table.bin to read")->required();
  CLI::Option* out = AddOutOption(*command, args->common);
  command->add_option("--set", args->sets, "ROW=LEVEL: set row 1 to 5 to a level of 0 to 8")
      ->check(AssignmentCheck("ROW=LEVEL", 1, rows,
                              [](const std::string& level) {
                                // An empty string means the level is accepted. The comparison adds
                                // kMaxLevel to the character '0', so it works only while the
                                // highest level is a single digit.
                                return level.size() == 1 && level[0] >= '0' &&
                                               level[0] <= '0' + formats::kMaxLevel
                                           ? std::string()
                                           : "LEVEL runs from 0 to 8, not \"" + level + "\"";
                              }))
      ->needs(out);
  AddForceFlag(*command, args->common);
  AddJsonFlag(*command, args->common);
  command->footer(
      "Rows: 1 earpiece (byte 13), 2 inner keypad (25), 3 speakerphone (49), 4 ringtone and\n"
      "video (73), 5 system tone (78). Levels are shown as stored, also above 8; only a row\n"
      "that is set changes. Every other byte is written back as read.\n\n"
      "Examples:\n"
      "  seemtool gain gain_table.bin\n"
      "  seemtool gain gain_table.bin --set 1=6 --set 5=0 -o gain_table.bin");
  // The options write into args by reference, so the callback holds a shared copy of the pointer
  // to keep it alive after this function returns.
  command->callback([args] { RunGain(*args); });
}

}  // namespace cli

#include <memory>
#include <string>
#include <vector>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "formats/json_writer.h"
#include "formats/kinds.h"
#include "gain/gain_table.h"

namespace cli {
namespace {

struct GainArgs {
  CommonOptions common;
  std::string file;
  std::vector<std::string> sets;
};

void RunGain(const GainArgs& args) {
  seemio::FileSession session;
  formats::Document document = ReadDocument(formats::GainTable(), args.file, session);
  const std::vector<formats::Field> fields = document.Fields();
  for (const std::string& text : args.sets) {
    const auto [row, level] = SplitAssignment(text);
    SetField(document, fields[static_cast<std::size_t>(row - 1)], std::int64_t{std::stoi(level)},
             args.file);
  }
  if (!args.common.out.empty()) {
    Save(args.common, session, document);
    return;
  }
  const auto level_of = [&](int row) {
    return std::get<std::int64_t>(document.Get(fields[static_cast<std::size_t>(row - 1)]));
  };
  if (args.common.json) {
    JsonWriter json;
    json.BeginObject().Field("length", document.Buffer().Length()).Key("levels").BeginArray();
    for (int row = 1; row <= gain::kRowCount; ++row) {
      const gain::TGainRow& info = gain::kGainRows[static_cast<std::size_t>(row - 1)];
      json.BeginObject()
          .Field("key", info.Key)
          .Field("row", row)
          .Field("offset", static_cast<unsigned long>(info.Offset))
          .Field("label", CodesToUtf8(info.Label))
          .Field("value", static_cast<long>(level_of(row)))
          .EndObject();
    }
    PrintLine(json.EndArray().EndObject().Text());
    return;
  }
  for (int row = 1; row <= gain::kRowCount; ++row) {
    const gain::TGainRow& info = gain::kGainRows[static_cast<std::size_t>(row - 1)];
    PrintLine(std::to_string(row) + " " + ShownText(info.Label) + " " +
              std::to_string(level_of(row)) + "  (offset " + std::to_string(info.Offset) + ")");
  }
}

}  // namespace

void AddGainCommand(CLI::App& app) {
  auto args = std::make_shared<GainArgs>();
  CLI::App* command =
      app.add_subcommand("gain", "Show or set the five volume levels of a gain_table.bin");
  AddFileArgument(*command, args->file, "The gain_table.bin to read")->required();
  CLI::Option* out = AddOutOption(*command, args->common);
  command->add_option("--set", args->sets, "ROW=LEVEL: set row 1 to 5 to a level of 0 to 8")
      ->check(AssignmentCheck("ROW=LEVEL", 1, gain::kRowCount,
                              [](const std::string& level) {
                                return level.size() == 1 && level[0] >= '0' &&
                                               level[0] <= '0' + gain::kMaxLevel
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
  command->callback([args] { RunGain(*args); });
}

}  // namespace cli

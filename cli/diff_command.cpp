#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "cli/json_writer.h"
#include "colours/colour_scheme.h"
#include "colours/scheme_changes.h"
#include "display/lcd_text_changes.h"
#include "display/option_changes.h"
#include "display/seem_text.h"
#include "display/startup_options.h"
#include "features/feature_buffer.h"
#include "features/feature_changes.h"
#include "gain/gain_changes.h"
#include "gain/gain_table.h"
#include "menu/menu_changes.h"
#include "menu/menu_file.h"
#include "seemio/changes.h"
#include "seemio/file_access.h"

namespace cli {
namespace {

using Bytes = std::vector<std::uint8_t>;
using ChangesOf = std::function<std::vector<seemio::Change>(std::span<const std::uint8_t>,
                                                            std::span<const std::uint8_t>)>;

// Each kind reads its files with the limits of its own command, so diff refuses what that
// command refuses.
struct Kind {
  std::function<Bytes(const std::string& path)> read;
  ChangesOf changes;
};

std::function<Bytes(const std::string&)> ReadUpTo(std::size_t capacity,
                                                  const QString& limit_text = {}) {
  return [capacity, limit_text](const std::string& path) {
    return seemio::ReadWholeFile(ToPath(path), capacity, limit_text);
  };
}

Bytes ReadMenu(const std::string& path) {
  Bytes bytes = seemio::ReadWholeFile(ToPath(path), menu::kMenuCapacity);
  const menu::TMenuFile file;
  if (const std::string refusal = file.LoadRefusal(bytes.size()); !refusal.empty()) {
    throw ContentError("Could not read " + path + ": " + refusal);
  }
  return bytes;
}

const std::map<std::string, Kind>& Kinds() {
  static const std::map<std::string, Kind> kinds{
      {"features", {ReadUpTo(features::FeatureBuffer::kCapacity), features::FeatureChanges}},
      {"options", {ReadUpTo(display::kStartupOptionsCapacity), display::OptionChanges}},
      {"lcd-text", {ReadUpTo(display::kTextFileCapacity), display::LcdTextChanges}},
      {"gain", {ReadUpTo(gain::kGainCapacity), gain::GainChanges}},
      {"menu", {ReadMenu, menu::MenuChanges}},
      {"scheme",
       {ReadUpTo(colours::kSchemeSize,
                 QStringLiteral("a colour scheme is %1 bytes").arg(colours::kSchemeSize)),
        colours::SchemeChanges}},
  };
  return kinds;
}

// UTF-8 text for the terminal with control characters (C0, DEL, C1) shown as \xHH, as the
// other commands show names read from files.
std::string ShownUtf8(const std::string& utf8) {
  std::string shown;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    auto code = static_cast<unsigned char>(utf8[i]);
    const bool c1 = code == 0xC2 && i + 1 < utf8.size() &&
                    static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(utf8[i + 1]) <= 0x9F;
    if (c1) code = static_cast<unsigned char>(utf8[++i]);
    if (code < 0x20 || code == 0x7F || c1) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", code);
      shown += escaped;
    } else {
      shown += static_cast<char>(code);
    }
  }
  return shown;
}

void Value(JsonWriter& json, const seemio::ChangeValue& value) {
  if (const bool* on = std::get_if<bool>(&value)) {
    json.Bool(*on);
  } else if (const std::int64_t* number = std::get_if<std::int64_t>(&value)) {
    json.Number(*number);
  } else {
    json.String(std::get<std::string>(value));
  }
}

std::string Json(const std::string& kind, const std::vector<seemio::Change>& changes) {
  JsonWriter json;
  json.BeginObject().Field("kind", kind).Key("changes").BeginArray();
  for (const seemio::Change& change : changes) {
    json.BeginObject().Key("field");
    change.field.empty() ? json.Null() : json.String(change.field);
    json.Key("offset");
    change.offset ? json.Number(static_cast<std::int64_t>(*change.offset)) : json.Null();
    json.Key("bit");
    change.bit ? json.Number(*change.bit) : json.Null();
    json.Key("before");
    Value(json, change.before);
    json.Key("after");
    Value(json, change.after);
    json.EndObject();
  }
  return json.EndArray().EndObject().Text();
}

struct DiffArgs {
  CommonOptions common;
  std::string kind;
  std::string before;
  std::string after;
};

int RunDiff(const DiffArgs& args) {
  const Kind& kind = Kinds().at(args.kind);
  const Bytes before = kind.read(args.before);
  const Bytes after = kind.read(args.after);
  const std::vector<seemio::Change> changes = kind.changes(before, after);
  if (args.common.json) {
    PrintLine(Json(args.kind, changes));
  } else {
    for (const seemio::Change& change : changes) PrintLine(ShownUtf8(seemio::ChangeText(change)));
  }
  return changes.empty() ? 0 : 3;
}

}  // namespace

void AddDiffCommand(CLI::App& app, int& exit_code) {
  auto args = std::make_shared<DiffArgs>();
  CLI::App* command = app.add_subcommand(
      "diff", "Show what differs between two files of one kind, as the editors' Changes lists");
  std::vector<std::string> names;
  for (const auto& [name, kind] : Kinds()) names.push_back(name);
  command->add_option("KIND", args->kind, "features, options, gain, menu, scheme or lcd-text")
      ->required()
      ->check(CLI::IsMember(names));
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
      "--json view; a byte no field shows has \"field\": null.\n"
      "Exit codes: 0 the files hold the same values, 3 they differ, 1 a file or content\n"
      "error, 2 a usage error.\n\n"
      "Examples:\n"
      "  seemtool diff features 0032_0001.seem.orig 0032_0001.seem\n"
      "  seemtool diff scheme night.sch day.sch --json\n"
      "  seemtool diff gain old/gain_table.bin gain_table.bin && echo unchanged");
  command->callback([args, &exit_code] { exit_code = RunDiff(*args); });
}

}  // namespace cli

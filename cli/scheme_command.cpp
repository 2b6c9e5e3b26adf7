#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "cli/json_writer.h"
#include "colours/colour_scheme.h"
#include "colours/integer_text.h"
#include "colours/scheme_entries.h"
#include "seemio/file_access.h"

namespace cli {
namespace {

struct SchemeArgs {
  CommonOptions common;
  std::string file;
  bool create_new = false;
  std::optional<std::string> name;
  std::vector<std::string> colours, extras;
};

// "ENTRY=VALUE" with ENTRY from 1 to 49.
std::pair<std::size_t, std::string> EntryAssignment(const std::string& text, const char* option) {
  const std::size_t equals = text.find('=');
  const std::string entry = text.substr(0, equals);
  if (equals == std::string::npos || entry.empty() || entry.size() > 2 ||
      !std::all_of(entry.begin(), entry.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
      std::stoi(entry) < 1 || std::stoi(entry) > static_cast<int>(colours::kEntryCount)) {
    throw UsageError(std::string(option) + " takes ENTRY=VALUE with ENTRY from 1 to 49, not \"" +
                     text + "\"");
  }
  return {static_cast<std::size_t>(std::stoi(entry)) - 1, text.substr(equals + 1)};
}

std::string HtmlColour(const colours::ColorEntry& entry) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", entry.Red, entry.Green, entry.Blue);
  return text;
}

void RunScheme(const SchemeArgs& args) {
  if (args.create_new == !args.file.empty()) {
    throw UsageError("give either a spcolor.sch FILE to read or --new");
  }
  const bool changes = args.name || !args.colours.empty() || !args.extras.empty();
  if ((changes || args.create_new) && args.common.out.empty()) {
    throw UsageError("changes and --new need -o OUT");
  }
  // A file shorter than the scheme fills the start of the new-scheme image, as the window does.
  colours::SchemeImage image = colours::NewSchemeImage();
  if (!args.create_new) {
    const auto bytes = seemio::ReadFilePrefix(ToPath(args.file), colours::kSchemeSize);
    std::copy(bytes.begin(), bytes.end(), image.begin());
  }
  colours::ColorScheme scheme = colours::DecodeColorScheme(image);
  if (args.name) scheme.StyleName = Utf8ToCodes(*args.name, "The style name");
  for (const std::string& text : args.colours) {
    const auto [entry, value] = EntryAssignment(text, "--colour");
    if (value.size() != 7 || value[0] != '#' ||
        value.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
      throw UsageError("--colour takes a colour as #RRGGBB, not \"" + value + "\"");
    }
    const auto rgb = static_cast<std::uint32_t>(std::stoul(value.substr(1), nullptr, 16));
    scheme.Entries[entry].Red = static_cast<std::uint8_t>(rgb >> 16);
    scheme.Entries[entry].Green = static_cast<std::uint8_t>(rgb >> 8);
    scheme.Entries[entry].Blue = static_cast<std::uint8_t>(rgb);
  }
  for (const std::string& text : args.extras) {
    const auto [entry, value] = EntryAssignment(text, "--extra");
    const std::optional<std::int32_t> number = colours::ParseInteger(value);
    if (!number) throw ContentError("'" + value + "' is not a valid integer value");
    scheme.Entries[entry].Extra = static_cast<std::uint8_t>(*number & 0xFF);  // 300 gives 44
  }

  if (!args.common.out.empty()) {
    RequireAtMost(scheme.StyleName, colours::kMaxStyleNameLength, "The style name");
    Save(args.common.out, colours::EncodeColorScheme(scheme, image));
    return;
  }
  if (args.common.json) {
    JsonWriter json;
    json.BeginObject()
        .Field("style_name", CodesToUtf8(scheme.StyleName))
        .Key("entries")
        .BeginArray();
    for (std::size_t i = 0; i < colours::kEntryCount; ++i) {
      const colours::ColorEntry& entry = scheme.Entries[i];
      json.BeginObject()
          .Field("entry", colours::kSchemeEntries[i].number)
          .Field("caption", CodesToUtf8(colours::kSchemeEntries[i].caption))
          .Field("red", static_cast<int>(entry.Red))
          .Field("green", static_cast<int>(entry.Green))
          .Field("blue", static_cast<int>(entry.Blue))
          .Field("extra", static_cast<int>(entry.Extra))
          .EndObject();
    }
    PrintLine(json.EndArray().EndObject().Text());
    return;
  }
  PrintLine("Style Name: " + CodesToUtf8(scheme.StyleName));
  for (std::size_t i = 0; i < colours::kEntryCount; ++i) {
    char number[4];
    std::snprintf(number, sizeof number, "%2d", colours::kSchemeEntries[i].number);
    char extra[4];
    std::snprintf(extra, sizeof extra, "%3d", scheme.Entries[i].Extra);
    PrintLine(std::string(number) + " " + HtmlColour(scheme.Entries[i]) + " " + extra + "  " +
              CodesToUtf8(colours::kSchemeEntries[i].caption));
  }
}

}  // namespace

void AddSchemeCommand(CLI::App& app) {
  auto args = std::make_shared<SchemeArgs>();
  CLI::App* command =
      app.add_subcommand("scheme", "Show, change or create a colour scheme (spcolor.sch)");
  command->add_option("FILE", args->file, "The spcolor.sch to read");
  command->add_flag("--new", args->create_new, "Start from the new-scheme image instead of a file");
  command->add_option("--name", args->name, "The style name, at most 21 characters");
  command->add_option("--colour", args->colours, "ENTRY=#RRGGBB: an entry's colour, as in HTML");
  command->add_option("--extra", args->extras,
                      "ENTRY=N: an entry's extra value; decimal, or hex after $, x or 0x; "
                      "the low 8 bits are kept (300 gives 44)");
  AddOutOption(*command, args->common);
  AddJsonFlag(*command, args->common);
  command->footer(
      "A scheme is 304 bytes: a header, the style name, a trail byte and 63 slots, 49 of them\n"
      "colours (red, green, blue, extra). Changes are written onto the file's own bytes, so the\n"
      "header, trail byte and hidden slots stay as read; --new writes onto the new-scheme "
      "image.\n\n"
      "Examples:\n"
      "  seemtool scheme spcolor.sch --json\n"
      "  seemtool scheme spcolor.sch --colour 1=#FF8000 --extra 1=7 -o spcolor.sch\n"
      "  seemtool scheme --new --name Night -o spcolor.sch");
  command->callback([args] { RunScheme(*args); });
}

}  // namespace cli

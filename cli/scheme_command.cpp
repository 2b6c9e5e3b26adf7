#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "cli/companion.h"
#include "formats/json_writer.h"
#include "colours/colour_scheme.h"
#include "colours/integer_text.h"
#include "colours/preview_views.h"
#include "colours/scheme_entries.h"
#include "formats/kinds.h"
#include "formats/scheme_fields.h"
#include "seemio/codes.h"

namespace cli {
namespace {

struct SchemeArgs {
  CommonOptions common;
  std::string file;
  bool create_new = false;
  std::optional<std::string> name;
  std::vector<std::string> colours, extras;
  std::string preview;  // the PNG to draw the scheme into
  std::string view = "all";
  int scale = 1;
};

std::string ViewNames() {
  std::string names;
  for (colours::PreviewView view : colours::kPreviewViews) {
    names += std::string(colours::PreviewViewName(view)) + ", ";
  }
  return names + "all";
}

// Two paths that name one file: the same file on disk (through links and hard links too),
// or, where none stands yet, the same place.
bool SamePlace(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path x = ToPath(a);
  const fs::path y = ToPath(b);
  if (fs::equivalent(x, y, error) && !error) return true;
  const fs::path x_place = fs::weakly_canonical(fs::absolute(x, error), error);
  const fs::path y_place = fs::weakly_canonical(fs::absolute(y, error), error);
  return !error && x_place == y_place;
}

// The preview is never written over the scheme it draws or the scheme being saved.
void CheckPreviewPath(const SchemeArgs& args) {
  if (args.preview.empty()) return;
  for (const auto& [other, role] : {std::pair{&args.file, "the scheme it reads"},
                                    std::pair{&args.common.out, "the output file"}}) {
    if (!other->empty() && *other != "-" && SamePlace(args.preview, *other)) {
      throw UsageError("--preview " + Shown(args.preview) + " is " + role +
                       "; draw the preview into a file of its own");
    }
  }
}

void WritePreview(const SchemeArgs& args, const formats::Document& document) {
  const std::vector<std::uint8_t> png =
      RunCompanion("seemtool-preview", {args.view, std::to_string(args.scale)}, document.Bytes());
  Save(args.preview, png);
}

void RunScheme(const SchemeArgs& args) {
  if (args.create_new == !args.file.empty()) {
    throw UsageError("give either a spcolor.sch FILE to read or --new");
  }
  // A change goes somewhere: into a file, into a preview, or both.
  if (args.common.out.empty() && args.preview.empty()) {
    const char* option = args.create_new         ? "--new"
                         : args.name             ? "--name"
                         : !args.colours.empty() ? "--colour"
                         : !args.extras.empty()  ? "--extra"
                                                 : nullptr;
    if (option) throw UsageError(std::string(option) + " requires --output or --preview");
  }
  CheckPreviewPath(args);
  const formats::Format& format = formats::ColourScheme();
  seemio::FileSession session;
  formats::Document document(format);
  if (args.create_new) {
    document.StartNew();
  } else {
    document = ReadDocument(format, args.file, session);
  }
  const std::string file = args.create_new ? std::string("the new scheme") : args.file;
  if (args.name) {
    const std::string name = GivenText(*args.name);
    if (const std::string refusal = colours::StyleNameRefusal(name); !refusal.empty()) {
      throw ContentError(refusal);
    }
    SetField(document, *document.Find(formats::kStyleNameKey), name, file);
  }
  for (const std::string& text : args.colours) {
    const auto [entry, value] = SplitAssignment(text);
    const colours::SchemeEntry& row = colours::kSchemeEntries[static_cast<std::size_t>(entry - 1)];
    SetField(document, *document.Find(formats::ColourKey(row)), value, file);
  }
  for (const std::string& text : args.extras) {
    const auto [entry, value] = SplitAssignment(text);
    const colours::SchemeEntry& row = colours::kSchemeEntries[static_cast<std::size_t>(entry - 1)];
    // The parser has checked that it is an integer; 300 gives 44.
    SetField(document, *document.Find(formats::ExtraKey(row)),
             std::int64_t{*colours::ExtraFromText(value)}, file);
  }

  if (!args.preview.empty()) {
    WritePreview(args, document);
    if (args.common.out.empty() && !args.common.json) return;
  }
  if (!args.common.out.empty()) {
    Save(args.common, session, document);
    return;
  }
  const colours::SchemeImage image = [&] {
    colours::SchemeImage bytes{};
    std::copy(document.Bytes().begin(), document.Bytes().end(), bytes.begin());
    return bytes;
  }();
  const colours::ColorScheme scheme = colours::DecodeColorScheme(image);
  if (args.common.json) {
    JsonWriter json;
    json.BeginObject()
        .Field("style_name", scheme.StyleName)
        .Field("style_name_key", formats::kStyleNameKey)
        .Key("entries")
        .BeginArray();
    for (std::size_t i = 0; i < colours::kEntryCount; ++i) {
      const colours::ColorEntry& entry = scheme.Entries[i];
      const colours::SchemeEntry& row = colours::kSchemeEntries[i];
      json.BeginObject()
          .Field("key", formats::ColourKey(row))
          .Field("extra_key", formats::ExtraKey(row))
          .Field("entry", row.number)
          .Field("caption", CodesToUtf8(row.caption))
          .Field("red", static_cast<int>(entry.Red))
          .Field("green", static_cast<int>(entry.Green))
          .Field("blue", static_cast<int>(entry.Blue))
          .Field("extra", static_cast<int>(entry.Extra))
          .EndObject();
    }
    PrintLine(json.EndArray().EndObject().Text());
    return;
  }
  PrintLine("Style Name: " + seemio::ShownText(scheme.StyleName));
  for (std::size_t i = 0; i < colours::kEntryCount; ++i) {
    char number[4];
    std::snprintf(number, sizeof number, "%2d", colours::kSchemeEntries[i].number);
    char extra[4];
    std::snprintf(extra, sizeof extra, "%3d", scheme.Entries[i].Extra);
    PrintLine(std::string(number) + " " + colours::HtmlColour(scheme.Entries[i]) + " " + extra +
              "  " + ShownText(colours::kSchemeEntries[i].caption));
  }
}

}  // namespace

void AddSchemeCommand(CLI::App& app) {
  auto args = std::make_shared<SchemeArgs>();
  CLI::App* command =
      app.add_subcommand("scheme", "Show, change or create a colour scheme (spcolor.sch)");
  CLI::Option* file = AddFileArgument(*command, args->file, "The spcolor.sch to read");
  AddOutOption(*command, args->common);
  command->add_flag("--new", args->create_new, "Start from the new-scheme image instead of a file")
      ->excludes(file);
  command->add_option("--name", args->name, "The style name, at most 21 characters");
  const int entries = static_cast<int>(colours::kEntryCount);
  command->add_option("--colour", args->colours, "ENTRY=#RRGGBB: an entry's colour, as in HTML")
      ->check(AssignmentCheck("ENTRY=#RRGGBB", 1, entries, [](const std::string& value) {
        colours::ColorEntry entry;
        return colours::SetHtmlColour(entry, value) ? std::string()
                                                    : "a colour is #RRGGBB, not \"" + value + "\"";
      }));
  command
      ->add_option("--extra", args->extras,
                   "ENTRY=N: an entry's extra value; decimal, or hex after $, x or 0x; "
                   "the low 8 bits are kept (300 gives 44)")
      ->check(AssignmentCheck("ENTRY=N", 1, entries, [](const std::string& value) {
        return colours::ExtraFromText(value) ? std::string()
                                             : "'" + value + "' is not a valid integer value";
      }));
  CLI::Option* preview =
      command
          ->add_option("--preview", args->preview,
                       "OUT.png: draw the scheme, with the changes given, on the handset's "
                       "screens; never the scheme read or written")
          ->check(PathCheck("preview"));
  std::vector<std::string> views;
  for (colours::PreviewView view : colours::kPreviewViews)
    views.push_back(colours::PreviewViewName(view));
  views.push_back("all");
  command
      ->add_option("--view", args->view,
                   "The screen to draw: " + ViewNames() + " (all side by side; the default)")
      ->check(CLI::IsMember(views))
      ->needs(preview);
  command->add_option("--scale", args->scale, "Pixels per screen pixel, 1 to 8 (default 1)")
      ->check(CLI::Range(1, 8))
      ->needs(preview);
  AddForceFlag(*command, args->common);
  AddJsonFlag(*command, args->common);
  command->footer(
      "A scheme is 304 bytes: a header, the style name, a trail byte and 63 slots, 49 of them\n"
      "colours (red, green, blue, extra). Changes are written onto the file's own bytes, so the\n"
      "header, trail byte and hidden slots stay as read; --new writes onto the new-scheme "
      "image,\nand so does the missing end of a shorter file.\n\n"
      "Examples:\n"
      "  seemtool scheme spcolor.sch --json\n"
      "  seemtool scheme spcolor.sch --colour 1=#FF8000 --extra 1=7 -o spcolor.sch\n"
      "  seemtool scheme --new --name Night -o spcolor.sch\n"
      "  seemtool scheme spcolor.sch --colour 2=#102040 --preview menu.png --view menu --scale 2");
  command->callback([args] { RunScheme(*args); });
}

}  // namespace cli

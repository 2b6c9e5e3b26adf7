#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "cli/json_writer.h"
#include "colours/colour_scheme.h"
#include "colours/integer_text.h"
#include "colours/scheme_entries.h"
#include "colours/scheme_preview.h"
#include "seemio/file_access.h"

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

// Painting text needs a QGuiApplication. It is made only for a preview and always on the
// offscreen platform: the tool never shows a window, so it must not need a display.
void EnsureGuiApplication() {
  if (QCoreApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "seemtool";
  static char* argv[] = {name, nullptr};
  // Left to the end of the process: destroyed among the static objects, it would outlive
  // parts of Qt it needs.
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  Q_UNUSED(app);
}

void WritePreview(const SchemeArgs& args, const colours::ColorScheme& scheme) {
  EnsureGuiApplication();
  const std::optional<colours::PreviewView> view = colours::PreviewViewNamed(args.view);
  const QImage image = view ? colours::RenderPreview(scheme, *view, args.scale)
                            : colours::RenderPreviewSheet(scheme, args.scale);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) throw ContentError("The preview could not be drawn as PNG");
  Save(args.preview, std::span(reinterpret_cast<const std::uint8_t*>(png.constData()),
                               static_cast<std::size_t>(png.size())));
}

std::string ViewNames() {
  std::string names;
  for (colours::PreviewView view : colours::kPreviewViews) {
    names += std::string(colours::PreviewViewName(view)) + ", ";
  }
  return names + "all";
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
  // Every value is taken before the file is read.
  std::optional<std::string> name;
  if (args.name) name = Utf8ToCodes(*args.name, "The style name");
  std::vector<std::pair<std::size_t, colours::ColorEntry>> colour_values;
  for (const std::string& text : args.colours) {
    const auto [entry, value] = SplitAssignment(text);
    colours::ColorEntry colour;
    colours::SetHtmlColour(colour, value);  // the parser has checked it
    colour_values.emplace_back(static_cast<std::size_t>(entry - 1), colour);
  }
  std::vector<std::pair<std::size_t, std::uint8_t>> extras;
  for (const std::string& text : args.extras) {
    const auto [entry, value] = SplitAssignment(text);
    const std::optional<std::int32_t> number = colours::ParseInteger(value);
    if (!number) throw ContentError("'" + value + "' is not a valid integer value");
    extras.emplace_back(static_cast<std::size_t>(entry - 1),
                        static_cast<std::uint8_t>(*number & 0xFF));  // 300 gives 44
  }

  // A file shorter than the scheme fills the start of the new-scheme image, as the window does.
  colours::SchemeImage image = colours::NewSchemeImage();
  ReadSource source{args.file, {}};
  if (!args.create_new) {
    source.bytes = seemio::ReadWholeFile(
        ToPath(args.file), colours::kSchemeSize,
        QStringLiteral("a colour scheme is %1 bytes").arg(colours::kSchemeSize));
    std::copy(source.bytes.begin(), source.bytes.end(), image.begin());
  }
  colours::ColorScheme scheme = colours::DecodeColorScheme(image);
  if (name) scheme.StyleName = *name;
  for (const auto& [entry, colour] : colour_values) {
    colours::SetRgb(scheme.Entries[entry], colour.Red, colour.Green, colour.Blue);
  }
  for (const auto& [entry, extra] : extras) scheme.Entries[entry].Extra = extra;

  if (!args.preview.empty()) {
    WritePreview(args, scheme);
    if (args.common.out.empty() && !args.common.json) return;
  }
  if (!args.common.out.empty()) {
    // A name read from another program's file can be longer than a scheme holds; it is
    // never cut, so only a new name lets the other changes be saved.
    if (!name && scheme.StyleName.size() > colours::kMaxStyleNameLength) {
      throw ContentError(
          "The style name read from " + args.file + " has " +
          std::to_string(scheme.StyleName.size()) + " characters; it holds at most " +
          std::to_string(colours::kMaxStyleNameLength) + ": give a shorter one with --name");
    }
    RequireAtMost(scheme.StyleName, colours::kMaxStyleNameLength, "The style name");
    if (args.create_new) {
      Save(args.common.out, colours::EncodeColorScheme(scheme, image));
    } else {
      Save(args.common, source, colours::EncodeColorScheme(scheme, image));
    }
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
  PrintLine("Style Name: " + ShownText(scheme.StyleName));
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
      ->check(AssignmentCheck("ENTRY=N", 1, entries));
  CLI::Option* preview =
      command->add_option("--preview", args->preview,
                          "OUT.png: draw the scheme, with the changes given, on the handset's "
                          "screens");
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
      "image.\n\n"
      "Examples:\n"
      "  seemtool scheme spcolor.sch --json\n"
      "  seemtool scheme spcolor.sch --colour 1=#FF8000 --extra 1=7 -o spcolor.sch\n"
      "  seemtool scheme --new --name Night -o spcolor.sch\n"
      "  seemtool scheme spcolor.sch --colour 2=#102040 --preview menu.png --view menu --scale 2");
  command->callback([args] { RunScheme(*args); });
}

}  // namespace cli

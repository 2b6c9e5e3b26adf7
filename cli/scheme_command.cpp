/*
 * Adds the scheme subcommand, which reads a colour scheme or starts a new one, applies a name,
 * colours and extras to it, and then draws, saves or prints it. RunScheme settles conflicts
 * between options before it touches a file, and makes its changes through a Document, so the
 * preview and the saved file both show them. The drawing is left to a separate program that
 * receives the scheme's bytes. Printing happens when there is no output file, and after a preview
 * only with --json.
 */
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
#include "formats/colour_scheme.h"
#include "formats/integer_text.h"
#include "formats/json_writer.h"
#include "formats/kinds.h"
#include "formats/preview_views.h"
#include "formats/scheme_fields.h"
#include "seemio/codes.h"

namespace cli {
namespace {

// What the options fill in. Which combinations make sense is decided partly by the parser's
// excludes and needs, and partly at the start of RunScheme.
struct SchemeArgs {
  CommonOptions common;
  std::string file;
  bool create_new = false;
  // Optional, so that an empty name given on purpose differs from no --name at all.
  std::optional<std::string> name;
  std::vector<std::string> colours, extras;
  std::string preview;  // the PNG to draw the scheme into
  std::string view = "all";
  int scale = 1;
};

// Builds the list for the help text. "all" is added by hand because it is not one of the views in
// kPreviewViews.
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
  // This comparison needs files that exist; an output still to be created falls through to the
  // comparison of paths below.
  if (fs::equivalent(x, y, error) && !error) return true;
  // absolute gives a relative path its folder, and weakly_canonical resolves the part that exists
  // and tidies the rest. With no folder named out, out/../a.png and a.png thus come to the same
  // place.
  const fs::path x_place = fs::weakly_canonical(fs::absolute(x, error), error);
  const fs::path y_place = fs::weakly_canonical(fs::absolute(y, error), error);
  return !error && x_place == y_place;
}

// The preview is never written over the scheme it draws or the scheme being saved.
void CheckPreviewPath(const SchemeArgs& args) {
  if (args.preview.empty()) return;
  // Each path is paired with the words that describe it in the message. An empty path was not
  // given and "-" is a standard stream, so neither is compared.
  for (const auto& [other, role] : {std::pair{&args.file, "the scheme it reads"},
                                    std::pair{&args.common.out, "the output file"}}) {
    if (!other->empty() && *other != "-" && SamePlace(args.preview, *other)) {
      throw UsageError("--preview " + Shown(args.preview) + " is " + role +
                       "; draw the preview into a file of its own");
    }
  }
}

// The view and scale become the two arguments seemtool-preview expects, and the scheme goes to it
// as bytes. That program refuses any input that is not 304 bytes long.
void WritePreview(const SchemeArgs& args, const formats::Document& document) {
  const std::vector<std::uint8_t> png =
      RunCompanion("seemtool-preview", {args.view, std::to_string(args.scale)}, document.Bytes());
  Save(args.preview, png);
}

void RunScheme(const SchemeArgs& args) {
  // The two sides are equal when both or neither are given, so exactly one source passes: --new
  // with a file compares true with true, and nothing at all false with false.
  if (args.create_new == !args.file.empty()) {
    throw UsageError("give either a spcolor.sch FILE to read or --new");
  }
  // A change goes somewhere: into a file, into a preview, or both.
  if (args.common.out.empty() && args.preview.empty()) {
    // Picks the first option that asks for a change, to name it in the message. A null pointer
    // means the scheme is only to be shown, which needs no destination.
    const char* option = args.create_new         ? "--new"
                         : args.name             ? "--name"
                         : !args.colours.empty() ? "--colour"
                         : !args.extras.empty()  ? "--extra"
                                                 : nullptr;
    if (option) throw UsageError(std::string(option) + " requires --output or --preview");
  }
  // Checked before anything is read or written, so a clash of paths leaves the files alone.
  CheckPreviewPath(args);
  const formats::Format& format = formats::ColourScheme();
  formats::DocumentFile read(format);
  read.Doc().KeepHistory(false);
  if (args.create_new) {
    read.StartNew();
  } else {
    read = ReadDocument(format, args.file);
  }
  // Taken only after the source is settled, because reading a file assigns a whole new object to
  // read.
  formats::Document& document = read.Doc();
  const std::string file = args.create_new ? std::string("the new scheme") : args.file;
  // The code below relies on the order of this list: the style name first, then for each entry its
  // colour followed by its extra.
  const std::vector<formats::Field> fields = format.ListedFields(document.Buffer());
  // The colour box or extra field of entry N, as the window numbers its rows.
  const auto entry_field = [&](int entry, formats::ControlKind control) {
    // The number alone does not single out a field, since an entry's colour and extra share it.
    // The control kind tells them apart, and fields without a group are passed over.
    for (const formats::Field& field : fields) {
      if (field.order == entry && field.control_kind == control && !field.group.empty()) {
        return field;
      }
    }
    throw UsageError("a scheme has no entry " + std::to_string(entry));
  };
  if (args.name) {
    const std::string name = GivenText(*args.name);
    const formats::Field& field = fields.front();
    // Unlike colours and extras, the name has no check on its option, so it is tested here and a
    // refusal ends as a content error.
    if (const std::string refusal = format.Refuse(field, name); !refusal.empty()) {
      throw ContentError(refusal);
    }
    SetField(document, field, name, file);
  }
  // Assignments are applied in the order given, so for an entry named twice the later colour is
  // set last. Extras follow in their own loop and go to a different field.
  for (const std::string& text : args.colours) {
    const auto [entry, value] = SplitAssignment(text);
    SetField(document, entry_field(entry, formats::ControlKind::kColourBox), value, file);
  }
  for (const std::string& text : args.extras) {
    const auto [entry, value] = SplitAssignment(text);
    // The parser has checked that it is an integer; 300 gives 44.
    SetField(document, entry_field(entry, formats::ControlKind::kLineEdit),
             std::int64_t{*colours::ExtraFromText(value)}, file);
  }

  // The preview comes before the save: if drawing it throws, the scheme file is not written
  // either.
  if (!args.preview.empty()) {
    WritePreview(args, document);
    // A preview alone is a complete result. With --json the listing is still printed, unless an
    // output file is given, which ends the command after saving.
    if (args.common.out.empty() && !args.common.json) return;
  }
  if (!args.common.out.empty()) {
    Save(args.common, read);
    return;
  }
  // The style name, then each entry's colour and extra on one line.
  const formats::Field& style = fields.front();
  const std::string style_name = std::get<std::string>(document.Get(style));
  JsonWriter json;
  if (args.common.json) {
    // The object and its array stay open through the loop below and are closed after it. In text
    // mode the writer is left unused.
    json.BeginObject()
        .Field("style_name", style_name)
        .Field("style_name_key", style.key)
        .Key(format.Description().listing)
        .BeginArray();
  } else {
    PrintLine(style.screen_caption + seemio::ShownText(style_name));
  }
  // Starts after the style name and takes fields in pairs: with five fields, i is 1 and then 3.
  // Testing i + 1 keeps the second read of a pair inside the list.
  for (std::size_t i = 1; i + 1 < fields.size(); i += 2) {
    const formats::Field& colour = fields[i];
    const formats::Field& extra_field = fields[i + 1];
    // The document gives a colour as text, so it is parsed back into its red, green and blue
    // parts. The dereference relies on that text being one ColourNamed can read.
    const colours::ColorEntry entry =
        *formats::ColourNamed(std::get<std::string>(document.Get(colour)));
    const auto extra = static_cast<int>(std::get<std::int64_t>(document.Get(extra_field)));
    if (args.common.json) {
      json.BeginObject()
          .Field("key", colour.key)
          .Field("extra_key", extra_field.key)
          .Field("entry", colour.order)
          .Field("caption", colour.screen_caption)
          .Field("red", static_cast<int>(entry.Red))
          .Field("green", static_cast<int>(entry.Green))
          .Field("blue", static_cast<int>(entry.Blue))
          .Field("extra", extra)
          .EndObject();
      continue;
    }
    // Padded numbers keep the columns aligned: entry 1 prints as " 1" and extra 7 as "  7". Four
    // characters hold up to three digits and the ending zero, and snprintf would cut anything
    // longer.
    char number[4];
    std::snprintf(number, sizeof number, "%2d", colour.order);
    char extra_text[4];
    std::snprintf(extra_text, sizeof extra_text, "%3d", extra);
    PrintLine(std::string(number) + " " + colours::HtmlColour(entry) + " " + extra_text + "  " +
              seemio::ShownText(colour.screen_caption));
  }
  if (args.common.json) PrintLine(json.EndArray().EndObject().Text());
}

}  // namespace

// Registers the options and their checks. The checks on --colour and --extra use the same parsing
// functions RunScheme calls later, so what passes here can be read there.
void AddSchemeCommand(CLI::App& app) {
  auto args = std::make_shared<SchemeArgs>();
  CLI::App* command =
      app.add_subcommand("scheme", "Show, change or create a colour scheme (spcolor.sch)");
  // The file is not marked as required, because --new can take its place. The parser refuses both
  // together, and RunScheme also catches the case of neither.
  CLI::Option* file = AddFileArgument(*command, args->file, "The spcolor.sch to read");
  AddOutOption(*command, args->common);
  command->add_flag("--new", args->create_new, "Start from the new-scheme image instead of a file")
      ->excludes(file);
  command->add_option("--name", args->name, "The style name, at most 21 characters");
  const int entries = static_cast<int>(colours::kEntryCount);
  // The colours import and apply take, by one rule.
  command
      ->add_option("--colour", args->colours,
                   "ENTRY=COLOUR: an entry's colour, #RRGGBB as in HTML or one of the sixteen "
                   "colours' names (Black, Maroon, Green, Olive, Navy, Purple, Teal, Gray, "
                   "Silver, Red, Lime, Yellow, Blue, Fuchsia, Aqua, White)")
      ->check(AssignmentCheck("ENTRY=COLOUR", 1, entries, [](const std::string& value) {
        // An empty string tells the parser that the value is fine; any other text is the error
        // shown.
        return formats::ColourNamed(value)
                   ? std::string()
                   : "a colour is #RRGGBB or one of the sixteen colours' names, not \"" +
                         Shown(value) + "\"";
      }));
  command
      ->add_option("--extra", args->extras,
                   "ENTRY=N: an entry's extra value; decimal, or hex after $, x or 0x; "
                   "the low 8 bits are kept (300 gives 44)")
      ->check(AssignmentCheck("ENTRY=N", 1, entries, [](const std::string& value) {
        // RunScheme dereferences the result of ExtraFromText without a test, which depends on this
        // check staying in place.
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
  // Without this entry IsMember would refuse "all" when it is typed out, though it is the default
  // view.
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

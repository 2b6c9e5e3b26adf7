/*
 * Registers five commands for start-up options and short text records. options and lcd-text read a
 * file into a document and print it; options can also change it and save the result, while
 * lcd-text can write a new record without reading one. gprs and category likewise build their
 * record from nothing, and lcd-enable patches one byte of an existing file in place. The parser's
 * rules between options decide which combinations reach the Run functions, and those functions
 * rely on them.
 */
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "cli/field_listing.h"
#include "formats/json_writer.h"
#include "formats/kinds.h"
#include "seemio/codes.h"

namespace cli {
namespace {

struct OptionsArgs {
  CommonOptions common;
  std::string file;
  // Names as typed, resolved by RunOptions. The two lists are separate, so the order in which --on
  // and --off were mixed on the command line is lost.
  std::vector<std::string> on, off;
};

// Resolves the names, reads the file, applies the clicks in memory, then either saves or prints.
void RunOptions(const OptionsArgs& args) {
  const formats::Format& format = formats::StartupOptions();
  // The rows asked for, found before the file is read: a wrong name is a usage error.
  formats::Document document(format);
  std::vector<std::pair<formats::Field, bool>> clicks;
  // The --on names come first and the --off names after them, so an option named in both ends
  // cleared, whichever was typed first.
  for (const auto& [names, on] : {std::pair{&args.on, true}, std::pair{&args.off, false}}) {
    for (const std::string& name : *names) clicks.emplace_back(FindField(document, name), on);
  }
  // The fields were found in an empty document of the same format, which is why they can be
  // applied to this one.
  formats::DocumentFile file = ReadDocument(format, args.file);
  // A box already in the asked state is not clicked, so its byte keeps its value.
  for (const auto& [field, on] : clicks) SetField(file.Doc(), field, on, args.file);
  // The output path alone decides between saving and printing. --on and --off need -o, so a run
  // that gets past this branch has no clicks and prints the file as it was read.
  if (!args.common.out.empty()) {
    Save(args.common, file);
    return;
  }
  PrintFields(file.Doc(), format.Description().listing, args.common.json);
}

struct LcdTextArgs {
  CommonOptions common;
  std::string file;
  // Has no value unless --write was given, which is how RunLcdText tells writing from reading.
  std::optional<std::string> write;
};

// A new record of a text kind holding `utf8`, written to the output: a text its field cannot
// take is refused in words that begin with `what`.
void WriteTextRecord(const std::string& out, const formats::Format& kind, const std::string& utf8,
                     const std::string& what) {
  // The record starts from the kind's own new state and not from a file, so nothing from an
  // earlier output carries over.
  formats::Document document(kind);
  document.StartNew();
  const formats::Field field = document.Fields().front();
  const std::string text = GivenText(utf8);
  // An empty refusal means the text fits. Otherwise the throw comes before Set and Save, so an
  // output file that already exists is not touched by a refused text.
  if (const std::string refusal = kind.Refuse(field, text); !refusal.empty()) {
    throw ContentError(what + " " + refusal);
  }
  document.Set(field, text);
  Save(out, document.Bytes(), &kind);
}

void RunLcdText(const LcdTextArgs& args) {
  // Writing is settled first and returns without looking at `file`, which the parser does not
  // allow together with --write.
  if (args.write) {
    WriteTextRecord(args.common.out, formats::LcdText(), *args.write, "The new LCD text");
    return;
  }
  // FILE cannot be marked as required in the parser, because --write goes without it, so its
  // absence is caught here.
  if (args.file.empty()) throw UsageError("give a 0061_0001.seem FILE to read, or --write TEXT");
  const formats::DocumentFile file = ReadDocument(formats::LcdText(), args.file);
  const formats::Document& document = file.Doc();
  const formats::Field field = document.Fields().front();
  // Relies on the record's first field holding text; std::get throws if the value has another
  // type.
  const std::string text = std::get<std::string>(document.Get(field));
  if (args.common.json) {
    PrintLine(
        JsonWriter().BeginObject().Field("key", field.key).Field("text", text).EndObject().Text());
  } else {
    PrintLine(seemio::ShownText(text));
  }
}

}  // namespace

void AddDisplayCommands(CLI::App& app) {
  {
    // The options store references to these fields and fill them during parsing, after this
    // function has returned. The shared pointer copied into the callback keeps the struct alive
    // until then; a local struct would leave them dangling. The blocks below follow the same
    // pattern.
    auto args = std::make_shared<OptionsArgs>();
    CLI::App* command = app.add_subcommand(
        "options", "Show or change the five start-up options of a 004a_0001.seem");
    AddFileArgument(*command, args->file, "The 004a_0001.seem to read")->required();
    CLI::Option* out = AddOutOption(*command, args->common);
    // needs(out) makes the parser refuse a change without an output path, so a change cannot be
    // asked for and then silently dropped.
    command
        ->add_option("--on", args->on,
                     "Tick the option with this key (lock-phone-on-startup), control name or "
                     "caption")
        ->needs(out);
    command
        ->add_option("--off", args->off, "Clear the option with this key, control name or caption")
        ->needs(out);
    AddForceFlag(*command, args->common);
    AddJsonFlag(*command, args->common);
    command->footer(
        "A box is ticked when its byte is 1. Ticking writes 1; clearing writes 0, or 2 for\n"
        "\"Custom Outer LCD Text\" (byte 39). An option already in the asked state is left\n"
        "as it is. Every other byte is written back as read.\n\n"
        "Examples:\n"
        "  seemtool options 004a_0001.seem\n"
        "  seemtool options 004a_0001.seem --on CheckBox5 -o 004a_0001.seem");
    command->callback([args] { RunOptions(*args); });
  }
  {
    auto args = std::make_shared<LcdTextArgs>();
    CLI::App* command = app.add_subcommand(
        "lcd-text", "Show the outer display text of a 0061_0001.seem, or write a new one");
    CLI::Option* file = AddFileArgument(*command, args->file, "The 0061_0001.seem to read");
    CLI::Option* write =
        command->add_option("--write", args->write, "The new text, at most 16 characters");
    CLI::Option* out = AddOutOption(*command, args->common);
    // Reading shows the text and writes nothing; only --write writes, and only to -o.
    write->needs(out)->excludes(file);
    // The reverse of the rule above: without it, reading a file with -o would print the text and
    // leave the output unwritten, as RunLcdText looks at the path only when it writes.
    out->needs(write);
    AddJsonFlag(*command, args->common);
    command->footer(
        "The record is 34 bytes: each character as 00 and its 8-bit code, then 00 00, then\n"
        "FF bytes. The same record serves 0061_0001.seem and 0062_0001.seem.\n\n"
        "Examples:\n"
        "  seemtool lcd-text 0061_0001.seem\n"
        "  seemtool lcd-text --write \"Hello\" -o 0061_0001.seem");
    command->callback([args] { RunLcdText(*args); });
  }
  {
    auto file = std::make_shared<std::string>();
    CLI::App* command = app.add_subcommand(
        "lcd-enable", "Switch the custom outer display text on in a 004a_0001.seem, in place");
    AddFileArgument(*command, *file, "The 004a_0001.seem to change; it must exist")->required();
    command->footer(
        "Sets byte 39 to 1 and changes no other byte. A shorter file grows to 40 bytes with\n"
        "zero bytes in between.\n\n"
        "Example:\n"
        "  seemtool lcd-enable 004a_0001.seem");
    command->callback([file] {
      // Offset and value come from the format's own description. `on` has to stay alive through
      // the call below, which is given a view of its value and not a copy.
      const formats::BytePatch on = formats::CustomLcdTextOn();
      seemio::WriteInPlace(ToPath(*file), static_cast<std::int64_t>(on.offset),
                           std::span(&on.value, 1));
    });
  }
  {
    auto options = std::make_shared<CommonOptions>();
    CLI::App* command =
        app.add_subcommand("gprs", "Write the 01a8_0001.seem that empties the GPRS text");
    AddOutOption(*command, *options, true);
    command->footer(
        "Writes 26 bytes: 00 00 and 24 bytes FF.\n\nExample:\n  seemtool gprs -o 01a8_0001.seem");
    command->callback([options] {
      // No input is involved: the record is saved just as StartNew leaves it.
      formats::Document record(formats::GprsText());
      record.StartNew();
      Save(options->out, record.Bytes(), &formats::GprsText());
    });
  }
  {
    auto options = std::make_shared<CommonOptions>();
    auto name = std::make_shared<std::string>();
    CLI::App* command =
        app.add_subcommand("category", "Write a 0259_0005.seem naming the \"General\" category");
    command->add_option("NAME", *name, "The category name, at most 14 characters")->required();
    AddOutOption(*command, *options, true);
    command->footer(
        "Writes 30 bytes: each character as 00 and its 8-bit code, then zero bytes.\n"
        "Upload the file to the phone and restart it.\n\n"
        "Example:\n  seemtool category \"Friends\" -o 0259_0005.seem");
    command->callback([options, name] {
      // Shares the path of lcd-text --write; only the kind and the opening words of a refusal
      // differ.
      WriteTextRecord(options->out, formats::CategoryName(), *name, "The category name");
    });
  }
}

}  // namespace cli

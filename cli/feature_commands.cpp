/*
 * Shows or changes a feature file in two ways: features goes through named controls, bits through
 * the single bits of one byte. Both read the file into a document, apply the requested changes in
 * memory, and then save when -o was given or print the state when it was not. Names and offsets
 * are checked before the file is read, so a mistyped one is reported first. The parser refuses
 * changes without -o, so what gets printed is the file as it was read.
 */
#include <algorithm>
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

struct FeaturesArgs {
  CommonOptions common;
  std::string file;
  std::vector<std::string> on, off;
};

void RunFeatures(const FeaturesArgs& args) {
  const formats::Format& format = formats::FeatureBits();
  // The clicks asked for, checked before the file is read: a wrong name is a usage error.
  formats::Document document(format);
  std::vector<std::pair<formats::Field, bool>> clicks;
  // The --on names are applied before the --off names whatever their order on the command line, so
  // a check box named in both ends unchecked.
  for (const auto& [names, on] : {std::pair{&args.on, true}, std::pair{&args.off, false}}) {
    for (const std::string& name : *names) {
      formats::Field field = FindField(document, name);
      // Only switching off is refused; a radio button given with --on goes through like a check
      // box. Throwing here, while names are still being resolved, means that no click has been
      // applied yet.
      if (!on && field.type == formats::FieldType::kChoice) {
        throw UsageError("\"" + name + "\" is a radio button: choose the other one with --on");
      }
      // `field` is moved from here, so it must not be used after this line.
      clicks.emplace_back(std::move(field), on);
    }
  }
  formats::DocumentFile file = ReadDocument(format, args.file);
  // Clicks as a user makes them: a control already in the asked state is not clicked.
  for (const auto& [field, on] : clicks) SetField(file.Doc(), field, on, args.file);
  if (!args.common.out.empty()) {
    Save(args.common, file);
    return;
  }
  PrintFields(file.Doc(), format.Description().listing, args.common.json);
}

struct BitsArgs {
  CommonOptions common;
  std::string file;
  // Kept as text because it is read as hexadecimal: 44 means byte 68. RunBits also repeats it in
  // messages just as it was typed.
  std::string offset;
  std::vector<int> set, clear;
};

// From a shell the offset must be 1 to 4 hexadecimal digits and nothing else: the dialog's
// lenient reading ("0x44" as 0) would let a script change the wrong byte without a word.
std::int32_t StrictHexOffset(const std::string& text) {
  // These tests also keep std::stoi from throwing: there is at least one digit, signs, blanks and
  // an 0x prefix are refused, and the largest value, FFFF, is 65535, which fits. 0044 and 44 give
  // the same offset.
  if (text.empty() || text.size() > 4 ||
      text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
    throw UsageError("OFFSET must be 1 to 4 hexadecimal digits, not \"" + text + "\"");
  }
  return static_cast<std::int32_t>(std::stoi(text, nullptr, 16));
}

void RunBits(const BitsArgs& args) {
  const std::int32_t offset = StrictHexOffset(args.offset);
  formats::DocumentFile file = ReadDocument(formats::FeatureBits(), args.file);
  formats::Document& document = file.Doc();
  // Four digits reach far beyond the buffer, so the offset is held against its capacity before any
  // bit is touched. By the limits in the help, 3FF is the last one accepted and 400 is refused.
  // This applies to plain reading too.
  if (const std::string refusal =
          formats::ByteOutsideBuffer(formats::kFeatureCapacity, static_cast<std::size_t>(offset));
      !refusal.empty()) {
    throw ContentError(Shown(args.file) + ": offset " + args.offset + " " + refusal);
  }
  const auto at = static_cast<std::size_t>(offset);
  // A bit asked for the value it shows is no change, also past the end of a short file.
  const auto changes = [&](const std::vector<int>& bits, bool on) {
    return std::any_of(bits.begin(), bits.end(),
                       [&](int bit) { return document.Bit(at, bit) != on; });
  };
  // Both lists are tested before the first bit is written, so a refusal leaves the document as
  // read. Only a real change needs the byte to lie within the file: reading at an offset beyond
  // its length but inside the buffer still works.
  if (changes(args.set, true) || changes(args.clear, false)) {
    if (const std::string refusal = formats::RequireInFile(at, document.Length());
        !refusal.empty()) {
      throw ContentError(Shown(args.file) + ": " + refusal + "; nothing was written");
    }
  }
  // Sets come before clears, so a bit given to both ends as 0. With --set 4 --clear 7 a byte of
  // 0x81 becomes 0x91 and then 0x11.
  for (const int bit : args.set) document.SetBit(at, bit, true);
  for (const int bit : args.clear) document.SetBit(at, bit, false);
  // Reached with -o even when no bit changed, so the save is still made.
  if (!args.common.out.empty()) {
    Save(args.common, file);
    return;
  }
  const unsigned value = document.Buffer().At(at);
  if (args.common.json) {
    JsonWriter json;
    json.BeginObject().Field("offset", offset).Field("value", value).Key("bits").BeginArray();
    // Written from bit 0 upwards, so the position in the array is the bit's number. For 0x44 the
    // entries at 2 and 6 are true, the reverse of how the binary number is usually written.
    for (int bit = 0; bit < 8; ++bit) json.Bool(document.Bit(at, bit));
    PrintLine(json.EndArray().EndObject().Text());
    return;
  }
  char hex[8];
  std::snprintf(hex, sizeof hex, "%02X", value);
  // The offset appears as typed and in decimal, then the value in both bases: typing 44 for a byte
  // of 0x11 gives "offset 0x44 (68): 0x11 = 17".
  PrintLine("offset 0x" + args.offset + " (" + std::to_string(offset) + "): 0x" + hex + " = " +
            std::to_string(value));
  for (int bit = 0; bit < 8; ++bit) {
    PrintLine(std::string(Mark(document.Bit(at, bit))) + " Bit " + std::to_string(bit));
  }
}

}  // namespace

void AddFeatureCommands(CLI::App& app) {
  {
    auto args = std::make_shared<FeaturesArgs>();
    CLI::App* command =
        app.add_subcommand("features", "Show or change the feature controls of a 0032_0001.seem");
    AddFileArgument(*command, args->file, "The 0032_0001.seem to read")->required();
    CLI::Option* out = AddOutOption(*command, args->common);
    command
        ->add_option("--on", args->on,
                     "Check the box, or choose the radio button, with this key "
                     "(engineering-menu, sms-storage-sim-card), control name (CheckBox45) or "
                     "exact caption")
        ->needs(out);
    command
        ->add_option("--off", args->off, "Uncheck the box with this key, control name or caption")
        ->needs(out);
    AddForceFlag(*command, args->common);
    AddJsonFlag(*command, args->common);
    command->footer(
        "Shows the 63 controls as the feature editor shows them after a read. --on and --off\n"
        "click them as a user would: a control already in the asked state is not clicked, and\n"
        "\"Engineering Menu\" (CheckBox45) writes bits 4, 5 and 7 of byte 68 together. Radio\n"
        "buttons are chosen with --on only.\n\n"
        "Examples:\n"
        "  seemtool features 0032_0001.seem --json\n"
        "  seemtool features 0032_0001.seem --on engineering-menu --on \"SIM Card\" -o out.seem");
    command->callback([args] { RunFeatures(*args); });
  }
  {
    auto args = std::make_shared<BitsArgs>();
    CLI::App* command =
        app.add_subcommand("bits", "Show or change the bits of one byte of a 0032_0001.seem");
    AddFileArgument(*command, args->file, "The 0032_0001.seem to read")->required();
    command->add_option("OFFSET", args->offset, "The byte's offset: 1 to 4 hexadecimal digits")
        ->required();
    CLI::Option* out = AddOutOption(*command, args->common);
    // The range is checked for every bit given, here and for --clear, so RunBits can pass the
    // numbers on without testing them.
    command->add_option("--set", args->set, "Set this bit (0 to 7)")
        ->check(CLI::Range(0, 7))
        ->needs(out);
    command->add_option("--clear", args->clear, "Clear this bit (0 to 7)")
        ->check(CLI::Range(0, 7))
        ->needs(out);
    AddForceFlag(*command, args->common);
    AddJsonFlag(*command, args->common);
    command->footer(
        "Bits are numbered from 0, the least significant, to 7. Offsets lie in the 1024-byte\n"
        "buffer (0 to 3FF); a change at or beyond the file's length is refused.\n\n"
        "Examples:\n"
        "  seemtool bits 0032_0001.seem 44\n"
        "  seemtool bits 0032_0001.seem 44 --set 4 --clear 7 -o 0032_0001.seem");
    command->callback([args] { RunBits(*args); });
  }
}

}  // namespace cli

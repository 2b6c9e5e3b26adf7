// Commands over every kind alike, built in or described in a file: the list of kinds and the
// check of descriptions (kinds), a file's fields and values (show), and setting fields by key
// (set).

#include <cstdio>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "formats/json_values.h"
#include "formats/json_writer.h"
#include "formats/kinds.h"
#include "seemio/codes.h"

namespace cli {
namespace {

using formats::Field;
using formats::FieldType;
using formats::Format;

// A non-empty check list turns RunKinds from listing the kinds to checking these files.
struct KindsArgs {
  CommonOptions common;
  std::vector<std::string> check;
};

// A kind's number of fields, or none for one whose fields are its file's (a menu's records).
std::optional<std::size_t> FieldCount(const Format& kind) {
  // None is kept apart from a count of 0, so that the listings can print null or a phrase in its
  // place.
  if (kind.Description().fields.empty()) return std::nullopt;
  return kind.Description().fields.size();
}

// Returns the exit code of the command: 0 after a listing, and 0 or 2 after a check. Checking
// comes first and returns, so --json has no effect on it.
int RunKinds(const KindsArgs& args) {
  if (!args.check.empty()) {
    // A refused file does not end the loop: the rest are still checked, and the code stays 2
    // whatever follows. Accepted files are named on standard output, and reasons for refusal go to
    // standard error.
    int code = 0;
    for (const std::string& file : args.check) {
      const std::string why = formats::CheckDescriptionFile(ToPath(file));
      if (why.empty()) {
        PrintLine(Shown(file) + ": taken");
      } else {
        std::fprintf(stderr, "seemtool: %s\n", seemio::ShownText(why).c_str());
        code = 2;
      }
    }
    return code;
  }
  if (args.common.json) {
    JsonWriter json;
    json.BeginObject().Key("kinds").BeginArray();
    for (const Format* kind : formats::AllFormats()) {
      json.BeginObject().Field("name", kind->Name()).Field("title", kind->Title()).Key("files");
      json.BeginArray();
      for (const std::string_view name : kind->FileNames()) json.String(name);
      json.EndArray().Key("fields");
      const std::optional<std::size_t> count = FieldCount(*kind);
      // Both arms append to json and return the writer itself, so the conditional is used only for
      // its effect. The same holds for the source below.
      count ? json.Number(static_cast<std::int64_t>(*count)) : json.Null();
      json.Key("source");
      const std::string source = formats::KindSource(*kind);
      source.empty() ? json.Null() : json.String(source);
      json.EndObject();
    }
    // This closes the list of kinds but not the outer object, which takes left_out as its second
    // member and is closed just before printing.
    json.EndArray().Key("left_out").BeginArray();
    for (const formats::LeftOutKind& left : formats::LeftOutKinds()) {
      json.BeginObject().Field("path", left.path).Field("reason", left.reason).EndObject();
    }
    PrintLine(json.EndArray().EndObject().Text());
    return 0;
  }
  for (const Format* kind : formats::AllFormats()) {
    std::string files;
    for (const std::string_view name : kind->FileNames()) {
      files += (files.empty() ? "" : ", ") + seemio::ShownText(name);
    }
    const std::optional<std::size_t> count = FieldCount(*kind);
    const std::string source = formats::KindSource(*kind);
    // A line reads like "name: title; a.bin, b.bin; 5 fields; built in". An empty source stands
    // for a built-in kind, here as in the JSON.
    PrintLine(std::string(kind->Name()) + ": " + seemio::ShownText(kind->Title()) + "; " + files +
              "; " + (count ? std::to_string(*count) + " fields" : "a field for each record") +
              "; " + (source.empty() ? "built in" : seemio::ShownText(source)));
  }
  // main installs its warning about left-out descriptions for commands other than kinds, so this
  // listing has to name them itself.
  for (const formats::LeftOutKind& left : formats::LeftOutKinds()) {
    PrintLine("left out: " + seemio::ShownText(left.reason));
  }
  return 0;
}

// The kind option is handed to KindOf together with the path, and show and set both choose their
// kind that way.
struct ShowArgs {
  CommonOptions common;
  std::string file;
  std::string kind;
};

// A text in quotes, as the listings quote names.
std::string ValueText(const formats::Value& value) {
  if (const std::string* text = std::get_if<std::string>(&value)) {
    return "\"" + seemio::ShownText(*text) + "\"";
  }
  // Switches and numbers are not strings and end up here. The seemio:: is needed, since the bare
  // name would find this function again and recurse.
  return seemio::ValueText(value);
}

// Prints every listed field of a file, as JSON or as one line each. The list is asked for with the
// document's buffer, so it can depend on what the file holds, as with a menu's records.
void RunShow(const ShowArgs& args) {
  const Format& kind = KindOf(args.file, args.kind);
  const formats::DocumentFile file = ReadDocument(kind, args.file);
  const formats::Document& document = file.Doc();
  // The length decides for each field whether it lies in the file; fields that do not are still
  // listed, but marked.
  const std::size_t length = document.Length();
  if (args.common.json) {
    JsonWriter json;
    json.BeginObject()
        .Field("kind", kind.Name())
        .Field("length", static_cast<unsigned long>(length))
        .Key("fields")
        .BeginArray();
    for (const Field& field : kind.ListedFields(document.Buffer())) {
      json.BeginObject().Field("key", field.key).Field("label", field.label);
      json.Field("offset", static_cast<unsigned long>(field.offset));
      // The bits member is left out for a field without bits, so a reader of the JSON must treat
      // it as optional.
      if (!field.bits.empty()) {
        json.Key("bits").BeginArray();
        for (const int bit : field.bits) json.Number(bit);
        json.EndArray();
      }
      // A field past the end gets in_file false and still a value, namely what Get returns for it.
      // Readers should look at in_file before taking the value as stored.
      json.Field("in_file", field.codec->In(field, length)).Key("value");
      formats::WriteValue(json, document.Get(field));
      json.EndObject();
    }
    PrintLine(json.EndArray().EndObject().Text());
    return;
  }
  for (const Field& field : kind.ListedFields(document.Buffer())) {
    // A list field can hold a label as text or a bare number, so the type alone is not enough:
    // std::get would throw on a number. The number takes the other branch, through ValueText.
    const formats::Value value = document.Get(field);
    // A choice's label reads as the window shows it; a text is quoted, so its spaces show.
    const std::string shown =
        field.type == FieldType::kList && std::holds_alternative<std::string>(value)
            ? seemio::ShownText(std::get<std::string>(value))
            : ValueText(value);
    // The key in brackets is the one set takes, so a line such as "Label: 6  [earpiece-volume]"
    // can be turned straight into earpiece-volume=6.
    std::string line = seemio::ShownText(field.label) + ": " + shown + "  [" + field.key + "]";
    if (!field.codec->In(field, length)) line += "  (past the end of the file)";
    PrintLine(line);
  }
}

// The assignments stay raw until RunSet splits them, because which keys exist depends on the kind,
// and that is known only once the file and kind options have been parsed.
struct SetArgs {
  CommonOptions common;
  std::string file;
  std::string kind;
  std::vector<std::string> assignments;
};

// The value of a field as a command line gives it: on or off (true, false, 1, 0) for a switch,
// a number, a choice by its label or number, a text or a colour as written.
formats::Value Given(const Field& field, const std::string& text) {
  // The field's type picks how the text is read, and the result is only a candidate: whether the
  // field accepts it is left to Refuse, which RunSet calls next.
  switch (field.type) {
    case FieldType::kSwitch:
    case FieldType::kChoice:
      // Switches and choices both end as a bool. The spellings are compared exactly, so "On" or
      // "yes" is a usage error.
      if (text == "on" || text == "true" || text == "1") return true;
      if (text == "off" || text == "false" || text == "0") return false;
      throw UsageError(field.key + ": on or off (true, false, 1, 0), not \"" +
                       seemio::ShownText(text) + "\"");
    case FieldType::kNumber:
    case FieldType::kList: {
      std::int64_t number = 0;
      // Only one to six plain digits count as a number, which keeps stoll clear of overflow and of
      // signs. "42" passes, while "-1" and "1234567" do not.
      const bool digits = !text.empty() && text.size() <= 6 &&
                          text.find_first_not_of("0123456789") == std::string::npos;
      if (digits) number = std::stoll(text);
      // A number field has no other reading for such text, so it stops here. The message names the
      // range, but the number is not compared with min and max in this function.
      if (field.type == FieldType::kNumber && !digits) {
        throw UsageError(field.key + ": a number from " + std::to_string(field.min) + " to " +
                         std::to_string(field.max) + ", not \"" + seemio::ShownText(text) + "\"");
      }
      // For a list, digits win over a label: 2 is passed on as the number 2 and Soft as text. A
      // label made up of one to six digits can therefore not be given as a label.
      if (digits) return number;
      return GivenText(text);
    }
    case FieldType::kColour:
    case FieldType::kText:
      return GivenText(text);
  }
  // Reached only by a type that no case names, since each case returns or throws.
  return text;
}

// Works in three steps: read the file, turn all assignments into checked pairs of field and value,
// then apply them and save. Errors in the second step leave the document unchanged.
void RunSet(const SetArgs& args) {
  const Format& kind = KindOf(args.file, args.kind);
  formats::DocumentFile file = ReadDocument(kind, args.file);
  // document refers into file, so the changes made through it are what Save writes when it is
  // given file.
  formats::Document& document = file.Doc();
  // Every assignment is checked before any is made: a key or value the kind cannot take is a
  // usage error, and nothing is written.
  std::vector<std::pair<Field, formats::Value>> wanted;
  for (const std::string& assignment : args.assignments) {
    // The split is at the first equals sign, so a value may contain more of them: name=a=b gives
    // the key name and the value a=b. An empty value is passed on, while an empty key is refused.
    const std::size_t equals = assignment.find('=');
    if (equals == std::string::npos || equals == 0) {
      throw UsageError("\"" + seemio::ShownText(assignment) + "\" is not KEY=VALUE");
    }
    const std::string key = assignment.substr(0, equals);
    const std::optional<Field> field = document.Find(key);
    // The key must be spelled exactly as the field has it; a field that Find returns under a
    // different key counts as not found.
    if (!field || field->key != key) {
      throw UsageError("a " + std::string(kind.Name()) + " file has no field \"" +
                       seemio::ShownText(key) + "\" (seemtool show FILE lists its keys)");
    }
    const formats::Value value = Given(*field, assignment.substr(equals + 1));
    // Refuse returns the reason as text, and an empty one means the value is accepted.
    if (const std::string why = kind.Refuse(*field, value); !why.empty()) {
      throw UsageError(key + ": " + seemio::ShownText(field->label) + " " + why);
    }
    // The pairs keep the order of the command line, so a key given twice is set twice and its
    // later value comes last.
    wanted.emplace_back(*field, value);
  }
  // Saving waits until all fields are set: if one SetField throws, for instance for a field past
  // the end of a short file, Save is not reached.
  for (const auto& [field, value] : wanted) SetField(document, field, value, args.file);
  Save(args.common, file);
}

}  // namespace

// Registers kinds, show and set, each in a block of its own with its own shared arguments. The
// callbacks run during parsing, so exit_code must outlive the parse; only kinds writes to it, and
// the other two report failure by throwing.
void AddKindCommands(CLI::App& app, int& exit_code) {
  {
    auto args = std::make_shared<KindsArgs>();
    CLI::App* command =
        app.add_subcommand("kinds", "List every kind of file, or check descriptions of kinds");
    command
        ->add_option("--check", args->check,
                     "Check these descriptions (TOML files) as "
                     "they would be read, and say why one is not")
        ->check(PathCheck("description"));
    AddJsonFlag(*command, args->common);
    command->footer(
        "Lists each kind: its name, title, file names, number of fields and where it comes\n"
        "from (built in, or a description's path), then each description left out and why.\n"
        "Descriptions are read from $XDG_CONFIG_HOME/ferrowyn/kinds/*.toml (by default\n"
        "~/.config/ferrowyn/kinds) and from ferrowyn/kinds under each folder of\n"
        "$XDG_DATA_DIRS; see man seemtool, RECORD KINDS.\n"
        "Exit codes: 0, or with --check 2 when a description would be refused.\n"
        "Examples:\n"
        "  seemtool kinds\n"
        "  seemtool kinds --check ringer.toml");
    // args is captured by value to keep the parsed options alive, but exit_code by reference, so
    // that the result reaches the caller's variable.
    command->callback([args, &exit_code] { exit_code = RunKinds(*args); });
  }
  {
    auto args = std::make_shared<ShowArgs>();
    CLI::App* command =
        app.add_subcommand("show", "List a file's fields, their labels, values and keys");
    AddFileArgument(*command, args->file, "The file to read")->required();
    AddKindOption(*command, args->kind);
    AddJsonFlag(*command, args->common);
    command->footer(
        "One line per field, in the kind's order: its label, its value and its key, which set\n"
        "takes. A choice shows its label, or its number where the byte holds a value with no\n"
        "label. Works for every kind, built in or described.\n"
        "Examples:\n"
        "  seemtool show 0123_0001.seem\n"
        "  seemtool show gain_table.bin --json");
    command->callback([args] { RunShow(*args); });
  }
  {
    auto args = std::make_shared<SetArgs>();
    CLI::App* command = app.add_subcommand("set", "Set fields of a file by their keys");
    AddFileArgument(*command, args->file, "The file to read")->required();
    command->add_option("ASSIGNMENTS", args->assignments, "KEY=VALUE, one or more")->required();
    AddKindOption(*command, args->kind);
    AddOutOption(*command, args->common, true);
    AddForceFlag(*command, args->common);
    command->footer(
        "A switch takes on or off (true, false, 1, 0); a number a number in its range; a\n"
        "choice its label or its number; a text its characters. Only the fields named change;\n"
        "every other byte is written back as read.\n"
        "Exit codes: 0 saved, 2 a key the kind does not have or a value its field cannot take\n"
        "(nothing is written), 1 a field past the end of a short file, or a file error.\n"
        "Examples:\n"
        "  seemtool set 0123_0001.seem silent-mode=on ring-style=Soft -o 0123_0001.seem\n"
        "  seemtool set gain_table.bin earpiece-volume=6 -o gain_table.bin");
    command->callback([args] { RunSet(*args); });
  }
}

}  // namespace cli

/*
 * Adds the menu subcommand, which either renames records of a menu file and saves it, or prints
 * its tree as indented text or JSON. Renames go through a Document and its fields, while the
 * printed tree comes from a TMenuFile loaded from that document's bytes. The new names are
 * converted and checked before the file is read. Both printers walk the tree from parent to
 * children.
 */
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "formats/json_writer.h"
#include "formats/kinds.h"
#include "formats/menu_file.h"

namespace cli {
namespace {

struct MenuArgs {
  CommonOptions common;
  std::string file;
  std::vector<std::string> renames;
};

// Writes one array for a level of the tree and calls itself for the children, so an entry without
// children ends the recursion with an empty array.
void TreeJson(JsonWriter& json, const menu::TMenuFile& file,
              const std::vector<menu::TMenuEntry*>& entries) {
  json.BeginArray();
  for (const menu::TMenuEntry* entry : entries) {
    // Record is an index into Records(), not the position; the position has to be looked up there,
    // and it is the number --rename takes.
    const std::int32_t position = file.Records()[entry->Record].Position;
    json.BeginObject()
        .Field("key", formats::MenuNameKey(static_cast<std::size_t>(position)))
        .Field("position", position)
        .Field("name", CodesToUtf8(entry->Label))
        .Key("children");
    TreeJson(json, file, entry->Children);
    json.EndObject();
  }
  json.EndArray();
}

// Each level is indented by two more spaces: an entry at depth 2 starts after four. A parent is
// printed before its children.
void TreeText(const menu::TMenuFile& file, const std::vector<menu::TMenuEntry*>& entries,
              int depth) {
  for (const menu::TMenuEntry* entry : entries) {
    PrintLine(std::string(static_cast<std::size_t>(depth) * 2, ' ') + "[" +
              std::to_string(file.Records()[entry->Record].Position) + "] " +
              ShownText(entry->Label));
    TreeText(file, entry->Children, depth + 1);
  }
}

void RunMenu(const MenuArgs& args) {
  // The new names, checked before the file is read.
  std::vector<std::pair<std::size_t, std::string>> renames;
  for (const std::string& text : args.renames) {
    const auto [position, name] = SplitAssignment(text);
    const std::string codes = Utf8ToCodes(name, "The new name");
    // A refused name is a content error, so main ends with code 1 here and not with the 2 of a
    // usage error.
    if (const std::string refusal = menu::TMenuFile::RenameRefusal(codes); !refusal.empty()) {
      throw ContentError(Shown(args.file) + ": " + refusal);
    }
    // The name is kept as the codes that were checked and turned back into UTF-8 for SetField.
    renames.emplace_back(static_cast<std::size_t>(position), codes);
  }
  formats::DocumentFile read = ReadDocument(formats::MenuTree(), args.file);
  formats::Document& document = read.Doc();
  for (const auto& [row, codes] : renames) {
    const std::optional<formats::Field> field = document.Find(formats::MenuNameKey(row));
    // A missing position throws before Save, so renames already made to the document in this loop
    // are not written.
    if (!field) {
      throw ContentError(Shown(args.file) + " has no record at position " + std::to_string(row));
    }
    SetField(document, *field, CodesToUtf8(codes), args.file);
  }
  if (!args.common.out.empty()) {
    Save(args.common, read);
    return;
  }
  // The tree needs parsed records, so the document's bytes are loaded into a second object that is
  // used for printing only.
  menu::TMenuFile file;
  file.Load(document.Bytes());
  if (args.common.json) {
    JsonWriter json;
    // The same records appear twice: flat under records, each with its parent code, and nested
    // under tree.
    json.BeginObject().Field("length", file.Buffer().Length()).Key("records").BeginArray();
    for (const menu::TMenuRecord& record : file.Records()) {
      json.BeginObject()
          .Field("key", formats::MenuNameKey(static_cast<std::size_t>(record.Position)))
          .Field("position", record.Position)
          .Field("parent", static_cast<int>(record.ParentCode()))
          .Field("name", CodesToUtf8(record.Name()))
          .EndObject();
    }
    json.EndArray().Key("tree");
    TreeJson(json, file, file.TopLevel());
    // TreeJson has already closed its own array, so only the outer object is left to close.
    PrintLine(json.EndObject().Text());
    return;
  }
  TreeText(file, file.TopLevel(), 0);
}

}  // namespace

void AddMenuCommand(CLI::App& app) {
  auto args = std::make_shared<MenuArgs>();
  CLI::App* command =
      app.add_subcommand("menu", "Show the menu tree of an mma_ucp, or rename its entries");
  AddFileArgument(*command, args->file, "The mma_ucp to read")->required();
  CLI::Option* out = AddOutOption(*command, args->common);
  command
      ->add_option("--rename", args->renames,
                   "POSITION=NAME: give the record at POSITION a name of at most 15 characters")
      ->check(AssignmentCheck("POSITION=NAME", 0, kNoLimit))
      ->needs(out);
  AddForceFlag(*command, args->common);
  AddJsonFlag(*command, args->common);
  command->footer(
      "The text shows the tree with each record's position in brackets. Only names change;\n"
      "the header and every byte outside the name fields are written back as read, and each\n"
      "name field is zero after its name.\n\n"
      "Examples:\n"
      "  seemtool menu mma_ucp\n"
      "  seemtool menu mma_ucp --rename 3=Games -o mma_ucp");
  command->callback([args] { RunMenu(*args); });
}

}  // namespace cli

#include <memory>
#include <string>
#include <vector>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "cli/json_writer.h"
#include "menu/menu_file.h"
#include "seemio/file_access.h"

namespace cli {
namespace {

struct MenuArgs {
  CommonOptions common;
  std::string file;
  std::vector<std::string> renames;
};

void TreeJson(JsonWriter& json, const menu::TMenuFile& file,
              const std::vector<menu::TMenuEntry*>& entries) {
  json.BeginArray();
  for (const menu::TMenuEntry* entry : entries) {
    json.BeginObject()
        .Field("position", file.Records()[entry->Record].Position)
        .Field("name", CodesToUtf8(entry->Label))
        .Key("children");
    TreeJson(json, file, entry->Children);
    json.EndObject();
  }
  json.EndArray();
}

void TreeText(const menu::TMenuFile& file, const std::vector<menu::TMenuEntry*>& entries,
              int depth) {
  for (const menu::TMenuEntry* entry : entries) {
    PrintLine(std::string(static_cast<std::size_t>(depth) * 2, ' ') + "[" +
              std::to_string(file.Records()[entry->Record].Position) + "] " +
              CodesToUtf8(entry->Label));
    TreeText(file, entry->Children, depth + 1);
  }
}

void RunMenu(const MenuArgs& args) {
  if (!args.renames.empty() && args.common.out.empty()) throw UsageError("--rename needs -o OUT");
  menu::TMenuFile file;
  const auto bytes = seemio::ReadWholeFile(ToPath(args.file), menu::kMenuCapacity);
  if (!file.Load(bytes)) {
    throw ContentError(args.file + " is " + std::to_string(bytes.size()) +
                       " bytes, too short to hold the 10-byte header of a menu file");
  }
  for (const std::string& text : args.renames) {
    const std::size_t equals = text.find('=');
    const std::string position = text.substr(0, equals);
    if (equals == std::string::npos || position.empty() || position.size() > 9 ||
        position.find_first_not_of("0123456789") != std::string::npos) {
      throw UsageError("--rename takes POSITION=NAME, not \"" + text + "\"");
    }
    const std::size_t row = std::stoul(position);
    if (row >= file.RecordCount()) {
      throw ContentError(args.file + " has no record at position " + position);
    }
    if (!file.RenameRecord(row, Utf8ToCodes(text.substr(equals + 1), "The new name"))) {
      throw ContentError(args.file + ": Max Length is 15");
    }
  }
  if (!args.common.out.empty()) {
    file.StoreRecords();
    Save(args.common.out, file.Buffer().Contents());
    return;
  }
  if (args.common.json) {
    JsonWriter json;
    json.BeginObject().Field("length", file.Buffer().Length()).Key("records").BeginArray();
    for (const menu::TMenuRecord& record : file.Records()) {
      json.BeginObject()
          .Field("position", record.Position)
          .Field("parent", static_cast<int>(record.ParentCode()))
          .Field("name", CodesToUtf8(record.Name()))
          .EndObject();
    }
    json.EndArray().Key("tree");
    TreeJson(json, file, file.TopLevel());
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
  command->add_option("FILE", args->file, "The mma_ucp to read")->required();
  command->add_option("--rename", args->renames,
                      "POSITION=NAME: give the record at POSITION a name of at most 15 characters");
  AddOutOption(*command, args->common);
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

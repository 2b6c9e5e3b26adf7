/*
 * Holds one table of command groups, each row pairing command names with the function that
 * registers them, and answers from it both which names exist and what to register. A first
 * argument found in a row registers that row and stops; otherwise the rows are registered one
 * after another in table order.
 */
#include "cli/commands.h"

#include <algorithm>

namespace cli {
namespace {

struct CommandGroup {
  // These must match the names that `add` registers, because the lookup in AddCommands trusts them
  // to find the right row.
  std::vector<std::string_view> names;
  void (*add)(CLI::App& app, int& exit_code);
};

const std::vector<CommandGroup>& Groups() {
  static const std::vector<CommandGroup> groups = {
      {{"features", "bits"}, [](CLI::App& app, int&) { AddFeatureCommands(app); }},
      {{"options", "lcd-text", "lcd-enable", "gprs", "category"},
       [](CLI::App& app, int&) { AddDisplayCommands(app); }},
      {{"gain"}, [](CLI::App& app, int&) { AddGainCommand(app); }},
      {{"menu"}, [](CLI::App& app, int&) { AddMenuCommand(app); }},
      {{"scheme"}, [](CLI::App& app, int&) { AddSchemeCommand(app); }},
      {{"diff"}, [](CLI::App& app, int& exit_code) { AddDiffCommand(app, exit_code); }},
      {{"export", "import", "apply", "check"},
       [](CLI::App& app, int& exit_code) { AddTextCommands(app, exit_code); }},
      {{"kinds", "show", "set"},
       [](CLI::App& app, int& exit_code) { AddKindCommands(app, exit_code); }},
  };
  return groups;
}

}  // namespace

std::vector<std::string_view> CommandNames() {
  std::vector<std::string_view> names;
  for (const CommandGroup& group : Groups()) {
    names.insert(names.end(), group.names.begin(), group.names.end());
  }
  return names;
}

void AddCommands(CLI::App& app, int& exit_code, std::string_view first_argument) {
  for (const CommandGroup& group : Groups()) {
    // `lcd-text` is found in the second row, so options, lcd-enable, gprs and category are
    // registered along with it.
    if (std::find(group.names.begin(), group.names.end(), first_argument) != group.names.end()) {
      group.add(app, exit_code);
      return;
    }
  }
  for (const CommandGroup& group : Groups()) group.add(app, exit_code);
}

}  // namespace cli

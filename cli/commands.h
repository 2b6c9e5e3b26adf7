#pragma once

#include <CLI/CLI.hpp>

#include <string_view>
#include <vector>

namespace cli {

// Each adds its subcommands to the program; they run as their callbacks.
void AddFeatureCommands(CLI::App& app);
void AddDisplayCommands(CLI::App& app);
void AddGainCommand(CLI::App& app);
void AddMenuCommand(CLI::App& app);
void AddSchemeCommand(CLI::App& app);
// `diff` sets `exit_code` to 3 when the files differ, so that scripts can test for it.
void AddDiffCommand(CLI::App& app, int& exit_code);
// export, import, apply and check; apply sets `exit_code` to 1 when the patch does not match,
// check to 4 for warnings and 1 for errors.
void AddTextCommands(CLI::App& app, int& exit_code);
// kinds, show and set, over every kind alike; kinds --check sets `exit_code` to 2 for a
// description that would be refused.
void AddKindCommands(CLI::App& app, int& exit_code);

// Adds the commands. When `first_argument` names one, only its group is added: building every
// command's options cost a short command such as `features FILE` a third of its time. Anything
// else (--help, --version, a word that is no command) gets them all, so that help lists every
// command and a mistake is answered as before.
void AddCommands(CLI::App& app, int& exit_code, std::string_view first_argument);
// Every command's name, in the order help lists them.
std::vector<std::string_view> CommandNames();

}  // namespace cli

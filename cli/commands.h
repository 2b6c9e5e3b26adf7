#pragma once

#include <CLI/CLI.hpp>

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

}  // namespace cli

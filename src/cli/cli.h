// The command-line mode: the same search and exports as the window, written
// to standard output, without any widget or display.
#pragma once

#include "cli/messages.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace taksor::cli {

// True when the arguments (UTF-8, program name excluded) ask for the
// command-line mode: anything but nothing or "--data DIR" alone, which open
// the window.
bool WantsCommandLine(const std::vector<std::string>& args);

// The folder of "--data DIR" in the window's arguments, if given.
std::optional<std::filesystem::path> WindowDataFolder(const std::vector<std::string>& args);

// A path from a UTF-8 argument, whatever the system's narrow code page.
std::filesystem::path PathFromUtf8(const std::string& utf8);

// Runs it on UTF-8 arguments (program name excluded), with messages in the
// language given; returns the exit status. Output that ends because its
// reader went away (a closed pipe) ends quietly with status 0.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   Language language = Language::English);

} // namespace taksor::cli

// The command-line mode: the same search and exports as the window, written
// to standard output, without any widget or display.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace taksor::app {

// True when the arguments ask for the command-line mode (any argument).
bool WantsCommandLine(int argc, char** argv);

// Runs it on UTF-8 arguments (program name excluded); returns the exit status.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace taksor::app

// Windows: the command line's text on a console. A console shows UTF-16
// text written with WriteConsoleW whatever its code page; a file or a pipe
// gets the program's UTF-8 bytes unchanged, LF line ends.
#pragma once

#ifdef _WIN32
#include <ostream>

namespace taksor::app {

// Whether the C runtime's stream (stdout, stderr) goes to a console.
bool IsConsole(int fileDescriptor);

// Makes `stream` write to the console behind `fileDescriptor` with
// WriteConsoleW: each UTF-8 character whole, however the text was cut
// into writes. A stream whose descriptor is no console is left as it is.
void WriteAsConsoleText(std::ostream& stream, int fileDescriptor);

} // namespace taksor::app
#endif

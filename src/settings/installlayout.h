// Where the program finds its window library, and whether it runs from an
// installation. In the build folder (or any folder the program was simply
// copied to) the library lies beside the program file. An installed program
// (bin/taksor) keeps it in a private library folder of the installation,
// TAKSOR_INSTALLED_GUI_DIR relative to the program's folder (set by the
// build from the install folders, lib/taksor by default). On Windows the
// installation is one folder with the library beside the program, marked as
// installed by a file the installer writes.
#pragma once

#include <filesystem>
#include <system_error>

#ifndef TAKSOR_INSTALLED_GUI_DIR
#define TAKSOR_INSTALLED_GUI_DIR "../lib/taksor"
#endif

namespace taksor::settings {

#ifdef _WIN32
inline constexpr const char* kWindowLibrary = "taksor_gui.dll";
#else
inline constexpr const char* kWindowLibrary = "libtaksor_gui.so";
#endif

inline std::filesystem::path WindowLibraryBeside(const std::filesystem::path& programFolder) {
    return programFolder / kWindowLibrary;
}

inline std::filesystem::path InstalledWindowLibrary(const std::filesystem::path& programFolder) {
    return (programFolder / TAKSOR_INSTALLED_GUI_DIR / kWindowLibrary).lexically_normal();
}

// True when the program runs from an installation laid out as on Linux:
// its window library is not beside it but in the installation's library
// folder.
inline bool HasInstalledLayout(const std::filesystem::path& programFolder) {
    std::error_code ec;
    return !std::filesystem::exists(WindowLibraryBeside(programFolder), ec) &&
           std::filesystem::exists(InstalledWindowLibrary(programFolder), ec);
}

// The Windows installer keeps everything in one folder (Program Files\Taksor)
// and marks it with this file; a folder unpacked from the portable zip has
// none.
inline constexpr const char* kInstalledMark = "taksor.installed";

inline bool HasInstalledMark(const std::filesystem::path& programFolder) {
    std::error_code ec;
    return std::filesystem::exists(programFolder / kInstalledMark, ec);
}

// True when the program runs from an installation. Such a program keeps its
// settings in the user's configuration folder even where its own folder
// could be written (as by the administrator).
inline bool IsInstalledProgram(const std::filesystem::path& programFolder) {
    return HasInstalledMark(programFolder) || HasInstalledLayout(programFolder);
}

// The window library the program loads: the one beside it, else the
// installed one; the one beside it (for the error message) when neither exists.
inline std::filesystem::path WindowLibraryFor(const std::filesystem::path& programFolder) {
    return HasInstalledLayout(programFolder) ? InstalledWindowLibrary(programFolder)
                                             : WindowLibraryBeside(programFolder);
}

} // namespace taksor::settings

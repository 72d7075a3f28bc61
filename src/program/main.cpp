// Program entry: the command-line mode when arguments are given, otherwise
// the window. The command line needs neither a display nor the GUI
// toolkit; the window's code is loaded only when the window opens.
#include "cli/cli.h"
#include "program/windowsconsole.h"
#include "data/builtin.h"
#include "data/convert.h"
#include "data/foldercache.h"
#include "editions/programeditions.h"
#include "window/windowentry.h"
#include "wordforms/wordforms.h"
#include "settings/installlayout.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#else
#include <csignal>
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace {

// The window's library and its two entry points.
struct WindowLibrary {
    TaksorRunWindowFn run = nullptr;
    TaksorShowErrorFn showError = nullptr;
};

#ifdef _WIN32

std::string Utf8(const wchar_t* w) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    std::string s(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
    return s;
}

// The arguments as UTF-8, whatever the console's code page.
std::vector<std::string> Arguments(int, char**) {
    int n = 0;
    wchar_t** w = CommandLineToArgvW(GetCommandLineW(), &n);
    std::vector<std::string> args;
    for (int i = 1; i < n; ++i) args.push_back(Utf8(w[i]));
    LocalFree(w);
    return args;
}

bool HasStdHandle(DWORD which) {
    const HANDLE h = GetStdHandle(which);
    return h && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

void PrepareConsole() {
    // A windowed program started from a console has no output of its own:
    // it writes to that console. Output the caller redirected (to a file
    // or a pipe) stays where it was sent.
    const bool out = HasStdHandle(STD_OUTPUT_HANDLE), err = HasStdHandle(STD_ERROR_HANDLE);
    if ((!out || !err) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!out) std::freopen("CONOUT$", "w", stdout);
        if (!err) std::freopen("CONOUT$", "w", stderr);
    }
    // Files and pipes get UTF-8 with LF line ends (not CR LF); a console
    // gets the same text as UTF-16 (WriteConsoleW), which it shows right
    // whatever its code page.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    taksor::app::WriteAsConsoleText(std::cout, _fileno(stdout));
    taksor::app::WriteAsConsoleText(std::cerr, _fileno(stderr));
}

#ifdef TAKSOR_CONSOLE_TWIN
// taksor.com, the console twin of the windowed taksor.exe: a console
// program, so that cmd.exe waits for it and sets %ERRORLEVEL%, and the one
// cmd.exe runs for "taksor" (.COM comes before .EXE in PATHEXT). It answers
// the command line itself; the window it leaves to taksor.exe beside it,
// started with the same arguments, and returns at once, as the window
// program started from a console does.
int StartWindowProgram() {
    wchar_t path[32768];
    const DWORD len = GetModuleFileNameW(nullptr, path, 32768);
    std::wstring exe(path, len);
    exe = exe.substr(0, exe.find_last_of(L"\\/") + 1) + L"taksor.exe";
    // The arguments as they were typed: the command line after the first word.
    const wchar_t* rest = GetCommandLineW();
    bool quoted = false;
    for (; *rest && (quoted || (*rest != L' ' && *rest != L'\t')); ++rest)
        if (*rest == L'"') quoted = !quoted;
    std::wstring line = L"\"" + exe + L"\"" + rest;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr,
                        &si, &pi)) {
        std::cerr << "taksor: cannot start " << Utf8(exe.c_str()) << '\n';
        return 1;
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return 0;
}
#endif

#ifndef TAKSOR_NO_WINDOW

WindowLibrary LoadWindow(std::string& error, const char*) {
    wchar_t path[32768];
    const DWORD len = GetModuleFileNameW(nullptr, path, 32768);
    std::wstring lib(path, len);
    lib = lib.substr(0, lib.find_last_of(L"\\/") + 1) + L"taksor_gui.dll";
    HMODULE m = LoadLibraryW(lib.c_str());
    if (!m) {
        error = "cannot load " + Utf8(lib.c_str());
        return {};
    }
    WindowLibrary w;
    w.run = reinterpret_cast<TaksorRunWindowFn>(reinterpret_cast<void*>(GetProcAddress(m, "TaksorRunWindow")));
    w.showError = reinterpret_cast<TaksorShowErrorFn>(reinterpret_cast<void*>(GetProcAddress(m, "TaksorShowError")));
    if (!w.run) error = "TaksorRunWindow not found in " + Utf8(lib.c_str());
    return w;
}
#endif

#else

std::vector<std::string> Arguments(int argc, char** argv) { return {argv + 1, argv + argc}; }

void PrepareConsole() {
    // A reader that goes away ends the program as it ends cat or grep: by
    // SIGPIPE, quietly, whatever disposition the program inherited.
    std::signal(SIGPIPE, SIG_DFL);
}

#ifndef TAKSOR_NO_WINDOW
std::string ProgramFolder(const char* argv0) {
    std::string exe;
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) exe.assign(buf, static_cast<std::size_t>(n));
    else exe = argv0;
    const auto slash = exe.find_last_of('/');
    return slash == std::string::npos ? "./" : exe.substr(0, slash + 1);
}

WindowLibrary LoadWindow(std::string& error, const char* argv0) {
    const std::string lib = taksor::settings::WindowLibraryFor(ProgramFolder(argv0)).string();
    void* handle = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        error = dlerror();
        return {};
    }
    WindowLibrary w;
    w.run = reinterpret_cast<TaksorRunWindowFn>(dlsym(handle, "TaksorRunWindow"));
    w.showError = reinterpret_cast<TaksorShowErrorFn>(dlsym(handle, "TaksorShowError"));
    if (!w.run) error = "TaksorRunWindow not found in " + lib;
    return w;
}
#endif

#endif

#ifdef TAKSOR_NO_WINDOW
WindowLibrary LoadWindow(std::string& error, const char*) {
    error = "this build of Taksor has no window; it answers the command line (taksor --help)";
    return {};
}
#endif

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args = Arguments(argc, argv);
    if (taksor::cli::WantsCommandLine(args)) {
        PrepareConsole();
#ifndef _WIN32
        // Standard output in parts of 64 KB, as the output is made: a text
        // that fits (the help) reaches a pipe in one write, whole, even
        // when its reader stops after the first line.
        // A terminal keeps its lines as they come.
        static char outputBuffer[64 * 1024];
        if (!isatty(STDOUT_FILENO)) std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
#endif
        try {
            return taksor::cli::RunCommandLine(args, std::cout, std::cerr, taksor::cli::SystemLanguage());
        } catch (const std::exception& e) {
            std::cerr << "taksor: " << e.what() << '\n';
            return 1;
        }
    }
#ifdef TAKSOR_CONSOLE_TWIN
    PrepareConsole();
    return StartWindowProgram();
#endif

    // A data folder is read and checked in full before the window opens: bad
    // data gives a message and no window with half a table.
    std::vector<taksor::data::LoadedEdition> folderEditions;
    std::string dataError;
    if (const auto folder = taksor::cli::WindowDataFolder(args)) {
        try {
            folderEditions = taksor::editions::WindowFolderEditions(*folder, taksor::data::UserCacheFolder());
        } catch (const taksor::data::SourceError& e) {
            dataError = e.what();
        }
    }

    std::string error;
    const WindowLibrary window = LoadWindow(error, argv[0]);
    if (!dataError.empty()) {
        std::cerr << "taksor: " << dataError << '\n';
        if (window.showError) window.showError(dataError.c_str());
        return 1;
    }
    if (!window.run) {
#if defined(_WIN32) && !defined(TAKSOR_NO_WINDOW)
        MessageBoxA(nullptr, error.c_str(), "Taksor", MB_ICONERROR);
#endif
        std::cerr << "taksor: "
                  << taksor::cli::Message(taksor::cli::SystemLanguage(), "cannot open the window: %1", {error}) << '\n';
        return 1;
    }
    const auto handed = [](const std::vector<taksor::data::EditionSource>& sources) {
        std::vector<TaksorEditionData> editions;
        for (const auto& e : sources)
            editions.push_back({e.info->id, e.info->name, e.info->previousName, e.info->codeCaption,
                                e.info->previousCaption, e.images.positions.data(), e.images.positions.size(),
                                e.images.key.data(), e.images.key.size(), e.info->manifestText,
                                e.images.words.data(), e.images.words.size()});
        return editions;
    };
    const std::vector<TaksorEditionData> editions = handed(taksor::editions::ProgramEditions(folderEditions));
    const std::vector<TaksorEditionData> builtin = handed(taksor::data::BuiltinEditions());
    const auto folder = taksor::cli::WindowDataFolder(args);
    const std::string dataFolder = folder ? taksor::data::ShownPath(*folder) : std::string();
    const std::string_view lexicon = taksor::wordforms::BuiltinLexiconText();
    const TaksorWindowData data{editions.data(), editions.size(), lexicon.data(), lexicon.size(),
                                builtin.data(),  builtin.size(),  folder ? dataFolder.c_str() : nullptr};
    return window.run(argc, argv, &data);
}

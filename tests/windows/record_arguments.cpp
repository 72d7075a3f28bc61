// Stands in for the window program beside the console twin in its test
// (console_test.sh): writes the command line it was started with, as UTF-8,
// to the file the environment variable TAKSOR_ARGUMENTS_FILE names.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

int main() {
    wchar_t file[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"TAKSOR_ARGUMENTS_FILE", file, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return 1;
    const wchar_t* line = GetCommandLineW();
    const int size = WideCharToMultiByte(CP_UTF8, 0, line, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return 1;
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line, -1, text.data(), size, nullptr, nullptr);
    text.pop_back(); // the final 0
    const HANDLE out = CreateFileW(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    const BOOL ok = WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(out);
    return ok && written == text.size() ? 0 : 1;
}

// Reads a program's or a library's version resource and manifest through
// the system's own functions, as Explorer's details and Task Manager do:
//   taksor_version_info FILE DESCRIPTION VERSION [--manifest]
// Exit status 0 when the file's FileDescription and ProductVersion are the
// ones given (and, with --manifest, it carries a manifest that asks for
// per-monitor DPI awareness and the program's icon); else 1 with the reason.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Converts in two passes: the first call only measures, the second fills a string of that size.
// The length is passed explicitly, so no terminating 0 is counted or stored, and an empty input
// gives an empty string.
std::string Utf8(const std::wstring& w) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

// Returns the exit status 1, so main can report a reason and leave in one statement.
int Fail(const std::string& what) {
    std::printf("FAIL: %s\n", what.c_str());
    return 1;
}

// Looks up one string of the version resource. The queries yield pointers into block, and the
// result is copied out of it. A missing entry comes back as a text in parentheses, which shows up
// in the printed line and in the comparison.
std::wstring Value(const std::vector<char>& block, const wchar_t* name) {
    // The first translation the file names.
    struct Translation { WORD language, codePage; }* t = nullptr;
    UINT size = 0;
    // A translation is two 16-bit words, hence at least 4 bytes; further pairs in the list are
    // ignored.
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&t), &size) || size < 4)
        return L"(no translation)";
    wchar_t path[128];
    // The string table is named by both words as four hex digits each: language 0x0409 with code
    // page 0x04b0 gives \StringFileInfo\040904b0\ProductName.
    swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", t->language, t->codePage, name);
    wchar_t* value = nullptr;
    if (!VerQueryValueW(block.data(), path, reinterpret_cast<void**>(&value), &size) || !value) return L"(none)";
    return value;
}

} // namespace

// Takes its arguments from the wide command line, so a description with characters outside the
// ANSI code page can still be compared exactly.
int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    // argc counts the program's own name too, so 4 means all three required arguments are there.
    if (argc < 4) return Fail("usage: taksor_version_info FILE DESCRIPTION VERSION [--manifest]");
    const std::wstring file = argv[1], description = argv[2], version = argv[3];
    const bool manifest = argc > 4 && std::wstring(argv[4]) == L"--manifest";

    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (!size) return Fail("no version resource in " + Utf8(file));
    std::vector<char> block(size);
    if (!GetFileVersionInfoW(file.c_str(), 0, size, block.data())) return Fail("cannot read the version resource");
    const std::wstring gotDescription = Value(block, L"FileDescription");
    const std::wstring gotVersion = Value(block, L"ProductVersion");
    // Printed before the comparisons, so a failed run also shows what the file holds.
    std::printf("%s: FileDescription \"%s\", ProductVersion \"%s\", ProductName \"%s\", OriginalFilename \"%s\"\n",
                Utf8(file).c_str(), Utf8(gotDescription).c_str(), Utf8(gotVersion).c_str(),
                Utf8(Value(block, L"ProductName")).c_str(), Utf8(Value(block, L"OriginalFilename")).c_str());
    if (gotDescription != description) return Fail("FileDescription is not \"" + Utf8(description) + "\"");
    if (gotVersion != version) return Fail("ProductVersion is not \"" + Utf8(version) + "\"");
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    // The root block is the binary part of the resource, apart from the strings; its signature is
    // a fixed constant.
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedSize) || !fixed ||
        fixed->dwSignature != 0xFEEF04BD)
        return Fail("no fixed file information");

    if (manifest) {
        // Mapped as data only: none of the file's code runs.
        HMODULE m = LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        if (!m) return Fail("cannot open the file's resources");
        HRSRC r = FindResourceW(m, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)); // RT_MANIFEST
        if (!r) return Fail("no manifest");
        const char* text = static_cast<const char*>(LockResource(LoadResource(m, r)));
        // Resource data has no terminating 0, so the length must come from SizeofResource.
        const std::string xml(text, SizeofResource(m, r));
        // A plain text search, not an XML parse: the word counts wherever it stands in the
        // manifest.
        if (xml.find("PerMonitorV2") == std::string::npos) return Fail("the manifest asks for no per-monitor DPI awareness");
        if (xml.find("asInvoker") == std::string::npos) return Fail("the manifest asks for other rights than the user's");
        if (!FindResourceW(m, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14))) // RT_GROUP_ICON
            return Fail("no icon");
        std::printf("manifest: per-monitor DPI awareness, run as the user; icon present\n");
    }
    LocalFree(argv);
    return 0;
}

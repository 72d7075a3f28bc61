#include "program/windowsconsole.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <io.h>

#include <streambuf>
#include <string>

namespace taksor::app {
namespace {

HANDLE HandleOf(int fileDescriptor) { return reinterpret_cast<HANDLE>(_get_osfhandle(fileDescriptor)); }

// The length of the part of `s` that ends with a whole UTF-8 character:
// a character cut by the end of a write waits for its remaining bytes.
std::size_t WholeCharacters(const std::string& s) {
    std::size_t i = s.size();
    for (int back = 0; back < 4 && i > 0; ++back) {
        const auto c = static_cast<unsigned char>(s[i - 1]);
        if (c < 0x80) return s.size(); // ASCII: everything before is whole
        if (c >= 0xC0) {               // a lead byte: is its sequence complete?
            const std::size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            return s.size() - (i - 1) >= need ? s.size() : i - 1;
        }
        --i; // a continuation byte
    }
    return s.size(); // not UTF-8 at all: let the conversion replace it
}

class ConsoleBuffer : public std::streambuf {
public:
    explicit ConsoleBuffer(HANDLE console) : console_(console) { setp(buffer_, buffer_ + sizeof buffer_); }

protected:
    int_type overflow(int_type c) override {
        if (!Emit()) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return Emit() ? 0 : -1; }

private:
    bool Emit() {
        pending_.append(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        setp(buffer_, buffer_ + sizeof buffer_);
        const std::size_t whole = WholeCharacters(pending_);
        if (whole == 0) return true;
        const int n = MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(whole), nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(n), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(whole), wide.data(), n);
        pending_.erase(0, whole);
        const wchar_t* p = wide.data();
        DWORD left = static_cast<DWORD>(wide.size());
        while (left > 0) {
            DWORD written = 0;
            if (!WriteConsoleW(console_, p, left, &written, nullptr) || written == 0) return false;
            p += written;
            left -= written;
        }
        return true;
    }

    HANDLE console_;
    char buffer_[16 * 1024];
    std::string pending_; // the start of a character cut by a write
};

} // namespace

bool IsConsole(int fileDescriptor) {
    DWORD mode = 0;
    return GetConsoleMode(HandleOf(fileDescriptor), &mode) != 0;
}

void WriteAsConsoleText(std::ostream& stream, int fileDescriptor) {
    if (!IsConsole(fileDescriptor)) return;
    // Kept to the program's end: the runtime flushes the standard streams
    // after every static object is gone.
    stream.flush();
    stream.rdbuf(new ConsoleBuffer(HandleOf(fileDescriptor)));
}

} // namespace taksor::app
#endif

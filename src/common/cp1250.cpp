/*
 * Converts text between code page 1250 and Unicode in its UTF-8 and UTF-16 forms. kUpperHalf is
 * the single source: the tables for both directions are computed from it at compile time, so a
 * correction there reaches every conversion. Encoding to UTF-8 copies ready-made byte sequences,
 * while decoding goes through DecodeUtf8 and FromUnicode. The strict decoders stop at the first
 * fault and report its place; the lenient ones put kUnmappable there and go on.
 */
#include "cp1250.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace taksor::cp1250 {
namespace {

// Upper half of the code page (bytes 0x80..0xFF); the lower half is ASCII.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// UTF-8 of every byte: up to three bytes and their count, worked out once
// from the table above.
struct Utf8Code {
    // Not terminated by a zero: only the first length bytes count, and the rest are filler that
    // AppendUtf8 may copy but then overwrites or cuts off.
    char bytes[3];
    unsigned char length;
};

// Three bytes are enough because no entry of the code page lies above U+FFFF. Byte 0xB9 is U+0105
// and becomes C4 85; byte 0x80 is U+20AC and becomes E2 82 AC.
constexpr std::array<Utf8Code, 256> MakeUtf8Table() {
    std::array<Utf8Code, 256> t{};
    for (unsigned b = 0; b < 256; ++b) {
        const char16_t u = b < 0x80 ? char16_t(b) : kUpperHalf[b - 0x80];
        Utf8Code& c = t[b];
        if (u < 0x80) {
            c = {{static_cast<char>(u), 0, 0}, 1};
        } else if (u < 0x800) {
            c = {{static_cast<char>(0xC0 | (u >> 6)), static_cast<char>(0x80 | (u & 0x3F)), 0}, 2};
        } else {
            c = {{static_cast<char>(0xE0 | (u >> 12)), static_cast<char>(0x80 | ((u >> 6) & 0x3F)),
                  static_cast<char>(0x80 | (u & 0x3F))},
                 3};
        }
    }
    return t;
}

constexpr auto kUtf8 = MakeUtf8Table();

// The byte of every character below U+0180 (ASCII, Latin-1 and the Latin
// letters of Central Europe, Polish ones included), -1 for none; the rest
// of the code page is looked up in the table above.
constexpr char32_t kReverseLimit = 0x180;
// The element type is short so that -1 can stand beside the byte values 0 to 255. For example,
// entry 0x105 holds 0xB9.
constexpr std::array<short, kReverseLimit> MakeReverseTable() {
    std::array<short, kReverseLimit> t{};
    for (auto& v : t) v = -1;
    for (unsigned b = 0; b < 0x80; ++b) t[b] = static_cast<short>(b);
    // Characters at or above the limit, such as U+20AC, are left to the scan in FromUnicode.
    for (unsigned i = 0; i < 128; ++i)
        if (kUpperHalf[i] < kReverseLimit && t[kUpperHalf[i]] < 0) t[kUpperHalf[i]] = static_cast<short>(0x80 + i);
    return t;
}

constexpr auto kReverse = MakeReverseTable();

// In kUpperHalf these five bytes map to the control character of the same number, so the lenient
// conversions carry them both ways unchanged. Only IsDefined, and through it the strict decoder,
// turns them down.
bool IsUndefinedByte(unsigned b) {
    return b == 0x81 || b == 0x83 || b == 0x88 || b == 0x90 || b == 0x98;
}

// Decodes one UTF-8 sequence at text[pos]; returns false when malformed.
bool DecodeUtf8(std::string_view text, std::size_t& pos, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(text[pos]);
    int extra = 0;
    if (b0 < 0x80) { cp = b0; ++pos; return true; }
    // The lead byte's high bits tell how many bytes follow, and its low bits begin the value. A
    // continuation byte in this place matches none of the patterns and is refused.
    if ((b0 & 0xE0) == 0xC0) { cp = b0 & 0x1F; extra = 1; }
    else if ((b0 & 0xF0) == 0xE0) { cp = b0 & 0x0F; extra = 2; }
    else if ((b0 & 0xF8) == 0xF0) { cp = b0 & 0x07; extra = 3; }
    else return false;
    // The sequence's last byte is at pos + extra, so a sequence cut off by the end of the text is
    // refused before anything past it is read.
    if (pos + extra >= text.size()) return false;
    for (int i = 1; i <= extra; ++i) {
        const auto b = static_cast<unsigned char>(text[pos + i]);
        if ((b & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (b & 0x3F);
    }
    // The smallest value that needs each length. It rejects overlong forms: C1 81 would decode to
    // 0x41, which is below 0x80. Surrogates and values above U+10FFFF are refused as well.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    pos += extra + 1;
    return true;
}

} // namespace

char16_t ToUnicode(unsigned char byte) {
    return byte < 0x80 ? char16_t(byte) : kUpperHalf[byte - 0x80];
}

std::optional<unsigned char> FromUnicode(char32_t cp) {
    if (cp < 0x80) return static_cast<unsigned char>(cp);
    if (cp < kReverseLimit) {
        // A -1 here is final, since the table covers all characters of the code page below the
        // limit and the scan could find nothing more.
        const short b = kReverse[cp];
        if (b < 0) return std::nullopt;
        return static_cast<unsigned char>(b);
    }
    // The few characters above (dashes, quotes, signs): a linear scan.
    for (unsigned i = 0; i < kUpperHalf.size(); ++i)
        if (kUpperHalf[i] == cp) return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

// Narrower than FromUnicode: U+0081 has a byte there but is not defined here. U+0000 does count as
// defined.
bool IsDefined(char32_t cp) {
    const auto b = FromUnicode(cp);
    return b && !IsUndefinedByte(*b);
}

// One unit for each byte, so an offset in one string is the same offset in the other.
std::u16string ToUtf16(std::string_view text) {
    std::u16string out(text.size(), u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = ToUnicode(static_cast<unsigned char>(text[i]));
    return out;
}

std::string ToUtf8(std::string_view text) {
    std::string out;
    AppendUtf8(out, text);
    return out;
}

// text must not be a view into out, because the resize may move out's storage. What out already
// holds is kept.
void AppendUtf8(std::string& out, std::string_view text) {
    // Room for the longest case first; runs of ASCII are copied whole, the
    // other bytes go through the table.
    const std::size_t at = out.size();
    out.resize(at + 3 * text.size());
    char* o = out.data() + at;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char* run = p;
        // Skip ASCII eight bytes at a time.
        for (std::uint64_t w; end - p >= 8; p += 8) {
            // memcpy allows a read at any alignment. The mask is the same for every byte, so the
            // byte order does not matter; when it hits, the byte loop below finds the exact place.
            std::memcpy(&w, p, 8);
            if (w & 0x8080808080808080u) break;
        }
        while (p < end && *p < 0x80) ++p;
        if (p != run) {
            std::memcpy(o, run, static_cast<std::size_t>(p - run));
            o += p - run;
        }
        for (; p < end && *p >= 0x80; ++p) {
            const Utf8Code& c = kUtf8[*p];
            // Copies all three bytes without a branch and advances by the real length only. This
            // stays within the buffer, since three bytes were reserved for each input byte.
            o[0] = c.bytes[0];
            o[1] = c.bytes[1];
            o[2] = c.bytes[2];
            o += c.length;
        }
    }
    // Cuts off the unused room: a four-byte text with one two-byte letter reserved 12 bytes and
    // keeps 5.
    out.resize(static_cast<std::size_t>(o - out.data()));
}

// lossless is only ever set to false, so the caller has to set it to true beforehand.
std::string FromUtf16(std::u16string_view text, bool* lossless) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // A valid pair is joined and counts as one character, so it yields one kUnmappable and not
        // two: D83D DE00 is U+1F600. A lone surrogate goes on as it is and finds no byte.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        const auto b = FromUnicode(cp);
        if (b) {
            out += static_cast<char>(*b);
        } else {
            out += kUnmappable;
            if (lossless) *lossless = false;
        }
    }
    return out;
}

std::optional<std::string> FromUtf8Strict(std::string_view utf8, std::size_t* badOffset) {
    std::string out;
    if (!FromUtf8StrictTo(utf8, out, badOffset)) return std::nullopt;
    return out;
}

// On failure out keeps the part converted so far, and badOffset gets the byte offset where the
// refused sequence starts. On success badOffset is not touched.
bool FromUtf8StrictTo(std::string_view utf8, std::string& out, std::size_t* badOffset) {
    out.clear();
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // A run of ASCII (byte 0 aside) stays as it is.
        std::size_t run = pos;
        if constexpr (std::endian::native == std::endian::little) {
            // Subtracting one from each byte sets the high bit of a zero byte, while bytes 1 to
            // 127 keep theirs clear. A hit only ends the fast loop; the byte loop after it settles
            // where the run stops.
            constexpr std::uint64_t kOnes = 0x0101010101010101u, kHigh = 0x8080808080808080u;
            for (; run + 8 <= utf8.size(); run += 8) {
                std::uint64_t x;
                std::memcpy(&x, utf8.data() + run, 8);
                if (((x | ((x - kOnes) & ~x)) & kHigh) != 0) break; // a byte above 127, or a byte 0
            }
        }
        while (run < utf8.size() && static_cast<unsigned char>(utf8[run]) - 1u < 0x7Fu) ++run;
        if (run > pos) {
            out.append(utf8.data() + pos, run - pos);
            pos = run;
            if (pos == utf8.size()) break;
        }
        // Saved because DecodeUtf8 moves pos even when the character is then refused.
        const std::size_t at = pos;
        char32_t cp = 0;
        if (!DecodeUtf8(utf8, pos, cp) || !IsDefined(cp) || cp == 0) {
            if (badOffset) *badOffset = at;
            return false;
        }
        // IsDefined has just passed, so FromUnicode is sure to hold a value.
        out += static_cast<char>(*FromUnicode(cp));
    }
    return true;
}

// Never fails. Malformed input is skipped one byte at a time, each giving a kUnmappable, while a
// well-formed character without a byte gives just one: E6 97 A5 gives one, the cut-off E6 97 gives
// two.
std::string FromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp = 0;
        if (!DecodeUtf8(utf8, pos, cp)) {
            ++pos;
            out += kUnmappable;
            continue;
        }
        const auto b = FromUnicode(cp);
        out += b ? static_cast<char>(*b) : kUnmappable;
    }
    return out;
}

} // namespace taksor::cp1250

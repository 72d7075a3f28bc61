// Conversion between the program's 8-bit text (Windows code page 1250) and
// Unicode. Every string of the program lives as code page 1250 bytes; it
// becomes Unicode only where it meets the GUI toolkit or a UTF-8 terminal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace taksor::cp1250 {

// Unicode code point of one code page 1250 byte. The five bytes the code
// page leaves undefined (81, 83, 88, 90, 98) map to the C1 control of the
// same value, so that any byte string survives a round trip.
char16_t ToUnicode(unsigned char byte);

// The code page 1250 byte of a code point, or nothing when the code page
// cannot hold it.
std::optional<unsigned char> FromUnicode(char32_t codePoint);

// Whether the character belongs to the code page proper (the undefined C1
// positions do not).
bool IsDefined(char32_t codePoint);

std::u16string ToUtf16(std::string_view text);
std::string ToUtf8(std::string_view text);
// Appends the UTF-8 form of the text to out.
void AppendUtf8(std::string& out, std::string_view text);

// Byte used for a character that the code page cannot hold. Stored texts
// never contain byte 0, so such a character matches nothing in a search.
inline constexpr char kUnmappable = '\0';

// Converts UTF-16 text; characters outside the code page become kUnmappable
// and, when given, *lossless is set to false.
std::string FromUtf16(std::u16string_view text, bool* lossless = nullptr);

// Converts UTF-8 text; on the first character the code page cannot hold (or
// on malformed UTF-8) returns nothing and sets *badOffset to its byte offset.
std::optional<std::string> FromUtf8Strict(std::string_view utf8, std::size_t* badOffset = nullptr);
// The same into out (replacing what it held, keeping its memory); false
// where the other gives nothing.
bool FromUtf8StrictTo(std::string_view utf8, std::string& out, std::size_t* badOffset = nullptr);

// Same, but lenient: a character outside the code page becomes kUnmappable.
std::string FromUtf8(std::string_view utf8);

} // namespace taksor::cp1250

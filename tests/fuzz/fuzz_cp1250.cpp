// Code page 1250 conversion: every byte string survives a round trip
// through UTF-16 and UTF-8; UTF-8 that the strict reader accepts comes back
// byte for byte; the lenient reader agrees with it where both read.
#include "common/cp1250.h"
#include "fuzz_check.h"

using namespace taksor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // The input as code page 1250 text.
    const std::u16string utf16 = cp1250::ToUtf16(bytes);
    FUZZ_CHECK(utf16.size() == bytes.size(), "one UTF-16 unit per byte");
    bool lossless = true;
    FUZZ_CHECK(cp1250::FromUtf16(utf16, &lossless) == bytes && lossless, "UTF-16 round trip");
    const std::string utf8 = cp1250::ToUtf8(bytes);
    FUZZ_CHECK(cp1250::FromUtf8(utf8) == bytes, "UTF-8 round trip");
    std::size_t firstBad = bytes.size();
    for (std::size_t i = 0; i < bytes.size() && firstBad == bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0 || !cp1250::IsDefined(cp1250::ToUnicode(b))) firstBad = i;
    }
    std::size_t badAt = 0;
    const auto strict = cp1250::FromUtf8Strict(utf8, &badAt);
    if (firstBad == bytes.size()) {
        FUZZ_CHECK(strict && *strict == bytes, "strict UTF-8 round trip");
    } else {
        FUZZ_CHECK(!strict, "byte 0 or an undefined byte read back strictly");
        FUZZ_CHECK(badAt == cp1250::ToUtf8(bytes.substr(0, firstBad)).size(), "offset %zu of the bad character",
                   badAt);
    }
    for (unsigned char b : bytes) {
        const auto back = cp1250::FromUnicode(cp1250::ToUnicode(b));
        FUZZ_CHECK(back && *back == b, "byte %02X does not come back", b);
    }

    // The input as UTF-8.
    const auto read = cp1250::FromUtf8Strict(bytes, &badAt);
    const std::string lenient = cp1250::FromUtf8(bytes);
    FUZZ_CHECK(lenient.size() <= bytes.size(), "lenient reading grew the text");
    if (read) {
        FUZZ_CHECK(cp1250::ToUtf8(*read) == bytes, "accepted UTF-8 does not come back byte for byte");
        FUZZ_CHECK(lenient == *read, "lenient and strict reading differ");
        FUZZ_CHECK(read->find('\0') == std::string::npos, "byte 0 accepted");
    } else {
        FUZZ_CHECK(badAt < bytes.size(), "bad offset %zu of %zu", badAt, bytes.size());
        // Everything before the offending character reads.
        FUZZ_CHECK(cp1250::FromUtf8Strict(bytes.substr(0, badAt)).has_value(), "the part before %zu", badAt);
    }

    // The input as UTF-16 units: what is lossless comes back.
    std::u16string units(size / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) units[i] = char16_t(data[2 * i] | (data[2 * i + 1] << 8));
    lossless = true;
    const std::string fromUnits = cp1250::FromUtf16(units, &lossless);
    if (lossless) FUZZ_CHECK(cp1250::ToUtf16(fromUnits) == units, "lossless UTF-16 does not come back");
    return 0;
}

#include "common/cp1250.h"

#include <gtest/gtest.h>

namespace cp = taksor::cp1250;

TEST(Cp1250, RoundTripsEveryByteThroughUnicode) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    bool lossless = true;
    EXPECT_EQ(cp::FromUtf16(cp::ToUtf16(all), &lossless), all);
    EXPECT_TRUE(lossless);
    EXPECT_EQ(cp::FromUtf8(cp::ToUtf8(all)), all);
}

TEST(Cp1250, PolishLettersConvert) {
    EXPECT_EQ(cp::ToUtf8("\xAF\xF3\xB3w"), "Żółw");
    EXPECT_EQ(*cp::FromUtf8Strict("zażółć gęślą jaźń"), "za\xBF\xF3\xB3\xE6 g\xEA\x9C\x6C\xB9 ja\x9F\xF1");
}

TEST(Cp1250, CharactersOutsideTheCodePageBecomeByteZero) {
    bool lossless = true;
    // Cyrillic Ж and an emoji (a surrogate pair) are not in the code page.
    EXPECT_EQ(cp::FromUtf16(u"a\u0416b\U0001F600c", &lossless), std::string("a\0b\0c", 5));
    EXPECT_FALSE(lossless);
    EXPECT_EQ(cp::FromUtf8("a\xD0\x96"), std::string("a\0", 2));
}

TEST(Cp1250, StrictConversionReportsTheOffendingByte) {
    std::size_t bad = 99;
    EXPECT_FALSE(cp::FromUtf8Strict("ab\xD0\x96", &bad));
    EXPECT_EQ(bad, 2u);
    EXPECT_FALSE(cp::FromUtf8Strict("a\xC2\x81", &bad)); // undefined position 0x81
    EXPECT_FALSE(cp::FromUtf8Strict("a\xFF", &bad));      // malformed UTF-8
    EXPECT_FALSE(cp::FromUtf8Strict(std::string("a\0", 2), &bad));
    EXPECT_TRUE(cp::FromUtf8Strict("no-break\xC2\xA0space"));
}

TEST(Cp1250, Utf8OfLongTextsAgreesWithTheCodePointTable) {
    // Runs of ASCII longer than a machine word between bytes above 127, and
    // every byte at every place; the result decodes back to the same bytes.
    for (unsigned b = 0; b < 256; ++b)
        for (std::size_t at = 0; at < 21; ++at) {
            std::string text = "Pszenica durum \xB9\xEA ok";
            text[at] = static_cast<char>(b);
            std::u16string wide;
            for (char c : text) wide += cp::ToUnicode(static_cast<unsigned char>(c));
            const std::string utf8 = cp::ToUtf8(text);
            ASSERT_EQ(cp::FromUtf8(utf8), cp::FromUtf16(wide)) << "byte " << b << " at " << at;
            ASSERT_EQ(cp::FromUtf8(utf8), text) << "byte " << b << " at " << at;
            std::string appended = "x";
            cp::AppendUtf8(appended, text);
            ASSERT_EQ(appended, "x" + utf8);
        }
}

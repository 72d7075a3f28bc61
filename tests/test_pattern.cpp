#include "data/pattern.h"

#include <gtest/gtest.h>

#include <cstdint>

using taksor::data::MatchPattern;
using taksor::UpperCase1250;

struct PatternCase {
    const char* text;
    const char* pattern;
    bool match;
};

TEST(MatchPattern, MatchesTheWholeTextWithStarsPercentAndUnderscore) {
    const PatternCase cases[] = {
        {"01", "01*", true},            // a trailing star matches the empty run
        {"01.11.1", "01*", true},
        {"001", "01*", false},
        {"", "*", true},
        {"", "**%", true},
        {"", "", true},
        {"", "_", false},
        {"a", "", false},
        {"abc", "abc", true},
        {"abcd", "abc", false},         // the whole text, not a prefix
        {"mama", "*ma_a*", true},
        {"maa", "*ma_a*", false},
        {"x10y", "*10%*", true},        // "%" acts as a star
        {"x1y0", "*10%*", false},
        {"a?b", "*?*", true},           // "?" is ordinary
        {"ab", "a?b", false},
        {"[a]", "[a]", true},
        {"a*b", "a*b", true},           // no escape: the star still acts
        {"aXYZb", "a*b", true},
        {"abcabd", "*abd", true},       // needs the star to move on
        {"abcab", "*ab*c", false},
        {"mississippi", "m*iss*ppi", true},
        {"mississippi", "m*iss*x*", false},
        {"ab", "ab*b", false},          // head and tail may not overlap
        {"abab", "ab*ab", true},
        {"aba", "ab*ba", false},
        {"x", "*x*x*", false},
        {"xx", "*x%x*", true},
        {"abc", "_%", true},            // "%" after "_" still acts as a star
        {"abc", "%_", true},
        {"abc", "_%_%_", true},
        {"ab", "_%_%_", false},
        {"abc", "a**%%*c", true},       // runs of stars are one star
        {"ac", "a*%*_*c", false},
        {"", "_%", false},
        {"ab", "_%c", false}};
    for (const auto& c : cases)
        EXPECT_EQ(MatchPattern(c.text, c.pattern), c.match) << "text '" << c.text << "' pattern '" << c.pattern << "'";
}

// Plain backtracking, as the definition reads; fine for short texts.
static bool Reference(std::string_view t, std::string_view p) {
    if (p.empty()) return t.empty();
    if (p[0] == '*' || p[0] == '%') return Reference(t, p.substr(1)) || (!t.empty() && Reference(t.substr(1), p));
    return !t.empty() && (p[0] == '_' || p[0] == t[0]) && Reference(t.substr(1), p.substr(1));
}

TEST(MatchPattern, AgreesWithPlainBacktrackingOnEveryShortCase) {
    // Every text over {a, b} up to length 5 against every pattern over
    // {a, b, *, _} up to length 4: both the star-only path and the general
    // walk are checked against the definition.
    auto all = [](std::string_view alphabet, std::size_t maxLen) {
        std::vector<std::string> out{""};
        for (std::size_t i = 0; i < out.size(); ++i)
            if (out[i].size() < maxLen)
                for (char c : alphabet) out.push_back(out[i] + c);
        return out;
    };
    const auto texts = all("ab", 5);
    const auto patterns = all("ab*_", 4);
    for (const auto& p : patterns)
        for (const auto& t : texts) {
            ASSERT_EQ(MatchPattern(t, p), Reference(t, p)) << "text '" << t << "' pattern '" << p << "'";
            // Without regard to case: the text's case makes no difference.
            ASSERT_EQ(taksor::data::MatchPatternUpper(UpperCase1250(t), UpperCase1250(p)), Reference(t, p));
            ASSERT_EQ(taksor::data::MatchPatternUpper(t, UpperCase1250(p)), Reference(t, p));
        }
}

TEST(MatchPattern, AgreesWithPlainBacktrackingOnLongerMixedCases) {
    // Pseudo-random texts of up to 14 bytes and patterns of up to 10 over a
    // small alphabet, so that parts repeat and overlap; a fixed seed keeps
    // the cases the same from run to run.
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int i = 0; i < 20000; ++i) {
        std::string t, p;
        for (std::uint32_t n = next(15); n > 0; --n) t += "abA"[next(3)];
        for (std::uint32_t n = next(11); n > 0; --n) p += "ab*%_"[next(5)];
        const taksor::data::Pattern analysed(p);
        ASSERT_EQ(analysed.Matches(t), Reference(t, p)) << "text '" << t << "' pattern '" << p << "'";
        ASSERT_EQ(taksor::data::Pattern(UpperCase1250(p)).MatchesUpper(t), Reference(UpperCase1250(t), UpperCase1250(p)))
            << "text '" << t << "' pattern '" << p << "'";
    }
}

struct AnalysisCase {
    std::string pattern;
    std::size_t minLength;
    std::size_t parts;     // fixed parts: head, those between stars, tail
    bool everything;
    std::string contained;
};

TEST(Pattern, IsAnalysedOnceIntoPartsAndLeastLength) {
    const std::string stars(100000, '*');
    const AnalysisCase cases[] = {
        {"", 0, 1, false, ""},
        {"abc", 3, 1, false, ""},
        {"*", 0, 2, true, ""},
        {"**%%", 0, 2, true, ""},
        {"*pszenica*", 8, 3, false, "pszenica"},
        {"*psz_nica*", 8, 3, false, ""},
        {"01.11*", 5, 2, false, ""},
        {"_%", 1, 2, false, ""},
        {"a*%*b%%c", 3, 3, false, ""},
        {stars, 0, 2, true, ""},
        {stars + "a" + stars, 1, 3, false, "a"},
        {stars + "a" + stars + "b" + stars, 2, 4, false, ""},
        {std::string(32767, 'a'), 32767, 1, false, ""},
        {"*" + std::string(32767, '_') + "*", 32767, 3, false, ""},
    };
    for (const auto& c : cases) {
        const taksor::data::Pattern p(c.pattern);
        const std::string shown = c.pattern.substr(0, 20);
        EXPECT_EQ(p.MinLength(), c.minLength) << shown;
        EXPECT_EQ(p.PartCount(), c.parts) << shown;
        EXPECT_EQ(p.MatchesEverything(), c.everything) << shown;
        EXPECT_EQ(p.Contained(), c.contained) << shown;
    }
}

TEST(Pattern, HugeRunsOfStarsMatchLikeOneStar) {
    // A search text of 100,000 stars around a word selects what the word
    // with single stars does; one of every character fails at once on
    // shorter texts.
    const std::string stars(100000, '*');
    const std::pair<const char*, bool> texts[] = {
        {"pszenica", true}, {"Pszenica durum", false}, {"ozima pszenica zwyczajna", true}, {"", false}, {"psz", false}};
    for (const auto& [text, match] : texts) {
        EXPECT_EQ(MatchPattern(text, stars + "pszenica" + stars), match) << text;
        EXPECT_EQ(MatchPattern(text, stars + "pszenica" + stars), MatchPattern(text, "*pszenica*")) << text;
        EXPECT_TRUE(MatchPattern(text, stars)) << text;
        EXPECT_FALSE(MatchPattern(text, std::string(100000, '_'))) << text;
        EXPECT_EQ(MatchPattern(text, stars + "_" + stars + "a"), Reference(text, "*_*a")) << text;
    }
}

TEST(MatchPattern, ManyStarsOnLongTextStayPolynomial) {
    const std::string text(4000, 'a');
    std::string pattern;
    for (int i = 0; i < 500; ++i) pattern += "*a";
    pattern += "*b"; // never matches: exponential backtracking would not end
    EXPECT_FALSE(MatchPattern(text, pattern));
    EXPECT_TRUE(MatchPattern(text + "b", pattern));
}

TEST(UpperCase1250, MapsPolishAndLatinLettersByteForByte) {
    // ąćęłńóśźż -> ĄĆĘŁŃÓŚŹŻ in code page 1250
    EXPECT_EQ(UpperCase1250("\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF"), "\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF");
    EXPECT_EQ(UpperCase1250("abc xyz 012 *%_"), "ABC XYZ 012 *%_");
    EXPECT_EQ(UpperCase1250("\x9A\x9D\x9E\xBA\xBE\xE0\xF6\xF8\xFE"), "\x8A\x8D\x8E\xAA\xBC\xC0\xD6\xD8\xDE");
    // Bytes without a capital stay: ÷ (F7), ß (DF), ˙ (FF), capitals.
    EXPECT_EQ(UpperCase1250("\xF7\xDF\xFF\xA5\x8C"), "\xF7\xDF\xFF\xA5\x8C");
}

TEST(UpperCase1250, WordAtATimeAgreesWithTheByteTableEverywhere) {
    // Every byte at every place of texts longer than one machine word, among
    // ASCII letters and bytes above 127.
    for (unsigned b = 0; b < 256; ++b)
        for (std::size_t at = 0; at < 19; ++at) {
            std::string text = "ab\xB9z{`@[Zy\xE6Q\x7F\x80" "cdef";
            text[at] = static_cast<char>(b);
            std::string expected;
            for (char c : text) expected += static_cast<char>(UpperCase1250(static_cast<unsigned char>(c)));
            ASSERT_EQ(UpperCase1250(std::string_view(text)), expected) << "byte " << b << " at " << at;
        }
}

TEST(UpperFinder, AgreesWithASearchThroughTheUpperCasedText) {
    // Parts starting with an ASCII letter, a Polish letter in either case, a
    // digit and a byte without a small form, at every place of texts on
    // both sides of a machine word, near the end and past it.
    using taksor::data::UpperFinder;
    const std::string texts[] = {
        "",
        "p",
        "Pszenica durum",
        "pozosta\xB3" "a PSZENICA",
        "xxxxxxxxxxxxxxxpszenic",
        "\xB9\xA5\xB9 pszeNICA",
        "01.11.11.0 \xA3\xB3\xF3\xD3",
        "aaaaaaaaaaaaaaaaaaaaaaaaaab",
    };
    const std::string parts[] = {"PSZENICA", "P", "A", "AB", "\xA5", "\xA5\xA5", "\xA3\xD3", "01.1", "1.0 \xA3", "B", "ZZZ", "\xDF"};
    for (const std::string& text : texts)
        for (const std::string& part : parts)
            for (std::size_t cut = 0; cut <= text.size(); ++cut) {
                const std::string_view t = std::string_view(text).substr(cut);
                const bool expected = UpperCase1250(t).find(part) != std::string::npos;
                ASSERT_EQ(UpperFinder(part).In(t), expected) << "'" << t << "' / '" << part << "'";
            }
    for (unsigned b = 0; b < 256; ++b) {
        // Every byte as the first of the text, against every first byte of a part.
        const std::string text = std::string(1, static_cast<char>(b)) + "bcdefghij";
        const std::string part(1, static_cast<char>(UpperCase1250(static_cast<unsigned char>(b))));
        ASSERT_TRUE(UpperFinder(part + "BCD").In(text)) << b;
        for (unsigned c = 0; c < 256; ++c) {
            const std::string other(1, static_cast<char>(UpperCase1250(static_cast<unsigned char>(c))));
            ASSERT_EQ(UpperFinder(other).In(text), UpperCase1250(std::string_view(text)).find(other) != std::string::npos)
                << b << " " << c;
        }
        }
}

TEST(BaseUpperCase, PolishLettersBecomeTheirBaseLettersAndTheRestAsUpperCase) {
    using namespace taksor;
    using namespace taksor::data;
    // ą ć ę ł ń ó ś ź ż and the capitals, in code page 1250.
    EXPECT_EQ(BaseUpperCase1250(std::string("\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF")), "ACELNOSZZ");
    EXPECT_EQ(BaseUpperCase1250(std::string("\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF")), "ACELNOSZZ");
    // Other letters of the code page are only upper-cased (č to Č, ř to Ř).
    EXPECT_EQ(BaseUpperCase1250(std::string("\xE8\xF8 ab 01.1*_%")), "\xC8\xD8 AB 01.1*_%");
    const std::string all = [] {
        std::string s;
        for (int b = 1; b < 256; ++b) s += static_cast<char>(b);
        return s;
    }();
    const std::string folded = BaseUpperCase1250(all);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto b = static_cast<unsigned char>(all[i]);
        EXPECT_EQ(static_cast<unsigned char>(folded[i]), BaseUpperCase1250(b)) << int(b);
        if (b < 0x80) {
            EXPECT_EQ(static_cast<unsigned char>(folded[i]), UpperCase1250(b)) << int(b);
        }
    }
    EXPECT_TRUE(BaseNeutral("01.11.*"));
    EXPECT_FALSE(BaseNeutral("ZYTO"));
}

// Where a pattern first matches a part of a text, checked against the
// whole-text matcher: a match exists exactly when "*P*" (or "P*" at the
// start) matches, and the fragment found matches P itself.
TEST(PatternFind, LeftmostMatchAgreesWithTheMatcher) {
    using taksor::data::Pattern;
    struct Case { const char* text; const char* pattern; bool anchored; int begin, end; };
    const Case cases[] = {
        {"abcabc", "bc", false, 1, 3},
        {"abcabc", "c", false, 2, 3},
        {"abcabc", "x", false, -1, -1},
        {"abcabc", "abcabc", false, 0, 6},
        {"abcabc", "abcabcd", false, -1, -1},
        {"abcabc", "b*b", false, 1, 5},    // the first b, then the nearest b after it
        {"abcabc", "a*c", false, 0, 3},    // the nearest end for the leftmost start
        {"abcabc", "c*a", false, 2, 4},
        {"abcabc", "c*c*c", false, -1, -1},
        {"abcabc", "_c", false, 1, 3},
        {"abcabc", "b_a", false, 1, 4},
        {"abcabc", "*bc", false, 1, 3},    // stars at the ends take nothing
        {"abcabc", "bc%", false, 1, 3},
        {"abcabc", "**", false, 0, 0},
        {"abcabc", "ab", true, 0, 2},
        {"abcabc", "bc", true, -1, -1},    // a prefix only
        {"abcabc", "a_c", true, 0, 3},
        {"abcabc", "a*b", true, 0, 2},
        {"abcabc", "a*a", true, 0, 4},
        {"01.11.12.0", "01.1", true, 0, 4},
        {"01.11.12.0", "01.1_.1", true, 0, 7},
        {"01.11.12.0", "0*2", true, 0, 8},
        {"01.11.12.0", "01.2", true, -1, -1},
        {"ab", "abc", true, -1, -1},
        {"", "a", false, -1, -1},
        {"", "*", false, 0, 0},
    };
    for (const Case& c : cases) {
        const Pattern p(c.pattern);
        const auto range = p.Find(c.text, c.anchored);
        const std::string whole = c.anchored ? std::string(c.pattern).append("*") : std::string("*").append(c.pattern).append("*");
        EXPECT_EQ(range.has_value(), MatchPattern(c.text, whole)) << c.text << " / " << c.pattern;
        EXPECT_EQ(range ? int(range->begin) : -1, c.begin) << c.text << " / " << c.pattern;
        EXPECT_EQ(range ? int(range->end) : -1, c.end) << c.text << " / " << c.pattern;
        if (range && range->end > range->begin) {
            EXPECT_TRUE(MatchPattern(std::string(c.text).substr(range->begin, range->end - range->begin), c.pattern))
                << c.text << " / " << c.pattern;
        }
    }
}

#include "data/pattern.h"

#include <gtest/gtest.h>

using taksor::data::MatchPattern;
using taksor::data::UpperCase1250;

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
        {"abc", "_%", true},            // "%" still a star beside "_"
        {"", "_%", false},
        {"abc", "%_", true},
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

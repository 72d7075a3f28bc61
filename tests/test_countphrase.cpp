/*
 * Checks the choice of a Polish noun form by a count. CountPhrase gets the count and a singular
 * noun and returns the form alone, without the number; CountForm gets the three forms from the
 * caller and must choose alike. One table of counts drives both, and a second test covers nouns
 * that CountPhrase does not inflect. The expected texts are code page 1250 bytes.
 */
#include "common/countphrase.h"

#include <gtest/gtest.h>

using taksor::CountPhrase;

// One count with the form expected for each noun. The nouns take different endings: "jednostka"
// becomes "jednostek", so adding a common suffix would not do.
struct PhraseCase {
    int n;
    const char* rekord;
    const char* jednostka;
    const char* plik;
};

// "ów" is F3 77 in code page 1250.
TEST(CountPhrase, AgreesWithTheLastThreeDigits) {
    // The singular needs the last three digits to be 001, so 1001 takes it but 21 and 101 do not.
    // A last digit of 2 to 4 takes the second form, as in 22 and 122, unless the last two digits
    // are 12 to 14, as in 112. The rest, 0 included, take the third.
    const PhraseCase cases[] = {{0, "rekord\xF3w", "jednostek", "plik\xF3w"},
                      {1, "rekord", "jednostka", "plik"},
                      {2, "rekordy", "jednostki", "pliki"},
                      {4, "rekordy", "jednostki", "pliki"},
                      {5, "rekord\xF3w", "jednostek", "plik\xF3w"},
                      {11, "rekord\xF3w", "jednostek", "plik\xF3w"},
                      {12, "rekord\xF3w", "jednostek", "plik\xF3w"},
                      {14, "rekord\xF3w", "jednostek", "plik\xF3w"},
                      {21, "rekord\xF3w", "jednostek", "plik\xF3w"},
                      {22, "rekordy", "jednostki", "pliki"},
                      {25, "rekord\xF3w", "jednostek", "plik\xF3w"},
                      {101, "rekord\xF3w", "jednostek", "plik\xF3w"},
                      {102, "rekordy", "jednostki", "pliki"},
                      {112, "rekord\xF3w", "jednostek", "plik\xF3w"},
                      {122, "rekordy", "jednostki", "pliki"},
                      {1000, "rekord\xF3w", "jednostek", "plik\xF3w"},
                      {1001, "rekord", "jednostka", "plik"},
                      {1012, "rekord\xF3w", "jednostek", "plik\xF3w"},
                      {1013, "rekord\xF3w", "jednostek", "plik\xF3w"},
                      {2001, "rekord", "jednostka", "plik"},
                      {10001, "rekord", "jednostka", "plik"},
                      {2147483647, "rekord\xF3w", "jednostek", "plik\xF3w"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CountPhrase(c.n, "rekord"), c.rekord) << c.n;
        EXPECT_EQ(CountPhrase(c.n, "jednostka"), c.jednostka) << c.n;
        EXPECT_EQ(CountPhrase(c.n, "plik"), c.plik) << c.n;
        // "katalog" takes the same endings as "plik", so skipping the four letters of "plik"
        // leaves the ending to expect: nothing, "i" or "ów".
        EXPECT_EQ(CountPhrase(c.n, "katalog"), std::string("katalog") + (c.plik + 4)) << c.n;
        // Any noun by its three forms follows the same rule.
        const std::string one = "plik", few = "pliki", many = "plik\xF3w";
        EXPECT_EQ(taksor::CountForm(c.n, one, few, many), c.plik) << c.n;
    }
}

TEST(CountPhrase, OtherNounsComeBackUnchanged) {
    // These counts reach all three forms, so a noun is shown to stay unchanged whichever form
    // would apply.
    for (int n : {0, 1, 2, 5, 22, 1001}) {
        // The noun is matched with regard to case, and a plural such as "rekordy" is not taken as
        // the singular.
        EXPECT_EQ(CountPhrase(n, "Rekord"), "Rekord");
        EXPECT_EQ(CountPhrase(n, "rekordy"), "rekordy");
        EXPECT_EQ(CountPhrase(n, ""), "");
        EXPECT_EQ(CountPhrase(n, "wiersz"), "wiersz");
    }
}

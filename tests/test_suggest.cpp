#include "common/cp1250.h"
#include "data/builtin.h"
#include "data/convert.h"
#include "search/further.h"
#include "search/suggest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace taksor {
namespace {

using search::Suggestion;

// What a suggestion says, as one line to compare: "2015: 3", "ą=a: 11",
// "„rtą”: 3".
std::string Said(const Suggestion& s) {
    switch (s.kind) {
    case Suggestion::Kind::OtherEdition: return s.edition->Info().id + std::string(": ") + std::to_string(s.count);
    case Suggestion::Kind::WithoutPolishLetters: return "a=a: " + std::to_string(s.count);
    case Suggestion::Kind::ShorterText: return cp1250::ToUtf8(s.text) + ": " + std::to_string(s.count);
    }
    return {};
}

TEST(WhatCouldHelp, OffersTheOtherEditionPlainLettersAndAShorterText) {
    const data::BuiltinEdition pkwiu2008("2008"), pkwiu2015("2015");
    const search::FurtherSearch further2008(pkwiu2008), further2015(pkwiu2015);
    struct Case {
        const char* edition;
        const char* text; // UTF-8
        bool ignoreDiacritics;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"2008", "xqzw", false, {}},                                  // nothing helps
        {"2015", "zzqqxxvv", false, {}},
        {"2008", "anhydryt", false, {"2015: 3"}},                     // only the newer edition has it
        {"2008", "rtąć", false, {"a=a: 11", "rtą: 3"}},               // a wrong Polish letter
        {"2008", "dąte", false, {"a=a: 2"}},
        {"2008", "chmura", false, {"chm: 10"}},                       // the first shorter that finds rows
        {"2008", "żrodło", true, {"żrodł: 6"}},
        {"2008", "rtą qqqq", false, {"rtą: 3"}},                      // a text of words without its last
    };
    for (const Case& c : cases) {
        const bool in2008 = std::string(c.edition) == "2008";
        const data::Edition& edition = in2008 ? static_cast<const data::Edition&>(pkwiu2008) : pkwiu2015;
        const search::FurtherSearch& further = in2008 ? further2008 : further2015;
        const std::vector<search::OtherEdition> others = {
            in2008 ? search::OtherEdition{&pkwiu2015, &further2015} : search::OtherEdition{&pkwiu2008, &further2008}};
        search::SearchOptions options;
        options.ignoreDiacritics = c.ignoreDiacritics;
        const std::string text = cp1250::FromUtf8(c.text);
        // Each case is a text that finds nothing at all where it is typed.
        ASSERT_EQ(search::CountFound(edition, text, options, &further), 0u) << c.text;
        std::vector<std::string> said;
        for (const Suggestion& s : search::WhatCouldHelp(edition, further, others, text, options)) said.push_back(Said(s));
        EXPECT_EQ(said, c.said) << c.edition << " " << c.text;
    }
}

// A code typed in the wrong edition: every other edition is looked in, of
// PKD in PKWiU and the reverse; a description only in the same
// classification's.
TEST(WhatCouldHelp, ACodeIsLookedForInEveryOtherEdition) {
    const struct Case {
        const char* edition;
        const char* other;
        const char* text;
        bool offered;
    } cases[] = {
        {"pkwiu2008", "pkwiu2015", "01.11.43.0", true}, {"pkwiu2008", "pkd2025", "62.10.A", true},
        {"pkd2025", "pkwiu2015", "62.01.11.0", true},   {"pkd2007", "pkd2025", "pszenica", true},
        {"pkd2025", "pkwiu2008", "pszenica", false},    {"pkwiu2015", "pkd2007", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(search::OffersEdition(*data::FindEdition(c.edition), *data::FindEdition(c.other), c.text), c.offered)
            << c.edition << " " << c.other << " " << c.text;
    // Looked in: a PKWiU code in PKD 2025 finds its PKWiU positions.
    const data::BuiltinEdition pkd2025("pkd2025"), pkwiu2015("2015");
    const search::FurtherSearch furtherPkd(pkd2025), further2015(pkwiu2015);
    std::vector<std::string> said;
    for (const Suggestion& s : search::WhatCouldHelp(pkd2025, furtherPkd, {{&pkwiu2015, &further2015}}, "62.01.11.0", {}))
        said.push_back(Said(s));
    EXPECT_EQ(said, (std::vector<std::string>{"2015: 1"}));
}

TEST(WhatCouldHelp, CountsTheFurtherBlockWhenTheExactSearchFindsNothing) {
    const data::BuiltinEdition edition("2015");
    const search::FurtherSearch further(edition);
    const std::string text = cp1250::FromUtf8("naprawa samochodów");
    EXPECT_EQ(search::CountFound(edition, text, {}, nullptr), 0u);
    EXPECT_GT(search::CountFound(edition, text, {}, &further), 0u);
    // Every row of the block counts, also those past the ones it shows, as
    // its caption tells them.
    const search::FurtherBlock block = further.Find(text, {});
    ASSERT_GT(block.found.more, 0u);
    const std::size_t all = block.Size() + block.found.more;
    EXPECT_EQ(search::CountFound(edition, text, {}, &further), all);
    EXPECT_EQ(search::FurtherCaption(block),
              "Inne formy wyraz\xF3w i podobne: " + std::to_string(block.Size()) + " z " + std::to_string(all));
}

// Another edition where only its further block finds the text (another
// form of its word) is offered with that block's count.
TEST(WhatCouldHelp, AnotherEditionCountsWhatItsFurtherBlockFinds) {
    const auto here = data::ConvertSources("symbol\tdesc\n01\tROŚLINY\n01.1\tOwies\n", "a.tsv", "n8\tn4\n01.1\t01.1\n",
                                           "b.tsv");
    const auto there = data::ConvertSources("symbol\tdesc\n01\tROŚLINY\n01.1\tPszenica orkisz\n", "c.tsv",
                                            "n8\tn4\n01.1\t01.1\n", "d.tsv");
    const data::Edition a({&data::DefaultEdition(), here.View()}), b({&data::DefaultEdition(), there.View()});
    const search::FurtherSearch furtherA(a), furtherB(b);
    const std::string text = cp1250::FromUtf8("pszenicą");
    ASSERT_EQ(search::CountFound(b, text, {}, nullptr), 0u);
    const auto said = search::WhatCouldHelp(a, furtherA, {{&b, &furtherB}}, text, {});
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(Said(said.front()), "2008: 1");
}

// The further block leaves out the positions the exact search listed
// (block 0), and only those: the key's rows (block 1) are rows of another
// table, whatever their numbers.
TEST(FurtherBlock, LeavesOutOnlyThePositionsListedAbove) {
    const data::BuiltinEdition edition("2015");
    const search::FurtherSearch further(edition);
    search::SearchResult result;
    result.ran = true;
    result.text = cp1250::FromUtf8("naprawa samochodów");
    const search::FurtherBlock all = further.Find(result.text, {});
    ASSERT_GE(all.Size(), 2u);
    search::FoundRows rows(edition);
    rows.Add(0, all.Row(0));
    rows.Add(1, all.Row(1));
    search::AddFurtherBlock(further, result, {}, rows);
    std::vector<std::uint32_t> furtherRows;
    for (std::size_t i = 0; i < rows.Size(); ++i)
        if (rows.Block(i) == search::kFurtherBlock) furtherRows.push_back(static_cast<std::uint32_t>(rows.At(i).row));
    EXPECT_EQ(std::count(furtherRows.begin(), furtherRows.end(), all.Row(0)), 0);
    EXPECT_EQ(std::count(furtherRows.begin(), furtherRows.end(), all.Row(1)), 1);
}

} // namespace
} // namespace taksor

// A position's details: its place in the tree and its counterparts in the
// other editions held, through the keys either way.
#include "common/cp1250.h"
#include "data/builtin.h"
#include "editions/classificationdata.h"
#include "editions/counterparts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace taksor::editions {
namespace {

// The tables hold code page 1250 and the expected texts are UTF-8, so descriptions and notes pass
// through here before they are compared.
std::string Utf8(std::string_view cp) { return cp1250::ToUtf8(cp); }

// Every built-in edition, the given one shown.
std::unique_ptr<ClassificationData> Shown(const char* id) {
    // The second argument, a list of further editions, is empty, so the tests see the built-in
    // data alone.
    auto data = std::make_unique<ClassificationData>(data::BuiltinEditions(), std::vector<std::unique_ptr<data::Edition>>{});
    // EXPECT and not ASSERT: the fatal macros return without a value and do not compile in a
    // function that returns one.
    EXPECT_TRUE(data->Select(id)) << id;
    return data;
}

TEST(Counterparts, ThroughTheKeysInBothDirections) {
    // What one found counterpart must be. The list in a case is compared place by place, so its
    // order matters as well as its content.
    struct Expected {
        const char* edition;
        const char* code;
        const char* description; // UTF-8
        const char* note;        // the beginning of one of its notes, UTF-8; "" for none
    };
    const struct Case {
        const char* shown;
        const char* code;
        const char* other;
        std::vector<Expected> counterparts;
    } cases[] = {
        // The key of the edition shown, read forwards.
        {"pkwiu2015", "01.11.11.0", "pkwiu2008", {{"pkwiu2008", "01.11.11.0", "Pszenica durum", ""}}},
        // A position that two of the previous edition's became, each in part.
        {"pkwiu2015", "01.16.11.0", "pkwiu2008",
         {{"pkwiu2008", "01.11.84.0", "Nasiona bawełny", "częściowo"},
          {"pkwiu2008", "01.16.11.0", "Bawełna niezgrzeblona i nieczesana", "częściowo"}}},
        // The next edition's key, read backwards.
        {"pkwiu2008", "01.11.11.0", "pkwiu2015", {{"pkwiu2015", "01.11.11.0", "Pszenica durum", ""}}},
        {"pkwiu2008", "01.11.84.0", "pkwiu2015",
         {{"pkwiu2015", "01.16.11.0", "Bawełna niezgrzeblona i nieczesana", "częściowo"}}},
        // PKD: both of the office's keys, the own key's note first.
        {"pkd2025", "62.10.A", "pkd2007",
         {{"pkd2007", "62.01.Z", "Działalność związana z oprogramowaniem",
           "działalność w zakresie programowania gier komputerowych"}}},
        {"pkd2007", "62.01.Z", "pkd2025",
         {{"pkd2025", "62.10.A", "Działalność w zakresie programowania gier komputerowych", "działalność w zakresie programowania gier"},
          {"pkd2025", "62.10.B", "Pozostała działalność w zakresie programowania", "pozostała działalność w zakresie programowania"}}},
        // No key between the classifications; no such code.
        {"pkwiu2008", "62.01.11.0", "pkd2025", {}},
        {"pkwiu2015", "99.99.99.9", "pkwiu2008", {}},
    };
    for (const Case& c : cases) {
        const auto held = Shown(c.shown);
        ClassificationData& data = *held;
        const std::string where = std::string(c.shown) + " " + c.code + " in " + c.other;
        const std::vector<Counterpart> found = CounterpartsIn(data, c.code, c.other);
        // Fatal, because the loop below uses the same index for both lists.
        ASSERT_EQ(found.size(), c.counterparts.size()) << where;
        for (std::size_t i = 0; i < found.size(); ++i) {
            const Expected& e = c.counterparts[i];
            EXPECT_STREQ(found[i].edition->fullId, e.edition) << where;
            EXPECT_EQ(found[i].position.code, e.code) << where;
            EXPECT_EQ(Utf8(found[i].position.description), e.description) << where;
            // An empty expected note is a check of its own: the counterpart must then have no
            // notes at all. Otherwise one note with this beginning is enough, wherever it stands.
            if (*e.note) {
                EXPECT_TRUE(std::any_of(found[i].notes.begin(), found[i].notes.end(),
                                        [&](const std::string& n) { return Utf8(n).starts_with(e.note); }))
                    << where << ": " << e.note;
            } else {
                EXPECT_TRUE(found[i].notes.empty()) << where;
            }
        }
        // The details list the same, after the other editions linked.
        std::vector<std::string> linked, codes;
        const PositionDetails details = DetailsOf(data, c.code);
        for (const data::EditionInfo* e : details.linked) linked.push_back(e->fullId);
        // The details gather the counterparts from every linked edition, so those of the edition
        // asked for are picked out by its id before comparing.
        for (const Counterpart& cp : details.counterparts)
            if (std::string_view(cp.edition->fullId) == c.other) codes.push_back(cp.position.code);
        ASSERT_EQ(codes.size(), found.size()) << where;
        for (std::size_t i = 0; i < found.size(); ++i) EXPECT_EQ(codes[i], found[i].position.code) << where;
        EXPECT_EQ(linked.size(), 1u) << where;
    }
}

// Both keys name the same pair of codes. They must give one counterpart carrying two notes, not
// two counterparts with one note each.
TEST(Counterparts, BothOfThePkdKeysNotesAreKeptOnce) {
    const auto held = Shown("pkd2025");
        ClassificationData& data = *held;
    const std::vector<Counterpart> found = CounterpartsIn(data, "62.10.A", "pkd2007");
    ASSERT_EQ(found.size(), 1u);
    ASSERT_EQ(found[0].notes.size(), 2u);
    // The second place is checked because the note of the shown edition's own key comes first; the
    // case for 62.10.A above looks for that one.
    EXPECT_EQ(Utf8(found[0].notes[1]), "podklasa PKD 2025 jest w pełni objęta podklasą PKD 2007");
}

TEST(Counterparts, TheTreePathNamesEachAncestorFromTheTop) {
    const struct {
        const char* shown;
        const char* code;
        std::vector<std::pair<const char*, const char*>> path; // code, description (UTF-8, its beginning)
    } cases[] = {
        {"pkwiu2015", "01.11.11.0",
         {{"01", "PRODUKTY ROLNICTWA"}, {"01.1", "ROŚLINY INNE"}, {"01.11", "ZBOŻA"}, {"01.11.1", "PSZENICA"},
          {"01.11.11", "Pszenica durum"}}},
        {"pkd2025", "62.10.A",
         {{"K", "DZIAŁALNOŚĆ USŁUGOWA"}, {"62", "Działalność związana z programowaniem"},
          {"62.1", "Działalność w zakresie programowania"}, {"62.10", "Działalność w zakresie programowania"}}},
        {"pkwiu2008", "01", {}},
        {"pkwiu2008", "no such code", {}},
    };
    for (const auto& c : cases) {
        const auto held = Shown(c.shown);
        ClassificationData& data = *held;
        const std::vector<Position> path = TreePath(data.Positions(), c.code);
        ASSERT_EQ(path.size(), c.path.size()) << c.code;
        for (std::size_t i = 0; i < path.size(); ++i) {
            EXPECT_EQ(path[i].code, c.path[i].first) << c.code;
            // The description is cut to the byte length of the expected text, so only its
            // beginning is compared; both sides are UTF-8 by then.
            EXPECT_EQ(Utf8(path[i].description).substr(0, std::string(c.path[i].second).size()), c.path[i].second)
                << c.code;
        }
        // The details must carry a path of the same length, also for the cases where it is empty.
        EXPECT_EQ(DetailsOf(data, c.code).path.size(), path.size());
    }
    const auto held = Shown("pkd2025");
        ClassificationData& data = *held;
    const PositionDetails details = DetailsOf(data, "62.10.A");
    EXPECT_EQ(details.position.code, "62.10.A");
    EXPECT_EQ(Utf8(details.position.description), "Działalność w zakresie programowania gier komputerowych");
    // An empty code is a valid question: the answer is a position whose own code is empty.
    EXPECT_TRUE(DetailsOf(data, "").position.code.empty());
}

TEST(Counterparts, SeveralAreListedByOneSearch) {
    const struct {
        const char* from;
        const char* to;
        const char* code;
        const char* search;
    } cases[] = {
        // The other edition's key leads back: the code, found through it.
        {"pkd2007", "pkd2025", "62.01.Z", "62.01.Z"},
        {"pkwiu2008", "pkwiu2015", "01.11.84.0", "01.11.84.0"},
        // Else the beginning the counterparts' codes share.
        {"pkwiu2015", "pkwiu2008", "01.16.11.0", "01.1"},
    };
    for (const auto& c : cases) {
        const auto held = Shown(c.from);
        const std::vector<Counterpart> found = CounterpartsIn(*held, c.code, c.to);
        // An empty list gives an empty search text, so a lookup that finds nothing is reported
        // here and not as a wrong search.
        ASSERT_FALSE(found.empty()) << c.code;
        EXPECT_EQ(CounterpartsSearch(*data::FindEdition(c.from), *data::FindEdition(c.to), c.code, found), c.search)
            << c.code;
    }
    // Counterparts made by hand, with only the code filled in, for cases that the built-in keys do
    // not supply: there is no key between these two editions.
    Counterpart a, b;
    a.position.code = "62.10.A";
    b.position.code = "62.10.B";
    const data::EditionInfo& pkwiu2008 = *data::FindEdition("pkwiu2008");
    const data::EditionInfo& pkd2025 = *data::FindEdition("pkd2025");
    // The codes share "62.10." up to the last letter, but the dot at the end is left off.
    EXPECT_EQ(CounterpartsSearch(pkwiu2008, pkd2025, "x", {a, b}), "62.10");
    b.position.code = "47.91.Z";
    // 62.10.A and 47.91.Z share no beginning, so the code of the first counterpart serves instead.
    EXPECT_EQ(CounterpartsSearch(pkwiu2008, pkd2025, "x", {a, b}), "62.10.A");
    // Without counterparts the text is empty; the code "x" is not used in its place.
    EXPECT_EQ(CounterpartsSearch(pkwiu2008, pkd2025, "x", {}), "");
}

} // namespace
} // namespace taksor::editions

// Word forms: the index over a small fixture (forms, any order, some words,
// typos, the ranking) and the further block over the built-in editions.
#include "common/cp1250.h"
#include "data/builtin.h"
#include "data/foldercache.h"
#include "search/further.h"
#include "search/search.h"
#include "wordforms/wordforms.h"
#include "scratchfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace taksor;
using wordforms::Why;

namespace {

std::string C(std::string_view utf8) { return cp1250::FromUtf8(utf8); }

// A lexicon made of lemmas and their forms, as the real one is laid out.
std::string LexiconText(const std::vector<std::pair<std::string, std::vector<std::string>>>& lemmas) {
    std::vector<std::string> lines;
    for (const auto& [lemma, forms] : lemmas)
        for (const std::string& f : forms) lines.push_back(cp1250::ToUtf8(UpperCase1250(C(f))) + "\t" + lemma);
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

struct Fixture : ::testing::Test {
    const std::string lexiconText = LexiconText({
        {"mąka", {"mąka", "mąki", "mące", "mąkę", "mąką", "mąk", "mąkom", "mąkami", "mąkach"}},
        {"pszenny", {"pszenny", "pszenna", "pszenne", "pszennej", "pszennego", "pszennych"}},
        {"pszenica", {"pszenica", "pszenicy", "pszenicę", "pszenicą", "pszenic"}},
        {"samochód", {"samochód", "samochodu", "samochodów", "samochody", "samochodach", "samochodem"}},
        {"usługa", {"usługa", "usługi", "usług", "usługom", "usługami"}},
        {"notarialny", {"notarialny", "notarialne", "notarialnych"}},
        {"naprawa", {"naprawa", "naprawy", "napraw", "naprawę"}},
    });
    const std::vector<std::string> descs = {
        C("Mąka pszenna lub żytnio-pszenna"),             // 0
        C("Pszenica durum"),                              // 1
        C("Kasze i mączki z pszenicy"),                   // 2
        C("Usługi naprawy samochodów osobowych"),         // 3
        C("Samochody osobowe"),                           // 4
        C("Usługi notarialne"),                           // 5
        C("Usługi pralni"),                               // 6
        C("Usługi fryzjerskie"),                          // 7
        C("Usługi taksówek"),                             // 8
        C("Mąka żytnia"),                                 // 9
        C("Pozostała mąka z pszenicy, żyta i jęczmienia, w tym mieszanki"), // 10
        C("Pakiety oprogramowania"),                      // 11
    };
    wordforms::Lexicon lexicon{lexiconText};
    wordforms::Index index{[this](std::size_t r) { return std::string_view(descs[r]); }, descs.size(), lexicon};

    std::vector<std::uint32_t> Rows(std::string_view utf8, const wordforms::Options& o = {}) const {
        std::vector<std::uint32_t> rows;
        for (const auto& r : index.Find(C(utf8), o).rows) rows.push_back(r.row);
        return rows;
    }
    std::string FirstHint(std::string_view utf8) const {
        const auto found = index.Find(C(utf8), {});
        return found.rows.empty() ? "(none)" : index.Hint(found, found.rows[0]);
    }
};

} // namespace

TEST_F(Fixture, TheLexiconLooksFormsUpByHalving) {
    std::vector<std::string_view> lemmas;
    lexicon.Lemmas(cp1250::ToUtf8(C("MĄKI")), lemmas);
    ASSERT_EQ(lemmas.size(), 1u);
    EXPECT_EQ(lemmas[0], "mąka");
    for (const char* absent : {"", "A", "MĄKIX", "ZZZZ", "MĄ"}) {
        lemmas.clear();
        lexicon.Lemmas(cp1250::ToUtf8(C(absent)), lemmas);
        EXPECT_TRUE(lemmas.empty()) << absent;
    }
    EXPECT_EQ(index.KnownWordCount() > 0, true);
}

// Each case: a text, the row that must come first, why, and its hint.
TEST_F(Fixture, FormsOrderAndTyposFindTheRowAndSayWhy) {
    struct Case { const char* text; std::uint32_t first; const char* hint; };
    const Case cases[] = {
        {"mąki", 9, "forma wyrazu: mąka"},                         // another form, the shorter row
        {"mące pszennej", 0, "forma wyrazu: mąka; forma wyrazu: pszenny"},
        {"pszenna mąka", 0, ""},                                   // any order, as typed
        {"mąka pszenna", 0, ""},
        {"samochodu", 4, "forma wyrazu: samochód"},                // the shorter of two
        {"naprawa samochodów", 3, "forma wyrazu: naprawa"},        // every word before some
        {"psenica", 1, "poprawiono: psenica \xE2\x86\x92 pszenica"}, // a letter missing
        {"pszenciy", 1, "poprawiono: pszenciy \xE2\x86\x92 pszenicy"}, // two letters swapped
        {"pszxnica", 1, "poprawiono: pszxnica \xE2\x86\x92 pszenica"}, // a letter wrong
        {"usługi notariusza", 5, "wyraz pokrewny: notarialne"},    // one stem
        {"oprogramowa", 11, "część wyrazu: oprogramowania"},       // a part of a word
        {"z mąką", 9, "forma wyrazu: mąka"},                       // function words pass
    };
    for (const Case& c : cases) {
        const auto rows = Rows(c.text);
        ASSERT_FALSE(rows.empty()) << c.text;
        EXPECT_EQ(rows[0], c.first) << c.text;
        EXPECT_EQ(FirstHint(c.text), c.hint) << c.text;
    }
}

TEST_F(Fixture, TyposAreMendedOnlyInLongEnoughWordsThatMatchNothing) {
    EXPECT_TRUE(Rows("mąkx").empty());      // four letters: no edit
    EXPECT_TRUE(Rows("pseniac").empty());   // seven letters: one edit only, this takes two
    EXPECT_FALSE(Rows("ppogramowania").empty()); // thirteen letters: two edits
    // Without Polish letters: their base letters match, as a correction.
    EXPECT_EQ(FirstHint("maka"), "poprawiono: maka \xE2\x86\x92 mąka");
}

TEST_F(Fixture, TheRankingPutsTheBetterRowFirst) {
    // The typed form before another form.
    auto rows = Rows("samochodów");
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0], 3u);
    EXPECT_EQ(rows[1], 4u);
    // A rare word weighs more than a common one: "taksówek" stands once,
    // "usługi" in five descriptions.
    rows = Rows("usługi taksówek");
    EXPECT_EQ(rows[0], 8u);
    rows = Rows("pralni fryzjerskie");
    ASSERT_EQ(rows.size(), 2u);
    // The short description before the long one, the word as typed alike.
    rows = Rows("mąka");
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0], 9u);  // "Mąka żytnia"
    EXPECT_EQ(rows[1], 0u);
    EXPECT_EQ(rows[2], 10u);
    // Every word before some, whatever their weight.
    rows = Rows("pszenicy mąka");
    EXPECT_EQ(rows[0], 10u);
}

// Every word of the text before some also where the row with every word
// holds them only as parts of longer words and the row with one holds a
// rare one as typed: the count of words decides before the weights.
TEST(Ranking, EveryWordBeforeSomeAlsoWhenTheyAreOnlyParts) {
    const std::vector<std::string> descs = {C("Rower"),        C("Rowerki górskie"), C("Buty górskie"),
                                            C("Mapy górskie"), C("Kurtki górskie"),  C("Liny górskie"),
                                            C("Namioty górskie"), C("Plecaki górskie"), C("Kijki górskie"),
                                            C("Czapki górskie")};
    const wordforms::Lexicon lexicon{LexiconText({})};
    const wordforms::Index index{[&](std::size_t r) { return std::string_view(descs[r]); }, descs.size(), lexicon};
    const auto found = index.Find(C("rower górski"), {});
    ASSERT_GE(found.rows.size(), 2u);
    EXPECT_EQ(found.rows[0].row, 1u);
    EXPECT_EQ(found.rows[0].words, 2u);
    EXPECT_EQ(found.rows[1].row, 0u);
    // By the weights alone the one word would come first.
    EXPECT_GT(found.rows[1].score, found.rows[0].score);
}

TEST_F(Fixture, SkippedRowsAndTheLimit) {
    const auto all = index.Find(C("usługi"), {});
    EXPECT_EQ(all.rows.size(), 5u);
    wordforms::Options two;
    two.limit = 2;
    const auto some = index.Find(C("usługi"), two, [](std::uint32_t r) { return r == 3; });
    EXPECT_EQ(some.rows.size(), 2u);
    EXPECT_EQ(some.more, 2u);
    for (const auto& r : some.rows) EXPECT_NE(r.row, 3u);
    EXPECT_TRUE(index.Find(C("123 ,.;"), {}).rows.empty());
    EXPECT_TRUE(index.Find("", {}).rows.empty());
}

TEST_F(Fixture, TheMarksAreTheWordsThatMatched) {
    const auto found = index.Find(C("mące pszennej"), {});
    ASSERT_FALSE(found.rows.empty());
    const auto marks = index.Marks(found, found.rows[0], descs[0]);
    std::vector<std::string> words;
    for (const auto& m : marks) words.push_back(cp1250::ToUtf8(descs[0].substr(m.begin, m.end - m.begin)));
    EXPECT_EQ(words, (std::vector<std::string>{"Mąka", "pszenna", "pszenna"}));
}

TEST(EditDistance, CountsWrongMissingExtraAndSwappedLettersAsOneEach) {
    struct Case { const char* a; const char* b; int limit, distance; };
    const Case cases[] = {
        {"PSZENICA", "PSZENICA", 2, 0}, {"PSENICA", "PSZENICA", 2, 1}, {"PSZXNICA", "PSZENICA", 2, 1},
        {"PSZEENICA", "PSZENICA", 2, 1}, {"PSZENCIA", "PSZENICA", 2, 1}, {"PSNCIA", "PSZENICA", 1, 2},
        {"", "ABC", 5, 3}, {"ABCDEF", "A", 2, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(wordforms::EditDistance(c.a, c.b, c.limit), c.distance) << c.a << " " << c.b;
}

// The further block over the built-in editions: the position a person
// would take among its first rows.
TEST(FurtherBlock, FindsEverydayTextsInTheBuiltInEditions) {
    struct Case { const char* edition; const char* text; const char* code; std::size_t within; };
    const Case cases[] = {
        {"2015", "naprawa samochodów", "45.20.1", 3}, {"2015", "mąki", "10.61.21.0", 30},
        {"2015", "samochodu", "45.11.1", 100},       {"2015", "psenica", "01.11.11.0", 3},
        {"2015", "usługi księgowe", "69.20.29.0", 3}, {"2015", "księgowe usługi", "69.20.29.0", 3},
        {"2015", "prowadzenie księgowości", "69.20.2", 10}, {"2015", "weterynarz", "75.00.1", 10},
        {"2008", "pszenicy", "01.11.1", 3},
    };
    for (const Case& c : cases) {
        data::BuiltinEdition edition(c.edition);
        const search::FurtherSearch further(edition);
        const auto block = further.Find(C(c.text), {});
        const int symbol = edition.positions.FieldIndex("symbol");
        std::size_t at = block.Size();
        for (std::size_t i = 0; i < block.Size(); ++i)
            if (edition.positions.TextAt(symbol, block.Row(i)) == c.code) at = std::min(at, i);
        EXPECT_LT(at, c.within) << c.edition << " " << c.text;
    }
}

TEST(FurtherBlock, CodesGetNoneAndTheCaptionCountsTheRows) {
    data::BuiltinEdition edition("2015");
    const search::FurtherSearch further(edition);
    EXPECT_TRUE(further.Find("01.11", {}).Empty());
    EXPECT_FALSE(search::WantsFurtherBlock("0111"));
    EXPECT_FALSE(search::WantsFurtherBlock("*%_"));
    EXPECT_TRUE(search::WantsFurtherBlock("psenica"));
    const auto block = further.Find("psenica", {});
    EXPECT_EQ(search::FurtherCaption(block), C("Inne formy wyrazów i podobne: ") + std::to_string(block.Size()));
    const auto many = further.Find(C("usługi"), {});
    ASSERT_EQ(many.Size(), 100u);
    EXPECT_EQ(search::FurtherCaption(many),
              C("Inne formy wyrazów i podobne: 100 z ") + std::to_string(100 + many.found.more));
}

TEST(PastedCode, ReadsTheCodeATextCarries) {
    struct Case { const char* text; const char* code; };
    const Case cases[] = {
        {"PKWiU 62.01.11.0", "62.01.11.0"}, {"pkwiu: 62.01", "62.01"}, {"62.01.11-0", "62.01.11.0"},
        {"62.01.11.0 Usługi", "62.01.11.0"}, {"01 11", "01.11"}, {"PKWiU 2015 62.01", "62.01"},
        {"0111", "01.11"}, {"01,11", "01.11"}, {"PKWiU 2015", "20.15"},
    };
    for (const Case& c : cases) EXPECT_EQ(search::PastedCode(c.text).value_or("(none)"), c.code) << c.text;
    for (const char* none : {"pszenica", "PKWiU", "PKWiUx 62", "12"}) EXPECT_FALSE(search::PastedCode(none)) << none;
}

// Everything a search over an index gives, as text: rows, counts, hints
// and marks.
std::string FoundText(const wordforms::Index& index, const data::Table& positions, std::string_view text,
                      bool ignoreDiacritics) {
    wordforms::Options o;
    o.ignoreDiacritics = ignoreDiacritics;
    const wordforms::Found found = index.Find(text, o);
    const int desc = positions.FieldIndex("desc");
    std::string out = std::to_string(found.more) + "\n";
    for (const auto& r : found.rows) {
        out += std::to_string(r.row) + " " + std::to_string(r.words) + " " + std::to_string(r.score) + " " +
               std::to_string(r.length) + " " + index.Hint(found, r);
        for (const auto& m : index.Marks(found, r, positions.TextAt(desc, r.row)))
            out.append(" ").append(std::to_string(m.begin)).append("-").append(std::to_string(m.end));
        out += "\n";
    }
    return out;
}

const char* const kIndexTexts[] = {
    "naprawa samochodów", "mąki", "samochodu", "psenica", "usługi księgowe", "prowadzenie księgowości",
    "weterynarz", "okna z metalu", "zyto", "pszenna maka", "oprogramowanie", "z", "xyzzy", "sprzedaż hurtowa",
};

// An index read from where it was kept gives what one made now gives, for
// every text, with and without Polish letters.
void ExpectSameAsMadeNow(const data::Edition& edition, std::span<const unsigned char> kept) {
    ASSERT_FALSE(kept.empty()) << edition.Info().id;
    EXPECT_EQ(wordforms::Index::Check(kept), "") << edition.Info().id;
    const wordforms::Index read(kept, wordforms::BuiltinLexicon(), true);
    const int desc = edition.positions.FieldIndex("desc");
    const wordforms::Index made([&](std::size_t r) { return edition.positions.TextAt(desc, r); },
                                edition.positions.RowCount(), wordforms::BuiltinLexicon());
    EXPECT_TRUE(std::ranges::equal(read.Image(), made.Image())) << edition.Info().id;
    std::size_t finding = 0; // the texts that find rows, so that the two agree on more than nothing
    for (const char* text : kIndexTexts)
        for (const bool base : {false, true}) {
            const std::string found = FoundText(read, edition.positions, C(text), base);
            EXPECT_EQ(found, FoundText(made, edition.positions, C(text), base)) << edition.Info().id << " " << text;
            finding += found.find('\n') + 1 < found.size();
        }
    EXPECT_GE(finding, 16u) << edition.Info().id;
}

TEST(WordIndex, TheBuiltInEditionsCarryTheIndexAMadeOneWouldBe) {
    for (const char* id : {"2008", "2015", "pkd2025"}) {
        const data::BuiltinEdition edition(id);
        ExpectSameAsMadeNow(edition, edition.wordIndex);
        // The further search reads it where it lies.
        const search::FurtherSearch further(edition);
        EXPECT_EQ(further.Index().Image().data(), edition.wordIndex.data()) << id;
    }
}

TEST(WordIndex, ADataFolderKeepsItsIndexInTheCache) {
    namespace fs = std::filesystem;
    taksor::testing::ScratchFolder scratch("taksor_words_");
    const fs::path folder = scratch.dir / "data", cache = scratch.dir / "cache";
    fs::create_directories(folder);
    for (const char* id : {"2008", "2015", "pkd2025"}) {
        const data::EditionInfo& info = *data::FindEdition(id);
        for (const char* file : {info.positionsFile, info.keyFile}) fs::copy_file(fs::path(TAKSOR_DATA_DIR) / file, folder / file);
    }
    for (const bool cached : {false, true}) {
        data::CacheUse use;
        auto editions = data::LoadFolder(folder, cache, &use);
        ASSERT_EQ(editions.size(), 3u);
        EXPECT_EQ(use.read, cached ? 3 : 0);
        for (std::size_t i = 0; i < editions.size(); ++i) {
            const auto tables = data::FillTables(editions, i, folder, cache);
            ExpectSameAsMadeNow(*tables, editions[i].images.words);
        }
    }
}

// An index that cannot be read says why, and a search never reads one.
TEST(WordIndex, ADamagedIndexIsRefusedWithItsFault) {
    const data::BuiltinEdition edition("pkd2025");
    const std::span<const unsigned char> good = edition.wordIndex;
    auto changed = [&](std::size_t at, unsigned char byte) {
        std::vector<unsigned char> bytes(good.begin(), good.end());
        bytes[at] = byte;
        return bytes;
    };
    struct Case { std::vector<unsigned char> bytes; bool headerOnly; const char* fault; };
    const Case cases[] = {
        {{}, true, "not a word index"},
        {changed(0, 'X'), true, "not a word index"},
        {changed(8, 99), true, "the word index has layout 99, this program reads layout 1"},
        {{good.begin(), good.begin() + 20}, true, "the word index is damaged: its header is cut short"},
        {{good.begin(), good.end() - 4}, true, "the word index is damaged: its length is not its sections'"},
        {changed(16, 0xFF), true, "the word index is damaged: a section's length is not its count's"},
        {changed(good.size() - 1, 0xFF), false, "the word index is damaged: a word or a lemma out of range"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wordforms::Index::Check(c.bytes), c.fault);
        EXPECT_EQ(wordforms::Index::Check(c.bytes, false), c.headerOnly ? c.fault : "");
        try {
            const wordforms::Index index(c.bytes, wordforms::BuiltinLexicon(), true);
            ADD_FAILURE() << "read: " << c.fault;
        } catch (const wordforms::IndexError& e) {
            EXPECT_STREQ(e.what(), c.fault);
        }
    }
    // An edition's index of another layout is refused, not made anew.
    data::BuiltinEdition other("pkd2025");
    const std::vector<unsigned char> bytes = changed(8, 2);
    other.wordIndex = bytes;
    const search::FurtherSearch further(other);
    EXPECT_THROW(further.Index(), wordforms::IndexError);
    EXPECT_THROW(further.Find("pszenica", {}), wordforms::IndexError);
}

// The built-in lexicon: its lines looked up by halving over their starts,
// from any place ahead, agree with halving over the bytes.
TEST(BuiltinLexicon, LooksUpEveryKindOfFormAlike) {
    const wordforms::Lexicon& lexicon = wordforms::BuiltinLexicon();
    ASSERT_FALSE(lexicon.Empty());
    std::vector<std::string_view> a, b;
    std::size_t from = 0;
    for (const char* form : {"A", "CUKRU", "MĄKI", "PSZENICY", "SAMOCHODU", "SAMOCHODÓW", "USŁUG", "ŹRÓDŁO", "ŻYTA", "ŻYTO"}) { // ascending, as UTF-8
        a.clear();
        b.clear();
        lexicon.LemmasByScanning(form, a);
        lexicon.LemmasFrom(form, from, b);
        EXPECT_EQ(a, b) << form;
    }
    a.clear();
    lexicon.Lemmas("SAMOCHODU", a);
    EXPECT_EQ(a, (std::vector<std::string_view>{"samochód"}));
}

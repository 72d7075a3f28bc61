// The search command on the built-in tables, through a sink that records
// what it gets.
#include "common/cp1250.h"
#include "data/builtin.h"
#include "editions/classificationdata.h"
#include "export/printers.h"
#include "search/chain.h"
#include "search/search.h"

#include <gtest/gtest.h>

#include <climits>

using namespace taksor;

namespace {

// The rows as handed over, and the report printed from them.
struct Recorder : search::SearchSink {
    explicit Recorder(const data::Edition& edition) : reader(edition) {}
    search::FoundRows reader;
    std::vector<std::string> lines;
    std::vector<std::array<std::string, 3>> rows;
    exporting::ReportPrinter report{data::DefaultEdition(), [this](const std::string& l) { lines.push_back(l); }};
    void BeginBlock(int block) override { report.BeginBlock(block); }
    void AddRow(int block, std::size_t row) override {
        const data::ResultRow cells = reader.RowAt(block, row);
        report.Row(cells);
        rows.push_back({std::string(cells.cells[0]), std::string(cells.cells[1]), std::string(cells.cells[2])});
    }
    void Clear() {
        lines.clear();
        rows.clear();
    }
};

// The queries a search applies: to the positions, and to the key's 2004 codes.
data::FilterQuery Positions(const std::string& field, const std::string& pattern) {
    return {field, pattern, data::kFilterCaseInsensitive};
}
data::FilterQuery Codes2004(const std::string& pattern) { return {"n4", pattern, data::kFilterCaseInsensitive}; }

struct SearchTest : ::testing::Test {
    data::BuiltinEdition tables;
    Recorder out{tables};
    SearchTest() {
    }
    search::SearchResult Run(const std::string& utf8) {
        out.Clear();
        return search::RunSearch(tables, cp1250::FromUtf8(utf8), out);
    }
};

std::string U8(const std::string& cp) { return cp1250::ToUtf8(cp); }

// The marks of a search for a text (code page 1250), made from its query.
search::MatchMarker Marker(const std::string& text, const search::SearchOptions& options) {
    static const data::BuiltinEdition edition;
    return search::MatchMarker(search::MakeQuery(edition, text, options));
}

// A result row's column by its place.
data::Column Col(int place) { return data::kColumns[static_cast<std::size_t>(place)].column; }

} // namespace

TEST(SearchText, TrimsControlCharactersAndBlanksOnly) {
    EXPECT_EQ(search::TrimSearchText(std::string_view(" \t01.1\r\n\x01")), "01.1");
    EXPECT_EQ(search::TrimSearchText(std::string_view("  a  b ")), "a  b");
    EXPECT_EQ(search::TrimSearchText(std::string_view(" \t ")), "");
    // A character above code 127 stays, in both representations.
    EXPECT_EQ(search::TrimSearchText(std::string_view("\xA0x\xA0")), "\xA0x\xA0");
    EXPECT_EQ(search::TrimSearchText(std::u16string_view(u"\u00A0\u017Cyto ")), u"\u00A0\u017Cyto");
}

TEST(SearchText, QueriesTakeTheTextAsItIs) {
    // Apostrophes and pattern characters go into the pattern unchanged; no
    // filter expression is written and read back.
    data::BuiltinEdition tables;
    const struct { const char* text; bool ignore; data::FilterQuery positions; } cases[] = {
        {"01.1", false, {"symbol", "01.1*", data::kFilterCaseInsensitive}},
        {"a'b''", false, {"desc", "*a'b''*", data::kFilterCaseInsensitive}},
        {"a'b''", true, {"desc", "*a'b''*", data::kFilterCaseInsensitive | data::kFilterIgnoreDiacritics}},
        {"9%_'", true, {"symbol", "9%_'*", data::kFilterCaseInsensitive}}, // code searches keep their letters
    };
    for (const auto& c : cases) {
        search::SearchOptions options;
        options.ignoreDiacritics = c.ignore;
        const auto q = search::MakeQuery(tables, c.text, options);
        EXPECT_EQ(q.positions, c.positions) << c.text;
        EXPECT_EQ(q.codeSearch, c.positions.field == "symbol") << c.text;
        EXPECT_EQ(q.previousCodes.has_value(), q.codeSearch) << c.text;
        if (q.previousCodes) {
            EXPECT_EQ(*q.previousCodes, Codes2004(c.positions.pattern)) << c.text;
        }
    }
}

TEST(SearchText, CodesTypedWithCommasOrWithoutDotsReadAsDottedCodes) {
    const struct { const char* text; const char* dotted; } cases[] = {
        {"011", "01.1"},
        {"0111", "01.11"},
        {"01111", "01.11.1"},
        {"011111", "01.11.11"},
        {"0111110", "01.11.11.0"},
        {"01,11", "01.11"},
        {"01,11,11,0", "01.11.11.0"},
        {"01,1_*", "01.1_*"},        // wildcards keep their meaning
        {"0111*", "01.11*"},         // stars after the digits stay after the code
        {"011_%", "01.1_%"},         // "_" stands for one digit
        {"01_11", "01._1.1"},
        {"01", nullptr},             // two digits are a code as they are
        {"01111101", nullptr},       // eight digits are no code
        {"01.11", nullptr},
        {"01.111", nullptr},         // dots already: as typed
        {"01*11", nullptr},          // a star between the digits
        {"0111a", nullptr},
        {"pszenica", nullptr},
        {",01", nullptr},            // not a code text
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const auto dotted = search::DottedCode(c.text);
        ASSERT_EQ(dotted.has_value(), c.dotted != nullptr) << c.text;
        if (dotted) {
            EXPECT_EQ(*dotted, c.dotted) << c.text;
        }
    }
}

TEST(SearchText, EachWordQueriesTheFirstWordAndChecksTheOthers) {
    data::BuiltinEdition tables;
    const struct { const char* text; bool eachWord; std::string pattern; std::vector<std::string> further; } cases[] = {
        {"pszenna  m\xB9ka", true, "*pszenna*", {"*m\xB9ka*"}},
        {"pszenna  m\xB9ka", false, "*pszenna  m\xB9ka*", {}},
        {"a b\tc", true, "*a*", {"*b*", "*c*"}},
        {"pszenica", true, "*pszenica*", {}},
        {"01.11 1", true, "01.11 1*", {}}, // code searches as they are
    };
    for (const auto& c : cases) {
        search::SearchOptions options;
        options.eachWord = c.eachWord;
        const auto q = search::MakeQuery(tables, c.text, options);
        EXPECT_EQ(q.positions.pattern, c.pattern) << c.text;
        EXPECT_EQ(q.furtherWords, c.further) << c.text;
    }
}

TEST(SearchText, ReportLinesHaveFixedColumns) {
    const std::string header = exporting::ReportHeader(data::DefaultEdition());
    EXPECT_EQ(header, "2008         2004             grupowanie");
    EXPECT_EQ(header.size(), 40u);
    EXPECT_EQ(exporting::ReportRule(), std::string(40, '-'));
    EXPECT_EQ(exporting::ReportLine({{"01", "", "X"}}), "01                            X");
    // Longer texts are not cut; they push the rest to the right.
    EXPECT_EQ(exporting::ReportLine({{"0123456789ABC", "", "X"}}), "0123456789ABC                  X");
}

TEST_F(SearchTest, SymbolSearchListsBothBlocksInOrder) {
    const auto r = Run("01.11.11");
    EXPECT_TRUE(r.ran);
    EXPECT_EQ(r.count, 4);
    EXPECT_EQ(U8(r.message), "Znaleziono 4 rekordy");
    const std::vector<std::string> expected = {
        exporting::ReportHeader(data::DefaultEdition()),
        exporting::ReportRule(),
        "01.11.11                      Pszenica durum",
        "01.11.11.0   01.11.11*        Pszenica durum",
        "",
        exporting::ReportHeader(data::DefaultEdition()),
        exporting::ReportRule(),
        "01.11.11.0   01.11.11*        Pszenica durum",
        cp1250::FromUtf8("01.64.10.0   01.11.11*        Usługi związane z obróbką nasion dla celów rozmnażania roślin"),
    };
    EXPECT_EQ(out.lines, expected);
    ASSERT_EQ(out.rows.size(), 4u);
    EXPECT_EQ(out.rows[0], (std::array<std::string, 3>{"01.11.11", "", "Pszenica durum"}));
    EXPECT_EQ(out.rows[3][0], "01.64.10.0");
    // The result carries the queries of both blocks.
    EXPECT_EQ(r.query.positions, Positions("symbol", "01.11.11*"));
    EXPECT_EQ(r.query.previousCodes, Codes2004("01.11.11*"));
}

TEST_F(SearchTest, HitOnlyInBlockTwoStartsWithEmptyLine) {
    const auto r = Run("01.50");
    EXPECT_EQ(r.count, 2);
    ASSERT_EQ(out.lines.size(), 5u);
    EXPECT_EQ(out.lines[0], "");
    EXPECT_EQ(out.lines[1], exporting::ReportHeader(data::DefaultEdition()));
    EXPECT_EQ(out.lines[2], exporting::ReportRule());
}

TEST_F(SearchTest, HitOnlyInBlockOneHasNoTrailingEmptyLine) {
    const auto r = Run("05.1");
    EXPECT_EQ(r.count, 5);
    EXPECT_EQ(out.lines.size(), 7u);
    EXPECT_NE(out.lines.back(), "");
}

TEST_F(SearchTest, TextsBeginningWithNineSearchCodes) {
    // The last digit counts as a digit too.
    const struct { const char* text; int count; } cases[] = {{"95.1", 9}, {"9", 456}};
    for (const auto& c : cases) {
        const auto r = Run(c.text);
        EXPECT_EQ(r.count, c.count) << c.text;
        EXPECT_EQ(r.query.positions, Positions("symbol", std::string(c.text) + "*")) << c.text;
        EXPECT_TRUE(r.query.previousCodes.has_value()) << c.text;
    }
}

TEST_F(SearchTest, KindFollowsTheFirstCharacter) {
    // A leading digit searches codes even when letters follow; anything
    // else searches descriptions and never reaches the 2004 codes.
    const auto code = Run("1zboża");
    EXPECT_TRUE(out.lines.empty());
    EXPECT_EQ(code.query.positions, Positions("symbol", cp1250::FromUtf8("1zboża*")));
    EXPECT_EQ(code.query.previousCodes, Codes2004(cp1250::FromUtf8("1zboża*")));
    const auto r = Run(".11.11");
    EXPECT_FALSE(r.query.previousCodes.has_value());
    EXPECT_EQ(r.query.positions, Positions("desc", "*.11.11*"));
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(U8(r.message), "Znaleziono 0 rekordów");
}

TEST_F(SearchTest, DescriptionSearchIgnoresCase) {
    for (const char* text : {"pszenica", "PSZENICA", "PsZeNiCa"}) {
        const auto r = Run(text);
        EXPECT_EQ(r.count, 5) << text;
        EXPECT_EQ(U8(r.message), "Znaleziono 5 rekordów") << text;
    }
    EXPECT_EQ(Run("żyto").count, 3);
    EXPECT_EQ(Run("ŻYTO").count, 3);
}

TEST_F(SearchTest, QuotesAndStarsInTheText) {
    // An apostrophe gives a well-formed expression (and finds nothing here).
    const auto quoted = Run("o'brien");
    EXPECT_EQ(quoted.count, 0);
    EXPECT_EQ(quoted.query.positions, Positions("desc", "*o'brien*"));
    // A star keeps its meaning as a pattern character.
    EXPECT_EQ(Run("ma_a").count, 155);
    EXPECT_EQ(Run("*").count, 8591);
    // "_" stands for one character: "0_.11.11" finds what the ten digits do.
    int sum = 0;
    for (char d = '0'; d <= '9'; ++d) sum += Run(std::string("0") + d + ".11.11").count;
    EXPECT_GT(sum, 0);
    EXPECT_EQ(Run("0_.11.11").count, sum);
    // "%" keeps acting as a star when the text also holds "_".
    const auto r = Run("psz_nica%durum");
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.query.positions, Positions("desc", "*psz_nica%durum*"));
}

TEST_F(SearchTest, PatternCharactersAndLeadingDigitsInTheText) {
    const std::pair<const char*, int> cases[] = {
        {"psz_nica%durum", 2},  // "%" after "_" still acts as a star
        {"_%", 8591},           // every description has a character
        {"95.1", 9},            // a leading 9 is a code search
        {"9", 456},
    };
    for (const auto& [text, count] : cases) EXPECT_EQ(Run(text).count, count) << text;
}

TEST_F(SearchTest, LongestSearchTextsGiveTheSameRowsAsShortOnes) {
    // Runs of stars act as one star; texts longer than every description
    // find nothing. The search box takes up to 32,767 characters, the
    // command line more.
    const std::string stars(100000, '*');
    const auto listed = [this](const std::string& text) {
        Run(text);
        return out.rows;
    };
    const auto pszenica = listed("pszenica");
    ASSERT_EQ(pszenica.size(), 5u);
    EXPECT_EQ(listed(stars + "pszenica" + stars), pszenica);
    EXPECT_EQ(listed(stars + "p" + stars + "szenica"), listed("p*szenica"));
    EXPECT_EQ(listed(std::string(32767, '*')).size(), 8591u);
    EXPECT_EQ(Run(std::string(32767, 'a')).count, 0);
    EXPECT_EQ(Run(std::string(32767, '_')).count, 0);
    EXPECT_EQ(Run("0" + stars).count, Run("0").count);
}

TEST_F(SearchTest, CharacterOutsideTheCodePageMatchesNothing) {
    // "漢" cannot be held in code page 1250; it must not act as a wildcard or
    // as another letter.
    const auto r = search::RunSearch(tables,
                                     cp1250::FromUtf16(u"pszeni\u6F22a"), out);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(search::RunSearch(tables, cp1250::FromUtf16(u"\u6F22"), out).count, 0);
}

// A search no longer wanted stops inside the matching of the positions,
// as soon as the sink says so: asked at every row, a sink that says stop
// at its hundredth question is asked exactly a hundred times, and gets no
// row. A search that asked only outside the matching would be asked a few
// times, and one that did not stop would hand over rows.
TEST_F(SearchTest, TheStopReachesTheMatchingOfThePositions) {
    struct Stopping : Recorder {
        using Recorder::Recorder;
        mutable int asked = 0;
        int stopAt = 100;
        int blocks = 0;
        void BeginBlock(int block) override {
            ++blocks;
            Recorder::BeginBlock(block);
        }
        bool Stopped() const override { return ++asked >= stopAt; }
        std::size_t RowsBetweenStopChecks() const override { return 1; }
    };
    for (const char* text : {"a", "0", "*", "pszenna mąka"}) {
        search::SearchOptions options;
        options.eachWord = true;
        Stopping sink(tables);
        const auto r = search::RunSearch(tables, cp1250::FromUtf8(text), sink, options);
        EXPECT_EQ(sink.asked, 100) << text;
        EXPECT_EQ(r.count, 0) << text;
        EXPECT_TRUE(sink.rows.empty()) << text;
        EXPECT_EQ(sink.blocks, 0) << text;
        // Never told to stop, the same sink is asked at every row and gets them all.
        Stopping whole(tables);
        whole.stopAt = INT_MAX;
        EXPECT_GT(search::RunSearch(tables, cp1250::FromUtf8(text), whole, options).count, 0) << text;
        EXPECT_GE(whole.asked, static_cast<int>(tables.positions.RowCount())) << text;
    }
}

TEST_F(SearchTest, EmptyTextSearchesNothing) {
    Run("01");
    const auto r = Run("");
    EXPECT_FALSE(r.ran);
    EXPECT_TRUE(out.lines.empty());
    EXPECT_TRUE(out.rows.empty());
    EXPECT_EQ(r.query.positions.pattern, "");
    EXPECT_FALSE(r.query.previousCodes.has_value());
}

TEST_F(SearchTest, BlockOneSeesEveryCorrespondenceRowAfterAnEarlierCodeSearch) {
    Run("27.43.21"); // leaves vt2 filtered to 2004 codes 27.43.21*
    Run("25.99.29.0");
    ASSERT_FALSE(out.rows.empty());
    EXPECT_EQ(out.rows[0][1], "27.43.21");
}

// The marked part of each cell of the rows a search finds: every found
// description holds a marked fragment that the search text matches, codes
// are marked from their start, and the other columns not at all.
TEST_F(SearchTest, MarkerFindsWhatTheSearchMatchedInEachRow) {
    struct Case { const char* text; bool ignoreDiacritics; int column; const char* cell; const char* marked; };
    const Case cases[] = {
        {"żyto", false, 2, "Jęczmień, żyto i owies", "żyto"},
        {"ŻYTO", false, 2, "Żyto", "Żyto"},
        {"zyto", true, 2, "Jęczmień, żyto i owies", "żyto"},
        {"zyto", false, 2, "Jęczmień, żyto i owies", nullptr},
        {"pszen*durum", false, 2, "Pszenica durum", "Pszenica durum"},
        {"k_kurydz", false, 2, "Kukurydza, z wyłączeniem kukurydzy", "Kukurydz"},
        {"01.11", false, 0, "01.11.12.0", "01.11"},
        {"01.11", false, 1, "01.11.11*", "01.11"},
        {"01.11", false, 2, "01.11 in a description", nullptr},
        {"01.1_.1", false, 0, "01.11.12.0", "01.11.1"},
        {"0*2", false, 0, "01.11.12.0", "01.11.12"},
        {"01.11", false, 0, "02.11.01.11", nullptr},
        {"pszenica", false, 0, "01.11.11", nullptr},
    };
    for (const Case& c : cases) {
        search::SearchOptions options;
        options.ignoreDiacritics = c.ignoreDiacritics;
        const search::MatchMarker marker = Marker(cp1250::FromUtf8(c.text), options);
        const std::string cell = cp1250::FromUtf8(c.cell);
        const auto range = marker.Range(Col(c.column), cell);
        ASSERT_EQ(range.has_value(), c.marked != nullptr) << c.text << " in " << c.cell;
        if (range) {
            EXPECT_EQ(U8(cell.substr(range->begin, range->end - range->begin)), c.marked) << c.text;
        }
    }
    EXPECT_FALSE(search::MatchMarker().Range(data::Column::Description, "anything"));

    // Every row of real searches: the description (or a code) is marked.
    for (const char* text : {"mleko", "ryb*wędz", "a_c", "01.1", "01.11.1"}) {
        Run(text);
        const search::MatchMarker marker = Marker(cp1250::FromUtf8(text), {});
        const bool code = text[0] == '0';
        for (const auto& row : out.rows) {
            if (code)
                EXPECT_TRUE(marker.Range(data::Column::Code, row[0]) || marker.Range(data::Column::PreviousCode, row[1])) << text << " " << row[0];
            else
                EXPECT_TRUE(marker.Range(data::Column::Description, row[2])) << text << " " << U8(row[2]);
        }
    }
}

// A code text that finds nothing as typed is searched as the dotted code it
// stands for; one that finds something stays as it is.
TEST_F(SearchTest, CodesTypedWithCommasOrWithoutDotsFindTheDottedCode) {
    const struct { const char* text; const char* searchedAs; } cases[] = {
        {"0111", "01.11"},
        {"01,11", "01.11"},
        {"0111110", "01.11.11.0"},
        {"011", "01.1"},
        {"01,1_,1", "01.1_.1"},
        {"0111*", "01.11*"},
        {"25992", "25.99.2"},
        {"01.11", "01.11"},   // dotted already
        {"01_1", "01_1"},     // finds 01.1… as typed, so it is not read again
        {"9999", "9999"},     // finds nothing either way
    };
    for (const auto& c : cases) {
        const auto r = Run(c.text);
        const auto rows = out.rows;
        EXPECT_EQ(r.text, c.searchedAs) << c.text;
        const auto dotted = Run(c.searchedAs);
        EXPECT_EQ(rows, out.rows) << c.text;
        EXPECT_EQ(r.count, dotted.count) << c.text;
        EXPECT_EQ(r.message, dotted.message) << c.text;
    }
    EXPECT_GT(Run("0111").count, 0);
    EXPECT_EQ(Run("01_1").count, Run("01.1").count);
    EXPECT_EQ(Run("9999").count, 0);
    // A description search never changes.
    EXPECT_EQ(Run("pszenica").text, "pszenica");
}

TEST_F(SearchTest, EachWordFindsDescriptionsHoldingEveryWordInAnyOrder) {
    const struct { const char* text; bool ignoreDiacritics; int off, on; } cases[] = {
        {"pszenna mąka", false, 0, 2},
        {"mąka pszenna", false, 2, 2},
        {"  pszenna\tmąka  ", false, 0, 2},
        {"PSZENNA mąk_", false, 0, 2},
        {"pszen* mąka", false, 0, 2},
        {"pszenna maka", true, 0, 2},
        {"pszenna mąka", true, 0, 2},          // every word folded, not the first only
        {"mąka pszenna", true, 2, 2},
        {"pszenna maka", false, 0, 0},         // Polish letters as the other option says
        {"mąka żytnia", false, 0, 0},          // no description holds "żytnia"
        {"pszenica", false, 5, 5},             // one word: as without the option
        {"ma_a", false, 155, 155},
        {"01.11.11 x", false, 0, 0},           // code searches as they are
        {"01.11.11", false, 4, 4},
    };
    for (const auto& c : cases) {
        search::SearchOptions options;
        options.exactOnly = true; // a text that carries a code is not read as that code
        options.ignoreDiacritics = c.ignoreDiacritics;
        out.Clear();
        EXPECT_EQ(search::RunSearch(tables, cp1250::FromUtf8(c.text), out, options).count, c.off) << c.text;
        options.eachWord = true;
        out.Clear();
        const auto r = search::RunSearch(tables, cp1250::FromUtf8(c.text), out, options);
        EXPECT_EQ(r.count, c.on) << c.text;
        EXPECT_EQ(static_cast<int>(out.rows.size()), c.on) << c.text;
        // The result carries the query its rows were found by.
        const auto query = search::MakeQuery(tables, cp1250::FromUtf8(c.text), options);
        EXPECT_EQ(r.query.positions, query.positions) << c.text;
        EXPECT_EQ(r.query.furtherWords, query.furtherWords) << c.text;
        // Every row holds every word, and each is marked where the row holds it first.
        const search::MatchMarker marker = Marker(cp1250::FromUtf8(c.text), options);
        for (const auto& row : out.rows) {
            if (c.text[0] >= '0' && c.text[0] <= '9') continue;
            for (const std::string& word : search::SearchWords(cp1250::FromUtf8(c.text))) {
                search::SearchOptions one = options;
                one.eachWord = false;
                EXPECT_TRUE(Marker(word, one).Range(data::Column::Description, row[2])) << c.text << " in " << U8(row[2]);
            }
            EXPECT_TRUE(marker.Range(data::Column::Description, row[2])) << c.text;
        }
    }
    // A word given twice is held once.
    search::SearchOptions options;
    options.eachWord = true;
    const int maka = Run("mąka").count;
    EXPECT_GT(maka, 2);
    EXPECT_EQ(search::RunSearch(tables, cp1250::FromUtf8("mąka MĄKA"), out, options).count, maka);
    // Rows in stored order, each once.
    out.Clear();
    search::RunSearch(tables, cp1250::FromUtf8("pszenna mąka"), out, options);
    ASSERT_EQ(out.rows.size(), 2u);
    EXPECT_EQ(out.rows[0][0], "10.61.21");
    EXPECT_EQ(out.rows[1][0], "10.61.21.0");
}

TEST(SearchMarker, EachWordMarksTheLeftmostWordTheCellHolds) {
    const struct { const char* text; const char* cell; const char* marked; } cases[] = {
        {"pszenna mąka", "Mąka pszenna lub żytnio-pszenna", "Mąka"},
        {"pszenna MĄKA", "Mąka pszenna lub żytnio-pszenna", "Mąka"},
        {"lub pszen*", "Mąka pszenna lub żytnio-pszenna", "pszen"},
        {"żytnio mąka", "Mąka pszenna lub żytnio-pszenna", "Mąka"},
        {"x y", "Mąka pszenna", nullptr},
    };
    search::SearchOptions options;
    options.eachWord = true;
    for (const auto& c : cases) {
        const search::MatchMarker marker = Marker(cp1250::FromUtf8(c.text), options);
        const std::string cell = cp1250::FromUtf8(c.cell);
        const auto range = marker.Range(data::Column::Description, cell);
        ASSERT_EQ(range.has_value(), c.marked != nullptr) << c.text;
        if (range) {
            EXPECT_EQ(U8(cell.substr(range->begin, range->end - range->begin)), c.marked) << c.text;
        }
    }
}

// Exact searches in the 2015 edition, with its key to PKWiU 2008; every row
// checked by hand against data/pkwiu2015.tsv and data/pkwiu2015-2008.tsv.
TEST(Search2015, CodesDescriptionsAndTheKeyTo2008) {
    using Rows = std::vector<std::array<std::string, 3>>;
    const Rows houses = {
        {"41.00.11.0", "41.00.10.0*", "Budynki mieszkalne jednorodzinne"},
        {"41.00.12.0", "41.00.10.0*", "Budynki o dwóch mieszkaniach"},
        {"41.00.13.0", "41.00.10.0*", "Budynki o trzech i więcej mieszkaniach"},
        {"41.00.14.0", "41.00.10.0*", "Budynki zbiorowego zamieszkania"},
    };
    auto twice = [](Rows rows) {
        const Rows once = rows;
        rows.insert(rows.end(), once.begin(), once.end());
        return rows;
    };
    const struct Case {
        const char* text;
        Rows rows;
        bool secondBlockOnly;
    } cases[] = {
        // A 2008 code found through the key: the 2015 positions it became,
        // in the second block only.
        {"41.00.10", houses, true},
        // A national position without a 2008 code.
        {"72.00.11.0",
         {{"72.00.11.0", "", "Usługi w zakresie badań podstawowych w dziedzinie nauk interdyscyplinarnych"}},
         false},
        // Renumbered: 2008 28.92.24.0 is 2015 28.92.23.0; 2015 28.92.24.0
        // was 2008 28.92.25.0.
        {"28.92.24.0",
         {{"28.92.24.0", "28.92.25.0", "Ładowarki czołowe samobieżne"},
          {"28.92.23.0", "28.92.24.0", "Podbijarki mechaniczne i walce drogowe, samobieżne"}},
         false},
        // A code prefix, and a description in any case.
        {"01.11.11",
         {{"01.11.11", "", "Pszenica durum"},
          {"01.11.11.0", "01.11.11.0", "Pszenica durum"},
          {"01.11.11.0", "01.11.11.0", "Pszenica durum"}},
         false},
        {"PSZENICA",
         {{"01.11.1", "", "PSZENICA"},
          {"01.11.11", "", "Pszenica durum"},
          {"01.11.11.0", "01.11.11.0", "Pszenica durum"},
          {"01.11.12", "", "Pozostała pszenica"},
          {"01.11.12.0", "01.11.12.0", "Pozostała pszenica"}},
         false},
        // Wildcards: "_" in a code matches in both blocks, "*" in a description.
        {"41.00.1_.0", twice(houses), false},
        {"budynki*dwóch",
         {{"41.00.12", "", "Budynki o dwóch mieszkaniach"},
          {"41.00.12.0", "41.00.10.0*", "Budynki o dwóch mieszkaniach"}},
         false},
    };
    data::BuiltinEdition edition("2015");
    EXPECT_EQ(edition.Info().name, std::string("PKWiU 2015"));
    const std::string header = exporting::ReportHeader(edition.Info());
    EXPECT_EQ(header, "2015         2008             grupowanie");
    for (const Case& c : cases) {
        Recorder out(edition);
        out.report = exporting::ReportPrinter(edition.Info(), [&out](const std::string& l) { out.lines.push_back(l); });
        search::SearchOptions exact;
        exact.exactOnly = true;
        const auto r = search::RunSearch(edition, cp1250::FromUtf8(c.text), out, exact);
        Rows rows;
        for (const auto& row : out.rows) rows.push_back({U8(row[0]), U8(row[1]), U8(row[2])});
        EXPECT_EQ(rows, c.rows) << c.text;
        EXPECT_EQ(r.count, static_cast<int>(c.rows.size())) << c.text;
        // The report opens each block with the 2015 header; a second block
        // after an empty line.
        ASSERT_FALSE(out.lines.empty()) << c.text;
        const std::size_t at = c.secondBlockOnly ? 1 : 0;
        if (at) {
            EXPECT_EQ(out.lines[0], "") << c.text;
        }
        EXPECT_EQ(out.lines[at], header) << c.text;
        EXPECT_EQ(out.lines[at + 1], exporting::ReportRule()) << c.text;
    }
}

// Beyond PKWiU 2008, outside an exact search: a row that the key would list
// a second time with the same texts is listed once (and marked as found
// through the key too), a partial pair's note reads "częściowo", a code of
// PKWiU 2004 finds the 2015 positions through the key of PKWiU 2008, and
// the count is of the rows listed. PKWiU 2008 and exact searches list as
// they always have.
TEST(Search2015, RowsOnceWithTheirNotesAndThroughTheChainOfKeys) {
    struct Row {
        int block;
        std::string code, previous, description, note;
        bool alsoThroughKey = false;
        bool operator==(const Row&) const = default;
    };
    using Rows = std::vector<Row>;
    const std::string partly = "częściowo";
    const struct Case {
        const char* edition;
        const char* text;
        bool exact;
        Rows rows;
    } cases[] = {
        {"2015", "01.11.11.0", false, {{0, "01.11.11.0", "01.11.11.0", "Pszenica durum", "", true}}},
        {"2015", "01.11.11.0", true,
         {{0, "01.11.11.0", "01.11.11.0", "Pszenica durum", ""}, {1, "01.11.11.0", "01.11.11.0", "Pszenica durum", ""}}},
        // Rows of the key with texts of their own stay.
        {"2015", "28.92.24.0", false,
         {{0, "28.92.24.0", "28.92.25.0", "Ładowarki czołowe samobieżne", "", false},
          {1, "28.92.23.0", "28.92.24.0", "Podbijarki mechaniczne i walce drogowe, samobieżne", ""}}},
        {"2015", "01.11.49", false,
         {{0, "01.11.49", "", "Pozostałe zboża", ""},
          {0, "01.11.49.0", "01.11.49.0*", "Pozostałe zboża", partly, true},
          {1, "01.11.43.0", "01.11.49.0*", "Pszenżyto", partly}}},
        {"2015", "41.00.1_.0", false,
         {{0, "41.00.11.0", "41.00.10.0*", "Budynki mieszkalne jednorodzinne", partly, true},
          {0, "41.00.12.0", "41.00.10.0*", "Budynki o dwóch mieszkaniach", partly, true},
          {0, "41.00.13.0", "41.00.10.0*", "Budynki o trzech i więcej mieszkaniach", partly, true},
          {0, "41.00.14.0", "41.00.10.0*", "Budynki zbiorowego zamieszkania", partly, true}}},
        // A PKWiU 2004 code: 01.11.13 is 2008 01.11.20.0 and 01.64.10.0
        // (both in part), each the 2015 code of the same number.
        {"2015", "01.11.13", false,
         {{3, "01.11.20.0", "01.11.20.0", "Kukurydza (z wyłączeniem kukurydzy cukrowej i pastewnej)",
           "przez PKWiU 2008 01.11.20.0, częściowo"},
          {3, "01.64.10.0", "01.64.10.0", "USŁUGI ZWIĄZANE Z OBRÓBKĄ NASION DLA CELÓW ROZMNAŻANIA ROŚLIN",
           "przez PKWiU 2008 01.64.10.0, częściowo"}}},
        {"2015", "01.11.13", true, {}},
        // PKWiU 2008 lists a row twice, and the key's rows only.
        {"2008", "01.11.11", false,
         {{0, "01.11.11", "", "Pszenica durum", ""},
          {0, "01.11.11.0", "01.11.11*", "Pszenica durum", ""},
          {1, "01.11.11.0", "01.11.11*", "Pszenica durum", ""},
          {1, "01.64.10.0", "01.11.11*", "Usługi związane z obróbką nasion dla celów rozmnażania roślin", ""}}},
        {"2008", "01.11.13", false,
         {{1, "01.11.20.0", "01.11.13*", "Kukurydza, z wyłączeniem kukurydzy cukrowej i pastewnej", ""},
          {1, "01.64.10.0", "01.11.13*", "Usługi związane z obróbką nasion dla celów rozmnażania roślin", ""}}},
    };
    editions::ClassificationData held(data::BuiltinEditions(), {});
    for (const Case& c : cases) {
        const std::string what = std::string(c.edition) + " " + c.text + (c.exact ? " exact" : "");
        ASSERT_TRUE(held.Select(c.edition));
        search::SearchOptions options;
        options.exactOnly = c.exact;
        search::FoundRows found;
        const search::SearchResult r = held.FindRows(cp1250::FromUtf8(c.text), found, options);
        const bool notes = !c.exact && std::string(c.edition) != "2008";
        EXPECT_EQ(found.Columns(), notes ? 4u : 3u) << what;
        Rows rows;
        for (std::size_t i = 0; i < found.Size(); ++i) {
            const data::ResultRow cells = found.RowOf(i);
            rows.push_back({found.Block(i), U8(std::string(cells.cells[0])), U8(std::string(cells.cells[1])),
                            U8(std::string(cells.cells[2])), notes ? U8(std::string(cells.cells[3])) : "",
                            found.AlsoThroughKey(i)});
        }
        EXPECT_EQ(rows.size(), c.rows.size()) << what;
        for (std::size_t i = 0; i < std::min(rows.size(), c.rows.size()); ++i) {
            EXPECT_EQ(rows[i], c.rows[i]) << what << " row " << i << ": " << rows[i].code << " | " << rows[i].previous
                                          << " | " << rows[i].note << " | " << rows[i].alsoThroughKey;
        }
        EXPECT_EQ(r.count, static_cast<int>(c.rows.size())) << what;
        EXPECT_EQ(r.message, search::CountMessage(r.count)) << what;
    }
    // Keys both ways lead back, no further: PKD 2025's key to PKD 2007 and
    // the reverse make no chain.
    for (const char* id : {"pkd2025", "pkd2007"}) {
        ASSERT_TRUE(held.Select(id));
        search::FoundRows both;
        held.FindRows(id == std::string("pkd2025") ? "62.10.A" : "62.01.Z", both, {});
        EXPECT_EQ(both.Size(), 1u) << id;
        EXPECT_EQ(both.ChainCount(), 0u) << id;
    }
    // The chain block's caption and a row's hint name both steps.
    ASSERT_TRUE(held.Select("2015"));
    search::FoundRows found;
    held.FindRows("01.11.13", found, {});
    ASSERT_EQ(found.ChainCount(), 1u);
    const search::ChainBlock* chain = found.Chain(search::kChainBlock);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(U8(chain->Caption()), "znalezione przez kod PKWiU 2004 „01.11.13” (przez PKWiU 2008): 2");
    EXPECT_EQ(U8(chain->Hint(0)), "znaleziono przez kod PKWiU 2004 01.11.13 i PKWiU 2008 01.11.20.0 (częściowo)");
}

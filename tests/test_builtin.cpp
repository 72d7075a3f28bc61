// Facts of the classification shipped with the program.
#include "common/cp1250.h"
#include "data/builtin.h"
#include "tablerows.h"

#include <gtest/gtest.h>

#include <iterator>
#include <stdexcept>

using namespace taksor::data;
namespace cp = taksor::cp1250;

namespace {

// The edition is loaded at the first call and then shared by the tests that ask for it, so none of
// them may change it: the tests that run later would see the change.
BuiltinEdition& Tables() {
    static BuiltinEdition t;
    return t;
}

// The table's texts are in CP1250 while the literals here are UTF-8, so the expression is
// converted first; unconverted, the two bytes of a ż would not match the table's single byte.
int CountFiltered(const Table& t, const std::string& utf8Expression) {
    return static_cast<int>(taksor::testing::Selected(t, cp::FromUtf8(utf8Expression)).size());
}

} // namespace

TEST(BuiltinTables, ImagesHaveTheFixedHeader) {
    const auto img = BuiltinSource().images.positions;
    const unsigned char head[] = {3, 0, 5, 0, 2, 0, 'i', 'd', 3, 0, 0, 0, 0, 0, 0, 0};
    // std::equal is given no end for the image and would read past a shorter one, so this check of
    // the 16 bytes has to stop the test first.
    ASSERT_GE(img.size(), sizeof head);
    EXPECT_TRUE(std::equal(std::begin(head), std::end(head), img.begin()));
}

TEST(BuiltinTables, RowCountsAndSections) {
    auto& t = Tables();
    EXPECT_EQ(t.positions.RowCount(), 8591u);
    EXPECT_EQ(t.key.RowCount(), 4181u);
    int sections = 0, id = 0;
    const int cn = t.positions.FieldIndex("cn");
    for (std::size_t r = 0; r < t.positions.RowCount(); ++r) {
        ++id;
        // Ids run from 1 without a gap in row order, so row r holds id r + 1; a parent of 0 marks
        // a section.
        EXPECT_EQ(taksor::testing::Integer(t.positions, r, "id"), id);
        if (taksor::testing::Integer(t.positions, r, "parent") == 0) ++sections;
        // A null and an empty text are different things: cn must be present and empty in every
        // row.
        ASSERT_FALSE(t.positions.IsNull(cn, r));
        ASSERT_EQ(t.positions.TextAt(cn, r), "");
    }
    EXPECT_EQ(sections, 88);
}

// Every known edition is built in, in order, with its own key columns.
TEST(BuiltinTables, EditionsAndTheirRowCounts) {
    const struct { const char* id; int positions, key, sections; const char* keyFields[2]; } cases[] = {
        {"2008", 8591, 4181, 88, {"n8", "n4"}},
        {"2015", 8759, 3349, 88, {"n15", "n08"}},
        // PKD: the sections (letters) stand above the divisions; a PKD 2007
        // key leaves out the two PKD 2025 classes with no PKD 2007 code.
        {"pkd2007", 1652, 2669, 21, {"code", "previous"}},
        {"pkd2025", 1775, 2671, 22, {"code", "previous"}},
    };
    const auto editions = BuiltinEditions();
    // The loop below indexes cases by the place of the edition, so one edition too many must end
    // the test here, before the array is read past its end.
    ASSERT_EQ(editions.size(), std::size(cases));
    for (std::size_t i = 0; i < editions.size(); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(editions[i].info, FindEdition(c.id)) << c.id;
        BuiltinEdition e(c.id);
        EXPECT_EQ(static_cast<int>(e.positions.RowCount()), c.positions) << c.id;
        EXPECT_EQ(static_cast<int>(e.key.RowCount()), c.key) << c.id;
        EXPECT_EQ(e.key.Fields()[0].name, c.keyFields[0]) << c.id;
        EXPECT_EQ(e.key.Fields()[1].name, c.keyFields[1]) << c.id;
        int sections = 0;
        for (std::size_t r = 0; r < e.positions.RowCount(); ++r)
            if (taksor::testing::Integer(e.positions, r, "parent") == 0) ++sections;
        EXPECT_EQ(sections, c.sections) << c.id;
    }
    // Editions are compared by address, so both calls must give the same object. An unknown id
    // gives a null pointer from FindEdition but an exception from BuiltinSource.
    EXPECT_EQ(&DefaultEdition(), FindEdition("2008"));
    EXPECT_EQ(FindEdition("2010"), nullptr);
    EXPECT_THROW(BuiltinSource("2010"), std::out_of_range);
}

TEST(BuiltinTables, FirstRowsAndParents) {
    auto& t = Tables();
    using taksor::testing::Text;
    EXPECT_EQ(Text(t.positions, 0, "symbol"), "01");
    EXPECT_EQ(cp::ToUtf8(Text(t.positions, 0, "desc")), "PRODUKTY ROLNICTWA I ŁOWIECTWA ORAZ USŁUGI WSPOMAGAJĄCE");
    EXPECT_EQ(Text(t.positions, 3, "symbol"), "01.11.1");
    EXPECT_EQ(taksor::testing::Integer(t.positions, 3, "id"), 4);
    // A parent is an id, not a row index: parent 3 is the row at index 2, while the row at index 3
    // has id 4.
    EXPECT_EQ(taksor::testing::Integer(t.positions, 3, "parent"), 3);
    EXPECT_EQ(Text(t.positions, 3, "desc"), "Pszenica");
}

TEST(BuiltinTables, FilterCounts) {
    auto& t = Tables();
    EXPECT_EQ(CountFiltered(t.positions, "symbol = '01*'"), 435);
    EXPECT_EQ(CountFiltered(t.positions, "symbol = '01.11*'"), 68);
    EXPECT_EQ(CountFiltered(t.positions, "desc = '*żyto*'"), 3);
    // Letter case is ignored for Polish letters as well, so żyto and ŻYTO select the same number
    // of rows.
    EXPECT_EQ(CountFiltered(t.positions, "desc = '*ŻYTO*'"), 3);
    EXPECT_EQ(CountFiltered(t.positions, "desc = '*PSZENICA*'"), 5);
    EXPECT_EQ(CountFiltered(t.positions, "desc = '*pszenica*'"), 5);
    EXPECT_EQ(CountFiltered(t.positions, "desc = '*ma_a*'"), 155);
    EXPECT_EQ(CountFiltered(t.positions, "desc = '*'"), 8591);
    // The question mark is no wildcard: if it stood for one character, this would select rows as
    // the lone star above does.
    EXPECT_EQ(CountFiltered(t.positions, "desc = '*?*'"), 0);
    EXPECT_EQ(CountFiltered(t.positions, "desc = '*10%*'"), CountFiltered(t.positions, "desc = '*10*'"));
}

TEST(BuiltinTables, Lookups) {
    auto& t = Tables();
    EXPECT_EQ(t.key.Lookup("n8", "25.99.29.0", "n4"), "27.43.21");
    EXPECT_EQ(t.key.Lookup("n8", "01", "n4"), std::nullopt);
    EXPECT_EQ(t.key.Lookup("n8", "01.11.11.0", "n4"), "01.11.11*");
    EXPECT_EQ(t.positions.Lookup("symbol", "01.11.11.0", "desc"), "Pszenica durum");
    // Lookup compares the whole value: a star at its end is an ordinary character here, not the
    // wildcard it is in a filter, so the row found just above is missed.
    EXPECT_EQ(t.positions.Lookup("symbol", "01.11.11.0*", "desc"), std::nullopt);
}

TEST(BuiltinTables, BorrowedAndCopiedTextsAreTheSame) {
    Table copied("vt1", PositionFields());
    copied.LoadFromImage(BuiltinSource().images.positions, Table::Storage::Copy);
    const Table& borrowed = Tables().positions;
    ASSERT_EQ(copied.RowCount(), borrowed.RowCount());
    int rows = 0;
    for (std::size_t r = 0; r < copied.RowCount(); ++r, ++rows)
        for (const char* f : {"symbol", "desc", "cn"})
            ASSERT_EQ(taksor::testing::Text(copied, r, f), taksor::testing::Text(borrowed, r, f)) << rows;
    // Two empty tables would get through the loop too, so the number of rows compared is checked
    // as well.
    EXPECT_EQ(rows, 8591);
}

// The tables are named after what they hold, and their messages say so.
TEST(BuiltinTables, TablesAreNamedAfterWhatTheyHold) {
    const struct { const char* id; const char* positions; const char* key; } cases[] = {
        {"2008", "PKWiU 2008 positions", "PKWiU 2008 key to PKWiU 2004"},
        {"2015", "PKWiU 2015 positions", "PKWiU 2015 key to PKWiU 2008"},
    };
    for (const auto& c : cases) {
        const BuiltinEdition e(c.id);
        EXPECT_EQ(e.positions.Name(), c.positions);
        EXPECT_EQ(e.key.Name(), c.key);
        const auto images = BuiltinSource(c.id).images;
        // Seven bytes are fewer than the 16 of the header. The key's image stays whole, so the
        // error has to come from the positions.
        const std::vector<unsigned char> cut(images.positions.begin(), images.positions.begin() + 7);
        try {
            Edition damaged(EditionSource{FindEdition(c.id), {cut, images.key}});
            ADD_FAILURE() << c.id << ": a damaged image loaded";
        } catch (const ImageError& error) {
            // Searching backwards from position 0 can match only at the very start, so this tests
            // the beginning of the message and leaves the offset open.
            EXPECT_EQ(std::string(error.what()).rfind(std::string(c.positions) + ": damaged image at byte offset ", 0), 0u)
                << error.what();
        }
    }
}

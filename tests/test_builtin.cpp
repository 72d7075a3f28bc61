// Facts of the classification shipped with the program.
#include "common/cp1250.h"
#include "data/builtin.h"

#include <gtest/gtest.h>

#include <iterator>
#include <stdexcept>

using namespace taksor::data;
namespace cp = taksor::cp1250;

namespace {

BuiltinEdition& Tables() {
    static BuiltinEdition t;
    t.positions.Open(); // opening an open table changes nothing
    t.key.Open();
    return t;
}

int CountFiltered(Table& t, const std::string& utf8Expression) {
    t.SetFiltered(false);
    t.SetFilter(cp::FromUtf8(utf8Expression));
    t.SetFiltered(true);
    const int n = t.RecordCount();
    t.SetFiltered(false);
    return n;
}

} // namespace

TEST(BuiltinTables, ImagesHaveTheFixedHeader) {
    const auto img = BuiltinSource().images.positions;
    const unsigned char head[] = {3, 0, 5, 0, 2, 0, 'i', 'd', 3, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_GE(img.size(), sizeof head);
    EXPECT_TRUE(std::equal(std::begin(head), std::end(head), img.begin()));
}

TEST(BuiltinTables, RowCountsAndSections) {
    auto& t = Tables();
    EXPECT_EQ(t.positions.RecordCount(), 8591);
    EXPECT_EQ(t.key.RecordCount(), 4181);
    int sections = 0, id = 0;
    for (t.positions.First(); !t.positions.Eof(); t.positions.Next()) {
        ++id;
        EXPECT_EQ(t.positions.FieldInteger("id"), id);
        if (t.positions.FieldInteger("parent") == 0) ++sections;
        ASSERT_FALSE(t.positions.FieldIsNull("cn"));
        ASSERT_EQ(t.positions.FieldText("cn"), "");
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
    ASSERT_EQ(editions.size(), std::size(cases));
    for (std::size_t i = 0; i < editions.size(); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(editions[i].info, FindEdition(c.id)) << c.id;
        BuiltinEdition e(c.id);
        e.positions.Open();
        e.key.Open();
        EXPECT_EQ(e.positions.RecordCount(), c.positions) << c.id;
        EXPECT_EQ(e.key.RecordCount(), c.key) << c.id;
        EXPECT_EQ(e.key.Fields()[0].name, c.keyFields[0]) << c.id;
        EXPECT_EQ(e.key.Fields()[1].name, c.keyFields[1]) << c.id;
        int sections = 0;
        for (e.positions.First(); !e.positions.Eof(); e.positions.Next())
            if (e.positions.FieldInteger("parent") == 0) ++sections;
        EXPECT_EQ(sections, c.sections) << c.id;
    }
    EXPECT_EQ(&DefaultEdition(), FindEdition("2008"));
    EXPECT_EQ(FindEdition("2010"), nullptr);
    EXPECT_THROW(BuiltinSource("2010"), std::out_of_range);
}

TEST(BuiltinTables, FirstRowsAndParents) {
    auto& t = Tables();
    t.positions.First();
    EXPECT_EQ(t.positions.FieldText("symbol"), "01");
    EXPECT_EQ(cp::ToUtf8(t.positions.FieldText("desc")), "PRODUKTY ROLNICTWA I ŁOWIECTWA ORAZ USŁUGI WSPOMAGAJĄCE");
    for (int i = 0; i < 3; ++i) t.positions.Next();
    EXPECT_EQ(t.positions.FieldText("symbol"), "01.11.1");
    EXPECT_EQ(t.positions.FieldInteger("id"), 4);
    EXPECT_EQ(t.positions.FieldInteger("parent"), 3);
    EXPECT_EQ(t.positions.FieldText("desc"), "Pszenica");
}

TEST(BuiltinTables, FilterCounts) {
    auto& t = Tables();
    EXPECT_EQ(CountFiltered(t.positions, "symbol = '01*'"), 435);
    EXPECT_EQ(CountFiltered(t.positions, "symbol = '01.11*'"), 68);
    EXPECT_EQ(CountFiltered(t.positions, "desc = '*żyto*'"), 3);
    EXPECT_EQ(CountFiltered(t.positions, "desc = '*ŻYTO*'"), 3);
    EXPECT_EQ(CountFiltered(t.positions, "desc = '*PSZENICA*'"), 5);
    EXPECT_EQ(CountFiltered(t.positions, "desc = '*pszenica*'"), 5);
    EXPECT_EQ(CountFiltered(t.positions, "desc = '*ma_a*'"), 155);
    EXPECT_EQ(CountFiltered(t.positions, "desc = '*'"), 8591);
    EXPECT_EQ(CountFiltered(t.positions, "desc = '*?*'"), 0);
    EXPECT_EQ(CountFiltered(t.positions, "desc = '*10%*'"), CountFiltered(t.positions, "desc = '*10*'"));
}

TEST(BuiltinTables, Lookups) {
    auto& t = Tables();
    EXPECT_EQ(t.key.Lookup("n8", "25.99.29.0", "n4"), "27.43.21");
    EXPECT_EQ(t.key.Lookup("n8", "01", "n4"), std::nullopt);
    EXPECT_EQ(t.key.Lookup("n8", "01.11.11.0", "n4"), "01.11.11*");
    EXPECT_EQ(t.positions.Lookup("symbol", "01.11.11.0", "desc"), "Pszenica durum");
    EXPECT_EQ(t.positions.Lookup("symbol", "01.11.11.0*", "desc"), std::nullopt);
}

TEST(BuiltinTables, BorrowedAndCopiedTextsAreTheSame) {
    Table copied("vt1", PositionFields());
    copied.LoadFromImage(BuiltinSource().images.positions, Table::Storage::Copy);
    copied.Open();
    Table& borrowed = Tables().positions;
    borrowed.SetFiltered(false);
    borrowed.First();
    int rows = 0;
    for (copied.First(); !copied.Eof(); copied.Next(), borrowed.Next(), ++rows) {
        ASSERT_FALSE(borrowed.Eof());
        for (const char* f : {"symbol", "desc", "cn"}) ASSERT_EQ(copied.FieldText(f), borrowed.FieldText(f)) << rows;
    }
    EXPECT_EQ(rows, 8591);
}

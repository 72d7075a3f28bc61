// Facts of the classification shipped with the program.
#include "common/cp1250.h"
#include "data/builtin.h"

#include <gtest/gtest.h>

using namespace taksor::data;
namespace cp = taksor::cp1250;

namespace {

BuiltinTables& Tables() {
    static BuiltinTables t;
    t.vt1.Open(); // opening an open table changes nothing
    t.vt2.Open();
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
    const auto img = ClassificationImage();
    const unsigned char head[] = {3, 0, 5, 0, 2, 0, 'i', 'd', 3, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_GE(img.size(), sizeof head);
    EXPECT_TRUE(std::equal(std::begin(head), std::end(head), img.begin()));
}

TEST(BuiltinTables, RowCountsAndSections) {
    auto& t = Tables();
    EXPECT_EQ(t.vt1.RecordCount(), 8591);
    EXPECT_EQ(t.vt2.RecordCount(), 4181);
    int sections = 0, id = 0;
    for (t.vt1.First(); !t.vt1.Eof(); t.vt1.Next()) {
        ++id;
        EXPECT_EQ(t.vt1.FieldInteger("id"), id);
        if (t.vt1.FieldInteger("parent") == 0) ++sections;
        ASSERT_FALSE(t.vt1.FieldIsNull("cn"));
        ASSERT_EQ(t.vt1.FieldText("cn"), "");
    }
    EXPECT_EQ(sections, 88);
}

TEST(BuiltinTables, FirstRowsAndParents) {
    auto& t = Tables();
    t.vt1.First();
    EXPECT_EQ(t.vt1.FieldText("symbol"), "01");
    EXPECT_EQ(cp::ToUtf8(t.vt1.FieldText("desc")), "PRODUKTY ROLNICTWA I ŁOWIECTWA ORAZ USŁUGI WSPOMAGAJĄCE");
    for (int i = 0; i < 3; ++i) t.vt1.Next();
    EXPECT_EQ(t.vt1.FieldText("symbol"), "01.11.1");
    EXPECT_EQ(t.vt1.FieldInteger("id"), 4);
    EXPECT_EQ(t.vt1.FieldInteger("parent"), 3);
    EXPECT_EQ(t.vt1.FieldText("desc"), "Pszenica");
}

TEST(BuiltinTables, FilterCounts) {
    auto& t = Tables();
    EXPECT_EQ(CountFiltered(t.vt1, "symbol = '01*'"), 435);
    EXPECT_EQ(CountFiltered(t.vt1, "symbol = '01.11*'"), 68);
    EXPECT_EQ(CountFiltered(t.vt1, "desc = '*żyto*'"), 3);
    EXPECT_EQ(CountFiltered(t.vt1, "desc = '*ŻYTO*'"), 3);
    EXPECT_EQ(CountFiltered(t.vt1, "desc = '*PSZENICA*'"), 5);
    EXPECT_EQ(CountFiltered(t.vt1, "desc = '*pszenica*'"), 5);
    EXPECT_EQ(CountFiltered(t.vt1, "desc = '*ma_a*'"), 155);
    EXPECT_EQ(CountFiltered(t.vt1, "desc = '*'"), 8591);
    EXPECT_EQ(CountFiltered(t.vt1, "desc = '*?*'"), 0);
    EXPECT_EQ(CountFiltered(t.vt1, "desc = '*10%*'"), CountFiltered(t.vt1, "desc = '*10*'"));
}

TEST(BuiltinTables, Lookups) {
    auto& t = Tables();
    EXPECT_EQ(t.vt2.Lookup("n8", "25.99.29.0", "n4"), "27.43.21");
    EXPECT_EQ(t.vt2.Lookup("n8", "01", "n4"), std::nullopt);
    EXPECT_EQ(t.vt2.Lookup("n8", "01.11.11.0", "n4"), "01.11.11*");
    EXPECT_EQ(t.vt1.Lookup("symbol", "01.11.11.0", "desc"), "Pszenica durum");
    EXPECT_EQ(t.vt1.Lookup("symbol", "01.11.11.0*", "desc"), std::nullopt);
}

TEST(BuiltinTables, BorrowedAndCopiedTextsAreTheSame) {
    Table copied("vt1", ClassificationFields());
    copied.LoadFromImage(ClassificationImage(), Table::Storage::Copy);
    copied.Open();
    Table& borrowed = Tables().vt1;
    borrowed.SetFiltered(false);
    borrowed.First();
    int rows = 0;
    for (copied.First(); !copied.Eof(); copied.Next(), borrowed.Next(), ++rows) {
        ASSERT_FALSE(borrowed.Eof());
        for (const char* f : {"symbol", "desc", "cn"}) ASSERT_EQ(copied.FieldText(f), borrowed.FieldText(f)) << rows;
    }
    EXPECT_EQ(rows, 8591);
}

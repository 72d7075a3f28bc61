// The table's load, query and lookup rules on small fixture images.
#include "data/image.h"
#include "data/table.h"
#include "tablerows.h"

#include <gtest/gtest.h>

using namespace taksor::data;
using W = ImageWriter;
using taksor::testing::AllRows;
using taksor::testing::Selected;
using taksor::testing::Text;

namespace {

// Both the fixture image and most tables under test use this list, so fields match one to one
// unless a test sets up something else. An integer is declared with size 0; a text's size is the
// number of characters the table keeps, and name's 20 leaves room for the fixture's longest text,
// "Pszenica durum" with 14.
std::vector<FieldDef> Fields() {
    return {{"id", FieldType::Integer, 0}, {"code", FieldType::String, 8}, {"name", FieldType::String, 20}};
}

// Four rows; row 3 has a NULL name, row 4 an empty name.
std::vector<unsigned char> Fixture(std::uint16_t version = 3) {
    // Values in a record go in the order of Fields(): id, code, name. Rows 3 and 4 share the code
    // "02", so that tests can tell the first of two equal keys from the second, and the id -7
    // shows that the sign survives loading.
    W w(version, Fields());
    w.AddRecord({W::Integer(1), W::Text("01"), W::Text("Pszenica durum")});
    w.AddRecord({W::Integer(2), W::Text("01.1"), W::Text("\xAFYTO") /* ŻYTO */});
    w.AddRecord({W::Integer(3), W::Text("02"), std::nullopt});
    w.AddRecord({W::Integer(-7), W::Text("02"), W::Text("")});
    return w.Finish();
}

struct Opened {
    Table t{"vtx", Fields()};
    explicit Opened(std::uint16_t version = 3) {
        const auto img = Fixture(version);
        t.LoadFromImage(img);
    }
};

int Count(const Table& t) { return static_cast<int>(t.RowCount()); }

// A field's texts in the rows given, or in every row.
std::vector<std::string> Walk(const Table& t, const std::vector<std::size_t>& rows, const char* field = "code") {
    std::vector<std::string> out;
    for (const std::size_t r : rows) out.push_back(Text(t, r, field));
    return out;
}
std::vector<std::string> Walk(const Table& t, const char* field = "code") { return Walk(t, AllRows(t), field); }


} // namespace

TEST(TableLoad, EveryLayoutVersionLoadsTheSameRows) {
    for (std::uint16_t v = 0; v <= 3; ++v) {
        Opened o(v);
        EXPECT_EQ(Count(o.t), 4) << "version " << v;
        EXPECT_EQ(Walk(o.t), (std::vector<std::string>{"01", "01.1", "02", "02"})) << "version " << v;
        EXPECT_EQ(o.t.IntegerAt(o.t.FieldIndex("id"), 3), -7) << "version " << v;
    }
}

TEST(ImageWrite, ValueByValueAndTakenOverGiveTheSameBytes) {
    // The fixture's rows put value by value, into reserved room or not, at
    // every layout version; the image taken over equals the one copied.
    for (std::uint16_t version : {0, 1, 2, 3})
        for (std::size_t room : {std::size_t{0}, std::size_t{4096}}) {
            W w(version, Fields());
            w.Reserve(room);
            // Puts one row in the field order id, code, name. A null name pointer becomes a NULL
            // value, while "" stays an empty text, which matches the nullopt and W::Text("") that
            // Fixture passes to AddRecord.
            auto put = [&w](std::int32_t id, const char* code, const char* name) {
                w.BeginRecord();
                w.PutInteger(id);
                w.PutText(code);
                if (name) w.PutText(name);
                else w.PutNull();
                w.EndRecord();
            };
            put(1, "01", "Pszenica durum");
            put(2, "01.1", "\xAFYTO");
            put(3, "02", nullptr);
            put(-7, "02", "");
            // The copy has to be made before the call on std::move(w) below, because that call
            // takes the image out of the writer and w is not used after it.
            const auto copied = w.Finish();
            EXPECT_EQ(copied, Fixture(version)) << version;
            EXPECT_EQ(std::move(w).Finish(), copied) << version;
        }
    W w(3, Fields());
    w.BeginRecord();
    w.PutInteger(1);
    // One value was put where the layout defines three fields. EndRecord is the step that notices
    // the short record, so a caller that builds records value by value learns of a missing value
    // there.
    EXPECT_THROW(w.EndRecord(), std::invalid_argument);
}

TEST(TableLoad, NullAndEmptyTextAreDistinct) {
    Opened o;
    const int name = o.t.FieldIndex("name");
    EXPECT_TRUE(o.t.IsNull(name, 2));
    EXPECT_EQ(o.t.TextAt(name, 2), "");
    EXPECT_FALSE(o.t.IsNull(name, 3));
    EXPECT_EQ(o.t.TextAt(name, 3), "");
}

TEST(TableLoad, TextsAreCutAtByteZeroAndAtTheFieldSize) {
    W w(3, {{"code", FieldType::String, 8}, {"name", FieldType::String, 4}});
    w.AddRecord({std::string("ab\0cd", 5), std::string("abcdefgh")});
    Table t("vtx", {{"code", FieldType::String, 8}, {"name", FieldType::String, 4}});
    t.LoadFromImage(w.Finish());
    EXPECT_EQ(Text(t, 0, "code"), "ab");
    EXPECT_EQ(Text(t, 0, "name"), "abcd");
}

TEST(TableLoad, FieldsMatchByNameAndTheTableDecidesTypes) {
    // The image lists fields in another order, adds one the table lacks,
    // and misses "id"; it also declares "code" as an integer.
    W w(3, {{"NAME", FieldType::String, 20}, {"extra", FieldType::String, 5}, {"code", FieldType::Integer, 0}});
    w.AddExtraField("calc", 1, 1, 10);
    w.AddRecord({W::Text("x"), W::Text("dropped"), W::Text("07")});
    Table t("vtx", Fields());
    t.LoadFromImage(w.Finish());
    EXPECT_EQ(Text(t, 0, "name"), "x");
    EXPECT_EQ(Text(t, 0, "code"), "07");
    EXPECT_TRUE(t.IsNull(t.FieldIndex("id"), 0));
    EXPECT_EQ(t.IntegerAt(t.FieldIndex("id"), 0), 0);
}

TEST(TableLoad, DamagedImagesFailWithTableAndOffsetAndLeaveTheTableEmpty) {
    const auto good = Fixture();
    // Every proper prefix of the image is damaged.
    for (std::size_t n = 0; n < good.size(); ++n) {
        Table t("vt9", Fields());
        std::vector<unsigned char> cut(good.begin(), good.begin() + n);
        try {
            t.LoadFromImage(cut);
            ADD_FAILURE() << "a prefix of " << n << " bytes loaded";
        } catch (const ImageError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("vt9"), std::string::npos) << what;
            EXPECT_NE(what.find("byte offset"), std::string::npos) << what;
        }
        EXPECT_EQ(Count(t), 0);
    }
}

TEST(TableLoad, DeclaredRecordCountBeyondTheImageFails) {
    auto img = Fixture();
    W header(3, Fields());
    // An image without records ends with its four-byte record count, so the size of a header-only
    // image minus 4 is the offset of that count. The fixture has the same fields and version,
    // hence the same offset.
    const std::size_t countAt = header.Finish().size() - 4;
    // The count is stored with its low byte first, so the byte at +3 is the highest. The count 4
    // becomes 0x7F000004, far more records than the remaining bytes can hold.
    img[countAt + 3] = 0x7F; // about two billion records
    Table t("vt1", Fields());
    EXPECT_THROW(t.LoadFromImage(img), ImageError);
}

TEST(TableLoad, IntegerOfWrongLengthFails) {
    W w(3, Fields());
    // The length 2 is passed explicitly because the second byte is zero. The writer takes the raw
    // value as it is, and the loader is the one to refuse an integer that does not have four
    // bytes.
    w.AddRecord({std::string("\x01\x00", 2), W::Text("01"), W::Text("x")});
    Table t("vt1", Fields());
    try {
        t.LoadFromImage(w.Finish());
        FAIL();
    } catch (const ImageError& e) {
        EXPECT_NE(std::string(e.what()).find("has length 2"), std::string::npos) << e.what();
    }
}

TEST(TableLoad, IntegerCutShortFailsWithItsOffset) {
    // An integer of two bytes in the first value, right after the header.
    const std::size_t first = W(3, Fields()).Finish().size();
    W shortValue(3, Fields());
    shortValue.AddRecord({std::string("\x01\x02", 2), W::Text("01"), W::Text("x")});
    // The image ends inside the integer (or its length), which comes last.
    const std::vector<FieldDef> intLast = {{"code", FieldType::String, 8}, {"name", FieldType::String, 20},
                                           {"id", FieldType::Integer, 0}};
    W whole(3, intLast);
    whole.AddRecord({W::Text("01"), W::Text("x"), W::Integer(258)});
    const auto full = whole.Finish();
    const std::size_t idLength = W(3, intLast).Finish().size() + 4 + 2 + 4 + 1;
    struct Case { std::vector<unsigned char> image; std::size_t offset; const char* reason; };
    const Case cases[] = {
        {shortValue.Finish(), first, "has length 2"},
        {{full.begin(), full.begin() + long(idLength + 4 + 2)}, idLength + 4, "ends before a value (4 bytes needed, 2 left)"},
        {{full.begin(), full.begin() + long(idLength + 2)}, idLength, "ends before a value length (4 bytes needed, 2 left)"},
    };
    for (const Case& c : cases) {
        Table t("vt1", Fields());
        t.LoadFromImage(Fixture());
        try {
            t.LoadFromImage(c.image);
            ADD_FAILURE() << c.reason << ": loaded";
        } catch (const ImageError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("vt1: damaged image at byte offset " + std::to_string(c.offset) + ":"),
                      std::string::npos) << what;
            EXPECT_NE(what.find(c.reason), std::string::npos) << what;
        }
        EXPECT_EQ(Count(t), 0) << c.reason;
    }
}

TEST(TableLoad, RecordCountIsBoundedByTheBytesThatHoldTheRecords) {
    struct Case { std::vector<unsigned char> image; const char* what; };
    const Case cases[] = {
        // Version 3 and version 0 with no fields: a record takes no bytes.
        {{0x03, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, "4294967295 records but defines no fields"},
        {{0x03, 0, 0, 0, 0, 0, 0x00, 0xE1, 0xF5, 0x05}, "100000000 records but defines no fields"},
        {{0x00, 0, 0, 0, 0x01, 0, 0, 0}, "1 records but defines no fields"},
        // One field: at least its four-byte length per record.
        {{0x03, 0, 0x01, 0, 0x01, 0, 'x', 0x01, 0, 0x10, 0, 0, 0, 0, 0, 0, 0, 0x03, 0, 0, 0, 0x01, 0, 0, 0, 'a'},
         "3 records but holds 5 bytes"},
    };
    for (const Case& c : cases) {
        Table t("vt1", Fields());
        t.LoadFromImage(Fixture());
        try {
            t.LoadFromImage(c.image);
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const ImageError& e) {
            EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
        }
        EXPECT_EQ(Count(t), 0) << c.what;
    }
    // Two fields and 2^30 + 1 records: count × fields × length width is
    // 2^33 + 8, which held in 32 bits would be 8 and seem to fit the 34
    // bytes left. Refused at once, with nothing allocated for the records.
    {
        const std::vector<FieldDef> two = {{"n8", FieldType::String, 16}, {"n4", FieldType::String, 16}};
        auto img = W(3, two).Finish();
        const std::size_t countAt = img.size() - 4;
        img[countAt + 0] = 0x01;
        img[countAt + 3] = 0x40;
        img.resize(68, 0);
        ASSERT_EQ(countAt, 30u);
        Table t("vt2", two);
        try {
            t.LoadFromImage(img);
            ADD_FAILURE() << "loaded";
        } catch (const ImageError& e) {
            EXPECT_NE(std::string(e.what()).find("1073741825 records but holds 34 bytes"), std::string::npos)
                << e.what();
        }
    }
    // No fields and no records is an empty table.
    Table t("vt1", Fields());
    t.LoadFromImage(std::vector<unsigned char>{0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(Count(t), 0);
}

TEST(TableLoad, UnknownVersionFails) {
    auto img = Fixture();
    // The image starts with its version, low byte first, so this turns version 3 into 4, one past
    // the highest layout the tests load.
    img[0] = 4;
    Table t("vt1", Fields());
    EXPECT_THROW(t.LoadFromImage(img), ImageError);
}

TEST(TableRows, ReadByRowNumberInStoredOrder) {
    Table empty("vte", Fields());
    empty.LoadFromImage(W(3, Fields()).Finish());
    EXPECT_EQ(Count(empty), 0);
    EXPECT_TRUE(Walk(empty).empty());

    Opened o;
    EXPECT_EQ(Count(o.t), 4);
    EXPECT_EQ(Text(o.t, 0, "code"), "01");
    EXPECT_EQ(Text(o.t, 3, "id"), "-7");
    EXPECT_EQ(o.t.IntegerAt(o.t.FieldIndex("id"), 3), -7);
}

TEST(TableRows, ATableReadsItsRowsOnceLoaded) {
    Table t("vtx", Fields());
    EXPECT_EQ(Count(t), 0);
    t.LoadFromImage(Fixture());
    EXPECT_EQ(Count(t), 4);
}

TEST(TableRows, UnknownFieldNamesTheTable) {
    Opened o;
    try {
        o.t.FieldIndex("nope");
        FAIL();
    } catch (const TableError& e) {
        EXPECT_STREQ(e.what(), "vtx: Field 'nope' not found");
    }
    EXPECT_THROW(o.t.Lookup("code", "01", "nope"), TableError);
}

struct FilterCase {
    const char* expression;
    std::vector<std::string> codes; // rows that pass, in order
};

TEST(TableFilter, PassesTheExpectedRowsInStoredOrder) {
    const FilterCase cases[] = {FilterCase{"code = '01*'", {"01", "01.1"}}, FilterCase{"CODE='02'", {"02", "02"}},
                      FilterCase{" \t\r\ncode\n=\t'01.1'  \r\n", {"01.1"}},
                      FilterCase{"name = '*'", {"01", "01.1", "02"}},   // the empty text passes, NULL not
                      FilterCase{"name = '**%'", {"01", "01.1", "02"}},
                      FilterCase{"name = '_*'", {"01", "01.1"}},
                      FilterCase{"name = '*durum'", {"01"}},
                      FilterCase{"name = '*\xBFyto*'", {"01.1"}},        // żyto matches ŻYTO
                      FilterCase{"name = '*x*'", {}},
                      FilterCase{"", {"01", "01.1", "02", "02"}},
                      FilterCase{"  \t ", {"01", "01.1", "02", "02"}}};
    for (const auto& c : cases) {
        Opened o;
        const auto rows = Selected(o.t, c.expression);
        EXPECT_EQ(rows.size(), c.codes.size()) << c.expression;
        EXPECT_EQ(Walk(o.t, rows), c.codes) << c.expression;
    }
}

TEST(TableFilter, DoubledApostrophesStandForOne) {
    W w(3, {{"code", FieldType::String, 8}});
    for (const char* s : {"a'b", "'x", "y'", "''", "ab"}) w.AddRecord({W::Text(s)});
    Table t("vtx", {{"code", FieldType::String, 8}});
    t.LoadFromImage(w.Finish());
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"code = 'a''b'", {"a'b"}},   {"code = '''x'", {"'x"}}, {"code = 'y'''", {"y'"}},
        {"code = ''''''", {"''"}},    {"code = '*''*'", {"a'b", "'x", "y'", "''"}}};
    for (const auto& [expr, rows] : cases) EXPECT_EQ(Walk(t, Selected(t, expr)), rows) << expr;
}

TEST(TableFilter, IllFormedExpressionsRaiseAndLeaveTheTableAsItWas) {
    const std::pair<const char*, const char*> cases[] = {
        {"code", "Illegal filter expression"},         {"code =", "Illegal filter expression"},
        {"= '01'", "Illegal filter expression"},       {"code = '01", "Illegal filter expression"},
        {"code = '01' x", "Illegal filter expression"}, {"code = 01", "Illegal filter expression"},
        {"1code = '01'", "Illegal filter expression"}, {"code == '01'", "Illegal filter expression"},
        {"code = 'a''", "Illegal filter expression"},  {"nope = '01'", "Field nope not found"}};
    for (const auto& [expr, message] : cases) {
        Opened o;
        try {
            Selected(o.t, expr);
            ADD_FAILURE() << expr;
        } catch (const TableError& e) {
            EXPECT_STREQ(e.what(), message) << expr;
        }
        EXPECT_EQ(Count(o.t), 4);
        EXPECT_EQ(Walk(o.t, Selected(o.t, "code = '*'")), (std::vector<std::string>{"01", "01.1", "02", "02"})) << expr;
    }
}

TEST(TableFilter, QueriesKeepTheirOutcomesAndLeaveTheTableAsItWas) {
    Opened o;
    const std::vector<std::size_t> twos{2, 3};
    EXPECT_EQ(Selected(o.t, "code = '02'"), twos);
    EXPECT_EQ(Selected(o.t, "code = '01*'"), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(Selected(o.t, "code = '02'"), twos); // the same again, whatever came between
    EXPECT_EQ(Count(o.t), 4);
    EXPECT_EQ(o.t.Lookup("code", "01.1", "id"), "2");
    // The query as a value selects what its expression does.
    EXPECT_EQ(o.t.ParseFilter("code = '02'"), (FilterQuery{"code", "02", kFilterCaseInsensitive}));
    EXPECT_EQ(Selected(o.t, FilterQuery{"CODE", "02", kFilterCaseInsensitive}), twos);
}

TEST(TableFilter, NoRowPassing) {
    Opened o;
    EXPECT_TRUE(Selected(o.t, "code = '9*'").empty());
}

TEST(TableFilter, CaseSensitiveWithoutTheOption) {
    Table t("vtx", Fields(), 0);
    t.LoadFromImage(Fixture());
    EXPECT_EQ(t.ParseFilter("name = '*DURUM'")->options, 0u);
    EXPECT_TRUE(Selected(t, "name = '*DURUM'").empty());
    EXPECT_EQ(Selected(t, "name = '*durum'").size(), 1u);
}

TEST(TableLookup, ExactFirstRowAndNullForNothing) {
    Opened o;
    EXPECT_EQ(o.t.Lookup("code", "01", "name"), "Pszenica durum");
    EXPECT_EQ(o.t.Lookup("code", "02", "id"), "3");           // the first of two rows
    EXPECT_EQ(o.t.Lookup("code", "01*", "name"), std::nullopt); // no pattern characters
    EXPECT_EQ(o.t.Lookup("code", "01 ", "name"), std::nullopt); // blanks count
    EXPECT_EQ(o.t.Lookup("code", "", "name"), std::nullopt);
    EXPECT_EQ(o.t.Lookup("name", "pszenica durum", "code"), std::nullopt); // case counts
    EXPECT_EQ(o.t.Lookup("id", "-7", "name"), "");             // the empty text, not null
    EXPECT_EQ(o.t.Lookup("id", "3", "name"), std::nullopt);    // NULL gives null
}

TEST(TableLookup, LooksInEveryRowWhateverWasSelected) {
    Opened o;
    EXPECT_EQ(Selected(o.t, "name = '*'").size(), 3u); // row 3 (NULL name) not selected
    EXPECT_EQ(o.t.Lookup("code", "02", "id"), "3");      // but looked up
    EXPECT_EQ(o.t.LookupRow(o.t.FieldIndex("code"), "02"), 2);
}

TEST(TableLookup, UnknownFieldsRaise) {
    Opened o;
    try {
        o.t.Lookup("nope", "x", "name");
        FAIL();
    } catch (const TableError& e) {
        EXPECT_STREQ(e.what(), "Field nope not found");
    }
    // The result field is checked as well as the key field, even though the key "01" exists.
    EXPECT_THROW(o.t.Lookup("code", "01", "nope"), TableError);
}

namespace {

// The first row in stored order whose key is the value, read the slow way.
std::optional<std::string> WalkLookup(const Table& t, const std::string& key, const char* keyField, const char* result) {
    const int k = t.FieldIndex(keyField), v = t.FieldIndex(result);
    for (std::size_t r = 0; r < t.RowCount(); ++r)
        if (!t.IsNull(k, r) && Text(t, r, keyField) == key)
            return t.IsNull(v, r) ? std::nullopt : std::optional<std::string>(Text(t, r, result));
    return std::nullopt;
}

} // namespace

TEST(TableLookup, SortedKeysWithBlankRowsAnywhereFindTheFirstRowInStoredOrder) {
    // A correspondence table sorted by n8, then n4, with pairs of empty
    // texts first, in the middle (twice in a row), before a run of equal
    // keys and last, and one NULL key; each is stepped over by the halving
    // search, which must still find the first of several equal keys.
    const std::vector<FieldDef> fields{{"n8", FieldType::String, 16}, {"n4", FieldType::String, 16}};
    const std::vector<std::pair<W::RawValue, W::RawValue>> rows = {
        {W::Text(""), W::Text("")},           {W::Text("01.11.11.0"), W::Text("01.11.11*")},
        {W::Text("01.11.12.0"), W::Text("01.11.12-00.10")}, {W::Text(""), W::Text("")},
        {W::Text("01.11.12.0"), W::Text("01.11.12-00.20")}, {W::Text(""), W::Text("")},
        {W::Text(""), W::Text("")},           {std::nullopt, W::Text("x")},
        {W::Text("01.13.1"), W::Text("01.12*")},   {W::Text("25.99.29.0"), W::Text("27.43.21")},
        {W::Text("25.99.29.0"), W::Text("28.75.27")}, {W::Text(""), W::Text("")},
        {W::Text("25.99.29.0"), W::Text("29.40.12")}, {W::Text("99.00.10.0"), W::Text("99.00.10")},
        {W::Text(""), W::Text("")}};
    W w(3, fields);
    for (const auto& [n8, n4] : rows) w.AddRecord({n8, n4});
    Table t("vt2", fields);
    t.LoadFromImage(w.Finish());

    const std::vector<std::string> keys = {"",           "0",          "01.11.11.0", "01.11.12.0", "01.11.12",
                                           "01.13.1",    "01.13.10",   "25.99.29.0", "25.99.29",   "99.00.10.0",
                                           "99.00.10.1", "\xFF",       "x"};
    // Each lookup starts where the one before ended: the keys in order,
    // backwards, and each after every other.
    std::vector<std::string> backwards(keys.rbegin(), keys.rend()), pairs;
    for (const auto& a : keys)
        for (const auto& b : keys) pairs.insert(pairs.end(), {a, b});
    const std::pair<const std::vector<std::string>*, const char*> orders[] = {
        {&keys, "ascending"}, {&backwards, "descending"}, {&pairs, "each after every other"}};
    for (const auto& [order, what] : orders)
        for (const auto& key : *order)
            EXPECT_EQ(t.Lookup("n8", key, "n4"), WalkLookup(t, key, "n8", "n4")) << "key '" << key << "', " << what;
    EXPECT_EQ(t.Lookup("n8", "01.11.12.0", "n4"), "01.11.12-00.10");
    EXPECT_EQ(t.Lookup("n8", "25.99.29.0", "n4"), "27.43.21");
    EXPECT_EQ(t.Lookup("n8", "", "n4"), "");                 // the first pair of empty texts
    EXPECT_EQ(t.Lookup("n8", "99.00.10.0", "n4"), "99.00.10"); // just before a blank last row
    EXPECT_EQ(t.LookupRow(t.FieldIndex("n8"), "01.11.12.0"), 2);
    EXPECT_EQ(t.LookupRow(t.FieldIndex("n8"), "01.11.12"), -1);
}

TEST(TableLookup, UnsortedKeysAreWalkedInStoredOrder) {
    const std::vector<FieldDef> fields{{"n8", FieldType::String, 16}, {"n4", FieldType::String, 16}};
    W w(3, fields);
    for (const auto& [a, b] : {std::pair{"02", "x"}, {"01", "y"}, {"", ""}, {"02", "z"}, {"03", "w"}, {"01", "v"}})
        w.AddRecord({W::Text(a), W::Text(b)});
    Table t("vt2", fields);
    t.LoadFromImage(w.Finish());
    for (const char* key : {"01", "02", "03", "", "04"})
        EXPECT_EQ(t.Lookup("n8", key, "n4"), WalkLookup(t, key, "n8", "n4")) << key;
    EXPECT_EQ(t.Lookup("n8", "01", "n4"), "y");
}

// Descriptions with and without Polish letters, searched with and without
// the option that takes each Polish letter for its base letter. The
// counts without it are those of the plain case-blind filter.
TEST(TableFilter, IgnoringDiacriticsTakesPolishLettersForTheirBaseLetters) {
    const std::vector<FieldDef> fields = {{"name", FieldType::String, 40}};
    W w(3, fields);
    // Żyto, żyto, pszenicę, Wełna, WEŁNA, kompozytor, źdźbło, Łódź, NULL
    for (const char* s : {"\xAFyto", "\xBFyto ozime", "pszenic\xEA", "We\xB3na", "WE\xA3NA", "kompozytor",
                          "\x9F" "d\x9F" "b\xB3o", "\xA3\xF3" "d\x9F"})
        w.AddRecord({W::Text(s)});
    w.AddRecord({std::nullopt});
    Table t("vtx", fields);
    t.LoadFromImage(w.Finish());
    struct Case { const char* pattern; int plain; int folded; };
    const Case cases[] = {
        {"*zyto*", 1, 3},            // kompozytor; and Żyto, żyto ozime
        {"*\xBFyto*", 2, 3},         // żyto: folded on both sides, kompozytor too
        {"*pszenice*", 0, 1},
        {"*welna*", 0, 2},
        {"*WE\xA3NA*", 2, 2},
        {"*zdzblo*", 0, 1},
        {"*lodz*", 0, 1},
        {"*\xA3\xD3" "D\x8F*", 1, 1},       // ŁÓDŹ finds only Łódź both ways
        {"*w_na*", 0, 0},            // "_" is one character: WEŁNA has two between
        {"*w__na*", 2, 2},
        {"*e_n*", 2, 2},             // "_" takes Ł either way
        {"*eln*", 0, 2},
        {"%o", 2, 2},                // Żyto, źdźbło
        {"*", 8, 8},                 // NULL passes no comparison
        {"l*", 0, 1},
        {"zyto", 0, 1},
    };
    for (const Case& c : cases) {
        for (const bool fold : {false, true}) {
            const FilterQuery query{"name", c.pattern, kFilterCaseInsensitive | (fold ? kFilterIgnoreDiacritics : 0u)};
            EXPECT_EQ(static_cast<int>(Selected(t, query).size()), fold ? c.folded : c.plain)
                << c.pattern << (fold ? " folded" : " plain");
        }
    }
    // Exact comparison folds the same way.
    EXPECT_EQ(Selected(t, FilterQuery{"name", "WELNA", kFilterCaseInsensitive | kFilterNoPartialCompare | kFilterIgnoreDiacritics}).size(),
              2u);
}

// Every matching strategy asks the stop check as it goes: told to stop at
// its first question, a query hands no row and says it did not end whole;
// asked at every row and told to stop at the third question, it hands only
// rows before the third.
TEST(TableFilter, EveryKindOfMatchingStopsWhenTold) {
    const std::vector<FieldDef> fields = {{"id", FieldType::Integer, 0}, {"name", FieldType::String, 40}};
    W w(3, fields);
    for (int i = 0; i < 40; ++i) w.AddRecord({W::Integer(i % 3), W::Text(i % 2 ? "Pszenica" : "\xAFyto 12")});
    Table t("vtx", fields);
    t.LoadFromImage(w.Finish());
    const struct { FilterQuery query; const char* kind; } cases[] = {
        {{"name", "Pszenica", 0}, "exact"},
        {{"name", "PSZENICA", kFilterNoPartialCompare | kFilterCaseInsensitive}, "exact, case-blind"},
        {{"name", "ZYTO 12", kFilterNoPartialCompare | kFilterIgnoreDiacritics}, "exact, base letters"},
        {{"id", "1*", kFilterCaseInsensitive}, "integer"},
        {{"name", "*", kFilterCaseInsensitive}, "everything"},
        {{"name", "*12", kFilterCaseInsensitive}, "stored texts"},
        {{"name", "*szen*", kFilterCaseInsensitive}, "contained, case-blind"},
        {{"name", "*zyto*", kFilterIgnoreDiacritics}, "contained, base letters"},
        {{"name", "p_zen*", kFilterCaseInsensitive}, "folded texts"},
    };
    for (const auto& c : cases) {
        const auto whole = Selected(t, c.query);
        ASSERT_FALSE(whole.empty()) << c.kind;
        std::vector<std::size_t> got;
        int asked = 0;
        const auto out = [&got](std::size_t r) { got.push_back(r); };
        EXPECT_FALSE(t.Select(c.query, out, {[&asked] { return ++asked >= 1; }, 1})) << c.kind;
        EXPECT_TRUE(got.empty()) << c.kind;
        EXPECT_EQ(asked, 1) << c.kind;
        asked = 0;
        const bool ended = t.Select(c.query, out, {[&asked] { return ++asked >= 3; }, 1});
        for (const std::size_t r : got) EXPECT_LT(r, 2u) << c.kind;
        EXPECT_EQ(ended, asked < 3) << c.kind;
        got.clear();
        EXPECT_TRUE(t.Select(c.query, out, {[] { return false; }, 1})) << c.kind;
        EXPECT_EQ(got, whole) << c.kind;
    }
}

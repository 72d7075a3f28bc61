// The table image loader: any bytes either load, within what the bytes can
// hold, or fail with ImageError and leave the table empty. The first input
// byte picks the table's fields and how texts are kept.
#include "data/builtin.h"
#include "data/image.h"
#include "data/table.h"
#include "fuzz_check.h"

#include <cstring>

using namespace taksor::data;

namespace {

std::vector<FieldDef> FieldSet(unsigned which) {
    switch (which % 3) {
    case 0: return PositionFields();
    case 1: return KeyFields(DefaultEdition());
    default: return {{"id", FieldType::Integer, 0}, {"code", FieldType::String, 4}, {"name", FieldType::String, 8}};
    }
}

// A small good image, loaded before the fuzzed one: a failed load must
// leave the table empty, not keep these rows.
const std::vector<unsigned char>& Previous(unsigned which, const std::vector<FieldDef>& fields) {
    static std::vector<unsigned char> images[3];
    std::vector<unsigned char>& img = images[which % 3];
    if (img.empty()) {
        ImageWriter w(kImageVersion, fields);
        for (int r = 0; r < 3; ++r) {
            std::vector<ImageWriter::RawValue> values;
            for (const FieldDef& f : fields)
                values.push_back(f.type == FieldType::Integer ? ImageWriter::Integer(r + 1) : ImageWriter::Text("01"));
            w.AddRecord(values);
        }
        img = w.Finish();
    }
    return img;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    taksor::fuzz::Input in(data, size);
    const std::uint8_t mode = in.Byte();
    const std::string_view rest = in.Rest();
    const std::vector<unsigned char> image(rest.begin(), rest.end());
    const std::vector<FieldDef> fields = FieldSet(mode);
    const auto storage = (mode & 0x80) ? Table::Storage::Borrow : Table::Storage::Copy;

    Table t("vtf", fields);
    t.LoadFromImage(Previous(mode, fields));
    try {
        t.LoadFromImage(image, storage);
    } catch (const ImageError& e) {
        FUZZ_CHECK(std::strncmp(e.what(), "vtf: damaged image at byte offset ", 34) == 0, "message: %s", e.what());
        FUZZ_CHECK(t.RowCount() == 0, "%zu rows kept after: %s", t.RowCount(), e.what());
        return 0;
    }
    // Every record takes at least two bytes of the image.
    FUZZ_CHECK(t.RowCount() <= image.size() / 2, "%zu rows from %zu bytes", t.RowCount(), image.size());

    // Every value reads within its field's rules.
    std::size_t nonNull = 0;
    std::string firstText;
    bool haveFirst = false;
    int textField = -1;
    for (std::size_t f = 0; f < fields.size(); ++f)
        if (fields[f].type == FieldType::String && textField < 0) textField = static_cast<int>(f);
    for (std::size_t r = 0; r < t.RowCount(); ++r) {
        for (std::size_t f = 0; f < fields.size(); ++f) {
            const FieldDef& d = fields[f];
            const int field = t.FieldIndex(d.name);
            const bool null = t.IsNull(field, r);
            if (d.type == FieldType::Integer) {
                const std::int32_t v = t.IntegerAt(field, r);
                FUZZ_CHECK(!null || v == 0, "NULL integer reads %d", v);
            } else {
                const std::string v(t.TextAt(field, r));
                FUZZ_CHECK(v.size() <= d.size, "text of %zu bytes in a field of %u", v.size(), unsigned(d.size));
                FUZZ_CHECK(v.find('\0') == std::string::npos, "byte 0 in a text");
                FUZZ_CHECK(!null || v.empty(), "NULL text reads as text");
                if (static_cast<int>(f) == textField) {
                    nonNull += !null;
                    if (!null && !haveFirst) {
                        firstText = v;
                        haveFirst = true;
                    }
                }
            }
        }
    }

    // A star passes every row that is not NULL; a lookup finds the first.
    if (textField >= 0) {
        const std::string& name = fields[textField].name;
        std::size_t passed = 0;
        t.Select(*t.ParseFilter(name + " = '*'"), [&passed](std::size_t) { ++passed; });
        FUZZ_CHECK(passed == nonNull, "'*' passes %zu of %zu", passed, nonNull);
        if (haveFirst) {
            const auto found = t.Lookup(name, firstText, name);
            FUZZ_CHECK(found && *found == firstText, "lookup of the first text");
        }
    }
    return 0;
}

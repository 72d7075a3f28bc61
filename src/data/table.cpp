#include "table.h"

#include "pattern.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

namespace taksor::data {

// A column's values. A text is a slice of one buffer: the column's own
// (texts one after another) or the image it was loaded from. No allocation
// per value keeps loading and freeing cheap.
struct Table::Column {
    std::string owned;                 // copied texts
    const char* image = nullptr;       // the borrowed image, if any
    std::vector<std::uint32_t> start;  // text fields: where each value begins
    std::vector<std::uint32_t> length; // text fields: its length
    std::vector<std::int32_t> ints;    // integer fields
    std::vector<unsigned char> null;   // 1 where the value is NULL

    std::string_view Text(std::size_t r) const { return {(image ? image : owned.data()) + start[r], length[r]}; }
    bool Blank(std::size_t r) const { return null[r] || length[r] == 0; }
};

// A text column upper-cased once, for the case-blind filters: every row's
// text one after another, each followed by a byte 0 (which no stored text
// holds), so that one substring search runs through all rows at once.
struct Table::Folded {
    std::string text;
    std::vector<std::size_t> start; // where each row's text begins; one more entry at the end

    std::string_view Row(std::size_t r) const { return {text.data() + start[r], start[r + 1] - start[r] - 1}; }
    // The row whose text holds the byte at the offset.
    std::size_t RowAt(std::size_t offset) const {
        return static_cast<std::size_t>(std::upper_bound(start.begin(), start.end(), offset) - start.begin()) - 1;
    }
};

namespace {

std::string Format(const char* fmt, std::string_view a, std::string_view b = {}) {
    std::string out;
    for (const char* p = fmt; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            out += a;
            a = b;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// The length of a stored text: up to its first byte 0 or the limit. Short
// texts (codes) are searched eight bytes at a time in place, longer ones
// by the library.
std::size_t TextLength(const unsigned char* bytes, std::size_t limit) {
    if (limit > 32 || std::endian::native != std::endian::little) {
        const void* nul = std::memchr(bytes, 0, limit);
        return nul ? static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - bytes) : limit;
    }
    constexpr std::uint64_t kOnes = 0x0101010101010101u, kHigh = 0x8080808080808080u;
    std::size_t i = 0;
    for (; i + 8 <= limit; i += 8) {
        std::uint64_t x;
        std::memcpy(&x, bytes + i, 8);
        // The lowest high bit set marks the first byte 0 (bits above it may
        // be false alarms, the lowest never is).
        const std::uint64_t zero = (x - kOnes) & ~x & kHigh;
        if (zero) return i + static_cast<std::size_t>(std::countr_zero(zero)) / 8;
    }
    while (i < limit && bytes[i] != 0) ++i;
    return i;
}

// Bounds-checked reader over an image; every failure names table and offset.
class Reader {
public:
    Reader(std::span<const unsigned char> bytes, const std::string& table) : bytes_(bytes), table_(table) {}

    std::uint16_t U16(const char* what) {
        Need(2, what);
        const std::uint16_t v = bytes_[pos_] | (bytes_[pos_ + 1] << 8);
        pos_ += 2;
        return v;
    }
    std::uint32_t U32(const char* what) {
        Need(4, what);
        const std::uint32_t v = std::uint32_t(bytes_[pos_]) | (std::uint32_t(bytes_[pos_ + 1]) << 8) |
                                (std::uint32_t(bytes_[pos_ + 2]) << 16) | (std::uint32_t(bytes_[pos_ + 3]) << 24);
        pos_ += 4;
        return v;
    }
    std::span<const unsigned char> Bytes(std::size_t n, const char* what) {
        Need(n, what);
        auto s = bytes_.subspan(pos_, n);
        pos_ += n;
        return s;
    }
    std::size_t Offset() const { return pos_; }
    // Moves to an offset within the image (the record walk reports its
    // failures through the reader).
    void Skip(std::size_t offset) { pos_ = std::min(offset, bytes_.size()); }
    std::size_t Remaining() const { return bytes_.size() - pos_; }

    [[noreturn]] void Fail(const std::string& what, std::size_t offset) const {
        throw ImageError(table_ + ": damaged image at byte offset " + std::to_string(offset) + ": " + what);
    }

private:
    void Need(std::size_t n, const char* what) const {
        if (Remaining() < n)
            Fail(std::string("the image ends before ") + what + " (" + std::to_string(n) + " bytes needed, " +
                     std::to_string(Remaining()) + " left)",
                 pos_);
    }

    std::span<const unsigned char> bytes_;
    const std::string& table_;
    std::size_t pos_ = 0;
};

// The part of an image before its records: the layout version, the names
// of its fields in their order, and the record count, checked against the
// bytes that hold the records before anything is allocated.
struct ImageLayout {
    std::uint16_t version = 0;
    std::vector<std::string_view> fieldNames;
    std::size_t lengthWidth = 0; // bytes of a value's length item
    std::size_t countOffset = 0; // where the record count stands
    std::uint32_t recordCount = 0;
};

ImageLayout ReadLayout(Reader& r) {
    ImageLayout l;
    l.version = r.U16("the version");
    if (l.version > 3) r.Fail("unknown layout version " + std::to_string(l.version), 0);
    const std::uint16_t fieldCount = r.U16("the field count");
    for (std::uint16_t f = 0; f < fieldCount; ++f) {
        const std::uint16_t nameLen = r.U16("a field name length");
        auto nameBytes = r.Bytes(nameLen, "a field name");
        r.U16("a field type code");
        r.U16("a field size");
        if (l.version >= 3) r.U32("a field precision");
        l.fieldNames.emplace_back(reinterpret_cast<const char*>(nameBytes.data()), nameBytes.size());
    }
    if (l.version >= 1) {
        const std::uint16_t extras = r.U16("the extra-field count");
        for (std::uint16_t e = 0; e < extras; ++e) {
            r.Bytes(r.U16("an extra-field name length"), "an extra-field name");
            r.U16("an extra-field kind");
            r.U16("an extra-field type");
            r.U16("an extra-field size");
        }
    }
    l.countOffset = r.Offset();
    l.recordCount = r.U32("the record count");
    // Each value takes at least its length item, so the declared count can
    // be checked against the bytes left before anything is allocated.
    // A record of an image without fields takes no bytes at all, so such an
    // image could declare any number of rows: it may declare none.
    l.lengthWidth = l.version <= 1 ? 2 : 4;
    const std::string declares = "the image declares " + std::to_string(l.recordCount) + " records";
    if (fieldCount == 0 && l.recordCount > 0) r.Fail(declares + " but defines no fields", l.countOffset);
    if (std::uint64_t(l.recordCount) * fieldCount * l.lengthWidth > r.Remaining())
        r.Fail(declares + " but holds " + std::to_string(r.Remaining()) + " bytes of records", l.countOffset);
    if (l.recordCount > std::uint32_t(INT32_MAX))
        r.Fail(declares + ", more than a table can hold", l.countOffset);
    return l;
}


} // namespace

Table::Table(std::string name, std::vector<FieldDef> fields, unsigned filterOptions)
    : name_(std::move(name)), fields_(std::move(fields)), filterOptions_(filterOptions) {
    for (std::size_t i = 0; i < fields_.size(); ++i) columns_.push_back(std::make_unique<Column>());
    ForgetDerived();
}

void Table::ForgetDerived() {
    folded_.clear();
    folded_.resize(fields_.size());
    baseFolded_.clear();
    baseFolded_.resize(fields_.size());
    keySorted_.assign(fields_.size(), -1);
    lookupHint_.assign(fields_.size(), 0);
}

Table::~Table() = default;

std::vector<Table::Column> Table::EmptyColumns(std::size_t rows, const char* borrowedImage) const {
    std::vector<Column> cols(fields_.size());
    for (std::size_t f = 0; f < fields_.size(); ++f) {
        if (fields_[f].type == FieldType::Integer) cols[f].ints.assign(rows, 0);
        else {
            cols[f].start.assign(rows, 0);
            cols[f].length.assign(rows, 0);
            cols[f].image = borrowedImage;
        }
        cols[f].null.assign(rows, 1);
    }
    return cols;
}

void Table::LoadFromImage(std::span<const unsigned char> image, Storage storage) {
    // Everything is read into fresh columns first, so that a damaged image
    // leaves the table empty rather than half filled.
    Close();
    for (auto& c : columns_) *c = Column{};
    ForgetDerived();
    rowCount_ = 0;

    Reader r(image, name_);
    const ImageLayout layout = ReadLayout(r);
    const std::uint16_t fieldCount = static_cast<std::uint16_t>(layout.fieldNames.size());
    const std::uint32_t recordCount = layout.recordCount;
    const std::size_t lengthWidth = layout.lengthWidth, countOffset = layout.countOffset;
    std::vector<int> target(fieldCount, -1); // image field -> table field
    for (std::uint16_t f = 0; f < fieldCount; ++f) target[f] = FindField(layout.fieldNames[f]);

    std::vector<Column> cols;
    try {
        cols = EmptyColumns(recordCount,
                            storage == Storage::Borrow ? reinterpret_cast<const char*>(image.data()) : nullptr);
    } catch (const std::bad_alloc&) {
        r.Fail("not enough memory for " + std::to_string(recordCount) + " records", countOffset);
    }
    // What to do with each image field, worked out once: the table column
    // it fills (or none), whether it is an integer, and the longest text
    // the column keeps.
    struct Plan {
        Column* col = nullptr;
        bool integer = false;
        std::size_t limit = 0;
        int field = -1;
    };
    std::vector<Plan> plan(fieldCount);
    for (std::uint16_t f = 0; f < fieldCount; ++f) {
        const int t = target[f];
        if (t < 0) continue;
        plan[f] = {&cols[t], fields_[t].type == FieldType::Integer, fields_[t].size, t};
    }
    // The records are walked with a bare pointer; each length item and each
    // value is checked against the bytes left before it is read, with the
    // same messages the reader gives.
    const unsigned char* const base = image.data();
    const unsigned char* const end = base + image.size();
    const unsigned char* p = base + r.Offset();
    const bool borrow = storage == Storage::Borrow;
    for (std::uint32_t row = 0; row < recordCount; ++row) {
        for (std::uint16_t f = 0; f < fieldCount; ++f) {
            const std::size_t at = static_cast<std::size_t>(p - base);
            if (static_cast<std::size_t>(end - p) < lengthWidth) {
                r.Skip(at);
                r.Bytes(lengthWidth, "a value length"); // fails
            }
            std::uint32_t len = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8);
            if (lengthWidth == 4) len |= (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
            p += lengthWidth;
            if (static_cast<std::size_t>(end - p) < len) {
                r.Skip(at + lengthWidth);
                r.Bytes(len, "a value"); // fails
            }
            const unsigned char* const bytes = p;
            p += len;
            const Plan& pl = plan[f];
            if (len == 0 || !pl.col) continue; // NULL, or a field the table lacks
            Column& col = *pl.col;
            if (pl.integer) {
                if (len != 4)
                    r.Fail("integer value of field '" + fields_[pl.field].name + "' in record " +
                               std::to_string(row + 1) + " has length " + std::to_string(len),
                           at);
                col.ints[row] = static_cast<std::int32_t>(std::uint32_t(bytes[0]) | (std::uint32_t(bytes[1]) << 8) |
                                                          (std::uint32_t(bytes[2]) << 16) |
                                                          (std::uint32_t(bytes[3]) << 24));
            } else {
                // Cut at the first byte 0, and at the field's size.
                const std::size_t limit = std::min<std::size_t>(len, pl.limit);
                const std::size_t n = TextLength(bytes, limit);
                std::size_t begin = static_cast<std::size_t>(bytes - base); // in the image
                if (!borrow) {
                    begin = col.owned.size();
                    col.owned.append(reinterpret_cast<const char*>(bytes), n);
                }
                if (begin > UINT32_MAX) r.Fail("the image's texts are too large", at);
                col.start[row] = static_cast<std::uint32_t>(begin);
                col.length[row] = static_cast<std::uint32_t>(n);
            }
            col.null[row] = 0;
        }
    }
    for (std::size_t f = 0; f < fields_.size(); ++f) *columns_[f] = std::move(cols[f]);
    rowCount_ = recordCount;
}

void Table::Open() {
    if (open_) return;
    open_ = true;
    filtered_ = false;
    pass_.clear();
    cursor_ = FirstVisibleFrom(0);
    eof_ = cursor_ < 0;
}

void Table::Close() {
    open_ = false;
    filtered_ = false;
    pass_.clear();
    cursor_ = -1;
    eof_ = true;
}

int Table::FirstVisibleFrom(std::size_t row) const {
    if (!open_) return -1;
    for (; row < rowCount_; ++row)
        if (Visible(row)) return static_cast<int>(row);
    return -1;
}

void Table::First() {
    const int row = FirstVisibleFrom(0);
    eof_ = row < 0;
    cursor_ = row;
}

void Table::Next() {
    const int row = cursor_ < 0 ? -1 : FirstVisibleFrom(static_cast<std::size_t>(cursor_) + 1);
    if (row < 0) eof_ = true; // the cursor stays on the last visible row
    else cursor_ = row;
}

int Table::RecordCount() const {
    if (!open_) return 0;
    return filtered_ ? passCount_ : static_cast<int>(rowCount_);
}

int Table::FindField(std::string_view name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (EqualsNoCase(fields_[i].name, name)) return static_cast<int>(i);
    return -1;
}

int Table::RequireField(std::string_view name) const {
    const int f = FindField(name);
    if (f < 0) throw TableError(Format("%s: %s", name_, Format("Field '%s' not found", name)));
    return f;
}

std::string Table::FieldText(std::string_view name) const {
    const int f = RequireField(name);
    if (cursor_ < 0 || !open_) return {};
    const Column& col = *columns_[f];
    if (col.null[cursor_]) return {};
    if (fields_[f].type == FieldType::Integer) return std::to_string(col.ints[cursor_]);
    return std::string(col.Text(cursor_));
}

std::int32_t Table::FieldInteger(std::string_view name) const { return FieldInteger(RequireField(name)); }

std::int32_t Table::FieldInteger(int f) const {
    if (cursor_ < 0 || !open_) return 0;
    return IntegerAt(f, static_cast<std::size_t>(cursor_));
}

std::int32_t Table::IntegerAt(int f, std::size_t row) const {
    const Column& col = *columns_[f];
    if (col.null[row]) return 0;
    if (fields_[f].type == FieldType::Integer) return col.ints[row];
    try {
        return static_cast<std::int32_t>(std::stol(std::string(col.Text(row))));
    } catch (const std::exception&) {
        throw TableError(Format("%s: '%s' is not a valid integer", name_, col.Text(row)));
    }
}

bool Table::FieldIsNull(std::string_view name) const {
    const int f = RequireField(name);
    if (cursor_ < 0 || !open_) return true;
    return columns_[f]->null[cursor_] != 0;
}

int Table::FieldIndex(std::string_view name) const { return RequireField(name); }

std::string_view Table::TextAt(int field, std::size_t row) const {
    const Column& col = *columns_[field];
    if (fields_[field].type == FieldType::Integer || col.null[row]) return {};
    return col.Text(row);
}

std::string_view Table::FieldView(int field) const {
    if (cursor_ < 0 || !open_) return {};
    return TextAt(field, static_cast<std::size_t>(cursor_));
}

Table::Condition Table::ParseFilter(const std::string& e) const {
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const TableError illegal("Illegal filter expression");

    std::size_t i = 0;
    while (i < e.size() && isBlank(e[i])) ++i;
    const std::size_t nameStart = i;
    if (i >= e.size() || !isAlpha(e[i])) throw illegal;
    while (i < e.size() && (isAlpha(e[i]) || isDigit(e[i]))) ++i;
    const std::string name = e.substr(nameStart, i - nameStart);
    while (i < e.size() && isBlank(e[i])) ++i;
    if (i >= e.size() || e[i] != '=') throw illegal;
    ++i;
    while (i < e.size() && isBlank(e[i])) ++i;
    if (i >= e.size() || e[i] != '\'') throw illegal;
    ++i;
    std::string value;
    for (;;) {
        if (i >= e.size()) throw illegal; // no closing apostrophe
        if (e[i] == '\'') {
            if (i + 1 < e.size() && e[i + 1] == '\'') {
                value += '\'';
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        value += e[i++];
    }
    while (i < e.size() && isBlank(e[i])) ++i;
    if (i != e.size()) throw illegal;

    return {RequireFilterField(name), std::move(value)};
}

int Table::RequireFilterField(std::string_view name) const {
    const int f = FindField(name);
    if (f < 0) throw TableError(Format("Field %s not found", name));
    return f;
}

const Table::Folded& Table::FoldedColumn(int field, bool base) const {
    auto& folded = base ? baseFolded_[field] : folded_[field];
    if (!folded) {
        const Column& col = *columns_[field];
        auto f = std::make_unique<Folded>();
        f->start.resize(rowCount_ + 1);
        std::size_t total = 0;
        for (std::size_t r = 0; r < rowCount_; ++r) {
            f->start[r] = total;
            total += (col.null[r] ? 0 : col.length[r]) + 1;
        }
        f->start[rowCount_] = total;
        f->text.resize(total);
        char* out = f->text.data();
        for (std::size_t r = 0; r < rowCount_; ++r) {
            const std::string_view text = col.null[r] ? std::string_view() : col.Text(r);
            if (base)
                BaseUpperCase1250(out + f->start[r], text.data(), text.size());
            else
                UpperCase1250(out + f->start[r], text.data(), text.size());
            out[f->start[r + 1] - 1] = '\0';
        }
        folded = std::move(f);
    }
    return *folded;
}

void Table::ApplyFilter(const Condition* cond, unsigned options) {
    pass_.assign(rowCount_, 1);
    passCount_ = static_cast<int>(rowCount_);
    if (cond) {
        const Column& col = *columns_[cond->field];
        const bool isInt = fields_[cond->field].type == FieldType::Integer;
        const bool base = options & foIgnoreDiacritics;
        const bool noCase = base || (options & foCaseInsensitive);
        const bool exact = options & foNoPartialCompare;
        const std::string patternText = base     ? BaseUpperCase1250(cond->pattern)
                                        : noCase ? UpperCase1250(cond->pattern)
                                                 : cond->pattern;
        pass_.assign(rowCount_, 0);
        passCount_ = 0;
        auto pass = [&](std::size_t r) {
            if (col.null[r]) return; // NULL passes no comparison
            pass_[r] = 1;
            ++passCount_;
        };
        if (exact) {
            for (std::size_t r = 0; r < rowCount_; ++r) {
                const std::string intText = isInt ? std::to_string(col.ints[r]) : std::string();
                const std::string_view value = isInt ? std::string_view(intText) : col.Text(r);
                if (base ? BaseUpperCase1250(value) == patternText
                         : noCase ? EqualsUpper(value, patternText) : value == patternText)
                    pass(r);
            }
        } else if (isInt) {
            const Pattern pattern(patternText);
            for (std::size_t r = 0; r < rowCount_; ++r)
                if (pattern.Matches(std::to_string(col.ints[r]))) pass(r);
        } else {
            // The pattern is analysed once; rows shorter than the least
            // length a match needs are refused by length alone.
            const Pattern pattern(patternText);
            const std::size_t least = pattern.MinLength();
            const std::string_view part = pattern.Contained();
            if (pattern.MatchesEverything()) {
                for (std::size_t r = 0; r < rowCount_; ++r) pass(r);
            } else if (!noCase || (base ? BaseNeutral(patternText) : CaseNeutral(patternText))) {
                // Codes and other texts without letters: the stored texts
                // serve as they are.
                for (std::size_t r = 0; r < rowCount_; ++r)
                    if (col.length[r] >= least && pattern.Matches(col.Text(r))) pass(r);
            } else if (!part.empty() && part.find('\0') == std::string_view::npos) {
                if (!base) {
                    // "*X*": the stored texts are searched in place; only the
                    // places that start like X are compared, so no upper-cased
                    // copy of the column is needed.
                    const UpperFinder finder(part);
                    for (std::size_t r = 0; r < rowCount_; ++r)
                        if (!col.null[r] && finder.In(col.Text(r))) pass(r);
                } else {
                    // Without Polish letters: one search through the folded
                    // texts of all rows; after a hit the search goes on at
                    // the next row.
                    const Folded& f = FoldedColumn(cond->field, base);
                    const std::string_view all(f.text);
                    for (std::size_t at = 0; at < all.size();) {
                        const std::size_t hit = FindBytes(all.substr(at), part);
                        if (hit == std::string_view::npos) break;
                        const std::size_t r = f.RowAt(at + hit);
                        pass(r);
                        at = f.start[r + 1];
                    }
                }
            } else {
                const Folded& f = FoldedColumn(cond->field, base);
                for (std::size_t r = 0; r < rowCount_; ++r)
                    if (f.start[r + 1] - f.start[r] - 1 >= least && pattern.Matches(f.Row(r))) pass(r);
            }
        }
    }
    filtered_ = true;
    cursor_ = FirstVisibleFrom(0);
    eof_ = cursor_ < 0;
}

void Table::SetFiltered(bool on) {
    if (on == filtered_) return;
    if (on) {
        const bool blank = filter_.find_first_not_of(" \t\r\n") == std::string::npos;
        if (query_) {
            ApplyQuery(*query_);
        } else if (blank) {
            ApplyFilter(nullptr, filterOptions_);
        } else {
            const Condition cond = ParseFilter(filter_); // throws; the filter stays off
            ApplyFilter(&cond, filterOptions_);
        }
    } else {
        filtered_ = false;
        pass_.clear();
        passCount_ = 0;
        cursor_ = FirstVisibleFrom(0);
        eof_ = cursor_ < 0;
    }
}

void Table::SetFilter(const std::string& expression) {
    if (expression == filter_ && !query_) return;
    if (!filtered_) {
        filter_ = expression;
        query_.reset();
        return;
    }
    // While the filter is on, the new expression replaces the old one at
    // once; an ill-formed one is refused and the old filter stays.
    const bool blank = expression.find_first_not_of(" \t\r\n") == std::string::npos;
    if (blank) {
        filter_ = expression;
        query_.reset();
        ApplyFilter(nullptr, filterOptions_);
        return;
    }
    const Condition cond = ParseFilter(expression);
    filter_ = expression;
    query_.reset();
    ApplyFilter(&cond, filterOptions_);
}

void Table::ApplyQuery(const FilterQuery& query) {
    const Condition cond{RequireFilterField(query.field), query.pattern};
    ApplyFilter(&cond, query.options);
    if (!query_ || &query != &*query_) query_ = query;
}

void Table::SetFilterOptions(unsigned options) {
    filterOptions_ = options;
}

std::optional<std::string> Table::Lookup(std::string_view keyField, std::string_view keyValue,
                                         std::string_view resultField) const {
    const int key = FindField(keyField);
    if (key < 0) throw TableError(Format("Field %s not found", keyField));
    const int res = RequireField(resultField);
    const int r = LookupRow(key, keyValue);
    if (r < 0) return std::nullopt;
    const Column& col = *columns_[res];
    if (col.null[r]) return std::nullopt;
    if (fields_[res].type == FieldType::Integer) return std::to_string(col.ints[r]);
    return std::string(col.Text(r));
}

bool Table::KeySorted(int field) const {
    signed char& sorted = keySorted_[field];
    if (sorted < 0) {
        // Ascending byte order, leaving out rows with an empty or NULL key.
        const Column& col = *columns_[field];
        sorted = fields_[field].type == FieldType::Integer ? 0 : 1;
        std::string_view previous;
        bool any = false;
        for (std::size_t r = 0; r < rowCount_ && sorted; ++r) {
            if (col.Blank(r)) continue;
            const std::string_view text = col.Text(r);
            if (any && text < previous) sorted = 0;
            previous = text;
            any = true;
        }
    }
    return sorted != 0;
}

int Table::LookupRow(int keyField, std::string_view keyValue) const {
    if (!open_) return -1;
    const Column& col = *columns_[keyField];
    if (keyValue.empty() || !KeySorted(keyField)) {
        // Walk in stored order (an integer key compares as its text).
        const bool isInt = fields_[keyField].type == FieldType::Integer;
        for (std::size_t r = 0; r < rowCount_; ++r) {
            if (col.null[r] || !Visible(r)) continue;
            if (isInt ? std::to_string(col.ints[r]) == keyValue : col.Text(r) == keyValue) return static_cast<int>(r);
        }
        return -1;
    }
    // Halving over the rows with a key; rows with an empty or NULL key stand
    // outside the order and are stepped over. Invariant: every keyed row
    // before lo is less than keyValue, every keyed row from hi on is not.
    std::size_t lo = 0, hi = rowCount_;
    // A search looks codes up in ascending order, so each lookup starts
    // where the one before ended and widens its step from there.
    std::size_t& hint = lookupHint_[keyField];
    std::size_t h = hint;
    while (h < rowCount_ && col.Blank(h)) ++h;
    if (h < rowCount_ && col.Text(h) < keyValue) {
        lo = h + 1;
        for (std::size_t step = 1; lo + step < rowCount_; step *= 2) {
            std::size_t m = lo + step;
            while (m < rowCount_ && col.Blank(m)) ++m;
            if (m == rowCount_) break;
            if (col.Text(m) < keyValue) {
                lo = m + 1;
            } else {
                hi = m;
                break;
            }
        }
    } else if (h < rowCount_) {
        // Not after the hint: most often a code without a row that sorts
        // just before it, which the keyed row before the hint shows.
        hi = h;
        std::size_t p = h;
        while (p > 0 && col.Blank(p - 1)) --p;
        if (p == 0 || col.Text(p - 1) < keyValue) lo = h;
    }
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        std::size_t m = mid;
        while (m < hi && col.Blank(m)) ++m;
        if (m == hi) hi = mid;
        else if (col.Text(m) < keyValue) lo = m + 1;
        else hi = m;
    }
    hint = lo;
    // The rows holding keyValue follow in stored order; the first visible
    // one is the answer.
    for (std::size_t r = lo; r < rowCount_; ++r) {
        if (col.Blank(r)) continue;
        if (col.Text(r) != keyValue) break;
        if (Visible(r)) return static_cast<int>(r);
    }
    return -1;
}

} // namespace taksor::data

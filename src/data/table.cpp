#include "table.h"

#include "pattern.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

namespace taksor::data {

namespace table_detail {

// A column's values. A text is a slice of one buffer: the column's own
// (texts one after another) or the image it was loaded from. No allocation
// per value keeps loading and freeing cheap.
struct Column {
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
struct Folded {
    std::string text;
    std::vector<std::size_t> start; // where each row's text begins; one more entry at the end

    std::string_view Row(std::size_t r) const { return {text.data() + start[r], start[r + 1] - start[r] - 1}; }
    // The row whose text holds the byte at the offset.
    std::size_t RowAt(std::size_t offset) const {
        return static_cast<std::size_t>(std::upper_bound(start.begin(), start.end(), offset) - start.begin()) - 1;
    }
};

} // namespace table_detail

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


// What to do with an image field, worked out once: the table column it
// fills (or none), whether it is an integer, and the longest text the
// column keeps.
struct FieldPlan {
    table_detail::Column* col = nullptr;
    bool integer = false;
    std::size_t limit = 0;
    const std::string* name = nullptr;
};

// Puts a value of len bytes at bytes (offset at of the image that begins at
// base) into its column's row; a malformed one fails through the reader.
inline void StoreValue(const FieldPlan& plan, std::uint32_t row, const unsigned char* bytes, std::uint32_t len,
                       std::size_t at, const unsigned char* base, bool borrow, Reader& r) {
    table_detail::Column& col = *plan.col;
    if (plan.integer) {
        if (len != 4)
            r.Fail("integer value of field '" + *plan.name + "' in record " + std::to_string(row + 1) + " has length " +
                       std::to_string(len),
                   at);
        col.ints[row] = static_cast<std::int32_t>(std::uint32_t(bytes[0]) | (std::uint32_t(bytes[1]) << 8) |
                                                  (std::uint32_t(bytes[2]) << 16) | (std::uint32_t(bytes[3]) << 24));
    } else {
        // Cut at the first byte 0, and at the field's size.
        const std::size_t n = TextLength(bytes, std::min<std::size_t>(len, plan.limit));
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

} // namespace

Table::Table(std::string name, std::vector<FieldDef> fields, unsigned filterOptions)
    : name_(std::move(name)), fields_(std::move(fields)), filterOptions_(filterOptions),
      keySorted_(new std::atomic<signed char>[fields_.size()]), lookupHint_(new std::atomic<std::size_t>[fields_.size()]) {
    for (std::size_t i = 0; i < fields_.size(); ++i) columns_.push_back(std::make_unique<Column>());
    ForgetDerived();
}

void Table::ForgetDerived() {
    const std::lock_guard<std::mutex> lock(foldedMutex_);
    folded_.clear();
    folded_.resize(fields_.size());
    baseFolded_.clear();
    baseFolded_.resize(fields_.size());
    for (std::size_t f = 0; f < fields_.size(); ++f) {
        keySorted_[f] = -1;
        lookupHint_[f] = 0;
    }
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
    std::vector<FieldPlan> plan(fieldCount);
    for (std::uint16_t f = 0; f < fieldCount; ++f) {
        const int t = target[f];
        if (t >= 0) plan[f] = {&cols[t], fields_[t].type == FieldType::Integer, fields_[t].size, &fields_[t].name};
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
            // NULL, or a field the table lacks, leaves the value NULL.
            if (len != 0 && plan[f].col) StoreValue(plan[f], row, bytes, len, at, base, borrow, r);
        }
    }
    for (std::size_t f = 0; f < fields_.size(); ++f) *columns_[f] = std::move(cols[f]);
    rowCount_ = recordCount;
}


int Table::FindField(std::string_view name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (EqualsNoCase(fields_[i].name, name)) return static_cast<int>(i);
    return -1;
}

int Table::FieldIndex(std::string_view name) const {
    const int f = FindField(name);
    if (f < 0) throw TableError(Format("%s: %s", name_, Format("Field '%s' not found", name)));
    return f;
}

int Table::RequireFilterField(std::string_view name) const {
    const int f = FindField(name);
    if (f < 0) throw TableError(Format("Field %s not found", name));
    return f;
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

bool Table::IsNull(int field, std::size_t row) const { return columns_[field]->null[row] != 0; }

std::string_view Table::TextAt(int field, std::size_t row) const {
    const Column& col = *columns_[field];
    if (fields_[field].type == FieldType::Integer || col.null[row]) return {};
    return col.Text(row);
}

std::optional<FilterQuery> Table::ParseFilter(const std::string& e) const {
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const TableError illegal("Illegal filter expression");

    std::size_t i = 0;
    while (i < e.size() && isBlank(e[i])) ++i;
    if (i == e.size()) return std::nullopt;
    const std::size_t nameStart = i;
    if (!isAlpha(e[i])) throw illegal;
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
    RequireFilterField(name);
    return FilterQuery{name, std::move(value), filterOptions_};
}

const Table::Folded& Table::FoldedColumn(int field, bool base) const {
    const std::lock_guard<std::mutex> lock(foldedMutex_);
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

// The matching strategies. Each is one function of one signature, picked
// once per query by ChooseMatcher: it walks the rows of one column and
// hands those the term matches to the scan, which refuses NULL values and
// asks the stop check as the rows go by. A new kind of matching is one
// more function and one more line in ChooseMatcher.
namespace {

using table_detail::Column;
using table_detail::Folded;

// One query on one column, as the matchers read it.
struct Term {
    const Column& col;
    bool integer;              // an integer field, compared as its text
    bool base;                 // folded to base letters (and upper case)
    bool noCase;               // upper-cased
    std::string text;          // the pattern, folded as the options say
    Pattern pattern;           // the same analysed
    const Folded* folded;      // the column folded the same way, for the matchers that read it
};

// Where a matcher hands its rows, and the stop check it asks.
class Scan {
public:
    Scan(const Column& col, std::size_t rows, const Table::RowOut& out, const StopCheck& stop)
        : col_(col), rows_(rows), out_(out), stop_(stop), every_(std::max<std::size_t>(1, stop.everyRows)),
          next_(stop.stopped ? 0 : SIZE_MAX) {}
    std::size_t Rows() const { return rows_; }
    std::size_t Every() const { return every_; }
    // True once the stop check said so; asked with each row a matcher
    // comes to (it asks the check at the first row and then every so many
    // rows).
    bool Stopped(std::size_t row) {
        if (stopped_) return true;
        if (row < next_) return false;
        next_ = row + every_;
        stopped_ = stop_.stopped();
        return stopped_;
    }
    bool WasStopped() const { return stopped_; }
    void Pass(std::size_t row) {
        if (!col_.null[row]) out_(row); // NULL passes no comparison
    }

private:
    const Column& col_;
    std::size_t rows_;
    const Table::RowOut& out_;
    const StopCheck& stop_;
    std::size_t every_, next_;
    bool stopped_ = false;
};

using Matcher = void (*)(const Term& term, Scan& scan);

// An integer value as its text, a text as it is stored.
std::string_view ValueText(const Term& t, std::size_t r, std::string& buffer) {
    if (!t.integer) return t.col.Text(r);
    buffer = std::to_string(t.col.ints[r]);
    return buffer;
}

// Exact comparison (kFilterNoPartialCompare), as stored, upper-cased, or folded to base letters.
void MatchExact(const Term& t, Scan& s) {
    std::string buffer;
    for (std::size_t r = 0; r < s.Rows() && !s.Stopped(r); ++r)
        if (ValueText(t, r, buffer) == t.text) s.Pass(r);
}
void MatchExactUpper(const Term& t, Scan& s) {
    std::string buffer;
    for (std::size_t r = 0; r < s.Rows() && !s.Stopped(r); ++r)
        if (EqualsUpper(ValueText(t, r, buffer), t.text)) s.Pass(r);
}
void MatchExactBase(const Term& t, Scan& s) {
    std::string buffer;
    for (std::size_t r = 0; r < s.Rows() && !s.Stopped(r); ++r)
        if (BaseUpperCase1250(ValueText(t, r, buffer)) == t.text) s.Pass(r);
}

// An integer field against a pattern, by its text.
void MatchIntegerPattern(const Term& t, Scan& s) {
    for (std::size_t r = 0; r < s.Rows() && !s.Stopped(r); ++r)
        if (t.pattern.Matches(std::to_string(t.col.ints[r]))) s.Pass(r);
}

// A pattern of stars alone: every value.
void MatchEverything(const Term&, Scan& s) {
    for (std::size_t r = 0; r < s.Rows() && !s.Stopped(r); ++r) s.Pass(r);
}

// The stored texts as they are: a case-blind pattern without letters
// (codes), or a pattern compared with regard to case. Rows shorter than
// the least length a match needs are refused by length alone.
void MatchStored(const Term& t, Scan& s) {
    const std::size_t least = t.pattern.MinLength();
    for (std::size_t r = 0; r < s.Rows() && !s.Stopped(r); ++r)
        if (t.col.length[r] >= least && t.pattern.Matches(t.col.Text(r))) s.Pass(r);
}

// "*X*" upper-cased: the stored texts are searched in place; only the
// places that start like X are compared, so no upper-cased copy of the
// column is needed.
void MatchContainedUpper(const Term& t, Scan& s) {
    const UpperFinder finder(t.pattern.Contained());
    for (std::size_t r = 0; r < s.Rows() && !s.Stopped(r); ++r)
        if (!t.col.null[r] && finder.In(t.col.Text(r))) s.Pass(r);
}

// "*X*" without Polish letters: one search through the folded texts of a
// stretch of rows at a time; after a hit the search goes on at the next row.
void MatchContainedFolded(const Term& t, Scan& s) {
    const Folded& f = *t.folded;
    const std::string_view part = t.pattern.Contained();
    const std::string_view all(f.text);
    for (std::size_t row = 0; row < s.Rows() && !s.Stopped(row);) {
        // No hit crosses a row's end (byte 0), so none crosses a stretch's;
        // a stretch is as many rows as lie between two questions.
        const std::size_t last = std::min(s.Rows(), row + s.Every());
        const std::string_view stretch = all.substr(0, f.start[last]);
        for (std::size_t at = f.start[row]; at < stretch.size();) {
            const std::size_t hit = FindBytes(stretch.substr(at), part);
            if (hit == std::string_view::npos) break;
            const std::size_t r = f.RowAt(at + hit);
            s.Pass(r);
            at = f.start[r + 1];
        }
        row = last;
    }
}

// Any other pattern against the folded texts.
void MatchFolded(const Term& t, Scan& s) {
    const Folded& f = *t.folded;
    const std::size_t least = t.pattern.MinLength();
    for (std::size_t r = 0; r < s.Rows() && !s.Stopped(r); ++r)
        if (f.start[r + 1] - f.start[r] - 1 >= least && t.pattern.Matches(f.Row(r))) s.Pass(r);
}

// The strategy for a term; needsFolded says whether it reads the folded column.
Matcher ChooseMatcher(const Term& t, bool exact, bool& needsFolded) {
    needsFolded = false;
    if (exact) return t.base ? MatchExactBase : t.noCase ? MatchExactUpper : MatchExact;
    if (t.integer) return MatchIntegerPattern;
    if (t.pattern.MatchesEverything()) return MatchEverything;
    if (!t.noCase || (t.base ? BaseNeutral(t.text) : CaseNeutral(t.text))) return MatchStored;
    const std::string_view part = t.pattern.Contained();
    if (!part.empty() && part.find('\0') == std::string_view::npos && !t.base) return MatchContainedUpper;
    needsFolded = true;
    return !part.empty() && part.find('\0') == std::string_view::npos ? MatchContainedFolded : MatchFolded;
}

} // namespace

bool Table::Select(const FilterQuery& query, const RowOut& out, const StopCheck& stop) const {
    const int field = RequireFilterField(query.field);
    const bool base = (query.options & kFilterIgnoreDiacritics) != 0;
    const bool noCase = base || (query.options & kFilterCaseInsensitive) != 0;
    std::string text = base ? BaseUpperCase1250(query.pattern) : noCase ? UpperCase1250(query.pattern) : query.pattern;
    Pattern pattern(text);
    Term term{*columns_[field], fields_[field].type == FieldType::Integer, base, noCase, std::move(text),
              std::move(pattern), nullptr};
    bool needsFolded = false;
    const Matcher match = ChooseMatcher(term, (query.options & kFilterNoPartialCompare) != 0, needsFolded);
    if (needsFolded) term.folded = &FoldedColumn(field, base);
    Scan scan(term.col, rowCount_, out, stop);
    match(term, scan);
    return !scan.WasStopped();
}

std::optional<std::string> Table::Lookup(std::string_view keyField, std::string_view keyValue,
                                         std::string_view resultField) const {
    const int key = RequireFilterField(keyField);
    const int res = FieldIndex(resultField);
    const int r = LookupRow(key, keyValue);
    if (r < 0) return std::nullopt;
    const Column& col = *columns_[res];
    if (col.null[r]) return std::nullopt;
    if (fields_[res].type == FieldType::Integer) return std::to_string(col.ints[r]);
    return std::string(col.Text(r));
}

bool Table::KeySorted(int field) const {
    signed char sorted = keySorted_[field].load(std::memory_order_relaxed);
    if (sorted < 0) {
        // Ascending byte order, leaving out rows with an empty or NULL key.
        // Two threads asking at once work out the same answer.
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
        keySorted_[field].store(sorted, std::memory_order_relaxed);
    }
    return sorted != 0;
}

int Table::LookupRow(int keyField, std::string_view keyValue) const {
    const Column& col = *columns_[keyField];
    if (keyValue.empty() || !KeySorted(keyField)) {
        // Walk in stored order (an integer key compares as its text).
        const bool isInt = fields_[keyField].type == FieldType::Integer;
        for (std::size_t r = 0; r < rowCount_; ++r) {
            if (col.null[r]) continue;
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
    std::atomic<std::size_t>& hint = lookupHint_[keyField];
    std::size_t h = std::min(hint.load(std::memory_order_relaxed), rowCount_);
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
    hint.store(lo, std::memory_order_relaxed);
    // The rows holding keyValue follow in stored order; the first is the
    // answer.
    for (std::size_t r = lo; r < rowCount_; ++r) {
        if (col.Blank(r)) continue;
        return col.Text(r) == keyValue ? static_cast<int>(r) : -1;
    }
    return -1;
}

} // namespace taksor::data

// An in-memory, read-only table: rows in stored order, a cursor, a pattern
// filter and exact lookups. The two built-in tables are instances of it.
#pragma once

#include "image.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace taksor::data {

// Raised by the query operations (an ill-formed filter, an unknown field).
class TableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised by LoadFromImage for a damaged image; names the table and offset.
class ImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum FilterOption : unsigned {
    foCaseInsensitive = 1u << 0,
    foNoPartialCompare = 1u << 1,
    // Text compared upper-cased and with the base letter for each Polish
    // letter (see BaseUpperCase1250), whatever foCaseInsensitive says.
    foIgnoreDiacritics = 1u << 2,
};

// A filter as a value: the rows whose field matches the pattern (as the
// filter language's "field = 'pattern'" selects them), compared with these
// filter options.
struct FilterQuery {
    std::string field;
    std::string pattern;
    unsigned options = foCaseInsensitive;
    bool operator==(const FilterQuery&) const = default;
};

class Table {
public:
    Table(std::string name, std::vector<FieldDef> fields, unsigned filterOptions = foCaseInsensitive);
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const std::string& Name() const { return name_; }
    const std::vector<FieldDef>& Fields() const { return fields_; }

    // Empties the table and fills it from an image of layout version 0 to 3.
    // On a damaged image throws ImageError and leaves the table empty.
    // Copy keeps the texts in the table; Borrow reads them from the image
    // itself, which must then outlive the table (the built-in images).
    enum class Storage { Copy, Borrow };
    void LoadFromImage(std::span<const unsigned char> image, Storage storage = Storage::Copy);

    void Open();
    void Close();
    bool Active() const { return open_; }

    void First();
    void Next();
    bool Eof() const { return eof_; }
    int RecordCount() const;

    // Fields of the current row. NULL reads as the empty text or 0.
    std::string FieldText(std::string_view name) const;
    std::int32_t FieldInteger(std::string_view name) const;
    bool FieldIsNull(std::string_view name) const;

    // The same by column, for loops over many rows: the index of a field
    // (raises as FieldText does for an unknown name), the current row (-1
    // for none), and the text of a text field in a row without a copy (the
    // empty text for NULL). The text stays valid while the table's rows do.
    int FieldIndex(std::string_view name) const;
    int CurrentRow() const { return open_ ? cursor_ : -1; }
    std::string_view TextAt(int field, std::size_t row) const;
    std::string_view FieldView(int field) const;
    std::int32_t FieldInteger(int field) const;
    // FieldInteger of any row, read without the cursor (as TextAt).
    std::int32_t IntegerAt(int field, std::size_t row) const;

    const std::string& Filter() const { return filter_; }
    void SetFilter(const std::string& expression);
    bool Filtered() const { return filtered_; }
    void SetFiltered(bool on);
    unsigned FilterOptions() const { return filterOptions_; }
    void SetFilterOptions(unsigned options);

    // Filters by the query at once, with the query's options (the table's
    // own stay as they are), without going through the filter language.
    // The query stays the table's filter, also for SetFiltered, until
    // SetFilter gives an expression. An unknown field raises as SetFilter does.
    void ApplyQuery(const FilterQuery& query);
    // The query last applied, while it is the table's filter.
    const std::optional<FilterQuery>& Query() const { return query_; }

    // Value of resultField in the first visible row whose keyField equals
    // keyValue exactly; nothing when no row matches or the value is NULL.
    std::optional<std::string> Lookup(std::string_view keyField, std::string_view keyValue,
                                      std::string_view resultField) const;
    // The row that Lookup reads its result from, or -1. A key column stored
    // in ascending byte order (rows whose key is empty or NULL may stand
    // anywhere) is searched by halving; any other is walked in stored order.
    int LookupRow(int keyField, std::string_view keyValue) const;

    // Total number of stored rows, whatever the filter.
    std::size_t RowCount() const { return rowCount_; }

private:
    struct Column;
    struct Folded;
    struct Condition { int field; std::string pattern; };

    // Every column with room for the rows, each value NULL; texts read
    // from the image when it is given (borrowed), else kept in the column.
    // Throws std::bad_alloc.
    std::vector<Column> EmptyColumns(std::size_t rows, const char* borrowedImage) const;
    int FindField(std::string_view name) const;            // -1 when absent
    int RequireField(std::string_view name) const;         // "%s: Field '%s' not found"
    Condition ParseFilter(const std::string& expression) const;
    int RequireFilterField(std::string_view name) const;   // "Field %s not found"
    void ApplyFilter(const Condition* condition, unsigned options);
    bool Visible(std::size_t row) const { return !filtered_ || pass_[row]; }
    int FirstVisibleFrom(std::size_t row) const;
    const Folded& FoldedColumn(int field, bool base) const;
    bool KeySorted(int field) const;
    void ForgetDerived();

    std::string name_;
    std::vector<FieldDef> fields_;
    unsigned filterOptions_;
    std::vector<std::unique_ptr<Column>> columns_;
    std::size_t rowCount_ = 0;

    bool open_ = false;
    int cursor_ = -1;
    bool eof_ = true;
    std::string filter_;
    std::optional<FilterQuery> query_;
    bool filtered_ = false;
    std::vector<unsigned char> pass_;
    int passCount_ = 0;

    // Worked out from the rows when first needed; rows never change after
    // loading, so they stay valid until the next load.
    mutable std::vector<std::unique_ptr<Folded>> folded_; // upper-cased texts, per field
    mutable std::vector<std::unique_ptr<Folded>> baseFolded_; // the same with base letters, made only when asked for
    mutable std::vector<signed char> keySorted_;           // per field: -1 not known yet
    mutable std::vector<std::size_t> lookupHint_;          // per field: where the last lookup ended
};

} // namespace taksor::data

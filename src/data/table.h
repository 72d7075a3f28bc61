// An in-memory, read-only table: rows in stored order, read by row number.
// A query answers with the rows that match it, and a lookup finds the row
// of a key; neither changes the table, so any number of threads may read
// one at once. The two built-in tables are instances of it.
#pragma once

#include "image.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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
    kFilterCaseInsensitive = 1u << 0,
    kFilterNoPartialCompare = 1u << 1,
    // Text compared upper-cased and with the base letter for each Polish
    // letter (see BaseUpperCase1250), whatever kFilterCaseInsensitive says.
    kFilterIgnoreDiacritics = 1u << 2,
};

// A query as a value: the rows whose field matches the pattern (as the
// filter language's "field = 'pattern'" selects them), compared with these
// filter options.
struct FilterQuery {
    std::string field;
    std::string pattern;
    unsigned options = kFilterCaseInsensitive;
    bool operator==(const FilterQuery&) const = default;
};

// Asked while the rows of a query are matched, once every so many rows:
// true ends the matching early (for a result no longer wanted).
struct StopCheck {
    std::function<bool()> stopped; // empty: never
    std::size_t everyRows = 4096;
};

namespace table_detail {
struct Column;
struct Folded;
} // namespace table_detail

class Table {
public:
    Table(std::string name, std::vector<FieldDef> fields, unsigned filterOptions = kFilterCaseInsensitive);
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // What the table's messages call it: "positions", "key".
    const std::string& Name() const { return name_; }
    const std::vector<FieldDef>& Fields() const { return fields_; }

    // Empties the table and fills it from an image of layout version 0 to 3.
    // On a damaged image throws ImageError and leaves the table empty.
    // Copy keeps the texts in the table; Borrow reads them from the image
    // itself, which must then outlive the table (the built-in images).
    enum class Storage { Copy, Borrow };
    void LoadFromImage(std::span<const unsigned char> image, Storage storage = Storage::Copy);

    // The number of stored rows.
    std::size_t RowCount() const { return rowCount_; }

    // The index of a field by its name, whatever its case; an unknown name
    // raises ("<table>: Field '<name>' not found").
    int FieldIndex(std::string_view name) const;
    // A value of a row, by field index. The text of a text field (the empty
    // text for NULL or an integer field) stays valid while the rows do; an
    // integer field's value or a text field's read as an integer (0 for
    // NULL).
    std::string_view TextAt(int field, std::size_t row) const;
    std::int32_t IntegerAt(int field, std::size_t row) const;
    bool IsNull(int field, std::size_t row) const;

    // The options a query of the filter language compares with.
    unsigned FilterOptions() const { return filterOptions_; }
    // The filter language: "field = 'pattern'", blanks around its parts,
    // a doubled apostrophe for one; the query it stands for, with the
    // table's filter options, or nothing for a blank expression (which
    // every row passes). Raises "Illegal filter expression" or "Field %s
    // not found".
    std::optional<FilterQuery> ParseFilter(const std::string& expression) const;

    // Hands each row that matches the query to out, in stored order (a
    // NULL value matches nothing); false when the stop check ended it
    // early. An unknown field raises as ParseFilter does.
    using RowOut = std::function<void(std::size_t row)>;
    bool Select(const FilterQuery& query, const RowOut& out, const StopCheck& stop = {}) const;

    // The first row in stored order whose keyField equals keyValue exactly,
    // or -1. A key column stored in ascending byte order (rows whose key is
    // empty or NULL may stand anywhere) is searched by halving; any other
    // is walked in stored order.
    int LookupRow(int keyField, std::string_view keyValue) const;
    // The value of resultField in that row, by field names; nothing when no
    // row matches or the value is NULL.
    std::optional<std::string> Lookup(std::string_view keyField, std::string_view keyValue,
                                      std::string_view resultField) const;

private:
    using Column = table_detail::Column;
    using Folded = table_detail::Folded;

    // Every column with room for the rows, each value NULL; texts read
    // from the image when it is given (borrowed), else kept in the column.
    // Throws std::bad_alloc.
    std::vector<Column> EmptyColumns(std::size_t rows, const char* borrowedImage) const;
    int FindField(std::string_view name) const;            // -1 when absent
    int RequireFilterField(std::string_view name) const;   // "Field %s not found"
    const Folded& FoldedColumn(int field, bool base) const;
    bool KeySorted(int field) const;
    void ForgetDerived();

    std::string name_;
    std::vector<FieldDef> fields_;
    unsigned filterOptions_;
    std::vector<std::unique_ptr<Column>> columns_;
    std::size_t rowCount_ = 0;

    // Worked out from the rows when first needed, by whichever thread asks
    // first; rows never change after loading, so they stay valid until the
    // next load.
    mutable std::mutex foldedMutex_;
    mutable std::vector<std::unique_ptr<Folded>> folded_;     // upper-cased texts, per field
    mutable std::vector<std::unique_ptr<Folded>> baseFolded_; // the same with base letters
    mutable std::unique_ptr<std::atomic<signed char>[]> keySorted_; // per field: -1 not known yet
    // Per field: where the last lookup ended, a hint only (any value gives
    // the same answer).
    mutable std::unique_ptr<std::atomic<std::size_t>[]> lookupHint_;
};

} // namespace taksor::data

// The columns of a result row, the one list that the search's rows, the
// printers, the results table and its marks all go by, and a row as the
// texts of its cells. A new column is one value here, one entry in
// kColumns, one caption in ColumnCaption and one field read where the
// search's rows are read (search::FoundRows).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace taksor::data {

struct EditionInfo;

// The columns in the order they are shown and printed.
// The note of the key's pair a row shows stands last, only in the editions
// whose key has notes (see HasNotes).
enum class Column { Code, PreviousCode, Description, Note };

// What a column is to the parts that show it.
struct ColumnSpec {
    Column column;
    // A code search marks what it matched in the code columns, a
    // description search in the others.
    bool code;
    // The report pads the column's text with blanks to this many
    // characters (0: not padded); a blank stands between two columns.
    std::size_t reportWidth;
    // The column's width in the results table at first, in pixels; the
    // column that fills takes whatever width the others leave.
    int viewWidth;
    bool fills;
    // What stands before the column's text in the report (after the first
    // column), and whether the column is left out there when its text is
    // empty: the note reads " | note" after the description.
    const char* reportJoin;
    bool reportOmitsEmpty;
};

inline constexpr std::array<ColumnSpec, 4> kColumns{{
    {Column::Code, true, 12, 100, false, "", false},
    {Column::PreviousCode, true, 16, 125, false, " ", false},
    {Column::Description, false, 0, 200, true, " ", false},
    // The note is narrow at first, leaving the description room at the
    // window's design size; its whole text is in the row's hint.
    {Column::Note, false, 0, 90, false, " | ", true},
}};
inline constexpr std::size_t kColumnCount = kColumns.size();
// The columns every edition has (all but the note).
inline constexpr std::size_t kBaseColumnCount = 3;

// Whether the edition's rows carry the note of the key's pair: the
// editions read by their headings (PKD, a folder's office files).
bool HasNotes(const EditionInfo& edition);
// Whether the edition lists its rows as the program always has: PKWiU 2008
// (its rows, their order, count, report and exports stay as they are).
// The others, outside an exact search, list no row twice, carry the
// note column, and follow the keys further (search::AddChainBlocks).
bool KeepsFirstListing(const EditionInfo& edition);
// The number of columns the edition shows: the first ColumnCount of
// kColumns. Outside an exact search (exactOnly false) every edition but
// PKWiU 2008 shows the note ("częściowo" for a partial pair).
std::size_t ColumnCount(const EditionInfo& edition, bool exactOnly = true);

inline constexpr std::size_t Index(Column column) { return static_cast<std::size_t>(column); }
inline constexpr const ColumnSpec& SpecOf(Column column) { return kColumns[Index(column)]; }

// The heading of a column in the report and the results table, for an
// edition: "2008", "2004", "grupowanie".
std::string_view ColumnCaption(const EditionInfo& edition, Column column);

// A result row: the texts of its cells (code page 1250), valid while the
// tables they were read from are.
struct ResultRow {
    std::array<std::string_view, kColumnCount> cells;
    // How many of the cells are the row's (ColumnCount of its edition).
    std::size_t columns = kBaseColumnCount;

    std::string_view operator[](Column column) const { return cells[Index(column)]; }
    std::string_view& operator[](Column column) { return cells[Index(column)]; }
};

// The captions of every column as a row (the report's header); of the
// first columns of them, or of ColumnCount(edition) for 0.
ResultRow CaptionRow(const EditionInfo& edition, std::size_t columns = 0);

} // namespace taksor::data

// The results table: one row per position a search found (the edition's
// code, the previous edition's code, description), the part of each that
// the search matched marked. The rows are the search's references into the
// edition's tables; a cell's text is read from there when it is drawn. The
// further block of word forms follows the exact search's rows under a
// caption band of its own (a row of the view that is no result), its rows'
// hints saying why each is there.
#pragma once

#include "search/search.h"
#include "tree/treestore.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QColor;
class QRect;
class QString;
class QWidget;

namespace taksor::data { struct EditionInfo; }
namespace taksor::views { class TableControl; }

namespace taksor::window {

class ResultsTable {
public:
    // Makes the table's view inside the parent.
    explicit ResultsTable(QWidget* parent);
    ResultsTable(const ResultsTable&) = delete;
    ResultsTable& operator=(const ResultsTable&) = delete;

    views::TableControl& View() const { return *view_; }

    // Heads the columns with the edition's captions and their hints.
    void ShowEdition(const data::EditionInfo& edition);
    // Takes away every row, the mark and the notice of an empty result.
    void Clear();
    // Shows the rows a search found, in their order.
    void SetRows(std::shared_ptr<const search::FoundRows> rows);
    const search::FoundRows& Found() const { return *found_; }
    // The hint over a row: the whole text of a cut cell, and for a row
    // found through the key the code it was found by.
    QString RowHint(tree::Node row, int column, bool cut) const;
    // The colour of the text of a row found through the key (not selected).
    static QColor KeyRowColour();
    // Marks in every row what a search for this text matched.
    void SetMatch(const search::MatchMarker& marker) { marker_ = marker; }
    const search::MatchMarker& Match() const { return marker_; }
    int RowCount() const;
    // The number of columns shown (the edition's, with its notes).
    int ColumnCount() const;
    // The view's row of the further block's caption band, -1 for none.
    tree::Node BandRow() const { return band_; }
    // The text of a cell of a row (code page 1250), valid while the
    // edition's tables are.
    std::string_view CellText(tree::Node row, int column) const;
    // Whether the row was found through the key (block 1 of a code search).
    bool FoundThroughKey(tree::Node row) const { return row != band_ && found_->Block(FoundIndex(row)) == 1; }
    // The focused row's line (its cells joined by tabs), empty with none.
    std::string FocusedLine() const;
    // The focused row's code, empty with none.
    std::string FocusedCode() const;
    // Where the focused row stands, in the view's viewport.
    QRect FocusedRowRect() const;
    // The table with its headings as a CSV file (UTF-8, see
    // exporting::CsvPrinter) and as an HTML table (UTF-8).
    std::string CsvText() const;
    std::string HtmlTable() const;
    // The lines of a table export.
    std::vector<std::string> Lines() const;
    // Lines [from, to) of a table export, each ended by CR LF, appended to text.
    void AppendLines(std::size_t from, std::size_t to, std::string& text) const;

private:
    // The found row a row of the view shows: the same but after the band.
    std::size_t FoundIndex(tree::Node row) const {
        return static_cast<std::size_t>(band_ >= 0 && row > band_ ? row - 1 : row);
    }
    std::shared_ptr<const search::FoundRows> found_;
    tree::Node band_ = -1;
    std::string bandText_; // code page 1250
    views::TableControl* view_; // row n shows found row n
    search::MatchMarker marker_;
    std::string previousName_; // the previous edition's name, "PKWiU 2004"
};

} // namespace taksor::window

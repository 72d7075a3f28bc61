// The results table: one row per position a search found (the edition's
// code, the previous edition's code, description, and in an edition with
// notes the key's note), the part of each that the search matched marked.
// The rows are the search's references into the edition's tables; a cell's
// text is read from there when it is drawn. A block of rows may start with
// a caption band (a row of the view that is no result): the further block
// of word forms, its rows' hints saying why each is there, and beyond
// PKWiU 2008 the rows found through the key.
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

    // Heads the columns with the edition's captions and their hints, those
    // of an exact search or not (see data::ColumnCount); the rows of a
    // search bring their own columns.
    void ShowEdition(const data::EditionInfo& edition, bool exactOnly = false);
    // Takes away every row, the mark and the notice of an empty result.
    void Clear();
    // Shows the rows a search found, in their order; the text they were
    // found for (code page 1250) names them in the key's band.
    void SetRows(std::shared_ptr<const search::FoundRows> rows, std::string_view text = {});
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
    tree::Node BandRow() const { return furtherBand_; }
    // The view's row of the band over the rows found through the key, -1
    // for none.
    tree::Node KeyBandRow() const { return keyBand_; }
    // Whether a row of the view is a caption band.
    bool IsBand(tree::Node row) const;
    // The text of a cell of a row (code page 1250), valid while the
    // edition's tables are.
    std::string_view CellText(tree::Node row, int column) const;
    // Whether the row was found through the key (block 1 of a code search).
    bool FoundThroughKey(tree::Node row) const { return !IsBand(row) && found_->Block(FoundIndex(row)) == 1; }
    // Whether the row was found through the chain of keys (search/chain.h).
    bool FoundThroughChain(tree::Node row) const;
    // The view's row of the band over the first chain block's rows, -1 for
    // none.
    tree::Node ChainBandRow() const { return chainBand_; }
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
    // A caption band: the view's row it stands in, its text (code page 1250).
    struct Band {
        tree::Node row;
        std::string text;
    };
    // The found row a row of the view shows: less one for each band before it.
    std::size_t FoundIndex(tree::Node row) const;
    // Puts a band before found row i.
    void AddBand(std::size_t i, std::string text);
    // Sets the columns of the edition, the first columns of them.
    void SetColumns(const data::EditionInfo& edition, std::size_t columns);
    std::shared_ptr<const search::FoundRows> found_;
    std::vector<Band> bands_; // in the order of their rows
    tree::Node keyBand_ = -1, furtherBand_ = -1, chainBand_ = -1;
    views::TableControl* view_; // row n shows found row n
    search::MatchMarker marker_;
    std::string previousName_; // the previous edition's name, "PKWiU 2004"
};

} // namespace taksor::window

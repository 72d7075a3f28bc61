// The results table: one row per position a search found (the edition's
// code, the previous edition's code, description), the part of each that
// the search matched marked.
#pragma once

#include "search/search.h"
#include "views/classtree.h"

#include <string>
#include <vector>

class QColor;
class QRect;
class QString;
class QWidget;

namespace taksor::data { struct EditionInfo; }
namespace taksor::views { class TreeControl; }

namespace taksor::window {

class ResultsTable {
public:
    // Makes the table's view inside the parent.
    explicit ResultsTable(QWidget* parent);
    ResultsTable(const ResultsTable&) = delete;
    ResultsTable& operator=(const ResultsTable&) = delete;

    views::TreeControl& View() const { return *view_; }

    // Heads the columns with the edition's captions and their hints.
    void ShowEdition(const data::EditionInfo& edition);
    // Takes away every row, the mark and the notice of an empty result.
    void Clear();
    // The rows added after this belong to a search's block (see
    // search::SearchSink): those of block 1 were found through the key.
    void BeginBlock(int block) { keyBlock_ = block == 1; }
    void AddRow(const std::string& code, const std::string& previousCode, const std::string& desc);
    // Whether a row was found through the key (its previous edition's code
    // matched a code search); such a row says so in its hint and its text
    // has its own colour.
    bool FoundThroughKey(views::Node row) const;
    // The hint over a row: the whole text of a cut cell, and for a row
    // found through the key the code it was found by.
    QString RowHint(views::Node row, int column, bool cut) const;
    // The colour of the text of a row found through the key (not selected).
    static QColor KeyRowColour();
    // Marks in every row what a search for this text matched.
    void SetMatch(const search::MatchMarker& marker) { marker_ = marker; }
    const search::MatchMarker& Match() const { return marker_; }
    int RowCount() const;
    // The text of a cell of a row (code page 1250).
    const std::string& CellText(views::Node row, int column) const;
    // The focused row's line (its cells joined by tabs), empty with none.
    std::string FocusedLine() const;
    // The focused row's code, empty with none.
    std::string FocusedCode() const;
    // Where the focused row stands, in the view's viewport.
    QRect FocusedRowRect() const;
    // The lines of a table export.
    std::vector<std::string> Lines() const;

private:
    views::ResultRows rows_;
    views::TreeControl* view_;
    search::MatchMarker marker_;
    std::string previousName_; // the previous edition's name, "PKWiU 2004"
    bool keyBlock_ = false;
};

} // namespace taksor::window

/*
 * Shows the rows of a search in a table, with caption bands set between their blocks. SetRows
 * clears the table, takes the shared rows, places the bands from the top down and only then gives
 * the view its row count. The view then asks back through callbacks for the text, hints, colours
 * and marks of single cells. View rows count the bands and found rows do not, so methods given a
 * view row test IsBand first and translate it with FoundIndex. The exports read the found rows
 * directly and leave the bands out.
 */
#include "resultstable.h"

#include "export/printers.h"
#include "export/spreadsheet.h"
#include "data/edition.h"
#include "search/chain.h"
#include "search/further.h"
#include "views/matchdelegate.h"
#include "views/tablecontrol.h"
#include "window/editiontexts.h"
#include "window/fonts.h"
#include "window/text.h"

#include <QColor>
#include <QHeaderView>

#include <algorithm>

#include <span>

namespace taksor::window {
namespace {

// The captions of an edition's first columns.
QStringList Captions(const data::EditionInfo& edition, std::size_t columns) {
    QStringList captions;
    for (std::size_t i = 0; i < columns; ++i)
        captions.push_back(Qs(data::ColumnCaption(edition, data::kColumns[i].column)));
    return captions;
}

// The columns' widths at first, and which of them fills.
QList<int> Widths(int& fills) {
    QList<int> widths;
    fills = -1;
    for (const data::ColumnSpec& c : data::kColumns) {
        // The size before the push is this column's index. fills stays -1 when no column is
        // marked, and the last one marked wins otherwise.
        if (c.fills) fills = static_cast<int>(widths.size());
        widths.push_back(c.viewWidth);
    }
    return widths;
}

} // namespace

ResultsTable::ResultsTable(QWidget* parent)
    : found_(std::make_shared<search::FoundRows>()), view_(new views::TableControl(parent)) {
    view_->setObjectName("ResultsTable");
    view_->setFrameShape(QFrame::NoFrame);
    view_->setFont(Tahoma(12));
    // Rows 20 pixels high; the part of a cell that the search matched is
    // marked, worked out only for the cells being painted.
    view_->setItemDelegate(new views::MatchDelegate(
        [this](const QModelIndex& i) -> views::MatchDelegate::Ranges {
            if (i.column() < 0 || i.column() >= ColumnCount()) return {};
            const tree::Node n = views::NodeView::NodeOf(i);
            if (IsBand(n)) return {};
            const data::Column column = data::kColumns[static_cast<std::size_t>(i.column())].column;
            // A row of the further block marks every word that matched.
            const std::size_t f = FoundIndex(n);
            if (found_->Block(f) == search::kFurtherBlock && found_->Further()) {
                if (column != data::Column::Description) return {};
                views::MatchDelegate::Ranges ranges;
                for (const wordforms::WordSpan& mark :
                     found_->Further()->Marks(f - found_->Further()->first, CellText(n, i.column())))
                    ranges.emplace_back(static_cast<int>(mark.begin), static_cast<int>(mark.end));
                return ranges;
            }
            const auto range = marker_.Range(column, CellText(n, i.column()));
            if (!range) return {};
            // One character of the code page is one UTF-16 unit.
            return {{static_cast<int>(range->begin), static_cast<int>(range->end)}};
        },
        20, view_));
    const data::EditionInfo& shown = data::DefaultEdition(); // until ShowEdition
    int fills = -1;
    const QList<int> widths = Widths(fills);
    view_->SetColumns(Captions(shown, data::ColumnCount(shown)), widths, fills);
    view_->SetRowHeight(20);
    view_->horizontalHeader()->setFont(Tahoma(11));
    view_->horizontalHeader()->setFixedHeight(22);
    // The header's background is the button-shadow colour, as the grid lines.
    view_->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; border: none; border-right: 1px solid %2;"
                       " padding-left: 3px; }")
            .arg(view_->palette().color(QPalette::Dark).name(), view_->palette().color(QPalette::Shadow).name()));
    view_->viewport()->setCursor(Qt::PointingHandCursor);
    view_->OnGetText() = [this](tree::Node n, int column) {
        return column >= 0 && column < ColumnCount() ? Qs(CellText(n, column)) : QString();
    };
    view_->OnGetHint() = [this](tree::Node n, int column, bool cut) { return RowHint(n, column, cut); };
    view_->OnPaintText = [this](tree::Node n, QFont& font, QColor& colour, bool selected) {
        if (IsBand(n)) {
            font.setBold(true);
            // A selected band keeps the view's own colour for selected text.
            if (!selected) colour = view_->palette().color(QPalette::Dark).darker(180);
        } else if (!selected && (FoundThroughKey(n) || FoundThroughChain(n))) {
            colour = KeyRowColour();
        }
    };
    previousName_ = shown.previousName;
}

void ResultsTable::ShowEdition(const data::EditionInfo& edition, bool exactOnly) {
    previousName_ = edition.previousName;
    SetColumns(edition, data::ColumnCount(edition, exactOnly));
}

void ResultsTable::SetColumns(const data::EditionInfo& edition, std::size_t columns) {
    const QStringList captions = Captions(edition, columns);
    // An edition with notes shows one column more.
    if (captions.size() != view_->Model()->captions.size()) {
        // Only a change in the number of columns brings back the initial widths; otherwise just
        // the captions and hints are replaced. The bands' spans are set again because they must
        // reach across the new number of columns.
        int fills = -1;
        const QList<int> widths = Widths(fills);
        view_->SetColumns(captions, widths, fills);
        for (const Band& b : bands_) view_->setSpan(b.row, 0, 1, ColumnCount());
    }
    view_->SetCaptions(captions, ColumnHints(edition, columns));
}

// The band test must come first: FoundIndex of a band gives the found row just below it, so the
// band would be judged by its neighbour.
bool ResultsTable::FoundThroughChain(tree::Node row) const {
    return !IsBand(row) && search::IsChainBlock(found_->Block(FoundIndex(row)));
}

// The column is not checked here; the caller must pass one the row has. A band has its text in
// column 0 alone, where its span begins, and that text is a view into bands_, good only until the
// bands change.
std::string_view ResultsTable::CellText(tree::Node row, int column) const {
    for (const Band& b : bands_)
        if (b.row == row) return column == 0 ? std::string_view(b.text) : std::string_view();
    return found_->RowOf(FoundIndex(row)).cells[static_cast<std::size_t>(column)];
}

void ResultsTable::Clear() {
    if (!bands_.empty()) view_->clearSpans();
    bands_.clear();
    keyBand_ = furtherBand_ = chainBand_ = -1;
    view_->SetRowCount(0);
    view_->SetEmptyText({});
    marker_ = {};
    // A new empty set and not null, as the other methods dereference found_ without a test. The
    // old set is not emptied in place, since the report may be reading the same one.
    found_ = std::make_shared<search::FoundRows>();
}

bool ResultsTable::IsBand(tree::Node row) const {
    return std::any_of(bands_.begin(), bands_.end(), [row](const Band& b) { return b.row == row; });
}

// Takes off the bands above the row. With bands at view rows 0 and 4, view row 3 has one band
// above it and is found row 2, and view row 5 has two and is found row 3.
std::size_t ResultsTable::FoundIndex(tree::Node row) const {
    std::size_t before = 0;
    for (const Band& b : bands_) before += b.row < row;
    return static_cast<std::size_t>(row) - before;
}

// Puts a band before found row i. Each band already added pushes it one row down, so bands must
// come in ascending order: one before found row 0 lands at view row 0, and the next, before found
// row 3, at 3 + 1 = 4.
void ResultsTable::AddBand(std::size_t i, std::string text) {
    bands_.push_back({static_cast<tree::Node>(i + bands_.size()), std::move(text)});
}

void ResultsTable::SetRows(std::shared_ptr<const search::FoundRows> rows, std::string_view text) {
    Clear();
    found_ = std::move(rows);
    // The rows bring their columns: the note's beyond PKWiU 2008 outside
    // an exact search.
    if (found_->Edition() && found_->Columns() != static_cast<std::size_t>(ColumnCount()))
        SetColumns(found_->Edition()->Info(), found_->Columns());
    // Beyond PKWiU 2008, the rows found through the key under a band that
    // names the code they were found by and counts them.
    const data::Edition* edition = found_->Edition();
    if (edition && std::string_view(edition->Info().id) != data::DefaultEdition().id) {
        // The rows of block 1 are taken to lie together: the first loop finds where they begin,
        // the second counts them up to the next block. With none, first ends at Size(), count
        // stays 0 and no band is added.
        std::size_t first = 0;
        while (first < found_->Size() && found_->Block(first) != 1) ++first;
        std::size_t count = 0;
        while (first + count < found_->Size() && found_->Block(first + count) == 1) ++count;
        if (count > 0) {
            AddBand(first, "znalezione przez kod " + std::string(edition->Info().previousName) + " \x84" +
                               std::string(text) + "\x94: " + std::to_string(count));
            keyBand_ = bands_.back().row;
        }
    }
    // Each chain block's rows under a band that names the code, the
    // editions it was found through and their count.
    for (std::size_t c = 0; c < found_->ChainCount(); ++c) {
        const search::ChainBlock* chain = found_->Chain(search::kChainBlock + static_cast<int>(c));
        AddBand(chain->first, chain->Caption());
        // With several chain blocks this keeps the row of the first one's band.
        if (c == 0) chainBand_ = bands_.back().row;
    }
    // The band before the further block: its caption across the row, and
    // when the exact search found nothing, a word that says so.
    if (const search::FurtherBlock* further = found_->Further()) {
        // A hex escape takes in every hex digit that follows it, so the "a" and "d" after \xB3 are
        // written as escapes too; as plain letters they would be read as part of its number.
        AddBand(further->first, (further->first == 0 ? std::string("Brak dok\xB3\x61\x64nych wynik\xF3w. ") : std::string()) +
                                    search::FurtherCaption(*further));
        furtherBand_ = bands_.back().row;
    }
    view_->SetRowCount(static_cast<int>(found_->Size() + bands_.size()));
    for (const Band& b : bands_) view_->setSpan(b.row, 0, 1, ColumnCount());
}

QColor ResultsTable::KeyRowColour() { return {52, 84, 138}; }

// Puts the full text of a cut cell first, then how the row was found, then the note. Rows of the
// further block and of the chains return early with a hint of their own, so they get neither the
// key's code nor the note.
QString ResultsTable::RowHint(tree::Node row, int column, bool cut) const {
    QString hint = cut ? Qs(CellText(row, column)) : QString();
    if (IsBand(row)) return hint;
    const std::size_t f = FoundIndex(row);
    if (found_->Block(f) == search::kFurtherBlock && found_->Further()) {
        const QString why = QString::fromStdString(found_->Further()->Hint(f - found_->Further()->first));
        if (!why.isEmpty() && !hint.isEmpty()) hint += QLatin1Char('\n');
        return hint + why;
    }
    if (const search::ChainBlock* chain = search::IsChainBlock(found_->Block(f)) ? found_->Chain(found_->Block(f)) : nullptr) {
        if (!hint.isEmpty()) hint += QLatin1Char('\n');
        return hint + Qs(chain->Hint(f - chain->first));
    }
    const bool throughKey = FoundThroughKey(row);
    if (throughKey || found_->AlsoThroughKey(f)) {
        // The code the row was found by, without the mark of a partial
        // correspondence ("01.11.11*"); a row listed once for its own
        // code and for the key's says so.
        const std::string_view code = data::WithoutPartMark(found_->RowOf(f)[data::Column::PreviousCode]);
        if (!hint.isEmpty()) hint += QLatin1Char('\n');
        hint += (throughKey ? QStringLiteral("znaleziono przez kod %1 %2")
                            : QStringLiteral("znaleziono też przez kod %1 %2"))
                    .arg(Qs(previousName_), Qs(code));
    }
    // Where the rows carry the note of the key's pair, the note, in lines
    // of at most about 100 characters.
    if (found_->Columns() <= data::Index(data::Column::Note)) return hint;
    const std::string_view note = found_->RowOf(f)[data::Column::Note];
    if (note.empty()) return hint;
    QStringList lines;
    if (!hint.isEmpty()) lines << hint;
    QString line = QStringLiteral("zakres:");
    for (const QString& word : Qs(note).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The 1 is the space before the word. A line of 95 characters takes a word of 4 (95 + 1 +
        // 4 = 100), while a word of 5 makes 101 and starts a new line. A word longer than 100 is
        // not split and gets a longer line to itself.
        if (line.size() + 1 + word.size() > 100) {
            lines << line;
            line.clear();
        } else if (!line.isEmpty()) {
            line += QLatin1Char(' ');
        }
        line += word;
    }
    lines << line;
    return lines.join(QLatin1Char('\n'));
}

// Read from the model's captions, so it follows SetColumns without a count kept beside it. The
// callbacks test their column against it before they index kColumns or a row's cells.
int ResultsTable::ColumnCount() const { return static_cast<int>(view_->Model()->captions.size()); }

// Counts found rows without the bands, so it can be less than the number of rows in the view. It
// is the upper limit for the range of AppendLines.
int ResultsTable::RowCount() const { return static_cast<int>(found_->Size()); }

std::string ResultsTable::FocusedLine() const {
    const tree::Node n = view_->FocusedNode();
    // Tested before FoundIndex, which has no meaningful answer for a missing focus and would give
    // a band the code of the row below it.
    if (n == views::kNoNode || IsBand(n)) return {};
    std::string line;
    exporting::FormatTableLine(line, found_->RowOf(FoundIndex(n)));
    return line;
}

std::string ResultsTable::FocusedCode() const {
    const tree::Node n = view_->FocusedNode();
    return n == views::kNoNode || IsBand(n) ? std::string()
                                             : std::string(found_->RowOf(FoundIndex(n))[data::Column::Code]);
}

QRect ResultsTable::FocusedRowRect() const { return view_->visualRect(view_->IndexOf(view_->FocusedNode())); }

// from and to are found rows, not view rows, and to is not included.
void ResultsTable::AppendLines(std::size_t from, std::size_t to, std::string& text) const {
    std::string line;
    for (std::size_t i = from; i < to; ++i) {
        exporting::FormatTableLine(line, found_->RowOf(i));
        text += line;
        text += "\r\n";
    }
}

std::string ResultsTable::CsvText() const {
    std::string text;
    exporting::CsvPrinter csv(text);
    const QStringList& captions = view_->Model()->captions;
    std::vector<std::string> heading;
    for (const QString& c : captions) heading.push_back(Cp(c));
    // The views point into the strings of heading, so they are made once it is complete: a vector
    // that grows moves its strings, and views taken earlier could be left dangling.
    const std::vector<std::string_view> headingCells(heading.begin(), heading.end());
    csv.Row(headingCells);
    for (std::size_t i = 0; i < found_->Size(); ++i) {
        const data::ResultRow r = found_->RowOf(i);
        // The span stops at the columns this row carries, so that the cells match the heading in
        // number. It points into r, which is why the row is kept in a local first.
        csv.Row(std::span(r.cells.data(), r.columns));
    }
    return text;
}

std::string ResultsTable::HtmlTable() const {
    std::string text;
    exporting::HtmlTablePrinter html(text);
    const QStringList& captions = view_->Model()->captions;
    std::vector<std::string> heading;
    for (const QString& c : captions) heading.push_back(Cp(c));
    html.Heading(std::vector<std::string_view>(heading.begin(), heading.end()));
    for (std::size_t i = 0; i < found_->Size(); ++i) {
        const data::ResultRow r = found_->RowOf(i);
        html.Row(std::span(r.cells.data(), r.columns));
    }
    html.End();
    return text;
}

std::vector<std::string> ResultsTable::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(found_->Size());
    // The lambda holds lines by reference, so the printer must stay within this call.
    exporting::TablePrinter printer([&lines](const std::string& line) { lines.push_back(line); });
    for (std::size_t i = 0; i < found_->Size(); ++i) printer.Row(found_->RowOf(i));
    return lines;
}

} // namespace taksor::window

#include "resultstable.h"

#include "export/exporttext.h"
#include "export/printers.h"
#include "data/edition.h"
#include "views/matchdelegate.h"
#include "views/treecontrol.h"
#include "window/editiontexts.h"
#include "window/fonts.h"
#include "window/text.h"

#include <QColor>
#include <QHeaderView>

namespace taksor::window {

ResultsTable::ResultsTable(QWidget* parent) : view_(new views::TreeControl(rows_, parent)) {
    view_->setObjectName("vst2");
    view_->setFrameShape(QFrame::NoFrame);
    view_->setFont(Tahoma(12));
    // Rows 20 pixels high; the part of a cell that the search matched is
    // marked, worked out only for the cells being painted.
    view_->setItemDelegate(new views::MatchDelegate(
        [this](const QModelIndex& i) -> std::optional<std::pair<int, int>> {
            const auto range = marker_.Range(i.column(), CellText(views::TreeModel::NodeOf(i), i.column()));
            if (!range) return std::nullopt;
            // One character of the code page is one UTF-16 unit.
            return std::pair{static_cast<int>(range->begin), static_cast<int>(range->end)};
        },
        20, view_));
    const data::EditionInfo& shown = data::DefaultEdition(); // until ShowEdition
    view_->SetColumns({shown.codeCaption, shown.previousCaption, "grupowanie"}, {100, 125, 200}, 2);
    view_->SetGridLines(true);
    view_->header()->setFont(Tahoma(11));
    view_->header()->setFixedHeight(22);
    // The header's background is the button-shadow colour, as the grid lines.
    view_->header()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; border: none; border-right: 1px solid %2;"
                       " padding-left: 3px; }")
            .arg(view_->palette().color(QPalette::Dark).name(), view_->palette().color(QPalette::Shadow).name()));
    view_->viewport()->setCursor(Qt::PointingHandCursor);
    view_->OnGetText() = [this](views::Node n, int column) {
        return column >= 0 && column < 3 ? Qs(CellText(n, column)) : QString();
    };
    view_->OnGetHint() = [this](views::Node n, int column, bool cut) { return RowHint(n, column, cut); };
    view_->OnPaintText = [this](views::Node n, QFont&, QColor& colour, bool selected) {
        if (!selected && FoundThroughKey(n)) colour = KeyRowColour();
    };
    previousName_ = shown.previousName;
    rows_.OnInitNode = [](views::Node, views::TResultRowData& r) { r.code.clear(); };
    rows_.OnFreeNode = [](views::Node, views::TResultRowData& r) { r = {}; };
}

void ResultsTable::ShowEdition(const data::EditionInfo& edition) {
    previousName_ = edition.previousName;
    view_->SetCaptions({QString::fromLatin1(edition.codeCaption), QString::fromLatin1(edition.previousCaption),
                        QStringLiteral("grupowanie")},
                       ColumnHints(edition));
}

const std::string& ResultsTable::CellText(views::Node row, int column) const {
    const auto& r = rows_.Data(row);
    return column == 0 ? r.code : column == 1 ? r.previousCode : r.desc;
}

void ResultsTable::Clear() {
    view_->Clear(rows_);
    view_->SetEmptyText({});
    marker_ = {};
    keyBlock_ = false;
}

void ResultsTable::AddRow(const std::string& code, const std::string& previousCode, const std::string& desc) {
    const views::Node n = view_->AddChild(rows_, views::kNoNode);
    rows_.InitNode(n);
    auto& r = rows_.Data(n);
    r.code = code;
    r.previousCode = previousCode;
    r.desc = desc;
    r.foundThroughKey = keyBlock_;
}

bool ResultsTable::FoundThroughKey(views::Node row) const { return rows_.Data(row).foundThroughKey; }

QColor ResultsTable::KeyRowColour() { return {52, 84, 138}; }

QString ResultsTable::RowHint(views::Node row, int column, bool cut) const {
    QString hint = cut ? Qs(CellText(row, column)) : QString();
    if (!FoundThroughKey(row)) return hint;
    // The code the row was found by, without the mark of a partial
    // correspondence ("01.11.11*").
    std::string code = rows_.Data(row).previousCode;
    if (!code.empty() && code.back() == '*') code.pop_back();
    if (!hint.isEmpty()) hint += QLatin1Char('\n');
    return hint + QStringLiteral("znaleziono przez kod %1 %2").arg(Qs(previousName_), Qs(code));
}

int ResultsTable::RowCount() const { return static_cast<int>(rows_.TotalCount()); }

std::string ResultsTable::FocusedLine() const {
    const views::Node n = view_->FocusedNode();
    if (n == views::kNoNode) return {};
    const auto& r = rows_.Data(n);
    std::string line;
    exporting::FormatTableLine(line, r.code, r.previousCode, r.desc);
    return line;
}

std::string ResultsTable::FocusedCode() const {
    const views::Node n = view_->FocusedNode();
    return n == views::kNoNode ? std::string() : rows_.Data(n).code;
}

QRect ResultsTable::FocusedRowRect() const { return view_->visualRect(view_->IndexOf(view_->FocusedNode())); }

std::vector<std::string> ResultsTable::Lines() const { return exporting::TableLines(rows_); }

} // namespace taksor::window

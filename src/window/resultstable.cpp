#include "resultstable.h"

#include "export/printers.h"
#include "data/edition.h"
#include "search/further.h"
#include "views/matchdelegate.h"
#include "views/tablecontrol.h"
#include "window/editiontexts.h"
#include "window/fonts.h"
#include "window/text.h"

#include <QColor>
#include <QHeaderView>

namespace taksor::window {

ResultsTable::ResultsTable(QWidget* parent)
    : found_(std::make_shared<search::FoundRows>()), view_(new views::TableControl(parent)) {
    view_->setObjectName("vst2");
    view_->setFrameShape(QFrame::NoFrame);
    view_->setFont(Tahoma(12));
    // Rows 20 pixels high; the part of a cell that the search matched is
    // marked, worked out only for the cells being painted.
    view_->setItemDelegate(new views::MatchDelegate(
        [this](const QModelIndex& i) -> std::optional<std::pair<int, int>> {
            const views::Node n = views::NodeView::NodeOf(i);
            if (n == band_) return std::nullopt;
            // A row of the further block marks the first word that matched.
            const std::size_t f = FoundIndex(n);
            if (found_->Block(f) == search::kFurtherBlock && found_->Further()) {
                if (i.column() != 2) return std::nullopt;
                const auto mark = found_->Further()->Mark(f - found_->Further()->first, CellText(n, 2));
                if (!mark) return std::nullopt;
                return std::pair{static_cast<int>(mark->begin), static_cast<int>(mark->end)};
            }
            const auto range = marker_.Range(i.column(), CellText(n, i.column()));
            if (!range) return std::nullopt;
            // One character of the code page is one UTF-16 unit.
            return std::pair{static_cast<int>(range->begin), static_cast<int>(range->end)};
        },
        20, view_));
    const data::EditionInfo& shown = data::DefaultEdition(); // until ShowEdition
    view_->SetColumns({shown.codeCaption, shown.previousCaption, "grupowanie"}, {100, 125, 200}, 2);
    view_->SetRowHeight(20);
    view_->horizontalHeader()->setFont(Tahoma(11));
    view_->horizontalHeader()->setFixedHeight(22);
    // The header's background is the button-shadow colour, as the grid lines.
    view_->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; border: none; border-right: 1px solid %2;"
                       " padding-left: 3px; }")
            .arg(view_->palette().color(QPalette::Dark).name(), view_->palette().color(QPalette::Shadow).name()));
    view_->viewport()->setCursor(Qt::PointingHandCursor);
    view_->OnGetText() = [this](views::Node n, int column) {
        return column >= 0 && column < 3 ? Qs(CellText(n, column)) : QString();
    };
    view_->OnGetHint() = [this](views::Node n, int column, bool cut) { return RowHint(n, column, cut); };
    view_->OnPaintText = [this](views::Node n, QFont& font, QColor& colour, bool selected) {
        if (n == band_) {
            font.setBold(true);
            if (!selected) colour = view_->palette().color(QPalette::Dark).darker(180);
        } else if (!selected && FoundThroughKey(n)) {
            colour = KeyRowColour();
        }
    };
    previousName_ = shown.previousName;
}

void ResultsTable::ShowEdition(const data::EditionInfo& edition) {
    previousName_ = edition.previousName;
    view_->SetCaptions({QString::fromLatin1(edition.codeCaption), QString::fromLatin1(edition.previousCaption),
                        QStringLiteral("grupowanie")},
                       ColumnHints(edition));
}

std::string_view ResultsTable::CellText(views::Node row, int column) const {
    if (row == band_) return column == 0 ? std::string_view(bandText_) : std::string_view();
    const search::FoundRows::Texts t = found_->TextsOf(FoundIndex(row));
    return column == 0 ? t.code : column == 1 ? t.previousCode : t.desc;
}

void ResultsTable::Clear() {
    if (band_ >= 0) view_->clearSpans();
    band_ = -1;
    bandText_.clear();
    view_->SetRowCount(0);
    view_->SetEmptyText({});
    marker_ = {};
    found_ = std::make_shared<search::FoundRows>();
}

void ResultsTable::SetRows(std::shared_ptr<const search::FoundRows> rows) {
    Clear();
    found_ = std::move(rows);
    const search::FurtherBlock* further = found_->Further();
    if (!further) {
        view_->SetRowCount(static_cast<int>(found_->Size()));
        return;
    }
    // The band before the further block: its caption across the row, and
    // when the exact search found nothing, a word that says so.
    band_ = static_cast<views::Node>(further->first);
    bandText_ = (further->first == 0 ? std::string("Brak dok\xB3\x61\x64nych wynik\xF3w. ") : std::string()) +
                search::FurtherCaption(*further);
    view_->SetRowCount(static_cast<int>(found_->Size()) + 1);
    view_->setSpan(band_, 0, 1, 3);
}

QColor ResultsTable::KeyRowColour() { return {52, 84, 138}; }

QString ResultsTable::RowHint(views::Node row, int column, bool cut) const {
    QString hint = cut ? Qs(CellText(row, column)) : QString();
    if (row == band_) return hint;
    const std::size_t f = FoundIndex(row);
    if (found_->Block(f) == search::kFurtherBlock && found_->Further()) {
        const QString why = QString::fromStdString(found_->Further()->Hint(f - found_->Further()->first));
        if (!why.isEmpty() && !hint.isEmpty()) hint += QLatin1Char('\n');
        return hint + why;
    }
    if (!FoundThroughKey(row)) return hint;
    // The code the row was found by, without the mark of a partial
    // correspondence ("01.11.11*").
    std::string_view code = CellText(row, 1);
    if (!code.empty() && code.back() == '*') code.remove_suffix(1);
    if (!hint.isEmpty()) hint += QLatin1Char('\n');
    return hint + QStringLiteral("znaleziono przez kod %1 %2").arg(Qs(previousName_), Qs(code));
}

int ResultsTable::RowCount() const { return static_cast<int>(found_->Size()); }

std::string ResultsTable::FocusedLine() const {
    const views::Node n = view_->FocusedNode();
    if (n == views::kNoNode || n == band_) return {};
    const search::FoundRows::Texts t = found_->TextsOf(FoundIndex(n));
    std::string line;
    exporting::FormatTableLine(line, t.code, t.previousCode, t.desc);
    return line;
}

std::string ResultsTable::FocusedCode() const {
    const views::Node n = view_->FocusedNode();
    return n == views::kNoNode || n == band_ ? std::string() : std::string(CellText(n, 0));
}

QRect ResultsTable::FocusedRowRect() const { return view_->visualRect(view_->IndexOf(view_->FocusedNode())); }

void ResultsTable::AppendLines(std::size_t from, std::size_t to, std::string& text) const {
    std::string line;
    for (std::size_t i = from; i < to; ++i) {
        const search::FoundRows::Texts t = found_->TextsOf(i);
        exporting::FormatTableLine(line, t.code, t.previousCode, t.desc);
        text += line;
        text += "\r\n";
    }
}

std::vector<std::string> ResultsTable::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(found_->Size());
    exporting::TablePrinter printer([&lines](const std::string& line) { lines.push_back(line); });
    for (std::size_t i = 0; i < found_->Size(); ++i) {
        const search::FoundRows::Texts t = found_->TextsOf(i);
        printer.Row(t.code, t.previousCode, t.desc);
    }
    return lines;
}

} // namespace taksor::window

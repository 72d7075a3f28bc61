/*
 * Turns result rows and tree nodes into lines of text. The formatting functions refill a string
 * the caller passes in; each printer class keeps one such string and hands it to its callback line
 * by line. For a report, BeginBlock comes before the rows of each block. The header is formatted
 * once, by the same code as the rows, so captions and cells line up.
 */
#include "printers.h"

#include "data/edition.h"

#include <algorithm>
#include <string>

namespace taksor::exporting {

void FormatReportLine(std::string& line, const data::ResultRow& row) {
    line.clear();
    for (std::size_t i = 0; i < row.columns; ++i) {
        const data::ColumnSpec& c = data::kColumns[i];
        const std::string_view cell = row[c.column];
        // The join text goes too, so an empty note leaves no bare separator at the line's end.
        if (cell.empty() && c.reportOmitsEmpty) continue;
        line += c.reportJoin;
        line += cell;
        if (cell.size() < c.reportWidth) line.append(c.reportWidth - cell.size(), ' ');
    }
}

std::string ReportLine(const data::ResultRow& row) {
    std::string line;
    FormatReportLine(line, row);
    return line;
}

std::size_t ReportLineLength(const data::ResultRow& row) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < row.columns; ++i) {
        const data::ColumnSpec& c = data::kColumns[i];
        const std::string_view cell = row[c.column];
        if (cell.empty() && c.reportOmitsEmpty) continue;
        // Must keep to the rules of FormatReportLine: at width 12 a cell of 5 bytes counts 12 and
        // one of 20 bytes counts 20, plus the join text.
        length += std::char_traits<char>::length(c.reportJoin) + std::max(cell.size(), c.reportWidth);
    }
    return length;
}

std::string ReportHeader(const data::EditionInfo& edition, std::size_t columns) {
    return ReportLine(data::CaptionRow(edition, columns));
}

const std::string& ReportRule() {
    static const std::string line(40, '-');
    return line;
}

std::size_t ReportBlockHeadLines(int block) { return block > 0 ? 3 : 2; }

void ReportBlockHeadLine(int block, std::size_t i, const std::string& header, std::string& line) {
    if (block > 0) {
        if (i == 0) {
            line.clear();
            return;
        }
        --i;
    }
    line = i == 0 ? header : ReportRule();
}

void FormatTableLine(std::string& line, const data::ResultRow& row) {
    line.clear();
    for (std::size_t i = 0; i < row.columns; ++i) {
        // Decided by position, so an empty cell still keeps its place between the TABs.
        if (i > 0) line += '\t';
        line += row.cells[i];
    }
}

void FormatTreeLine(std::string& line, int level, std::string_view symbol, std::string_view desc) {
    // The level must not be negative: the cast would turn it into a huge count.
    line.assign(static_cast<std::size_t>(2 * level), ' ').append(symbol).append(1, '\t').append(desc);
}

ReportPrinter::ReportPrinter(const data::EditionInfo& edition, LineOut out, std::size_t columns)
    : out_(std::move(out)), header_(ReportHeader(edition, columns)) {}

void ReportPrinter::BeginBlock(int block) {
    for (std::size_t i = 0; i < ReportBlockHeadLines(block); ++i) {
        ReportBlockHeadLine(block, i, header_, line_);
        out_(line_);
    }
}

void ReportPrinter::Row(const data::ResultRow& row) {
    FormatReportLine(line_, row);
    out_(line_);
}

void TablePrinter::Row(const data::ResultRow& row) {
    FormatTableLine(line_, row);
    out_(line_);
}

} // namespace taksor::exporting

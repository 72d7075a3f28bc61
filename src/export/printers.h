// The program's text formats, each written in one place: report lines, TAB
// rows and tree lines. The command line, the exports and the window all
// print through them. Texts are code page 1250; widths count bytes, which
// are characters there.
#pragma once

#include "data/resultrow.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace taksor::data { struct EditionInfo; }

namespace taksor::exporting {

// Where a printer hands each finished line (without its line end). The
// line is valid only during the call.
using LineOut = std::function<void(const std::string& line)>;

// A row's cells, each padded to its column's report width, a blank between
// two ("%-12s %-16s %s"), then in an edition with notes " | note" where
// the row's note is not empty; into a line reused from row to row.
void FormatReportLine(std::string& line, const data::ResultRow& row);
std::string ReportLine(const data::ResultRow& row);
// The length of a row's report line. A cell no longer than its column's
// padding counts as the padding, so it may be left unread (empty).
std::size_t ReportLineLength(const data::ResultRow& row);
// The report's header for an edition: its columns' captions (of the first
// columns of them, 0 for all the edition has; see data::CaptionRow).
std::string ReportHeader(const data::EditionInfo& edition, std::size_t columns = 0);
// The line under the header: 40 dashes.
const std::string& ReportRule();

// The report's block rule: each block of rows follows its header and rule,
// and every block but the first (block 0) an empty line before them, also
// when the first block found nothing. The number of lines a block begins
// with, and line i of them.
std::size_t ReportBlockHeadLines(int block);
void ReportBlockHeadLine(int block, std::size_t i, const std::string& header, std::string& line);

// The row's cells joined by TABs: "%s\t%s\t%s", and "\t%s" for the note in
// an edition with notes (also when it is empty).
void FormatTableLine(std::string& line, const data::ResultRow& row);

// "%s%s\t%s": two blanks per level (0 at the top), symbol, description.
void FormatTreeLine(std::string& line, int level, std::string_view symbol, std::string_view desc);

// The text report of a search, by the block rule above.
class ReportPrinter {
public:
    ReportPrinter(const data::EditionInfo& edition, LineOut out, std::size_t columns = 0);
    void BeginBlock(int block);
    void Row(const data::ResultRow& row);

private:
    LineOut out_;
    std::string header_;
    std::string line_;
};

// Result rows as TAB-separated lines.
class TablePrinter {
public:
    explicit TablePrinter(LineOut out) : out_(std::move(out)) {}
    void Row(const data::ResultRow& row);

private:
    LineOut out_;
    std::string line_;
};

} // namespace taksor::exporting

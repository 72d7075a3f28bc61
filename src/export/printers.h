// The program's text formats, each written in one place: report lines, TAB
// rows and tree lines. The command line, the exports and the window all
// print through them. Texts are code page 1250; widths count bytes, which
// are characters there.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace taksor::data { struct EditionInfo; }

namespace taksor::exporting {

// Where a printer hands each finished line (without its line end). The
// line is valid only during the call.
using LineOut = std::function<void(const std::string& line)>;

// "%-12s %-16s %s", into a line reused from row to row.
void FormatReportLine(std::string& line, std::string_view code, std::string_view previousCode, std::string_view desc);
std::string ReportLine(std::string_view code, std::string_view previousCode, std::string_view desc);
// The report's header for an edition: its captions and "grupowanie".
std::string ReportHeader(const data::EditionInfo& edition);
// The line under the header: 40 dashes.
const std::string& ReportRule();

// "%s\t%s\t%s"
void FormatTableLine(std::string& line, std::string_view code, std::string_view previousCode, std::string_view desc);

// "%s%s\t%s": two blanks per level (0 at the top), symbol, description.
void FormatTreeLine(std::string& line, int level, std::string_view symbol, std::string_view desc);

// The text report of a search: before each block of rows its header and
// rule, and before every block but the first (block 0) an empty line, also
// when the first block found nothing.
class ReportPrinter {
public:
    ReportPrinter(const data::EditionInfo& edition, LineOut out);
    void BeginBlock(int block);
    void Row(std::string_view code, std::string_view previousCode, std::string_view desc);

private:
    LineOut out_;
    std::string header_;
    std::string line_;
};

// Result rows as TAB-separated lines.
class TablePrinter {
public:
    explicit TablePrinter(LineOut out) : out_(std::move(out)) {}
    void Row(std::string_view code, std::string_view previousCode, std::string_view desc);

private:
    LineOut out_;
    std::string line_;
};

} // namespace taksor::exporting

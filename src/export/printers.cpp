/*
 * Formats rows as padded report lines, TAB-separated lines or indented tree lines. The Format
 * functions overwrite a string the caller supplies; the two printer classes each keep one such
 * string and hand it to their output callback. BeginBlock has to come before a block's first Row,
 * since Row prints no header.
 */
#include "printers.h"

#include "data/edition.h"

namespace taksor::exporting {

void FormatReportLine(std::string& line, std::string_view code, std::string_view previousCode, std::string_view desc) {
    line.assign(code);
    // The test keeps the unsigned subtraction from wrapping. A 5-byte code gets 7 blanks; one of
    // 14 stays whole and shifts the rest of the line.
    if (code.size() < 12) line.append(12 - code.size(), ' ');
    line += ' ';
    line += previousCode;
    if (previousCode.size() < 16) line.append(16 - previousCode.size(), ' ');
    line += ' ';
    line += desc;
}

std::string ReportLine(std::string_view code, std::string_view previousCode, std::string_view desc) {
    std::string line;
    FormatReportLine(line, code, previousCode, desc);
    return line;
}

std::string ReportHeader(const data::EditionInfo& edition) {
    return ReportLine(edition.codeCaption, edition.previousCaption, "grupowanie");
}

const std::string& ReportRule() {
    static const std::string line(40, '-');
    return line;
}

void FormatTableLine(std::string& line, std::string_view code, std::string_view previousCode, std::string_view desc) {
    line.assign(code).append(1, '\t').append(previousCode).append(1, '\t').append(desc);
}

void FormatTreeLine(std::string& line, int level, std::string_view symbol, std::string_view desc) {
    // A negative level would turn into a huge length in the cast.
    line.assign(static_cast<std::size_t>(2 * level), ' ').append(symbol).append(1, '\t').append(desc);
}

ReportPrinter::ReportPrinter(const data::EditionInfo& edition, LineOut out)
    : out_(std::move(out)), header_(ReportHeader(edition)) {}

void ReportPrinter::BeginBlock(int block) {
    if (block > 0) {
        // The buffer may still hold the last row of the block before.
        line_.clear();
        out_(line_);
    }
    out_(header_);
    out_(ReportRule());
}

void ReportPrinter::Row(std::string_view code, std::string_view previousCode, std::string_view desc) {
    FormatReportLine(line_, code, previousCode, desc);
    out_(line_);
}

void TablePrinter::Row(std::string_view code, std::string_view previousCode, std::string_view desc) {
    FormatTableLine(line_, code, previousCode, desc);
    out_(line_);
}

} // namespace taksor::exporting

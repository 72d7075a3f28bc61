/*
 * Builds a table as CSV or HTML by appending to a string the caller owns, which must outlive the
 * printer that refers to it. Each constructor writes the opening, so rows can follow at once; CSV
 * needs no closing step, while the HTML is complete only after End. The forms with three arguments
 * put them in an array and share the code for any number of cells. Cells are converted to UTF-8
 * first and escaped afterwards.
 */
#include "spreadsheet.h"

#include "common/cp1250.h"

namespace taksor::exporting {

void AppendCsvField(std::string& out, std::string_view utf8) {
    // Looking at single bytes is enough: in UTF-8 none of these characters can occur inside a
    // longer one.
    const bool quoted = utf8.find_first_of(";\"\r\n") != std::string_view::npos ||
                        (!utf8.empty() && (utf8.front() == ' ' || utf8.back() == ' '));
    if (!quoted) {
        out += utf8;
        return;
    }
    out += '"';
    for (char c : utf8) {
        // A field a"b comes out as "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

CsvPrinter::CsvPrinter(std::string& out) : out_(out) { out_ += kUtf8ByteOrderMark; }

void CsvPrinter::Row(std::string_view code, std::string_view previousCode, std::string_view desc) {
    const std::string_view cells[] = {code, previousCode, desc};
    Row(cells);
}

void CsvPrinter::Row(std::span<const std::string_view> cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out_ += ';';
        AppendCsvField(out_, cp1250::ToUtf8(cells[i]));
    }
    out_ += "\r\n";
}

namespace {

void AppendHtmlText(std::string& out, std::string_view cp1250Text) {
    for (char c : cp1250::ToUtf8(cp1250Text)) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\n': out += "<br>"; break;
        // Dropped, so that CR LF gives one line break in the cell; a CR standing alone leaves
        // nothing.
        case '\r': break;
        default: out += c;
        }
    }
}

} // namespace

HtmlTablePrinter::HtmlTablePrinter(std::string& out) : out_(out) {
    out_ += "<html><head><meta charset=\"utf-8\"></head><body><table>\r\n";
}

// The tag is written as it stands, without escaping; the callers here pass the literals th and td.
void HtmlTablePrinter::Cells(const char* tag, std::span<const std::string_view> cells) {
    out_ += "<tr>";
    for (std::string_view cell : cells) {
        // Text cells: a spreadsheet keeps "01.10" as written, not as a number.
        out_ += '<';
        out_ += tag;
        out_ += " style=\"mso-number-format:'\\@'\">";
        AppendHtmlText(out_, cell);
        out_ += "</";
        out_ += tag;
        out_ += '>';
    }
    out_ += "</tr>\r\n";
}

void HtmlTablePrinter::Heading(std::string_view code, std::string_view previousCode, std::string_view desc) {
    const std::string_view cells[] = {code, previousCode, desc};
    Cells("th", cells);
}

void HtmlTablePrinter::Row(std::string_view code, std::string_view previousCode, std::string_view desc) {
    const std::string_view cells[] = {code, previousCode, desc};
    Cells("td", cells);
}

void HtmlTablePrinter::Heading(std::span<const std::string_view> cells) { Cells("th", cells); }

void HtmlTablePrinter::Row(std::span<const std::string_view> cells) { Cells("td", cells); }

void HtmlTablePrinter::End() { out_ += "</table></body></html>\r\n"; }

} // namespace taksor::exporting

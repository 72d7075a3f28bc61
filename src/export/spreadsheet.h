// The results table in the forms spreadsheets take: a CSV file as a Polish
// spreadsheet opens it (UTF-8 with a byte order mark, fields separated by
// semicolons, CR LF line ends) and an HTML table, which a spreadsheet
// pasted into puts into cells. The rows come in code page 1250; both come
// out in UTF-8.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace taksor::exporting {

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// One CSV field (UTF-8) appended: in double quotes, each of its own
// doubled, where it holds a semicolon, a double quote, a line break or a
// blank at either end; else as it is.
void AppendCsvField(std::string& out, std::string_view utf8);

// A CSV file: the byte order mark, then one line per row.
class CsvPrinter {
public:
    // Appends to out, starting with the byte order mark.
    explicit CsvPrinter(std::string& out);
    void Row(std::string_view code, std::string_view previousCode, std::string_view desc);
    // A row of any number of cells (code page 1250).
    void Row(std::span<const std::string_view> cells);

private:
    std::string& out_;
};

// An HTML table (a fragment, UTF-8): the heading row, the rows, then End.
class HtmlTablePrinter {
public:
    explicit HtmlTablePrinter(std::string& out);
    void Heading(std::string_view code, std::string_view previousCode, std::string_view desc);
    void Row(std::string_view code, std::string_view previousCode, std::string_view desc);
    // The same of any number of cells (code page 1250).
    void Heading(std::span<const std::string_view> cells);
    void Row(std::span<const std::string_view> cells);
    void End();

private:
    void Cells(const char* tag, std::span<const std::string_view> cells);
    std::string& out_;
};

} // namespace taksor::exporting

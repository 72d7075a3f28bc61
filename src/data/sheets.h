// Tables as a spreadsheet saves them: the sheets of an Excel workbook
// (.xls, Excel 97-2003, read with FreeXL; .xlsx, read with minizip and
// expat) or the one sheet of a CSV/TSV text (UTF-8 or Windows-1250; TAB,
// semicolon or comma between cells). Cells come as UTF-8 texts, a number
// as it reads ("1", "2.5"), tabs and line breaks inside a cell as blanks.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace taksor::data {

struct Sheet {
    std::string name; // the sheet's name; empty for a text file
    std::vector<std::vector<std::string>> rows;
    std::vector<std::size_t> numbers; // each row's number as the spreadsheet shows it (1 for the first)
};

struct Workbook {
    std::string file; // as messages name it
    std::vector<Sheet> sheets;
    // "FILE, sheet "S", row N" (or "FILE:N" for a text file)
    std::string Where(const Sheet& sheet, std::size_t row) const;
};

// The most cells a sheet may have (rows times columns as the file gives
// them), against files made to exhaust memory.
inline constexpr std::size_t kMaxSheetCells = 16u << 20;

// Reads a CSV or TSV text; throws SourceError naming the file (and line)
// for a text that is not one (a byte 0, UTF-16, an unclosed quote).
Workbook ReadDelimited(std::string_view bytes, const std::string& file);

// Reads the file by its contents: an .xls or .xlsx workbook, else a CSV or
// TSV text (bytes holds the file's contents, as read). Throws SourceError
// naming the file for a damaged or unreadable one, or a workbook form this
// build cannot read.
Workbook ReadWorkbook(const std::filesystem::path& path, std::string_view bytes, const std::string& file);

// Whether this build reads .xls and .xlsx workbooks.
bool ReadsXls();
bool ReadsXlsx();

} // namespace taksor::data

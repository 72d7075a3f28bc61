#include "sheets.h"

#include "common/cp1250.h"
#include "data/convert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>

#ifdef TAKSOR_HAVE_FREEXL
#include <freexl.h>
#endif
#ifdef _WIN32
#include <windows.h>
#endif
#ifdef TAKSOR_HAVE_XLSX
#include <expat.h>
#include <unzip.h>
#endif

namespace taksor::data {
namespace {

[[noreturn]] void Fail(const std::string& where, const std::string& why) { throw SourceError(where + ": " + why); }

// Tabs and line breaks inside a cell as blanks, a CR LF as one.
void CleanCell(std::string& cell) {
    std::string out;
    out.reserve(cell.size());
    for (std::size_t i = 0; i < cell.size(); ++i) {
        const char c = cell[i];
        if (c == '\r' && i + 1 < cell.size() && cell[i + 1] == '\n') continue;
        out += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
    }
    cell.swap(out);
}

bool ValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        if (n == 2 && c < 0xC2) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += n;
    }
    return true;
}

// A number as a spreadsheet shows it: integers without ".0".
std::string NumberText(double v) {
    char text[64];
    if (std::isfinite(v) && v > -1e15 && v < 1e15 && v == static_cast<double>(static_cast<long long>(v)))
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(v));
    else
        std::snprintf(text, sizeof text, "%.15g", v);
    return text;
}

// The path as the C libraries open it: on Windows a narrow name in the
// system's code page cannot hold every character, so the short form of
// the path (ASCII where the volume keeps short names) is taken.
[[maybe_unused]] std::string NarrowPath(const std::filesystem::path& path) {
#ifdef _WIN32
    const std::wstring wide = path.wstring();
    const DWORD n = GetShortPathNameW(wide.c_str(), nullptr, 0);
    if (n > 0) {
        std::wstring shortPath(n, L'\0');
        const DWORD m = GetShortPathNameW(wide.c_str(), shortPath.data(), n);
        if (m > 0 && m < n) return std::filesystem::path(shortPath.substr(0, m)).string();
    }
#endif
    return path.string();
}

void AddRow(Sheet& sheet, std::vector<std::string>&& row, std::size_t number, std::size_t& cells) {
    cells += std::max<std::size_t>(row.size(), 1);
    if (cells > kMaxSheetCells) throw SourceError("more than " + std::to_string(kMaxSheetCells) + " cells");
    for (std::string& c : row) CleanCell(c);
    sheet.rows.push_back(std::move(row));
    sheet.numbers.push_back(number);
}

// FreeXL 1.0.6 trusts the name lengths of the compound file's first
// directory sector, the one it reads, and reads that many bytes from a
// 64-byte field (past its own buffer, for a damaged file): such a file is
// refused here before FreeXL sees it. The header gives the sector size
// (2 to the power at byte 30: 512 or 4096) and the directory's first sector
// (byte 48); each 128-byte entry there has its name's length at byte 64.
[[maybe_unused]] void CheckCompoundFile(std::string_view bytes, const std::string& file) {
    auto u16 = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) |
               static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8;
    };
    if (bytes.size() < 512) Fail(file, "a damaged Excel 97-2003 workbook (shorter than its header)");
    const unsigned shift = u16(30);
    if (shift != 9 && shift != 12) Fail(file, "a damaged Excel 97-2003 workbook (sector size)");
    const std::size_t sectorSize = std::size_t(1) << shift;
    const std::uint64_t directory = u16(48) | static_cast<std::uint64_t>(u16(50)) << 16;
    const std::uint64_t start = (directory + 1) * sectorSize;
    if (start + sectorSize > bytes.size()) Fail(file, "a damaged Excel 97-2003 workbook (its directory is missing)");
    for (std::size_t entry = 0; entry < sectorSize / 128; ++entry)
        if (u16(static_cast<std::size_t>(start) + entry * 128 + 64) > 64)
            Fail(file, "a damaged Excel 97-2003 workbook (a name in its directory is longer than its field)");
}

#ifdef TAKSOR_HAVE_FREEXL
// What FreeXL's refusal of a workbook says, in words.
std::string XlsFault(int rc) {
    std::string what;
    switch (rc) {
    case FREEXL_INSUFFICIENT_MEMORY: what = "too large to read"; break;
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_CFBF_INVALID_SECTOR_SIZE: what = "its header"; break;
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR: what = "cut short"; break;
    case FREEXL_CFBF_EMPTY_FAT_CHAIN:
    case FREEXL_CFBF_ILLEGAL_FAT_ENTRY:
    case FREEXL_INVALID_MINI_STREAM:
    case FREEXL_CFBF_ILLEGAL_MINI_FAT_ENTRY: what = "its table of sectors"; break;
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: what = "no workbook inside"; break;
    case FREEXL_BIFF_INVALID_BOF: what = "its first record"; break;
    case FREEXL_BIFF_INVALID_SST:
    case FREEXL_BIFF_ILLEGAL_SST_INDEX: what = "its table of shared texts"; break;
    case FREEXL_INVALID_CHARACTER:
    case FREEXL_UNSUPPORTED_CHARSET: what = "a text that is not in its code page"; break;
    case FREEXL_CRAFTED_FILE: what = "a record longer than its data"; break;
    default: what = "a record that cannot be read"; break;
    }
    return "a damaged Excel 97-2003 workbook (" + what + "; FreeXL error " + std::to_string(rc) + ")";
}

Workbook ReadXls(const std::filesystem::path& path, const std::string& file) {
    Workbook book{file, {}};
    const void* handle = nullptr;
    const std::string native = NarrowPath(path);
    int rc = freexl_open(native.c_str(), &handle);
    std::unique_ptr<const void, void (*)(const void*)> closer(handle, [](const void* h) {
        if (h) freexl_close(h);
    });
    if (rc != FREEXL_OK || !handle) Fail(file, XlsFault(rc));
    unsigned info = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        Fail(file, "the workbook is protected by a password");
    unsigned count = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) Fail(file, "the workbook lists no sheets");
    for (unsigned s = 0; s < count; ++s) {
        Sheet sheet;
        const char* name = nullptr;
        if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(s), &name) == FREEXL_OK && name)
            sheet.name = name;
        if (freexl_select_active_worksheet(handle, static_cast<unsigned short>(s)) != FREEXL_OK)
            Fail(file + ", sheet \"" + sheet.name + "\"", "the sheet cannot be read");
        unsigned rows = 0;
        unsigned short columns = 0;
        if (freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
            Fail(file + ", sheet \"" + sheet.name + "\"", "the sheet's size cannot be read");
        if (static_cast<std::size_t>(rows) * std::max<unsigned short>(columns, 1) > kMaxSheetCells)
            Fail(file + ", sheet \"" + sheet.name + "\"", "more than " + std::to_string(kMaxSheetCells) + " cells");
        std::size_t cells = 0;
        for (unsigned r = 0; r < rows; ++r) {
            std::vector<std::string> row(columns);
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK)
                    Fail(book.Where(sheet, r + 1), "the cell in column " + std::to_string(c + 1) + " cannot be read");
                switch (v.type) {
                case FREEXL_CELL_INT: row[c] = std::to_string(v.value.int_value); break;
                case FREEXL_CELL_DOUBLE: row[c] = NumberText(v.value.double_value); break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    if (v.value.text_value) row[c] = v.value.text_value;
                    break;
                default: break;
                }
                if (!ValidUtf8(row[c]))
                    Fail(book.Where(sheet, r + 1), "the cell in column " + std::to_string(c + 1) + " is not a text");
            }
            while (!row.empty() && row.back().empty()) row.pop_back();
            try {
                AddRow(sheet, std::move(row), r + 1, cells);
            } catch (const SourceError& e) {
                Fail(file + ", sheet \"" + sheet.name + "\"", e.what());
            }
        }
        book.sheets.push_back(std::move(sheet));
    }
    return book;
}
#endif

#ifdef TAKSOR_HAVE_XLSX
// An entry of the archive read whole, at most limit bytes; nothing when absent.
std::optional<std::string> ReadEntry(unzFile zip, const std::string& name, const std::string& file) {
    constexpr std::size_t kLimit = 512u << 20;
    if (unzLocateFile(zip, name.c_str(), 0) != UNZ_OK) return std::nullopt;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.uncompressed_size > kLimit)
        Fail(file, "the workbook's part " + name + " is damaged or too large");
    if (unzOpenCurrentFile(zip) != UNZ_OK) Fail(file, "the workbook's part " + name + " cannot be opened");
    std::string text;
    char chunk[65536];
    for (;;) {
        const int n = unzReadCurrentFile(zip, chunk, sizeof chunk);
        if (n < 0) {
            unzCloseCurrentFile(zip);
            Fail(file, "the workbook's part " + name + " is damaged");
        }
        if (n == 0) break;
        text.append(chunk, static_cast<std::size_t>(n));
        if (text.size() > kLimit) {
            unzCloseCurrentFile(zip);
            Fail(file, "the workbook's part " + name + " is too large");
        }
    }
    if (unzCloseCurrentFile(zip) != UNZ_OK) Fail(file, "the workbook's part " + name + " is damaged (its checksum)");
    return text;
}

// Runs expat over the text with the handlers of the reader R: R::Start(name,
// attributes), R::End(name), R::Text(bytes).
template <class R>
void ParseXml(const std::string& text, R& reader, const std::string& where) {
    std::unique_ptr<std::remove_pointer_t<XML_Parser>, void (*)(XML_Parser)> parser(XML_ParserCreate("UTF-8"),
                                                                                    XML_ParserFree);
    if (!parser) throw std::bad_alloc();
    XML_SetUserData(parser.get(), &reader);
    XML_SetElementHandler(
        parser.get(),
        [](void* r, const XML_Char* name, const XML_Char** attributes) { static_cast<R*>(r)->Start(name, attributes); },
        [](void* r, const XML_Char* name) { static_cast<R*>(r)->End(name); });
    XML_SetCharacterDataHandler(parser.get(), [](void* r, const XML_Char* s, int n) {
        static_cast<R*>(r)->Text(std::string_view(s, static_cast<std::size_t>(n)));
    });
    if (XML_Parse(parser.get(), text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_ERROR)
        Fail(where, std::string("damaged XML at line ") + std::to_string(XML_GetCurrentLineNumber(parser.get())) +
                        ": " + XML_ErrorString(XML_GetErrorCode(parser.get())));
    if (reader.fault.size()) Fail(where, reader.fault);
}

std::string_view Local(const char* name) {
    std::string_view n(name);
    const std::size_t colon = n.rfind(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}
const char* Attribute(const char** attributes, std::string_view name) {
    for (const char** a = attributes; *a; a += 2)
        if (Local(a[0]) == name) return a[1];
    return nullptr;
}

struct SharedStrings {
    std::vector<std::string> items;
    bool inText = false, inPhonetic = false;
    std::string fault;
    void Start(const char* name, const char**) {
        const auto n = Local(name);
        if (n == "si") items.emplace_back();
        else if (n == "rPh") inPhonetic = true;
        else if (n == "t" && !items.empty() && !inPhonetic) inText = true;
    }
    void End(const char* name) {
        const auto n = Local(name);
        if (n == "t") inText = false;
        else if (n == "rPh") inPhonetic = false;
    }
    void Text(std::string_view s) {
        if (inText) items.back().append(s);
    }
};

struct SheetList {
    std::vector<std::pair<std::string, std::string>> sheets; // name, relation id
    std::map<std::string, std::string> targets;                // relation id -> part
    std::string fault;
    void Start(const char* name, const char** attributes) {
        const auto n = Local(name);
        if (n == "sheet") {
            const char* sheetName = Attribute(attributes, "name");
            const char* id = Attribute(attributes, "id");
            sheets.emplace_back(sheetName ? sheetName : "", id ? id : "");
        } else if (n == "Relationship") {
            const char* id = Attribute(attributes, "Id");
            const char* target = Attribute(attributes, "Target");
            if (id && target) targets[id] = target;
        }
    }
    void End(const char*) {}
    void Text(std::string_view) {}
};

// The column (0 for A) of a cell reference: "C12" -> 2.
std::optional<std::size_t> ColumnOf(const char* ref) {
    std::size_t column = 0, letters = 0;
    for (; ref[letters] >= 'A' && ref[letters] <= 'Z'; ++letters) {
        column = column * 26 + static_cast<std::size_t>(ref[letters] - 'A' + 1);
        if (column > 16384) return std::nullopt;
    }
    if (letters == 0) return std::nullopt;
    return column - 1;
}

struct SheetCells {
    const std::vector<std::string>* shared;
    Sheet sheet;
    std::vector<std::string> row;
    std::size_t rowNumber = 0, cells = 0, column = 0, lastRow = 0;
    std::string type, value;
    bool inValue = false, inInline = false;
    std::string fault;
    void Start(const char* name, const char** attributes) {
        if (!fault.empty()) return;
        const auto n = Local(name);
        if (n == "row") {
            const char* r = Attribute(attributes, "r");
            rowNumber = r ? std::strtoul(r, nullptr, 10) : lastRow + 1;
            if (rowNumber <= lastRow || rowNumber > 1048576) fault = "row numbers out of order";
            row.clear();
            column = 0;
        } else if (n == "c") {
            const char* r = Attribute(attributes, "r");
            if (r) {
                const auto c = ColumnOf(r);
                if (!c || *c < row.size()) {
                    fault = "row " + std::to_string(rowNumber) + ": a cell out of place";
                    return;
                }
                column = *c;
            } else {
                column = row.size();
            }
            const char* t = Attribute(attributes, "t");
            type = t ? t : "n";
            value.clear();
        } else if (n == "v") {
            inValue = true;
        } else if (n == "is") {
            inInline = true;
        } else if (n == "t" && inInline) {
            inValue = true;
        }
    }
    void End(const char* name) {
        if (!fault.empty()) return;
        const auto n = Local(name);
        if (n == "v" || n == "t") inValue = false;
        else if (n == "is") inInline = false;
        else if (n == "c") {
            std::string text;
            if (type == "s") {
                char* end = nullptr;
                const unsigned long i = std::strtoul(value.c_str(), &end, 10);
                if (value.empty() || *end || i >= shared->size()) {
                    fault = "row " + std::to_string(rowNumber) + ": a shared text that is not there";
                    return;
                }
                text = (*shared)[i];
            } else if (type == "n" && !value.empty()) {
                char* end = nullptr;
                const double d = std::strtod(value.c_str(), &end);
                text = *end ? value : NumberText(d);
            } else {
                text = value;
            }
            if (column >= row.size()) row.resize(column + 1);
            row[column] = std::move(text);
        } else if (n == "row") {
            while (!row.empty() && row.back().empty()) row.pop_back();
            try {
                AddRow(sheet, std::move(row), rowNumber, cells);
            } catch (const SourceError& e) {
                fault = e.what();
            }
            row = {};
            lastRow = rowNumber;
        }
    }
    void Text(std::string_view s) {
        if (inValue) value.append(s);
    }
};

Workbook ReadXlsx(const std::filesystem::path& path, const std::string& file) {
    Workbook book{file, {}};
    const std::string native = NarrowPath(path);
    std::unique_ptr<void, int (*)(unzFile)> zip(unzOpen64(native.c_str()), unzClose);
    if (!zip) Fail(file, "not a readable Excel workbook (.xlsx)");
    const auto workbook = ReadEntry(zip.get(), "xl/workbook.xml", file);
    const auto relations = ReadEntry(zip.get(), "xl/_rels/workbook.xml.rels", file);
    if (!workbook || !relations) Fail(file, "not an Excel workbook (no xl/workbook.xml)");
    SheetList list;
    ParseXml(*workbook, list, file + " (xl/workbook.xml)");
    ParseXml(*relations, list, file + " (xl/_rels/workbook.xml.rels)");
    SharedStrings shared;
    if (const auto strings = ReadEntry(zip.get(), "xl/sharedStrings.xml", file))
        ParseXml(*strings, shared, file + " (xl/sharedStrings.xml)");
    for (const auto& [name, id] : list.sheets) {
        const auto target = list.targets.find(id);
        if (target == list.targets.end()) Fail(file + ", sheet \"" + name + "\"", "the sheet's part is not named");
        std::string part = target->second;
        if (part.rfind("/", 0) == 0) part = part.substr(1);
        else part = "xl/" + part;
        const auto xml = ReadEntry(zip.get(), part, file);
        if (!xml) Fail(file + ", sheet \"" + name + "\"", "the sheet's part " + part + " is missing");
        SheetCells cells;
        cells.shared = &shared.items;
        cells.sheet.name = name;
        ParseXml(*xml, cells, file + ", sheet \"" + name + "\"");
        book.sheets.push_back(std::move(cells.sheet));
    }
    return book;
}
#endif

} // namespace

std::string Workbook::Where(const Sheet& sheet, std::size_t row) const {
    if (sheet.name.empty()) return file + ":" + std::to_string(row);
    return file + ", sheet \"" + sheet.name + "\", row " + std::to_string(row);
}

bool ReadsXls() {
#ifdef TAKSOR_HAVE_FREEXL
    return true;
#else
    return false;
#endif
}

bool ReadsXlsx() {
#ifdef TAKSOR_HAVE_XLSX
    return true;
#else
    return false;
#endif
}

Workbook ReadDelimited(std::string_view bytes, const std::string& file) {
    if (bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF')))
        Fail(file, "the file is in UTF-16; save it as UTF-8 or Windows-1250");
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    if (bytes.find('\0') != std::string_view::npos) Fail(file, "a byte 0: not a text file");
    // UTF-8 where every byte sequence is one, else Windows-1250.
    std::string converted;
    if (!ValidUtf8(bytes)) {
        converted = cp1250::ToUtf8(bytes);
        bytes = converted;
    }
    // The separator: the one the first line holds most of, TAB first.
    const std::string_view first = bytes.substr(0, bytes.find('\n'));
    char separator = '\t';
    std::size_t most = 0;
    for (const char c : {'\t', ';', ','}) {
        const auto n = static_cast<std::size_t>(std::count(first.begin(), first.end(), c));
        if (n > most) most = n, separator = c;
    }
    Workbook book{file, {Sheet{}}};
    Sheet& sheet = book.sheets.front();
    std::vector<std::string> row(1);
    std::size_t line = 1, rowLine = 1, cells = 0;
    bool quoted = false, cellStart = true;
    auto endRow = [&] {
        if (!(row.size() == 1 && row[0].empty())) {
            try {
                AddRow(sheet, std::move(row), rowLine, cells);
            } catch (const SourceError& e) {
                Fail(file, e.what());
            }
        }
        row.assign(1, std::string());
        rowLine = line;
        cellStart = true;
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < bytes.size() && bytes[i + 1] == '"') row.back() += '"', ++i;
                else quoted = false;
            } else {
                if (c == '\n') ++line;
                row.back() += c;
            }
            continue;
        }
        if (c == '"' && cellStart) {
            quoted = true;
            cellStart = false;
        } else if (c == separator) {
            row.emplace_back();
            cellStart = true;
        } else if (c == '\n') {
            if (!row.back().empty() && row.back().back() == '\r') row.back().pop_back();
            ++line;
            endRow();
        } else {
            row.back() += c;
            cellStart = false;
        }
    }
    if (quoted) Fail(file + ":" + std::to_string(rowLine), "a quote that is never closed");
    if (!row.back().empty() && row.back().back() == '\r') row.back().pop_back();
    endRow();
    return book;
}

Workbook ReadWorkbook(const std::filesystem::path& path, std::string_view bytes, const std::string& file) {
    if (bytes.substr(0, 8) == std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) {
#ifdef TAKSOR_HAVE_FREEXL
        CheckCompoundFile(bytes, file);
        return ReadXls(path, file);
#else
        Fail(file, "an Excel 97-2003 workbook (.xls), which this build cannot read; save it as CSV");
#endif
    }
    if (bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4)) {
#ifdef TAKSOR_HAVE_XLSX
        return ReadXlsx(path, file);
#else
        Fail(file, "an Excel workbook (.xlsx), which this build cannot read; save it as CSV");
#endif
    }
    (void)path;
    return ReadDelimited(bytes, file);
}

} // namespace taksor::data

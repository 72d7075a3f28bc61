#include "convert.h"

#include "common/cp1250.h"
#include "common/wholefile.h"
#include "data/edition.h"
#include "data/image.h"
#include "data/manifest.h"
#include "data/pattern.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <system_error>
#include <tuple>

namespace taksor::data {
namespace {

using data::ImageWriter;

[[noreturn]] void Fail(const std::string& file, std::size_t line, const std::string& why) {
    throw SourceError(file + ":" + std::to_string(line) + ": " + why);
}

// Splits the TSV text into lines of cells, checking the header, the column
// count and that every character fits code page 1250.
// Faults of the whole file that would otherwise show as a puzzling message
// about its first line: another encoding, a byte order mark, old Mac line ends.
void CheckEncoding(std::string_view text, const std::string& file) {
    if (text.size() >= 2 && ((text[0] == '\xFF' && text[1] == '\xFE') || (text[0] == '\xFE' && text[1] == '\xFF')))
        Fail(file, 1, "the file is in UTF-16; save it as UTF-8");
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        Fail(file, 1, "the file begins with a UTF-8 byte order mark; save it as UTF-8 without one");
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        const std::size_t line = 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + nul, '\n'));
        Fail(file, line, "a byte 0 (is the file UTF-16? save it as UTF-8)");
    }
    if (text.find('\n') == std::string_view::npos) {
        std::string_view rest = text;
        while (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
        if (rest.find('\r') != std::string_view::npos)
            Fail(file, 1, "the lines end with CR only; the file must use LF or CR LF line ends");
    }
}

// A byte below 32 (tab and line ends are gone by now) or DEL: it would reach
// a terminal raw through the command line.
void CheckNoControls(const std::string& cell, const std::string& file, std::size_t line, std::size_t column) {
    // Eight bytes at a time while none is below 32 or 127; the first word
    // that may hold one is looked at byte by byte.
    std::size_t start = 0;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu, kHigh = 0x8080808080808080u;
        constexpr std::uint64_t kOnes = 0x0101010101010101u;
        for (; start + 8 <= cell.size(); start += 8) {
            std::uint64_t x;
            std::memcpy(&x, cell.data() + start, 8);
            const std::uint64_t below32 = ~((x & kLow7) + 0x60 * kOnes) & ~x & kHigh;
            const std::uint64_t del = x ^ kLow7; // 0 where the byte is 127
            const std::uint64_t is127 = ~(((del & kLow7) + kLow7) | del) & kHigh;
            if (below32 | is127) break;
        }
    }
    for (std::size_t i = start; i < cell.size(); ++i) {
        const auto c = static_cast<unsigned char>(cell[i]);
        if (c < 32 || c == 127) {
            char code[8];
            std::snprintf(code, sizeof code, "%02X", c);
            Fail(file, line, "column " + std::to_string(column) + ", byte " + std::to_string(i + 1) +
                                 ": a control character (hex " + code + ")");
        }
    }
}

// Splits the TSV text into lines of cells and hands each row after the
// header to row(number, cells), checking the header, the column count and
// that every character fits code page 1250.
template <class Row>
void ReadTsv(std::string_view text, const std::string& file, const std::vector<std::string>& header, Row row) {
    CheckEncoding(text, file);
    // Line ends at the very end of the file are not blank rows.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    // The cells keep their memory from row to row.
    std::vector<std::string> cells;
    std::size_t count = 0;
    std::size_t start = 0, number = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view raw(text.data() + start, end - start);
        start = end + 1;
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

        count = 0;
        std::size_t cellStart = 0;
        for (;;) {
            const std::size_t tab = raw.find('\t', cellStart);
            const std::string_view cell = raw.substr(cellStart, tab == std::string_view::npos ? std::string_view::npos
                                                                                           : tab - cellStart);
            if (count == cells.size()) cells.emplace_back();
            std::string& converted = cells[count++];
            std::size_t bad = 0;
            if (!cp1250::FromUtf8StrictTo(cell, converted, &bad))
                Fail(file, number, "column " + std::to_string(count) + ", byte " + std::to_string(bad + 1) +
                                       ": a character outside code page 1250 (or malformed UTF-8)");
            CheckNoControls(converted, file, number, count);
            if (tab == std::string_view::npos) break;
            cellStart = tab + 1;
        }
        if (count != header.size())
            Fail(file, number, "expected " + std::to_string(header.size()) + " tab-separated columns, found " +
                                   std::to_string(count));
        cells.resize(count);
        if (number == 1) {
            if (cells != header) Fail(file, number, "the header must name the columns " + header[0] + ", " + header[1]);
            continue;
        }
        row(number, cells);
    }
    if (number == 0) Fail(file, 1, "the file is empty");
    if (number == 1) Fail(file, 1, "the file has a header but no rows");
}

void CheckLength(const std::string& file, std::size_t line, const std::string& field, const std::string& value,
                 std::size_t size) {
    if (value.size() > size)
        Fail(file, line, "the " + field + " holds " + std::to_string(value.size()) + " characters, more than its " +
                             std::to_string(size));
}

// dd, dd.d, dd.dd, dd.dd.d, dd.dd.dd, dd.dd.dd.d
bool IsSymbolShape(const std::string& s) {
    static const char* const kShapes[] = {"dd", "dd.d", "dd.dd", "dd.dd.d", "dd.dd.dd", "dd.dd.dd.d"};
    for (const char* shape : kShapes) {
        const std::string_view sh(shape);
        if (sh.size() != s.size()) continue;
        bool ok = true;
        for (std::size_t i = 0; i < s.size() && ok; ++i)
            ok = sh[i] == 'd' ? (s[i] >= '0' && s[i] <= '9') : s[i] == sh[i];
        if (ok) return true;
    }
    return false;
}

// The level of a symbol of a known shape, 1 to 6, from its length.
int SymbolLevel(const std::string& s) {
    switch (s.size()) {
    case 2: return 1;
    case 4: return 2;
    case 5: return 3;
    case 7: return 4;
    case 8: return 5;
    default: return 6;
    }
}

// The symbol less its last step: "01.11.1" -> "01.11", "01.11" -> "01.1".
std::string ParentSymbol(const std::string& s) {
    if (s.size() <= 2) return {};
    return s.substr(0, s[s.size() - 2] == '.' ? s.size() - 2 : s.size() - 1);
}

// How many lines the text has (the last may lack its line end).
std::size_t LineCount(std::string_view text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

std::size_t FieldSize(const std::vector<data::FieldDef>& fields, const std::string& name) {
    for (const auto& f : fields)
        if (f.name == name) return f.size;
    return 0;
}

} // namespace

Images ConvertSources(const std::string& positionsTsv, const std::string& positionsName, const std::string& keyTsv,
                      const std::string& keyName, const EditionInfo& edition) {
    const auto positionFields = data::PositionFields();
    const auto keyFields = data::KeyFields(edition);
    Images images;

    // The classification: ids in stored order, parents from the symbols.
    // The rows come in ascending order of symbol, so a row's parent, when
    // present, is the last row seen one level up, and the symbols end up
    // sorted for the key's look-ups.
    std::vector<std::string> symbols;
    {
        const std::string& file = positionsName;
        ImageWriter w(data::kImageVersion, positionFields);
        // A record takes at most its line's bytes and 32 more (five lengths,
        // two numbers, the empty text of cn and of an empty value).
        w.Reserve(positionsTsv.size() + 32 * LineCount(positionsTsv));
        struct Ancestor { std::string symbol; std::int32_t id = 0; };
        Ancestor chain[7]; // by level
        std::int32_t id = 0;
        ReadTsv(positionsTsv, file, {"symbol", "desc"}, [&](std::size_t line, std::vector<std::string>& cells) {
            const std::string& symbol = cells[0];
            const std::string& desc = cells[1];
            CheckLength(file, line, "symbol", symbol, FieldSize(positionFields, "symbol"));
            CheckLength(file, line, "description", desc, FieldSize(positionFields, "desc"));
            if (desc.empty()) Fail(file, line, "the description of symbol \"" + symbol + "\" is empty");
            if (!IsSymbolShape(symbol)) Fail(file, line, "the symbol \"" + symbol + "\" has no known shape");
            if (!symbols.empty() && symbol == symbols.back()) Fail(file, line, "duplicate symbol \"" + symbol + "\"");
            if (!symbols.empty() && symbol < symbols.back())
                Fail(file, line, "symbol \"" + symbol + "\" is out of order (after \"" + symbols.back() + "\")");
            const int level = SymbolLevel(symbol);
            std::int32_t parent = 0;
            if (level > 1) {
                const std::string p = ParentSymbol(symbol);
                if (chain[level - 1].symbol != p)
                    Fail(file, line, "the parent \"" + p + "\" of symbol \"" + symbol + "\" is missing");
                parent = chain[level - 1].id;
            }
            chain[level] = {symbol, ++id};
            w.BeginRecord();
            w.PutInteger(id);
            w.PutInteger(parent);
            w.PutText(symbol);
            w.PutText(desc);
            w.PutText("");
            w.EndRecord();
            symbols.push_back(symbol);
        });
        images.positions = std::move(w).Finish();
    }
    auto isSymbol = [&](const std::string& code) { return std::binary_search(symbols.begin(), symbols.end(), code); };

    // The key to the previous edition, sorted by this edition's code, then
    // the previous one's.
    {
        const std::string& file = keyName;
        const std::string codeName = std::string(edition.codeCaption) + " code";
        const std::string previousName = std::string(edition.previousCaption) + " code";
        ImageWriter w(data::kImageVersion, keyFields);
        // Two lengths and at most two empty texts more than the line.
        w.Reserve(keyTsv.size() + 10 * LineCount(keyTsv));
        std::pair<std::string, std::string> previous;
        bool first = true;
        ReadTsv(keyTsv, file, {edition.keyCodeField, edition.keyPreviousField},
                [&](std::size_t line, std::vector<std::string>& cells) {
            const std::string& code = cells[0];
            const std::string& previousCode = cells[1];
            CheckLength(file, line, codeName, code, keyFields[0].size);
            CheckLength(file, line, previousName, previousCode, keyFields[1].size);
            if (!code.empty() && !isSymbol(code))
                Fail(file, line, "the " + codeName + " \"" + code + "\" is not a symbol of the classification");
            // A previous code belongs to a position: without this edition's code it
            // would be listed by code searches with no position at all.
            if (code.empty() && !previousCode.empty()) Fail(file, line, "the " + previousName + " \"" + previousCode + "\" has no " + codeName);
            w.BeginRecord();
            w.PutText(code);
            w.PutText(previousCode);
            w.EndRecord();
            // A row with both codes empty stands for no pair and may stand
            // anywhere; it keeps its place and takes no part in the order.
            if (code.empty() && previousCode.empty()) return;
            const auto key = std::tie(code, previousCode);
            const auto last = std::tie(previous.first, previous.second);
            if (!first && key == last) Fail(file, line, "duplicate pair \"" + code + "\", \"" + previousCode + "\"");
            if (!first && key < last) Fail(file, line, "pair \"" + code + "\", \"" + previousCode + "\" is out of order");
            previous.first = code;
            previous.second = previousCode;
            first = false;
        });
        images.key = std::move(w).Finish();
    }
    return images;
}


namespace {

// A heading as compared: upper case (code page 1250), "_" as a blank, runs
// of blanks as one, none at either end.
std::string HeadingKey(std::string_view utf8) {
    std::string text = UpperCase1250(cp1250::FromUtf8(utf8)), key;
    for (char c : text) {
        if (c == '_' || c == '\t') c = ' ';
        if (c == ' ' && (key.empty() || key.back() == ' ')) continue;
        key += c;
    }
    while (!key.empty() && key.back() == ' ') key.pop_back();
    return key;
}

// A cell without blanks at its ends: control characters, blanks and
// no-break spaces (U+00A0), which spreadsheets keep after many a name.
std::string Trimmed(std::string_view s) {
    for (bool more = true; more;) {
        more = false;
        while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32) s.remove_prefix(1), more = true;
        while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) s.remove_suffix(1), more = true;
        if (s.substr(0, 2) == "\xC2\xA0") s.remove_prefix(2), more = true;
        if (s.size() >= 2 && s.substr(s.size() - 2) == "\xC2\xA0") s.remove_suffix(2), more = true;
    }
    return std::string(s);
}

// Where a table's columns stand: the sheet, the row of headings and each
// column's index (-1 for an optional one not asked for).
struct Columns {
    const Sheet* sheet = nullptr;
    std::size_t headingRow = 0;
    std::vector<int> index;
};

// The first sheet and row (of each sheet's first 30) that holds a heading of
// every column asked for (each a list of alternatives; null for none asked).
Columns FindColumns(const Workbook& book, const std::vector<const char*>& wanted, const std::string& what) {
    std::vector<std::vector<std::string>> keys;
    std::string names;
    for (const char* w : wanted) {
        keys.emplace_back();
        if (!w) continue;
        for (const std::string& alternative : ListItems(w)) keys.back().push_back(HeadingKey(alternative));
        names += (names.empty() ? "\"" : ", \"") + std::string(w) + "\"";
    }
    for (const Sheet& sheet : book.sheets) {
        for (std::size_t r = 0; r < sheet.rows.size() && r < 30; ++r) {
            std::vector<std::string> headings;
            for (const std::string& cell : sheet.rows[r]) headings.push_back(HeadingKey(cell));
            Columns found{&sheet, r, {}};
            bool all = true;
            for (const auto& alternatives : keys) {
                int at = -1;
                for (const std::string& a : alternatives) {
                    const auto it = std::find(headings.begin(), headings.end(), a);
                    if (it != headings.end()) {
                        at = static_cast<int>(it - headings.begin());
                        break;
                    }
                }
                if (at < 0 && !alternatives.empty()) all = false;
                found.index.push_back(at);
            }
            if (all) return found;
        }
    }
    throw SourceError(book.file + ": no sheet has the headings of the " + what + " (" + names + ")");
}

std::string CellOf(const Sheet& sheet, std::size_t row, int column) {
    if (column < 0 || static_cast<std::size_t>(column) >= sheet.rows[row].size()) return {};
    return Trimmed(sheet.rows[row][static_cast<std::size_t>(column)]);
}

bool RowEmpty(const std::vector<std::string>& row) {
    return std::all_of(row.begin(), row.end(), [](const std::string& c) { return Trimmed(c).empty(); });
}

// A cell's text in code page 1250, checked as the strict files' cells are.
std::string Cell1250(const Workbook& book, const Sheet& sheet, std::size_t row, int column, const char* what,
                     std::size_t size) {
    const std::string where = book.Where(sheet, sheet.numbers[row]);
    const std::string utf8 = CellOf(sheet, row, column);
    std::size_t bad = 0;
    std::string text;
    if (!cp1250::FromUtf8StrictTo(utf8, text, &bad))
        throw SourceError(where + ": the " + what + ", byte " + std::to_string(bad + 1) +
                          ": a character outside code page 1250");
    for (std::size_t i = 0; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) < 32 || text[i] == 127)
            throw SourceError(where + ": the " + what + ", byte " + std::to_string(i + 1) + ": a control character");
    if (text.size() > size)
        throw SourceError(where + ": the " + what + " holds " + std::to_string(text.size()) +
                          " characters, more than its " + std::to_string(size));
    return text;
}

} // namespace

Images ConvertWorkbooks(const Workbook& positionsBook, const Workbook& keyBook, const EditionInfo& edition) {
    const auto positionFields = data::PositionFields();
    const auto keyFields = data::KeyFields(edition);
    Images images;
    std::set<std::string> symbols;
    {
        // The positions as the sheet gives them: one a row (symbol, name,
        // level), or a row's codes spread over columns of their own, one
        // per level, with the row's name (the office's structure files).
        struct Entry { std::string symbol, name, level, where; };
        std::vector<Entry> entries;
        std::optional<Columns> c;
        try {
            c = FindColumns(positionsBook, {edition.symbolColumn, edition.nameColumn, edition.levelColumn}, "positions");
        } catch (const SourceError&) {
            if (!edition.levelColumns) throw;
        }
        if (c) {
            const Sheet& sheet = *c->sheet;
            for (std::size_t r = c->headingRow + 1; r < sheet.rows.size(); ++r) {
                if (RowEmpty(sheet.rows[r])) continue;
                entries.push_back({Cell1250(positionsBook, sheet, r, c->index[0], "symbol", 32),
                                   Cell1250(positionsBook, sheet, r, c->index[1], "name", 8192),
                                   c->index[2] >= 0 ? CellOf(sheet, r, c->index[2]) : std::string("-"),
                                   positionsBook.Where(sheet, sheet.numbers[r])});
            }
        } else {
            std::vector<const char*> wanted;
            const std::vector<std::string> levels = ListItems(edition.levelColumns);
            for (const std::string& l : levels) wanted.push_back(l.c_str());
            wanted.push_back(edition.nameColumn);
            const Columns spread = FindColumns(positionsBook, wanted, "positions");
            const Sheet& sheet = *spread.sheet;
            const std::string prefix = edition.sectionPrefix ? edition.sectionPrefix : "";
            for (std::size_t r = spread.headingRow + 1; r < sheet.rows.size(); ++r) {
                if (RowEmpty(sheet.rows[r])) continue;
                const std::string where = positionsBook.Where(sheet, sheet.numbers[r]);
                const int nameColumn = spread.index.back();
                std::string name = Cell1250(positionsBook, sheet, r, nameColumn, "name", 8192);
                const std::string first = Cell1250(positionsBook, sheet, r, spread.index[0], "symbol", 64);
                if (!prefix.empty() && first.rfind(prefix + " ", 0) == 0) {
                    // A section: its letter after the word, its name in the
                    // row's first other cell that holds one.
                    for (std::size_t k = 0; name.empty() && k < sheet.rows[r].size(); ++k)
                        if (static_cast<int>(k) != spread.index[0])
                            name = Cell1250(positionsBook, sheet, r, static_cast<int>(k), "name", 8192);
                    entries.push_back({Trimmed(first.substr(prefix.size() + 1)), name, "-", where});
                    continue;
                }
                for (std::size_t l = 0; l < levels.size(); ++l) {
                    const std::string symbol = Cell1250(positionsBook, sheet, r, spread.index[l], "symbol", 32);
                    if (!symbol.empty()) entries.push_back({symbol, name, "-", where});
                }
            }
        }
        ImageWriter w(data::kImageVersion, positionFields);
        std::int32_t chain[16] = {};
        std::int32_t id = 0;
        std::string lastSymbol, lastName;
        for (const Entry& entry : entries) {
            const std::string& where = entry.where;
            const std::string& symbol = entry.symbol;
            if (edition.skipSymbol && symbol == edition.skipSymbol) continue;
            const std::string& name = entry.name;
            if (symbol.empty()) throw SourceError(where + ": a row without a symbol");
            if (edition.positionsRepeat && symbol == lastSymbol) {
                if (name != lastName)
                    throw SourceError(where + ": the symbol \"" + symbol + "\" stands again with another name");
                continue;
            }
            if (name.empty()) throw SourceError(where + ": the name of symbol \"" + symbol + "\" is empty");
            const int level = SymbolShapeLevel(edition.shapes, symbol);
            if (level == 0 || level >= 16)
                throw SourceError(where + ": the symbol \"" + symbol + "\" has none of the shapes " + edition.shapes);
            if (entry.level != "-") {
                const std::string& given = entry.level;
                if (given != std::to_string(level))
                    throw SourceError(where + ": the symbol \"" + symbol + "\" is of level " + std::to_string(level) +
                                      ", not \"" + given + "\"");
            }
            if (!symbols.insert(symbol).second) throw SourceError(where + ": duplicate symbol \"" + symbol + "\"");
            // The rows stand in the tree's pre-order: the parent is the last
            // position one level up.
            std::int32_t parent = 0;
            if (level > 1) {
                parent = chain[level - 1];
                if (parent == 0)
                    throw SourceError(where + ": the symbol \"" + symbol + "\" comes with no position of level " +
                                      std::to_string(level - 1) + " before it");
            }
            chain[level] = ++id;
            for (int l = level + 1; l < 16; ++l) chain[l] = 0;
            w.BeginRecord();
            w.PutInteger(id);
            w.PutInteger(parent);
            w.PutText(symbol);
            w.PutText(name);
            w.PutText("");
            w.EndRecord();
            lastSymbol = symbol;
            lastName = name;
        }
        if (id == 0) throw SourceError(positionsBook.file + ": the positions' sheet has no rows");
        images.positions = std::move(w).Finish();
    }
    {
        const Columns c = FindColumns(keyBook, {edition.keyCodeColumn, edition.keyPreviousColumn, edition.keyNoteColumn},
                                      "key");
        const Sheet& sheet = *c.sheet;
        struct Pair { std::string code, previous, note; std::size_t row; };
        std::vector<Pair> pairs;
        for (std::size_t r = c.headingRow + 1; r < sheet.rows.size(); ++r) {
            if (RowEmpty(sheet.rows[r])) continue;
            const std::string where = keyBook.Where(sheet, sheet.numbers[r]);
            Pair p{Cell1250(keyBook, sheet, r, c.index[0], "code", keyFields[0].size),
                   Cell1250(keyBook, sheet, r, c.index[1], "previous code", keyFields[1].size),
                   edition.keyNoteField ? Cell1250(keyBook, sheet, r, c.index[2], "note", keyFields[2].size) : "",
                   r};
            if (edition.skipSymbol && p.previous == edition.skipSymbol) p.previous.clear();
            // A pair with no code of this edition lists nothing here.
            if (p.code.empty() || (edition.skipSymbol && p.code == edition.skipSymbol)) continue;
            if (!symbols.count(p.code))
                throw SourceError(where + ": the code \"" + p.code + "\" is not a symbol of the classification");
            pairs.push_back(std::move(p));
        }
        // In order of this edition's code, then the previous one's, for
        // the look-ups; the file's order within.
        std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
            return std::tie(a.code, a.previous) < std::tie(b.code, b.previous);
        });
        ImageWriter w(data::kImageVersion, keyFields);
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const Pair& p = pairs[i];
            if (i > 0 && p.code == pairs[i - 1].code && p.previous == pairs[i - 1].previous)
                throw SourceError(keyBook.Where(sheet, sheet.numbers[p.row]) + ": duplicate pair \"" + p.code +
                                  "\", \"" + p.previous + "\"");
            w.BeginRecord();
            w.PutText(p.code);
            w.PutText(p.previous);
            if (edition.keyNoteField) w.PutText(p.note);
            w.EndRecord();
        }
        images.key = std::move(w).Finish();
    }
    return images;
}

Images ConvertEditionSources(const EditionInfo& edition, const std::filesystem::path& positions,
                             const std::string& positionsBytes, const std::filesystem::path& key,
                             const std::string& keyBytes) {
    if (!edition.byHeadings)
        return ConvertSources(positionsBytes, ShownPath(positions), keyBytes, ShownPath(key), edition);
    const Workbook positionsBook = ReadWorkbook(positions, positionsBytes, ShownPath(positions));
    // One file may hold both (a key whose one side is the positions).
    if (positions == key) return ConvertWorkbooks(positionsBook, positionsBook, edition);
    return ConvertWorkbooks(positionsBook, ReadWorkbook(key, keyBytes, ShownPath(key)), edition);
}

std::string ShownPath(std::filesystem::path path) {
    const std::u8string name = path.make_preferred().u8string();
    return {name.begin(), name.end()};
}

std::string ReadSourceFile(const std::filesystem::path& path) {
    const std::string name = ShownPath(path);
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) throw SourceError(name + ": a folder, not a file");
    if (!std::filesystem::exists(path, ec)) throw SourceError(name + ": no such file");
    // Only a regular file is read: a named pipe would hold the start for
    // ever waiting for a writer, and is refused without being waited on.
    std::string text;
    if (const FileError e = ReadRegularFile(path, text)) {
        if (e.notRegular) throw SourceError(name + ": not a regular file (a named pipe or a device); the data must be plain files");
        throw SourceError(name + ": cannot open the file (" + e.Text() + ")");
    }
    return text;
}

Images ConvertFiles(const std::filesystem::path& positions, const std::filesystem::path& key,
                    const EditionInfo& edition) {
    const std::string positionsTsv = ReadSourceFile(positions);
    const std::string keyTsv = ReadSourceFile(key);
    return ConvertEditionSources(edition, positions, positionsTsv, key, keyTsv);
}

namespace {

// The first of the names (";" between) that the folder holds, or nothing.
std::optional<std::filesystem::path> FirstHeld(const std::filesystem::path& folder, std::string_view names) {
    std::error_code ec;
    for (const std::string& name : ListItems(names)) {
        std::vector<std::string> forms;
        if (name.size() > 2 && name.substr(name.size() - 2) == ".*") {
            const std::string stem = name.substr(0, name.size() - 1);
            for (const char* ext : {"xls", "xlsx", "csv", "tsv", "txt"}) forms.push_back(stem + ext);
        } else {
            forms.push_back(name);
        }
        for (const std::string& form : forms) {
            const auto path = folder / std::filesystem::path(std::u8string(form.begin(), form.end()));
            if (std::filesystem::exists(path, ec)) return path;
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<EditionFiles> FolderEditionFiles(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        throw SourceError(ShownPath(folder) + (std::filesystem::exists(folder, ec) ? ": not a folder" : ": no such folder"));
    // The folder's own editions first; a built-in one it describes anew is
    // read as it says.
    std::vector<const EditionInfo*> editions;
    const auto manifest = folder / kFolderManifest;
    if (std::filesystem::exists(manifest, ec)) {
        const std::string text = ReadSourceFile(manifest);
        try {
            editions = AddEditions(text, ShownPath(manifest));
        } catch (const ManifestError& e) {
            throw SourceError(e.what());
        }
    }
    const std::size_t own = editions.size();
    for (const EditionInfo& edition : KnownEditions()) {
        const bool described = std::any_of(editions.begin(), editions.begin() + static_cast<std::ptrdiff_t>(own),
                                            [&](const EditionInfo* e) { return std::string_view(e->id) == edition.id; });
        if (!described) editions.push_back(&edition);
    }
    std::vector<EditionFiles> files;
    for (const EditionInfo* edition : editions) {
        auto positions = FirstHeld(folder, edition->positionsFiles);
        auto key = FirstHeld(folder, edition->keyFiles);
        if (!positions && !key) continue;
        files.push_back({edition, positions.value_or(folder / edition->positionsFile),
                         key.value_or(folder / edition->keyFile)});
    }
    // No edition at all: the default edition's files are missing.
    if (files.empty())
        files.push_back({&DefaultEdition(), folder / DefaultEdition().positionsFile, folder / DefaultEdition().keyFile});
    return files;
}

std::vector<FolderEdition> ConvertFolder(const std::filesystem::path& folder) {
    std::vector<FolderEdition> editions;
    for (const EditionFiles& files : FolderEditionFiles(folder))
        editions.push_back({files.info, ConvertFiles(files.positions, files.key, *files.info)});
    return editions;
}

} // namespace taksor::data

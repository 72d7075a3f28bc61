#include "convert.h"

#include "common/cp1250.h"
#include "common/wholefile.h"
#include "data/edition.h"
#include "data/image.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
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
    return ConvertSources(positionsTsv, ShownPath(positions), keyTsv, ShownPath(key), edition);
}

std::vector<EditionFiles> FolderEditionFiles(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        throw SourceError(ShownPath(folder) + (std::filesystem::exists(folder, ec) ? ": not a folder" : ": no such folder"));
    std::vector<EditionFiles> editions;
    for (const EditionInfo& edition : KnownEditions()) {
        auto positions = folder / edition.positionsFile, key = folder / edition.keyFile;
        if (!std::filesystem::exists(positions, ec) && !std::filesystem::exists(key, ec)) continue;
        editions.push_back({&edition, std::move(positions), std::move(key)});
    }
    // No edition at all: the default edition's files are missing.
    if (editions.empty())
        editions.push_back({&DefaultEdition(), folder / DefaultEdition().positionsFile,
                            folder / DefaultEdition().keyFile});
    return editions;
}

std::vector<FolderEdition> ConvertFolder(const std::filesystem::path& folder) {
    std::vector<FolderEdition> editions;
    for (const EditionFiles& files : FolderEditionFiles(folder))
        editions.push_back({files.info, ConvertFiles(files.positions, files.key, *files.info)});
    return editions;
}

} // namespace taksor::data

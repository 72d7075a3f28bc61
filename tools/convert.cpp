#include "convert.h"

#include "common/cp1250.h"
#include "data/builtin.h"
#include "data/image.h"

#include <set>
#include <sstream>
#include <string_view>
#include <unordered_map>

namespace taksor::tools {
namespace {

using data::ImageWriter;

struct Line {
    std::size_t number;
    std::vector<std::string> cells; // converted to code page 1250
};

[[noreturn]] void Fail(const std::string& file, std::size_t line, const std::string& why) {
    throw SourceError(file + ":" + std::to_string(line) + ": " + why);
}

// Splits the TSV text into lines of cells, checking the header, the column
// count and that every character fits code page 1250.
std::vector<Line> ReadTsv(std::string_view text, const std::string& file, const std::vector<std::string>& header) {
    // Line ends at the very end of the file are not blank rows.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    std::vector<Line> lines;
    std::size_t start = 0, number = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view raw(text.data() + start, end - start);
        start = end + 1;
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

        std::vector<std::string> cells;
        std::size_t cellStart = 0;
        for (;;) {
            const std::size_t tab = raw.find('\t', cellStart);
            const std::string_view cell = raw.substr(cellStart, tab == std::string_view::npos ? std::string_view::npos
                                                                                           : tab - cellStart);
            std::size_t bad = 0;
            auto converted = cp1250::FromUtf8Strict(cell, &bad);
            if (!converted)
                Fail(file, number, "column " + std::to_string(cells.size() + 1) + ", byte " + std::to_string(bad + 1) +
                                       ": a character outside code page 1250 (or malformed UTF-8)");
            cells.push_back(std::move(*converted));
            if (tab == std::string_view::npos) break;
            cellStart = tab + 1;
        }
        if (cells.size() != header.size())
            Fail(file, number, "expected " + std::to_string(header.size()) + " tab-separated columns, found " +
                                   std::to_string(cells.size()));
        if (number == 1) {
            if (cells != header) Fail(file, number, "the header must name the columns " + header[0] + ", " + header[1]);
            continue;
        }
        lines.push_back({number, std::move(cells)});
    }
    if (number == 0) Fail(file, 1, "the file is empty");
    return lines;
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

// The symbol less its last step: "01.11.1" -> "01.11", "01.11" -> "01.1".
std::string ParentSymbol(const std::string& s) {
    if (s.size() <= 2) return {};
    return s.substr(0, s[s.size() - 2] == '.' ? s.size() - 2 : s.size() - 1);
}

std::size_t FieldSize(const std::vector<data::FieldDef>& fields, const std::string& name) {
    for (const auto& f : fields)
        if (f.name == name) return f.size;
    return 0;
}

} // namespace

Images ConvertSources(const std::string& classificationTsv, const std::string& classificationName,
                      const std::string& correspondenceTsv, const std::string& correspondenceName) {
    const auto vt1Fields = data::ClassificationFields();
    const auto vt2Fields = data::CorrespondenceFields();
    Images images;

    // The classification: ids in stored order, parents from the symbols.
    std::unordered_map<std::string, std::int32_t> idOf;
    {
        const std::string& file = classificationName;
        ImageWriter w(data::kImageVersion, vt1Fields);
        std::string previous;
        std::int32_t id = 0;
        for (const Line& l : ReadTsv(classificationTsv, file, {"symbol", "desc"})) {
            const std::string& symbol = l.cells[0];
            const std::string& desc = l.cells[1];
            CheckLength(file, l.number, "symbol", symbol, FieldSize(vt1Fields, "symbol"));
            CheckLength(file, l.number, "description", desc, FieldSize(vt1Fields, "desc"));
            if (!IsSymbolShape(symbol)) Fail(file, l.number, "the symbol \"" + symbol + "\" has no known shape");
            if (idOf.count(symbol)) Fail(file, l.number, "duplicate symbol \"" + symbol + "\"");
            if (!previous.empty() && symbol < previous)
                Fail(file, l.number, "symbol \"" + symbol + "\" is out of order (after \"" + previous + "\")");
            std::int32_t parent = 0;
            if (const std::string p = ParentSymbol(symbol); !p.empty()) {
                const auto it = idOf.find(p);
                if (it == idOf.end())
                    Fail(file, l.number, "the parent \"" + p + "\" of symbol \"" + symbol + "\" is missing");
                parent = it->second;
            }
            idOf[symbol] = ++id;
            w.AddRecord({ImageWriter::Integer(id), ImageWriter::Integer(parent), ImageWriter::Text(symbol),
                         ImageWriter::Text(desc), ImageWriter::Text("")});
            previous = symbol;
        }
        images.classification = w.Finish();
    }

    // The key to the 2004 edition, sorted by 2008 code, then 2004 code.
    {
        const std::string& file = correspondenceName;
        ImageWriter w(data::kImageVersion, vt2Fields);
        std::pair<std::string, std::string> previous;
        bool first = true;
        for (const Line& l : ReadTsv(correspondenceTsv, file, {"n8", "n4"})) {
            const std::string& n8 = l.cells[0];
            const std::string& n4 = l.cells[1];
            CheckLength(file, l.number, "2008 code", n8, FieldSize(vt2Fields, "n8"));
            CheckLength(file, l.number, "2004 code", n4, FieldSize(vt2Fields, "n4"));
            if (!n8.empty() && !idOf.count(n8))
                Fail(file, l.number, "the 2008 code \"" + n8 + "\" is not a symbol of the classification");
            const std::pair<std::string, std::string> key{n8, n4};
            if (!first && key == previous) Fail(file, l.number, "duplicate pair \"" + n8 + "\", \"" + n4 + "\"");
            if (!first && key < previous) Fail(file, l.number, "pair \"" + n8 + "\", \"" + n4 + "\" is out of order");
            w.AddRecord({ImageWriter::Text(n8), ImageWriter::Text(n4)});
            previous = key;
            first = false;
        }
        images.correspondence = w.Finish();
    }
    return images;
}

std::string ImagesAsCpp(const Images& images) {
    std::ostringstream out;
    out << "// Generated at build time from the classification data. Do not edit.\n"
           "#include <cstddef>\n\nnamespace taksor::data::generated {\n";
    auto array = [&](const char* name, const std::vector<unsigned char>& bytes) {
        out << "extern const unsigned char " << name << "[];\n";
        out << "extern const std::size_t " << name << "Size;\n";
        out << "const std::size_t " << name << "Size = " << bytes.size() << ";\n";
        out << "alignas(8) const unsigned char " << name << "[] = {";
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (i % 40 == 0) out << '\n';
            out << unsigned(bytes[i]) << ',';
        }
        out << "};\n";
    };
    array("kClassificationImage", images.classification);
    array("kCorrespondenceImage", images.correspondence);
    out << "} // namespace taksor::data::generated\n";
    return out.str();
}

} // namespace taksor::tools

// The readers of the office's files and the conversion by headings. The
// first byte chooses the reader: even, the CSV/TSV reader on the rest; odd,
// the rest written to a file and read as its contents say (.xls with
// FreeXL, .xlsx with minizip and expat, else CSV). Either the reading
// stops with a SourceError naming the file, or its cells hold no tab or
// line break and its rows' numbers rise; then the sheet converted as a PKD
// edition's positions and key either stops with a SourceError naming the
// file, or gives tables that load, with every parent before its child, every
// symbol of a shape, and every pair's code a symbol.
//
// FreeXL is compiled with the fuzzer's instrumentation and our fixes
// (tools/workbook-patches, each found here: texts read past their record,
// a stray pointer in the shared texts, a sheet's second dimension, a
// directory entry's name, a leak on a damaged mini stream, the texts of
// cells outside the sheet or given a value twice, a mini stream read past
// its end, sizes and sector chains in the header trusted).
#include "data/builtin.h"
#include "data/convert.h"
#include "data/sheets.h"
#include "fuzz_check.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <unistd.h>

using namespace taksor;

namespace {

std::filesystem::path ScratchFile() {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("fuzz_sheets-" + std::to_string(getpid()) + ".bin");
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool asFile = (data[0] & 1) != 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    data::Workbook book;
    try {
        if (asFile) {
            {
                std::ofstream out(ScratchFile(), std::ios::binary | std::ios::trunc);
                out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            }
            book = data::ReadWorkbook(ScratchFile(), bytes, "f.bin");
        } else {
            book = data::ReadDelimited(bytes, "f.bin");
        }
    } catch (const data::SourceError& e) {
        FUZZ_CHECK(std::strncmp(e.what(), "f.bin", 5) == 0, "message without the file: %s", e.what());
        return 0;
    }
    for (const data::Sheet& sheet : book.sheets) {
        FUZZ_CHECK(sheet.rows.size() == sheet.numbers.size(), "%zu rows, %zu numbers", sheet.rows.size(),
                   sheet.numbers.size());
        for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
            FUZZ_CHECK(r == 0 || sheet.numbers[r] > sheet.numbers[r - 1], "row numbers do not rise");
            for (const std::string& cell : sheet.rows[r])
                FUZZ_CHECK(cell.find_first_of("\t\r\n") == std::string::npos, "a tab or line break in a cell");
        }
    }
    const data::EditionInfo& edition = *data::FindEdition("pkd2025");
    data::Images images;
    try {
        images = data::ConvertWorkbooks(book, book, edition);
    } catch (const data::SourceError& e) {
        FUZZ_CHECK(std::strncmp(e.what(), "f.bin", 5) == 0, "message without the file: %s", e.what());
        return 0;
    }
    data::Table positions("vt1", data::PositionFields());
    data::Table key("vt2", data::KeyFields(edition));
    positions.LoadFromImage(images.positions); // a damaged image throws: a finding
    key.LoadFromImage(images.key);
    std::set<std::string> symbols;
    for (std::size_t r = 0; r < positions.RowCount(); ++r) {
        const auto id = positions.IntegerAt(0, r), parent = positions.IntegerAt(1, r);
        const std::string symbol(positions.TextAt(2, r));
        FUZZ_CHECK(id == static_cast<std::int32_t>(r + 1), "id %d in row %zu", id, r);
        FUZZ_CHECK(parent >= 0 && parent < id, "row %d has parent %d", id, parent);
        FUZZ_CHECK(data::SymbolShapeLevel(edition.shapes, symbol) > 0, "symbol '%s'", symbol.c_str());
        FUZZ_CHECK(!positions.TextAt(3, r).empty(), "an empty name");
        symbols.insert(symbol);
    }
    for (std::size_t r = 0; r < key.RowCount(); ++r)
        FUZZ_CHECK(symbols.count(std::string(key.TextAt(0, r))), "pair of '%s'", std::string(key.TextAt(0, r)).c_str());
    return 0;
}

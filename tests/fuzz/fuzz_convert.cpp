// The data converter: any two source texts either stop with a SourceError
// naming file and line, or give two images that load into the built-in
// tables and keep the rules the program relies on (ids in order, parents
// before children, symbols in order with their parent's symbol as prefix,
// descriptions not empty and free of control characters, every
// correspondence code a known symbol).
//
// Input: the classification file, byte 0, the correspondence file.
#include "data/convert.h"
#include "data/builtin.h"
#include "fuzz_check.h"

#include <cstring>
#include <unordered_map>

using namespace taksor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::string classification(in.Until('\0'));
    const std::string correspondence(in.Rest());
    data::Images images;
    try {
        images = data::ConvertSources(classification, "a.tsv", correspondence, "b.tsv");
    } catch (const data::SourceError& e) {
        const bool named = std::strncmp(e.what(), "a.tsv:", 6) == 0 || std::strncmp(e.what(), "b.tsv:", 6) == 0;
        FUZZ_CHECK(named, "message without a file: %s", e.what());
        return 0;
    }

    data::Table positions("positions", data::PositionFields());
    data::Table key("key", data::KeyFields(data::DefaultEdition()));
    positions.LoadFromImage(images.positions); // a damaged image throws: a finding
    key.LoadFromImage(images.key);
    const int idField = positions.FieldIndex("id"), parentField = positions.FieldIndex("parent");
    const int symbolField = positions.FieldIndex("symbol"), descField = positions.FieldIndex("desc");
    const int n8Field = key.FieldIndex("n8"), n4Field = key.FieldIndex("n4");

    std::unordered_map<std::string, std::int32_t> idOf;
    std::vector<std::string> symbols{""};
    std::int32_t expectId = 0;
    std::string previous;
    for (std::size_t r = 0; r < positions.RowCount(); ++r) {
        const std::int32_t id = positions.IntegerAt(idField, r), parent = positions.IntegerAt(parentField, r);
        const std::string symbol(positions.TextAt(symbolField, r));
        FUZZ_CHECK(id == ++expectId, "id %d where %d belongs", id, expectId);
        FUZZ_CHECK(parent >= 0 && parent < id, "row %d has parent %d", id, parent);
        FUZZ_CHECK(!symbol.empty() && symbol[0] >= '0' && symbol[0] <= '9', "symbol '%s'", symbol.c_str());
        FUZZ_CHECK(symbol > previous, "'%s' after '%s'", symbol.c_str(), previous.c_str());
        FUZZ_CHECK(symbol.starts_with(symbols[parent]) && symbol.size() > symbols[parent].size(),
                   "'%s' under '%s'", symbol.c_str(), symbols[parent].c_str());
        const std::string desc(positions.TextAt(descField, r));
        FUZZ_CHECK(!desc.empty(), "symbol '%s' has an empty description", symbol.c_str());
        for (const unsigned char c : desc)
            FUZZ_CHECK(c >= 32 && c != 127, "control character %02X in a description", static_cast<unsigned>(c));
        symbols.push_back(symbol);
        idOf.emplace(symbol, id);
        previous = symbol;
    }
    for (std::size_t r = 0; r < key.RowCount(); ++r) {
        const std::string n8(key.TextAt(n8Field, r)), n4(key.TextAt(n4Field, r));
        // Only a row whose two codes are both empty may lack a known code.
        FUZZ_CHECK(n8.empty() ? n4.empty() : idOf.count(n8) == 1, "correspondence row ('%s', '%s')", n8.c_str(),
                   n4.c_str());
    }
    return 0;
}

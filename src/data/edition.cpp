#include "edition.h"

#include <array>

namespace taksor::data {

namespace {

// Adding an edition: its two files in data/ and one line here; the build
// makes its images, and the command line and the window offer it.
constexpr std::array kEditions = {
    EditionInfo{"2008", "PKWiU 2008", "PKWiU 2004", "2008", "2004", "pkwiu2008.tsv", "pkwiu2008-2004.tsv", "n8", "n4",
                "klucz wyprowadzony z tabeli przejścia Eurostatu CPA 2008 – CPA 2002",
                "Klucz 2008 → 2004: Eurostat, tabela CPA 2008 – CPA 2002."},
    EditionInfo{"2015", "PKWiU 2015", "PKWiU 2008", "2015", "2008", "pkwiu2015.tsv", "pkwiu2015-2008.tsv", "n15", "n08",
                "klucz wyprowadzony z tabeli przejścia Eurostatu CPA 2008 – CPA 2.1, nie z klucza GUS; opis w README i w "
                "oknie „O programie”",
                "Klucz 2015 → 2008: wyprowadzony w projekcie Taksor z tabeli przejścia Eurostatu CPA 2008 – CPA 2.1."},
};

} // namespace

std::span<const EditionInfo> KnownEditions() { return kEditions; }

const EditionInfo& DefaultEdition() { return kEditions.front(); }

const EditionInfo* FindEdition(std::string_view id) {
    for (const EditionInfo& e : kEditions)
        if (id == e.id) return &e;
    return nullptr;
}

std::string EditionIds(std::span<const EditionInfo* const> editions) {
    std::string ids;
    for (const EditionInfo* e : editions) ids += (ids.empty() ? "" : ", ") + std::string(e->id);
    return ids;
}

std::vector<FieldDef> PositionFields() {
    return {{"id", FieldType::Integer, 0},
            {"parent", FieldType::Integer, 0},
            {"symbol", FieldType::String, 32},
            {"desc", FieldType::String, 8192},
            {"cn", FieldType::String, 2048}};
}

std::vector<FieldDef> KeyFields(const EditionInfo& edition) {
    return {{edition.keyCodeField, FieldType::String, 16}, {edition.keyPreviousField, FieldType::String, 16}};
}

std::string PositionsTableName(const EditionInfo& edition) { return std::string(edition.name) + " positions"; }

std::string KeyTableName(const EditionInfo& edition) {
    return std::string(edition.name) + " key to " + edition.previousName;
}

Edition::Edition(const EditionSource& source)
    : info_(source.info), positions(PositionsTableName(*info_), PositionFields(), foCaseInsensitive),
      key(KeyTableName(*info_), KeyFields(*info_), foCaseInsensitive) {
    // The images stay for the whole run: the tables read their texts there.
    positions.LoadFromImage(source.images.positions, Table::Storage::Borrow);
    key.LoadFromImage(source.images.key, Table::Storage::Borrow);
}

} // namespace taksor::data

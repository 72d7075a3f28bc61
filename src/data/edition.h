// An edition of the classification: what it is called, the files its data
// comes from, the captions its results are shown under, and its two tables
// (the positions, and the key from its codes to the previous edition's).
#pragma once

#include "table.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace taksor::data {

// The fixed description of an edition. Texts are ASCII, but for the two
// Polish lines on the key (UTF-8) that the window shows.
struct EditionInfo {
    const char* id;               // "2008"
    const char* name;             // "PKWiU 2008"
    const char* previousName;     // "PKWiU 2004"
    const char* codeCaption;      // the column of this edition's codes: "2008"
    const char* previousCaption;  // the column of the previous edition's codes: "2004"
    const char* positionsFile;    // "pkwiu2008.tsv"
    const char* keyFile;          // "pkwiu2008-2004.tsv"
    const char* keyCodeField;     // the key's column of this edition's codes: "n8"
    const char* keyPreviousField; // the key's column of the previous edition's codes: "n4"
    const char* keyOrigin;        // where the key comes from, one line of the key column's hint
    const char* keyNotice;        // a line for the about panel on the key, or nullptr for none
};

// The editions the program knows, the default one first.
std::span<const EditionInfo> KnownEditions();
const EditionInfo& DefaultEdition();
// The edition with this id, or nullptr.
const EditionInfo* FindEdition(std::string_view id);
// The ids joined for a message: "2008, 2015".
std::string EditionIds(std::span<const EditionInfo* const> editions);

// The positions: id, parent, symbol (32), desc (8192), cn (2048).
std::vector<FieldDef> PositionFields();
// The key: this edition's code (16), the previous edition's code (16).
std::vector<FieldDef> KeyFields(const EditionInfo& edition);

// The tables' names, as their messages give them: "PKWiU 2008 positions",
// "PKWiU 2008 key to PKWiU 2004".
std::string PositionsTableName(const EditionInfo& edition);
std::string KeyTableName(const EditionInfo& edition);

// The images an edition's tables are filled from; they must outlive the
// tables, which read their texts there.
struct EditionImages {
    std::span<const unsigned char> positions;
    std::span<const unsigned char> key;
};

// An edition and its images.
struct EditionSource {
    const EditionInfo* info;
    EditionImages images;
};

// An edition with its two tables, filled from their images but not yet open.
class Edition {
public:
    explicit Edition(const EditionSource& source);
    const EditionInfo& Info() const { return *info_; }

private:
    const EditionInfo* info_;

public:
    Table positions;
    Table key;
};

} // namespace taksor::data

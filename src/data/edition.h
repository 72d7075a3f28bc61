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

// The fixed description of an edition, read from the editions' manifest
// (the built-in one, data/editions.ini, or a data folder's). Names and
// captions are ASCII, the lines on the key UTF-8. Optional texts are
// nullptr when not given.
struct EditionInfo {
    const char* id;               // the id kept in settings and caches: "2008" (its alias), "pkd2025"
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
    const char* legalBasis = nullptr; // UTF-8: the act the edition is an annex to ("… (Dz. U. 2008 nr 207 poz. 1293)")
    const char* source = nullptr;     // UTF-8: where its data comes from

    const char* fullId = "";         // the manifest's id: "pkwiu2008", "pkd2025"
    const char* classification = ""; // "PKWiU", "PKD"
    int year = 0;
    const char* previousId = "";  // the id of the edition the key leads to: "pkwiu2004"
    const char* keyNoteField = nullptr; // the key's column of each pair's note ("note"), or nullptr for none
    // Reading the files: "taksor" (the strict TSV of the PKWiU files) or
    // "columns" (columns found by their headings, in TSV, CSV, .xls, .xlsx).
    bool byHeadings = false;
    const char* shapes = "";          // the codes' shapes, one per level ("A dd dd.d"; see SymbolShapeLevel)
    const char* positionsFiles = "";  // every name the positions' file may have, "; " between
    const char* keyFiles = "";        // the same for the key
    const char* levelColumn = nullptr; // the headings (alternatives between ";") of the columns read
    const char* symbolColumn = "";
    const char* nameColumn = "";
    const char* keyCodeColumn = "";
    const char* keyPreviousColumn = "";
    const char* keyNoteColumn = nullptr;
    const char* levelColumns = nullptr;  // or the headings of the levels' columns, one per level after the sections
    const char* sectionPrefix = nullptr; // the word before a section's letter there ("SEKCJA")
    bool positionsRepeat = false; // the positions' file repeats a position on consecutive rows (a key's side)
    const char* skipSymbol = nullptr; // a symbol that marks a row of notes, not a position or pair ("*")
    const char* manifestText = "";    // the edition's section of the manifest, as written
};

// The editions the program knows, the default one first.
std::span<const EditionInfo> KnownEditions();
const EditionInfo& DefaultEdition();
// The edition with this id (its id or its manifest id: "2008" or
// "pkwiu2008"), built in or added, or nullptr. Added editions are found
// first, the one added last before others.
const EditionInfo* FindEdition(std::string_view id);
// The manifest ids joined for a message: "pkwiu2008, pkwiu2015".
std::string EditionIds(std::span<const EditionInfo* const> editions);

// The names a manifest may give an edition.
const std::vector<std::string>& ManifestNames();
// The built-in manifest's text.
std::string_view BuiltinManifest();
// Makes editions of a manifest's text and keeps them for the whole run
// (FindEdition finds them); throws ManifestError naming the file and line of
// a missing or wrong value.
std::vector<const EditionInfo*> AddEditions(std::string_view manifest, const std::string& file);

// The level (1 for the first shape) of a symbol of one of the shapes ("d"
// a digit, "A" a capital letter, anything else itself), or 0 for none.
int SymbolShapeLevel(std::string_view shapes, std::string_view symbol);

// A key's previous code that ends with "*" corresponds only in part
// ("01.11.84.0*"); the note such a pair gets, in code page 1250.
inline constexpr std::string_view kPartNote = "cz\xEA\x9c\x63iowo";
inline bool PartPair(std::string_view previousCode) { return !previousCode.empty() && previousCode.back() == '*'; }
inline std::string_view WithoutPartMark(std::string_view code) {
    return PartPair(code) ? code.substr(0, code.size() - 1) : code;
}

// A pair's note: the key's note, else kPartNote for a partial pair, else
// the empty text.
std::string_view PairNote(std::string_view note, std::string_view previousCode);

// The positions: id, parent, symbol (32), desc (8192), cn (2048).
std::vector<FieldDef> PositionFields();
// The key: this edition's code (16), the previous edition's code (16), and
// where the edition has one, the pair's note (8192).
std::vector<FieldDef> KeyFields(const EditionInfo& edition);

// The tables' names, as their messages give them: "PKWiU 2008 positions",
// "PKWiU 2008 key to PKWiU 2004".
std::string PositionsTableName(const EditionInfo& edition);
std::string KeyTableName(const EditionInfo& edition);

// The images an edition's tables are filled from, and the index of its
// description words (wordforms::Index) where one was made with them (empty
// where none was: it is then made when first needed); they must outlive the
// tables, which read their texts there.
struct EditionImages {
    std::span<const unsigned char> positions;
    std::span<const unsigned char> key;
    std::span<const unsigned char> words = {};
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
    std::span<const unsigned char> wordIndex; // the image of the index of its description words, or empty
};

} // namespace taksor::data

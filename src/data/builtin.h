// The two built-in tables: their field definitions and their images, which
// the build generates from the classification data.
#pragma once

#include "image.h"
#include "table.h"

#include <span>
#include <vector>

namespace taksor::data {

// vt1: id, parent, symbol (32), desc (8192), cn (2048).
std::vector<FieldDef> ClassificationFields();
// vt2: n8 (16), n4 (16).
std::vector<FieldDef> CorrespondenceFields();

// The images built into the program (only the program file and the tests
// link them; the window's library is handed them when it is loaded).
std::span<const unsigned char> ClassificationImage();
std::span<const unsigned char> CorrespondenceImage();

// The images the two tables are filled from: the built-in ones, or those
// converted from a data folder at run time.
struct TableImages {
    std::span<const unsigned char> classification;
    std::span<const unsigned char> correspondence;
};
TableImages BuiltinImages();

// The two tables, filled from their images but not yet open. The tables
// read their texts in the images, which must outlive them.
struct BuiltinTables {
    Table vt1{"vt1", ClassificationFields(), foCaseInsensitive};
    Table vt2{"vt2", CorrespondenceFields(), foCaseInsensitive};
    BuiltinTables(); // from the built-in images
    explicit BuiltinTables(const TableImages& images);
};

} // namespace taksor::data

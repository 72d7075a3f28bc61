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

std::span<const unsigned char> ClassificationImage();
std::span<const unsigned char> CorrespondenceImage();

// The two tables, filled from their images but not yet open.
struct BuiltinTables {
    Table vt1{"vt1", ClassificationFields(), foCaseInsensitive};
    Table vt2{"vt2", CorrespondenceFields(), foCaseInsensitive};
    BuiltinTables();
};

} // namespace taksor::data

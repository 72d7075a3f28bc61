// The records the two tree controls keep per node.
#pragma once

#include <cstdint>
#include <string>

namespace taksor::views {

// A node of the classification tree: the row of its position in the
// edition's positions table, whose texts the tree reads from there (see
// ClassTree), so that the tree holds no copy of them.
struct TTreeNodeData {
    std::int32_t row = -1;
};

// A row of the results table (texts in code page 1250): a code of the
// edition searched, the previous edition's code, the description.
struct TResultRowData {
    std::string code;
    std::string previousCode;
    std::string desc;
};

} // namespace taksor::views

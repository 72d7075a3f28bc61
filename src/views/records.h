// The records the two tree controls keep per node.
#pragma once

#include <cstdint>
#include <string>

namespace taksor::views {

// A node of the classification tree (texts in code page 1250).
struct TTreeNodeData {
    std::int32_t id = 0;
    std::int32_t parent = 0;
    std::string symbol;
    std::string desc;
};

// A row of the results table (texts in code page 1250): a code of the
// edition searched, the previous edition's code, the description.
struct TResultRowData {
    std::string code;
    std::string previousCode;
    std::string desc;
    // Found through the key: its previous edition's code matched a code
    // search (the search's block 1).
    bool foundThroughKey = false;
};

} // namespace taksor::views

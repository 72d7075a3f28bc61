// The record the classification tree keeps per node.
#pragma once

#include <cstdint>

namespace taksor::tree {

// A node of the classification tree: the row of its position in the
// edition's positions table, whose texts the tree reads from there (see
// ClassTree), so that the tree holds no copy of them.
struct TreeNodeData {
    std::int32_t row = -1;
};

} // namespace taksor::tree

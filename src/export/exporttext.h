// The texts of the tree exports, and lines joined into one text.
#pragma once

#include "printers.h"
#include "tree/classtree.h"

#include <string>
#include <string_view>
#include <vector>

namespace taksor::exporting {

// "%s%s\t%s" (two blanks per level, symbol, description) for every node
// whose parent is marked open; top-level nodes always. Only the parent's
// mark counts, not whether the node can be seen.
std::vector<std::string> TreeLines(const tree::ClassTree& tree);
// The same lines, handed out one by one.
void PrintTree(const tree::ClassTree& tree, const LineOut& out);

// Every line followed by the line end, the last one included.
std::string JoinLines(const std::vector<std::string>& lines, std::string_view lineEnd);

} // namespace taksor::exporting

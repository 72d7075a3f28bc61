// The texts of the table and tree exports.
#pragma once

#include "printers.h"
#include "views/classtree.h"

#include <string>
#include <string_view>
#include <vector>

namespace taksor::exporting {

// "%s\t%s\t%s" per row of the results table, in order.
std::vector<std::string> TableLines(const views::ResultRows& rows);

// "%s%s\t%s" (two blanks per level, symbol, description) for every node
// whose parent is marked open; top-level nodes always. Only the parent's
// mark counts, not whether the node can be seen.
std::vector<std::string> TreeLines(const views::ClassTree& tree);
// The same lines, handed out one by one.
void PrintTree(const views::ClassTree& tree, const LineOut& out);

// Every line followed by the line end, the last one included.
std::string JoinLines(const std::vector<std::string>& lines, std::string_view lineEnd);

} // namespace taksor::exporting

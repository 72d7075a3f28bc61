/*
 * Walks a class tree node by node, handing its lines to a callback or collecting copies of them
 * that can then be joined.
 */
#include "exporttext.h"

#include "printers.h"

namespace taksor::exporting {

std::vector<std::string> TreeLines(const tree::ClassTree& tree) {
    std::vector<std::string> lines;
    PrintTree(tree, [&](const std::string& line) { lines.push_back(line); });
    return lines;
}

void PrintTree(const tree::ClassTree& tree, const LineOut& out) {
    std::string line;
    for (tree::Node n = tree.GetFirst(); n != tree::kNoNode; n = tree.GetNext(n)) {
        const tree::Node parent = tree.Parent(n);
        // With A closed and its child B open, B is skipped but B's children are still printed.
        if (parent != tree::kNoNode && !tree.Expanded(parent)) continue;
        FormatTreeLine(line, tree.GetNodeLevel(n), tree.Symbol(n), tree.Desc(n));
        out(line);
    }
}

std::string JoinLines(const std::vector<std::string>& lines, std::string_view lineEnd) {
    std::size_t size = 0;
    // The exact size, so the appends below need no reallocation: "ab" and "c" with CR LF make 7
    // bytes.
    for (const auto& l : lines) size += l.size() + lineEnd.size();
    std::string text;
    text.reserve(size);
    for (const auto& l : lines) {
        text += l;
        text += lineEnd;
    }
    return text;
}

} // namespace taksor::exporting

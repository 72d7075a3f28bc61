#include "exporttext.h"

namespace taksor::exporting {

std::vector<std::string> TableLines(const views::ResultRows& rows) {
    std::vector<std::string> lines;
    lines.reserve(rows.TotalCount());
    for (views::Node n = rows.GetFirst(); n != views::kNoNode; n = rows.GetNext(n)) {
        const auto& r = rows.Data(n);
        lines.push_back(r.code2008 + '\t' + r.code2004 + '\t' + r.desc);
    }
    return lines;
}

std::vector<std::string> TreeLines(const views::ClassTree& tree) {
    std::vector<std::string> lines;
    for (views::Node n = tree.GetFirst(); n != views::kNoNode; n = tree.GetNext(n)) {
        const views::Node parent = tree.Parent(n);
        if (parent != views::kNoNode && !tree.Expanded(parent)) continue;
        const auto& r = tree.Data(n);
        lines.push_back(std::string(2 * tree.GetNodeLevel(n), ' ') + r.symbol + '\t' + r.desc);
    }
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines, std::string_view lineEnd) {
    std::size_t size = 0;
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

#include "classtree.h"

#include "data/table.h"

namespace taksor::views {

void FillTree(data::Table& table, ClassTree& tree) {
    tree.BeginUpdate();
    for (table.First(); !table.Eof(); table.Next()) {
        const std::int32_t parent = table.FieldInteger("parent");
        const Node node = tree.AddChild(FindNodeById(tree, parent));
        tree.InitNode(node);
        TTreeNodeData& rec = tree.Data(node);
        rec.id = table.FieldInteger("id");
        rec.parent = parent;
        rec.symbol = table.FieldText("symbol");
        rec.desc = table.FieldText("desc");
    }
    tree.EndUpdate();
}

Node FindNodeById(const ClassTree& tree, std::int32_t id) {
    if (id == 0) return kNoNode;
    for (Node n = tree.GetLast(); n != kNoNode; n = tree.GetPrevious(n))
        if (tree.Data(n).id == id) return n;
    return kNoNode;
}

Node FindNodeBySymbol(const ClassTree& tree, std::string_view code) {
    if (code.empty()) return kNoNode;
    for (Node n = tree.GetFirst(); n != kNoNode; n = tree.GetNext(n))
        if (tree.Data(n).symbol == code) return n;
    return kNoNode;
}

std::string NodePath(const ClassTree& tree, Node node) {
    std::string path;
    for (Node n = node; n != kNoNode; n = tree.Parent(n))
        path.insert(0, path.empty() ? tree.Data(n).symbol : tree.Data(n).symbol + " \x9B ");
    return path;
}

} // namespace taksor::views

#include "classtree.h"

#include "data/table.h"

#include <algorithm>
#include <unordered_map>

namespace taksor::views {

namespace {

// Adds one node per row, each the last child of the latest earlier node
// with its parent's id; row(add) hands each row's fields to add until it
// returns false.
template <class Rows>
void AddRows(ClassTree& tree, std::size_t rows, Rows forEachRow) {
    // Nodes already in the tree, by id: the node and how many share the id.
    // An id held by one node is found at once; only an id held by several
    // needs the backward walk that picks the latest of them.
    struct Seen { Node node; int count; };
    std::unordered_map<std::int32_t, Seen> byId;
    for (Node n = 0; n < tree.TotalCount(); ++n) {
        auto [it, added] = byId.try_emplace(tree.Data(n).id, Seen{n, 0});
        ++it->second.count;
    }
    byId.reserve(byId.size() + rows);
    tree.BeginUpdate();
    forEachRow([&](std::int32_t id, std::int32_t parent, std::string_view symbol, std::string_view desc) {
        Node parentNode = kNoNode;
        if (parent != 0) {
            const auto it = byId.find(parent);
            if (it != byId.end()) parentNode = it->second.count == 1 ? it->second.node : FindNodeById(tree, parent);
        }
        const Node node = tree.AddChild(parentNode);
        tree.InitNode(node);
        TTreeNodeData& rec = tree.Data(node);
        rec.id = id;
        rec.parent = parent;
        rec.symbol = symbol;
        rec.desc = desc;
        auto [it, added] = byId.try_emplace(rec.id, Seen{node, 0});
        ++it->second.count;
    });
    tree.EndUpdate();
}

} // namespace

void FillTree(data::Table& table, ClassTree& tree) {
    const int idField = table.FieldIndex("id"), parentField = table.FieldIndex("parent");
    const int symbolField = table.FieldIndex("symbol"), descField = table.FieldIndex("desc");
    AddRows(tree, static_cast<std::size_t>(std::max(0, table.RecordCount())), [&](auto add) {
        for (table.First(); !table.Eof(); table.Next())
            add(table.FieldInteger(idField), table.FieldInteger(parentField), table.FieldView(symbolField),
                table.FieldView(descField));
    });
}

bool FillTreeFromAllRows(const data::Table& table, ClassTree& tree, const std::atomic<bool>& stop) {
    const int idField = table.FieldIndex("id"), parentField = table.FieldIndex("parent");
    const int symbolField = table.FieldIndex("symbol"), descField = table.FieldIndex("desc");
    const std::size_t rows = table.RowCount();
    bool whole = true;
    AddRows(tree, rows, [&](auto add) {
        for (std::size_t r = 0; r < rows; ++r) {
            if (r % 4096 == 0 && stop.load(std::memory_order_relaxed)) {
                whole = false;
                return;
            }
            add(table.IntegerAt(idField, r), table.IntegerAt(parentField, r), table.TextAt(symbolField, r),
                table.TextAt(descField, r));
        }
    });
    return whole;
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

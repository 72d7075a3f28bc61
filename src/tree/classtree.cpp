#include "classtree.h"

#include "data/table.h"

#include <algorithm>
#include <unordered_map>

namespace taksor::tree {

namespace {

// Adds one node per row, each the last child of the latest earlier node
// with its parent's id; forEachRow(add) hands each row's number, id and
// parent's id to add until it returns.
template <class Rows>
void AddRows(const data::Table& table, ClassTree& tree, std::size_t rows, Rows forEachRow) {
    if (tree.Source() != &table) {
        tree.Clear();
        tree.SetSource(table);
    }
    // Nodes already in the tree, by id: the node and how many share the id.
    // An id held by one node is found at once; only an id held by several
    // needs the backward walk that picks the latest of them.
    struct Seen { Node node; int count; };
    std::unordered_map<std::int32_t, Seen> byId;
    for (Node n = 0; n < tree.TotalCount(); ++n) {
        auto [it, added] = byId.try_emplace(tree.Id(n), Seen{n, 0});
        ++it->second.count;
    }
    byId.reserve(byId.size() + rows);
    tree.BeginUpdate();
    forEachRow([&](std::size_t row, std::int32_t id, std::int32_t parent) {
        Node parentNode = kNoNode;
        if (parent != 0) {
            const auto it = byId.find(parent);
            if (it != byId.end()) parentNode = it->second.count == 1 ? it->second.node : FindNodeById(tree, parent);
        }
        const Node node = tree.AddChild(parentNode);
        tree.InitNode(node);
        tree.Data(node).row = static_cast<std::int32_t>(row);
        auto [it, added] = byId.try_emplace(id, Seen{node, 0});
        ++it->second.count;
    });
    tree.EndUpdate();
}

} // namespace

void ClassTree::SetSource(const data::Table& table) {
    table_ = &table;
    idField_ = table.FieldIndex("id");
    parentField_ = table.FieldIndex("parent");
    symbolField_ = table.FieldIndex("symbol");
    descField_ = table.FieldIndex("desc");
}

std::string_view ClassTree::Text(int field, Node n) const {
    return table_->TextAt(field, static_cast<std::size_t>(Data(n).row));
}

std::int32_t ClassTree::Id(Node n) const { return table_->IntegerAt(idField_, static_cast<std::size_t>(Data(n).row)); }

std::int32_t ClassTree::ParentId(Node n) const {
    return table_->IntegerAt(parentField_, static_cast<std::size_t>(Data(n).row));
}

void FillTree(const data::Table& table, ClassTree& tree) {
    const std::atomic<bool> never{false};
    FillTreeFromAllRows(table, tree, never);
}

bool FillTreeFromAllRows(const data::Table& table, ClassTree& tree, const std::atomic<bool>& stop) {
    const int idField = table.FieldIndex("id"), parentField = table.FieldIndex("parent");
    const std::size_t rows = table.RowCount();
    bool whole = true;
    AddRows(table, tree, rows, [&](auto add) {
        for (std::size_t r = 0; r < rows; ++r) {
            if (r % 4096 == 0 && stop.load(std::memory_order_relaxed)) {
                whole = false;
                return;
            }
            add(r, table.IntegerAt(idField, r), table.IntegerAt(parentField, r));
        }
    });
    return whole;
}

Node FindNodeById(const ClassTree& tree, std::int32_t id) {
    if (id == 0) return kNoNode;
    for (Node n = tree.GetLast(); n != kNoNode; n = tree.GetPrevious(n))
        if (tree.Id(n) == id) return n;
    return kNoNode;
}

Node FindNodeBySymbol(const ClassTree& tree, std::string_view code) {
    if (code.empty()) return kNoNode;
    for (Node n = tree.GetFirst(); n != kNoNode; n = tree.GetNext(n))
        if (tree.Symbol(n) == code) return n;
    return kNoNode;
}

std::string NodePath(const ClassTree& tree, Node node) {
    std::string path;
    for (Node n = node; n != kNoNode; n = tree.Parent(n)) {
        if (!path.empty()) path.insert(0, " \x9B ");
        path.insert(0, tree.Symbol(n));
    }
    return path;
}

} // namespace taksor::tree

// Building and searching the classification tree's node store.
#pragma once

#include "records.h"
#include "treestore.h"

#include <atomic>
#include <string>
#include <string_view>
#include <utility>

namespace taksor::data { class Table; }

namespace taksor::tree {

// The classification tree's nodes, each a reference to a row of a positions
// table: the texts, the id and the parent's id are read from the table when
// asked for. The table must outlive the tree (or its next fill), and its
// rows must not change meanwhile.
class ClassTree : public TreeStore<TreeNodeData> {
public:
    // The table the nodes' rows belong to, null before the first fill.
    const data::Table* Source() const { return table_; }
    // Makes the nodes' rows those of this table (the fills do it).
    void SetSource(const data::Table& table);

    std::string_view Symbol(Node n) const { return Text(symbolField_, n); }
    std::string_view Desc(Node n) const { return Text(descField_, n); }
    std::int32_t Id(Node n) const;
    std::int32_t ParentId(Node n) const;

    // Exchanges the nodes, their records and their table with another tree
    // (not the hooks).
    void Swap(ClassTree& other) noexcept {
        TreeStore<TreeNodeData>::Swap(other);
        std::swap(table_, other.table_);
        std::swap(idField_, other.idField_);
        std::swap(parentField_, other.parentField_);
        std::swap(symbolField_, other.symbolField_);
        std::swap(descField_, other.descField_);
    }

private:
    std::string_view Text(int field, Node n) const;

    const data::Table* table_ = nullptr;
    int idField_ = -1, parentField_ = -1, symbolField_ = -1, descField_ = -1;
};

// One node per row of the table, in one update bracket. Each row becomes
// the last child of the latest earlier node with its parent's id, or a
// top-level node when there is none. The rows are added to the tree's
// nodes when they are of the same table; the nodes of another table go
// first.
void FillTree(const data::Table& table, ClassTree& tree);
// The same on any thread (the table is only read). Stops, with the tree
// part-filled, when stop turns true; returns whether it filled the whole
// tree.
bool FillTreeFromAllRows(const data::Table& table, ClassTree& tree, const std::atomic<bool>& stop);

// The latest node with this id (a backward walk from the last node), or
// kNoNode; id 0 finds nothing.
Node FindNodeById(const ClassTree& tree, std::int32_t id);

// The first node in pre-order with exactly this symbol, or kNoNode.
Node FindNodeBySymbol(const ClassTree& tree, std::string_view code);

// The symbols from the node's top-level ancestor down to the node, joined
// by " › " (code page 1250 byte 0x9B): "01 › 01.1 › 01.11".
std::string NodePath(const ClassTree& tree, Node node);

// Opens the node and every node above it, up to its top-level ancestor.
// Works on the store and on the tree control alike.
template <class Tree>
void ExpandPath(Tree& tree, Node node) {
    for (Node n = node; n != kNoNode; n = tree.Parent(n)) tree.SetExpanded(n, true);
}

} // namespace taksor::tree

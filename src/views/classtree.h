// Building and searching the classification tree's node store.
#pragma once

#include "records.h"
#include "treestore.h"

#include <atomic>
#include <string>
#include <string_view>

namespace taksor::data { class Table; }

namespace taksor::views {

using ClassTree = TreeStore<TTreeNodeData>;
using ResultRows = TreeStore<TResultRowData>;

// One node per row of the table, in one update bracket. Each row becomes
// the last child of the latest earlier node with its parent's id, or a
// top-level node when there is none.
void FillTree(data::Table& table, ClassTree& tree);
// The same from every row of the table, filtered or not, read by row
// number only: safe beside a thread that filters the table or moves its
// cursor. Stops, with the tree part-filled, when stop turns true; returns
// whether it filled the whole tree.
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

} // namespace taksor::views

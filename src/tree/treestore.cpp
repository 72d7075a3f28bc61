/*
 * Keeps the tree in one flat vector, where a node is its position and names its parent and
 * children by number. Nodes are only appended here and go all at once, so a number and its stored
 * index among the siblings hold until the structure is cleared or swapped. Both walks need no
 * stack, since they climb by the parent link and step sideways by that index.
 */
#include "treestore.h"

namespace taksor::tree {

Node TreeStructure::AddChild(Node parent) {
    const Node n = static_cast<Node>(nodes_.size());
    Item item;
    item.parent = parent;
    auto& siblings = parent == kNoNode ? top_ : nodes_[parent].children;
    item.index = static_cast<int>(siblings.size());
    siblings.push_back(n);
    // Pushed last: siblings may refer into nodes_, and growing the vector can move the items it
    // refers to.
    nodes_.push_back(std::move(item));
    return n;
}

Node TreeStructure::GetNext(Node n) const {
    if (n == kNoNode) return kNoNode;
    if (!nodes_[n].children.empty()) return nodes_[n].children.front();
    while (n != kNoNode) {
        const auto& siblings = ChildrenOf(nodes_[n].parent);
        const auto next = static_cast<std::size_t>(nodes_[n].index) + 1;
        if (next < siblings.size()) return siblings[next];
        n = nodes_[n].parent;
    }
    return kNoNode;
}

Node TreeStructure::DeepestLast(Node n) const {
    while (!nodes_[n].children.empty()) n = nodes_[n].children.back();
    return n;
}

Node TreeStructure::GetLast() const {
    return top_.empty() ? kNoNode : DeepestLast(top_.back());
}

Node TreeStructure::GetPrevious(Node n) const {
    if (n == kNoNode) return kNoNode;
    const int index = nodes_[n].index;
    if (index > 0) return DeepestLast(ChildrenOf(nodes_[n].parent)[index - 1]);
    return nodes_[n].parent;
}

int TreeStructure::GetNodeLevel(Node n) const {
    int level = 0;
    for (Node p = nodes_[n].parent; p != kNoNode; p = nodes_[p].parent) ++level;
    return level;
}

void TreeStructure::FullExpand() {
    for (auto& item : nodes_) item.expanded = true;
}

void TreeStructure::FullCollapse() {
    for (auto& item : nodes_) item.expanded = false;
}

bool TreeStructure::EndUpdate() {
    // An unmatched call returns false and leaves the count at 0.
    if (updateCount_ == 0) return false;
    return --updateCount_ == 0;
}

void TreeStructure::ClearStructure() {
    nodes_.clear();
    top_.clear();
}

} // namespace taksor::tree

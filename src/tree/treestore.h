// The node store behind the tree control: nodes with parent/child links, an
// open mark each and one record per node, in plain C++ so that the tree's
// logic (traversal, open marks, export) runs and is tested without a window.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace taksor::tree {

using Node = std::int32_t;
inline constexpr Node kNoNode = -1;

// Structure and open marks, independent of the record type; the Qt model
// adapter works on this part.
class TreeStructure {
public:
    // Appends a node as the last child of parent (kNoNode: last top-level).
    Node AddChild(Node parent);

    Node Parent(Node n) const { return nodes_[n].parent; }
    int ChildCount(Node parent) const { return static_cast<int>(ChildrenOf(parent).size()); }
    Node Child(Node parent, int row) const { return ChildrenOf(parent)[row]; }
    int IndexInParent(Node n) const { return nodes_[n].index; }
    bool HasChildren(Node n) const { return !nodes_[n].children.empty(); }

    // Pre-order traversal over the whole tree, through closed branches.
    Node GetFirst() const { return top_.empty() ? kNoNode : top_.front(); }
    Node GetNext(Node n) const;
    Node GetLast() const;
    Node GetPrevious(Node n) const;

    int TotalCount() const { return static_cast<int>(nodes_.size()); }
    int GetNodeLevel(Node n) const;

    // Open marks. Closing a node keeps the marks of the nodes below it.
    bool Expanded(Node n) const { return nodes_[n].expanded; }
    void SetExpanded(Node n, bool open) { nodes_[n].expanded = open; }
    void FullExpand();
    void FullCollapse();

    // Counted update bracket; the view lays out once when it closes.
    void BeginUpdate() { ++updateCount_; }
    bool EndUpdate(); // true when the outermost bracket closed
    bool Updating() const { return updateCount_ > 0; }

protected:
    void ClearStructure();
    // Exchanges the nodes and open marks (not the update bracket).
    void SwapStructure(TreeStructure& other) noexcept {
        nodes_.swap(other.nodes_);
        top_.swap(other.top_);
    }

private:
    struct Item {
        Node parent = kNoNode;
        int index = 0; // position among its siblings
        bool expanded = false;
        std::vector<Node> children;
    };
    const std::vector<Node>& ChildrenOf(Node parent) const { return parent == kNoNode ? top_ : nodes_[parent].children; }
    Node DeepestLast(Node n) const;

    std::vector<Item> nodes_;
    std::vector<Node> top_;
    int updateCount_ = 0;
};

// The store with one Record per node. OnInitNode runs once per node when it
// is initialised; OnFreeNode before a node goes away.
template <class Record>
class TreeStore : public TreeStructure {
public:
    std::function<void(Node, Record&)> OnInitNode;
    std::function<void(Node, Record&)> OnFreeNode;

    ~TreeStore() { Clear(); }

    Node AddChild(Node parent) {
        const Node n = TreeStructure::AddChild(parent);
        records_.emplace_back();
        initialised_.push_back(false);
        return n;
    }

    // Initialises a node that is not yet initialised (not recursive).
    void InitNode(Node n) {
        if (initialised_[n]) return;
        initialised_[n] = true;
        if (OnInitNode) OnInitNode(n, records_[n]);
    }

    Record& Data(Node n) { return records_[n]; }
    const Record& Data(Node n) const { return records_[n]; }

    // Exchanges the nodes and their records with another store (not the
    // hooks): a store filled elsewhere takes this one's place at once.
    void Swap(TreeStore& other) noexcept {
        SwapStructure(other);
        records_.swap(other.records_);
        initialised_.swap(other.initialised_);
    }

    // Frees every node through OnFreeNode.
    void Clear() {
        if (OnFreeNode)
            for (Node n = 0; n < static_cast<Node>(records_.size()); ++n) OnFreeNode(n, records_[n]);
        records_.clear();
        initialised_.clear();
        ClearStructure();
    }

private:
    std::vector<Record> records_;
    std::vector<bool> initialised_;
};

} // namespace taksor::tree

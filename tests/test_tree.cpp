// The tree's node store, the classification tree built from a table, and
// the table and tree export texts.
#include "data/builtin.h"
#include "data/image.h"
#include "export/exporttext.h"
#include "tree/classtree.h"

#include <gtest/gtest.h>

#include <functional>

using namespace taksor;
using tree::kNoNode;
using tree::Node;
using W = data::ImageWriter;

namespace {

// A table of (id, parent, symbol) rows with the classification's fields.
struct RowsTable {
    data::Table t{"vt1", data::PositionFields()};
    // Each row goes through an image in memory, the way the table takes its data. The description
    // is made from the symbol, so row "A1" carries "dA1", and the last field stays empty.
    RowsTable(std::initializer_list<std::tuple<int, int, const char*>> rows) {
        W w(3, data::PositionFields());
        for (auto [id, parent, symbol] : rows)
            w.AddRecord({W::Integer(id), W::Integer(parent), W::Text(symbol), W::Text(std::string("d") + symbol), W::Text("")});
        const auto img = w.Finish();
        t.LoadFromImage(img);
    }
};

// The check for kNoNode comes first, so a missing node turns into the text "none" and the tree is
// not asked for its symbol.
std::string Symbol(const tree::ClassTree& tree, Node n) { return n == kNoNode ? "none" : std::string(tree.Symbol(n)); }

// Only the parent found is checked for kNoNode, not n itself, so n has to be a node of the tree. A
// top-level node gives "none".
std::string Parent(const tree::ClassTree& tree, Node n) { return Symbol(tree, tree.Parent(n)); }

// Lists the symbols in the order GetNext visits them, a node before its children. An empty tree
// gives an empty list, as GetFirst is then kNoNode.
std::vector<std::string> PreOrder(const tree::ClassTree& tree) {
    std::vector<std::string> out;
    for (Node n = tree.GetFirst(); n != kNoNode; n = tree.GetNext(n)) out.push_back(Symbol(tree, n));
    return out;
}

} // namespace

TEST(ClassTree, ParentsAreFoundBackwardsAndMissingOnesGiveTopLevelNodes) {
    RowsTable rows{
        {1, 0, "A"},
        {2, 1, "A1"},
        {3, 2, "A11"},
        {4, 1, "A2"},
        {5, 9, "orphan"},   // parent 9 exists only later
        {9, 0, "B"},
        {2, 9, "B-dup2"},   // a second row with id 2
        {7, 2, "child-of-dup"},
    };
    tree::ClassTree tree;
    tree::FillTree(rows.t, tree);
    // Rows with a repeated id are not merged: eight rows make eight nodes.
    EXPECT_EQ(tree.TotalCount(), 8);
    EXPECT_EQ(PreOrder(tree), (std::vector<std::string>{"A", "A1", "A11", "A2", "orphan", "B", "B-dup2", "child-of-dup"}));
    const std::vector<std::pair<const char*, const char*>> parents = {
        {"A", "none"}, {"A1", "A"}, {"A11", "A1"}, {"A2", "A"}, {"orphan", "none"},
        {"B-dup2", "B"}, {"child-of-dup", "B-dup2"}, // the later of two ids wins
    };
    for (auto [symbol, parent] : parents)
        EXPECT_EQ(Parent(tree, tree::FindNodeBySymbol(tree, symbol)), parent) << symbol;
    // ParentId gives the parent id, here 2, which two rows share, while the parent node is the one
    // that was added before A11.
    EXPECT_EQ(tree.ParentId(tree::FindNodeBySymbol(tree, "A11")), 2);
    // Id 0 is found nowhere, and that is how a row with parent 0 ends up at the top level.
    EXPECT_EQ(tree::FindNodeById(tree, 0), kNoNode);
    EXPECT_EQ(tree::FindNodeById(tree, 42), kNoNode);
    // Levels count from 0: A is 0, A1 is 1 and A11 is 2.
    EXPECT_EQ(tree.GetNodeLevel(tree::FindNodeBySymbol(tree, "A11")), 2);
    // Every node closed after the fill.
    for (Node n = tree.GetFirst(); n != kNoNode; n = tree.GetNext(n)) EXPECT_FALSE(tree.Expanded(n));
}

TEST(ClassTree, TraversalBothWaysCoversTheWholeTree) {
    RowsTable rows{{1, 0, "A"}, {2, 1, "A1"}, {3, 2, "A11"}, {4, 0, "B"}, {5, 4, "B1"}};
    tree::ClassTree tree;
    tree::FillTree(rows.t, tree);
    EXPECT_EQ(Symbol(tree, tree.GetLast()), "B1");
    std::vector<std::string> back;
    // Stepping back from B has to reach A11, the last and deepest node under A, not its sibling A.
    // The result is the exact reverse of the forward order.
    for (Node n = tree.GetLast(); n != kNoNode; n = tree.GetPrevious(n)) back.push_back(Symbol(tree, n));
    EXPECT_EQ(back, (std::vector<std::string>{"B1", "B", "A11", "A1", "A"}));
    EXPECT_EQ(tree::ClassTree().GetFirst(), kNoNode);
    EXPECT_EQ(tree::ClassTree().GetLast(), kNoNode);
}

TEST(ClassTree, SymbolLookupIsExactAndTakesTheFirstInPreOrder) {
    RowsTable rows{{1, 0, "01"}, {2, 1, "01.1"}, {3, 0, "02"}, {4, 3, "01.1"}};
    tree::ClassTree tree;
    tree::FillTree(rows.t, tree);
    // Nodes are numbered from 0 in row order here, so the two "01.1" rows are nodes 1 and 3, and
    // the lookup stops at 1.
    EXPECT_EQ(tree::FindNodeBySymbol(tree, "01.1"), 1);
    EXPECT_EQ(tree::FindNodeBySymbol(tree, ""), kNoNode);
    EXPECT_EQ(tree::FindNodeBySymbol(tree, "01.11"), kNoNode);
    // Neither a longer text nor a bare beginning of a symbol counts as a match.
    EXPECT_EQ(tree::FindNodeBySymbol(tree, "01."), kNoNode);
}

TEST(ClassTree, InitRunsOnceBeforeTheRecordIsFilledAndFreeRunsForEveryNode) {
    RowsTable rows{{1, 0, "A"}, {2, 1, "A1"}};
    // Declared outside the block because the tree's end still counts into it through the captured
    // reference.
    int freed = 0;
    {
        tree::ClassTree tree;
        int inits = 0;
        // The hooks are set before the fill, since the nodes are initialised during it.
        tree.OnInitNode = [&](Node, tree::TreeNodeData& r) {
            ++inits;
            // A row of -1 shows that the event comes before the fill writes the node's row number.
            EXPECT_EQ(r.row, -1);
        };
        tree.OnFreeNode = [&](Node, tree::TreeNodeData&) { ++freed; };
        tree::FillTree(rows.t, tree);
        tree.InitNode(0); // already initialised: no second event
        EXPECT_EQ(inits, 2);
        EXPECT_EQ(tree.Data(1).row, 1);
        EXPECT_EQ(tree.Id(1), 2);
    }
    // Checked only after the block has ended the tree: one free event for each of the two nodes.
    EXPECT_EQ(freed, 2);
}

TEST(ClassTree, ClosingANodeKeepsTheMarksBelowIt) {
    RowsTable rows{{1, 0, "01"}, {2, 1, "01.1"}, {3, 2, "01.11"}, {4, 3, "01.11.1"}, {5, 0, "02"}};
    tree::ClassTree tree;
    tree::FillTree(rows.t, tree);
    // Sets the marks of node 3 and of its ancestors 2, 1 and 0. Node 4 lies on another branch and
    // stays closed.
    tree::ExpandPath(tree, 3); // 01.11.1, a leaf: its own mark is set too
    for (Node n : {0, 1, 2, 3}) EXPECT_TRUE(tree.Expanded(n)) << n;
    EXPECT_FALSE(tree.Expanded(4));
    // Changes the mark of node 0 alone, so opening it again would show the branch as it was.
    tree.SetExpanded(0, false);
    EXPECT_TRUE(tree.Expanded(1));
    EXPECT_TRUE(tree.Expanded(2));
    tree.FullCollapse();
    for (Node n = 0; n < 5; ++n) EXPECT_FALSE(tree.Expanded(n));
    tree.FullExpand();
    for (Node n = 0; n < 5; ++n) EXPECT_TRUE(tree.Expanded(n));
    // Both calls must cope with a tree that has no nodes.
    tree::ClassTree empty;
    empty.FullExpand();
    empty.FullCollapse();
    EXPECT_EQ(empty.TotalCount(), 0);
}

// A list of top-level nodes answers as a tree does, with open marks and
// after a node gets a child.
TEST(ClassTree, AListOfTopLevelNodesAnswersAsATreeWithMarksAndAChild) {
    struct Step {
        const char* name;
        std::function<void(tree::TreeStore<int>&)> change;
    };
    // Each step changes a list of four top-level nodes, and the checks after it are the same for
    // all steps. Only the last step gives a node a child.
    const Step steps[] = {
        {"a list", [](tree::TreeStore<int>&) {}},
        {"a closed mark on a list node", [](tree::TreeStore<int>& s) { s.SetExpanded(1, false); }},
        {"an open mark", [](tree::TreeStore<int>& s) { s.SetExpanded(1, true); }},
        {"all open", [](tree::TreeStore<int>& s) { s.FullExpand(); }},
        {"a child of the last node", [](tree::TreeStore<int>& s) { s.AddChild(3); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // A fresh store for each step, so that no mark or child is carried over from the step
        // before.
        tree::TreeStore<int> s;
        EXPECT_EQ(s.GetFirst(), kNoNode);
        EXPECT_EQ(s.GetLast(), kNoNode);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(s.AddChild(kNoNode), i);
        step.change(s);
        // Five nodes mean that the step added a child, which decides the answers expected below.
        const bool child = s.TotalCount() == 5;
        EXPECT_EQ(s.ChildCount(kNoNode), 4);
        // In a plain list the node number, the index in the parent and the position among the
        // top-level nodes are one and the same.
        for (Node n = 0; n < 4; ++n) {
            EXPECT_EQ(s.Parent(n), kNoNode);
            EXPECT_EQ(s.IndexInParent(n), n);
            EXPECT_EQ(s.Child(kNoNode, n), n);
            EXPECT_EQ(s.GetNodeLevel(n), 0);
            EXPECT_EQ(s.HasChildren(n), child && n == 3);
        }
        std::vector<Node> forwards, backwards;
        for (Node n = s.GetFirst(); n != kNoNode; n = s.GetNext(n)) forwards.push_back(n);
        // Inserting at the front turns the backward walk round, so it can be compared with the
        // forward one directly.
        for (Node n = s.GetLast(); n != kNoNode; n = s.GetPrevious(n)) backwards.insert(backwards.begin(), n);
        // The child is node 4 under node 3, the last one, so the order still runs by number.
        EXPECT_EQ(forwards, child ? std::vector<Node>({0, 1, 2, 3, 4}) : std::vector<Node>({0, 1, 2, 3}));
        EXPECT_EQ(backwards, forwards);
        s.Clear();
        EXPECT_EQ(s.TotalCount(), 0);
        EXPECT_EQ(s.GetFirst(), kNoNode);
    }
    // A mark on one list node must not show on its neighbours, and FullCollapse has to take it
    // away again.
    tree::TreeStore<int> marks;
    for (int i = 0; i < 3; ++i) marks.AddChild(kNoNode);
    EXPECT_FALSE(marks.Expanded(2));
    marks.SetExpanded(2, true);
    EXPECT_TRUE(marks.Expanded(2));
    EXPECT_FALSE(marks.Expanded(1));
    marks.FullCollapse();
    EXPECT_FALSE(marks.Expanded(2));
}

TEST(ExportText, TreeLinesFollowTheParentsOpenMarkOnly) {
    RowsTable rows{{1, 0, "01"}, {2, 1, "01.1"}, {3, 2, "01.11"}, {4, 2, "01.12"}, {5, 0, "02"}, {6, 5, "02.1"}};
    tree::ClassTree tree;
    tree::FillTree(rows.t, tree);
    // After the fill all nodes are closed, so only the top level is listed. A line is the symbol,
    // a tab and the description, indented by two blanks a level.
    EXPECT_EQ(exporting::TreeLines(tree), (std::vector<std::string>{"01\td01", "02\td02"}));
    // With 01 and 01.1 open their children appear. 02 stays closed, so 02.1 has no line.
    tree.SetExpanded(0, true);
    tree.SetExpanded(1, true);
    EXPECT_EQ(exporting::TreeLines(tree),
              (std::vector<std::string>{"01\td01", "  01.1\td01.1", "    01.11\td01.11", "    01.12\td01.12", "02\td02"}));
    // 01 closed while 01.1 keeps its mark: the children of 01.1 follow 01,
    // without the line of 01.1.
    tree.SetExpanded(0, false);
    EXPECT_EQ(exporting::TreeLines(tree),
              (std::vector<std::string>{"01\td01", "    01.11\td01.11", "    01.12\td01.12", "02\td02"}));
}

TEST(ExportText, TableLinesAndTheirLineEnds) {
    std::vector<std::string> lines;
    exporting::TablePrinter printer([&lines](const std::string& line) { lines.push_back(line); });
    printer.Row({{"01.11.11", "", "Pszenica durum"}});
    // An empty field keeps its tab: three fields give two tabs even when the last is empty.
    printer.Row({{"01.11.11.0", "01.11.11*", ""}});
    EXPECT_EQ(lines, (std::vector<std::string>{"01.11.11\t\tPszenica durum", "01.11.11.0\t01.11.11*\t"}));
    // The line end follows the last line too, while no lines at all give an empty text, not a lone
    // line end.
    EXPECT_EQ(exporting::JoinLines(lines, "\r\n"), "01.11.11\t\tPszenica durum\r\n01.11.11.0\t01.11.11*\t\r\n");
    EXPECT_EQ(exporting::JoinLines({}, "\r\n"), "");
}

TEST(ExportText, BuiltinTreeCollapsedAndExpanded) {
    // Declared before the tree, which reads its texts from these tables, so that they outlive it.
    data::BuiltinEdition tables;
    tree::ClassTree tree;
    tree::FillTree(tables.positions, tree);
    EXPECT_EQ(tree.TotalCount(), 8591);
    EXPECT_EQ(tree.ChildCount(kNoNode), 88);
    const auto collapsed = exporting::TreeLines(tree);
    EXPECT_EQ(collapsed.size(), 88u);
    for (const auto& l : collapsed) EXPECT_NE(l.front(), ' ');
    tree.FullExpand();
    const auto all = exporting::TreeLines(tree);
    // An ASSERT, because the next line indexes into the list.
    ASSERT_EQ(all.size(), 8591u);
    // The sixth line is five levels deep: 10 blanks, the 10 characters of the code and the tab
    // make 21.
    EXPECT_EQ(all[5].substr(0, 21), "          01.11.11.0\t");
    // Locating the last node walks the whole tree once.
    EXPECT_EQ(tree::FindNodeBySymbol(tree, tree.Symbol(tree.GetLast())), tree.GetLast());
}

TEST(ClassTree, FillByIdAgreesWithTheBackwardWalkOnRandomRows) {
    // Rows with repeated ids and parents before, after or nowhere: every row
    // goes under the node the backward walk from the last node finds.
    std::uint32_t seed = 12345;
    // Unsigned arithmetic wraps, so every run draws the same numbers and a failure can be
    // repeated. The result lies between 0 and n - 1, and the seed runs on from round to round.
    auto next = [&](std::uint32_t n) { seed = seed * 1103515245u + 12345u; return (seed >> 16) % n; };
    for (int round = 0; round < 20; ++round) {
        W w(3, data::PositionFields());
        std::vector<std::pair<int, int>> rows;
        for (int i = 0; i < 200; ++i) {
            // Odd rounds draw 200 ids from 1 to 60, so ids must repeat. Even rounds draw from 1 to
            // 400, so at least half of the possible ids have no row.
            const int id = 1 + static_cast<int>(next(round % 2 ? 60 : 400));
            // About one row in five gets parent 0 and so goes to the top level.
            const int parent = next(5) == 0 ? 0 : 1 + static_cast<int>(next(round % 2 ? 60 : 400));
            rows.emplace_back(id, parent);
            w.AddRecord({W::Integer(id), W::Integer(parent), W::Text(std::to_string(i)), W::Text("d"), W::Text("")});
        }
        const auto img = w.Finish();
        data::Table t{"vt1", data::PositionFields()};
        t.LoadFromImage(img);
        tree::ClassTree tree;
        tree::FillTree(t, tree);
        // Read by row number, a query answered meanwhile: the same tree.
        tree::ClassTree byRows;
        EXPECT_FALSE(t.Select(*t.ParseFilter("symbol = 'none'"), [](std::size_t) {}, {[] { return true; }, 1}));
        const std::atomic<bool> go{false};
        EXPECT_TRUE(tree::FillTreeFromAllRows(t, byRows, go));
        EXPECT_EQ(PreOrder(byRows), PreOrder(tree));
        // The order alone does not prove the trees equal: "A, B" is the pre-order both of two
        // siblings and of a parent with its child. Hence the parents are compared too.
        for (Node n = 0; n < tree.TotalCount(); ++n) ASSERT_EQ(byRows.Parent(n), tree.Parent(n));
        // With the flag set from the start the fill returns false and leaves no nodes behind.
        const std::atomic<bool> stop{true};
        tree::ClassTree stopped;
        EXPECT_FALSE(tree::FillTreeFromAllRows(t, stopped, stop));
        EXPECT_EQ(stopped.TotalCount(), 0);
        // Row n of the table holds the n-th pair and the symbol "n".
        tree::ClassTree expected;
        // The source comes first, as the nodes' ids are read from the table by their row.
        expected.SetSource(t);
        for (auto [id, parent] : rows) {
            // The parent is looked up before the node is added, so a row cannot become its own
            // parent: a first row (7, 7) goes to the top level.
            const Node n = expected.AddChild(tree::FindNodeById(expected, parent));
            // The row number is set at once, because the lookup for the next pair already needs
            // this node's id.
            expected.Data(n).row = n;
            ASSERT_EQ(expected.Id(n), id);
        }
        // Equal counts are required first, since the loop below uses the same node numbers in both
        // trees.
        ASSERT_EQ(tree.TotalCount(), expected.TotalCount());
        for (Node n = 0; n < tree.TotalCount(); ++n)
            ASSERT_EQ(tree.Parent(n), expected.Parent(n)) << "round " << round << " row " << n;
        EXPECT_EQ(PreOrder(tree), PreOrder(expected));
    }
}

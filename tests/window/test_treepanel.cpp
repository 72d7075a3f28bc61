// The tree panel: its nodes, its buttons, locating a code, and a large
// classification's tree read on a thread of its own.
#include "windowtest.h"

TEST_F(WindowTest, TopLevelTreeNodesAreBoldDarkBlueUnlessSelected) {
    Show();
    const Node top = TreeNode("01");
    const Node child = TreeNode("01.1");
    QFont font;
    QColor colour;
    TreeView()->OnPaintText(top, font, colour, false);
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(colour, QColor(32, 32, 160));
    QFont selFont;
    QColor selColour;
    TreeView()->OnPaintText(top, selFont, selColour, true);
    EXPECT_TRUE(selFont.bold());
    EXPECT_FALSE(selColour.isValid());
    QFont childFont;
    QColor childColour;
    TreeView()->OnPaintText(child, childFont, childColour, false);
    EXPECT_FALSE(childFont.bold());
    EXPECT_FALSE(childColour.isValid());
    EXPECT_EQ(TreeView()->Model()->data(TreeView()->IndexOf(child), Qt::DisplayRole).toString(),
              U("01.1  ROŚLINY INNE NIŻ WIELOLETNIE"));
}

TEST_F(WindowTest, ExpandAndCollapseButtonsKeepMarksBelowAClosedNode) {
    Show();
    Find<QPushButton>("ExpandTreeButton")->click();
    EXPECT_EQ(OpenNodes().size(), 8591);
    // Closing 01 by the user keeps the marks below it.
    TreeView()->collapse(TreeView()->IndexOf(TreeNode("01")));
    EXPECT_FALSE(Nodes().Expanded(TreeNode("01")));
    EXPECT_TRUE(Nodes().Expanded(TreeNode("01.1")));
    TreeView()->expand(TreeView()->IndexOf(TreeNode("01")));
    EXPECT_TRUE(TreeView()->isExpanded(TreeView()->IndexOf(TreeNode("01.1"))));
    Find<QPushButton>("CollapseTreeButton")->click();
    EXPECT_TRUE(OpenNodes().isEmpty());
    TreeView()->expand(TreeView()->IndexOf(TreeNode("01")));
    EXPECT_FALSE(TreeView()->isExpanded(TreeView()->IndexOf(TreeNode("01.1"))));
}

TEST_F(WindowTest, LocatingCentresTheNodeAndKeepsTheLeftEdge) {
    Show();
    TreeView()->horizontalScrollBar()->setValue(40);
    w->LocateSymbol("20.14.11.0");
    const Node n = TreeNode("20.14.11.0");
    const QRect row = TreeView()->visualRect(TreeView()->IndexOf(n));
    const int middle = TreeView()->viewport()->height() / 2;
    EXPECT_LE(std::abs(row.center().y() - middle), row.height()) << row.center().y() << " " << middle;
    // The node's line fits at the left edge: no sideways scrolling, the
    // lines above keep their codes.
    EXPECT_EQ(TreeView()->horizontalScrollBar()->value(), 0);

    for (QPushButton* button : {Find<QPushButton>("ExpandTreeButton"), Find<QPushButton>("CollapseTreeButton")}) {
        TreeView()->horizontalScrollBar()->setValue(60);
        button->click();
        EXPECT_EQ(TreeView()->horizontalScrollBar()->value(), 0) << button->objectName().toStdString();
    }
}

TEST(SidewaysOffset, OnlyAsFarAsNeededToShowTheStartOfTheLine) {
    struct Case {
        int current, lineStart, head, view, want;
    };
    const Case cases[] = {
        {0, 100, 97, 217, 0},     // fits at the left edge: stays there
        {40, 100, 97, 217, 40},   // already in view: stays
        {120, 100, 97, 217, 100}, // the start is left of the view: to the start
        {0, 200, 97, 217, 80},    // the head runs out on the right: just enough
        {0, 300, 217, 217, 300},  // the head is as wide as the view
        {50, 0, 97, 217, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(views::SidewaysOffsetToShow(c.current, c.lineStart, c.head, c.view), c.want)
            << c.current << " " << c.lineStart;
}

TEST_F(WindowTest, OpeningANodeBringsItsChildrenIntoView) {
    Show();
    const QRect view = TreeView()->viewport()->rect();
    for (const char* code : {"20", "46"}) {
        Find<QPushButton>("CollapseTreeButton")->click();
        const QModelIndex node = TreeView()->IndexOf(TreeNode(code));
        TreeView()->scrollTo(node, QAbstractItemView::PositionAtBottom);
        ASSERT_GT(TreeView()->visualRect(node).top(), view.height() / 2) << code;
        // The user opens it (a click on its branch mark or a cursor key).
        TreeView()->expand(node);
        const int children = TreeView()->Model()->rowCount(node);
        const QRect nodeRow = TreeView()->visualRect(node);
        const QRect last = TreeView()->visualRect(TreeView()->Model()->index(children - 1, 0, node));
        EXPECT_TRUE(view.contains(nodeRow.topLeft()) && nodeRow.bottom() <= view.bottom()) << code;
        // Every child in view, or as many as fit below the node at the top.
        EXPECT_TRUE(last.bottom() <= view.bottom() || nodeRow.top() == 0) << code;
        EXPECT_EQ(TreeView()->horizontalScrollBar()->value(), 0);
    }
}

TEST_F(EditionTest, ATreeReadInTheBackgroundIsTheTreeReadAtOnce) {
    std::vector<std::string> atOnce;
    {
        // The tree reads its texts from the tables: taken while they last.
        data::BuiltinEdition tables;
        tree::ClassTree tree;
        tree::FillTree(tables.positions, tree);
        atOnce = TreeText(tree);
    }
    CreateWithEditions();
    w->Tree().SetBackgroundFrom(0);
    Show();
    // The window answers while the tree is read; a search meanwhile reads
    // the same tables.
    Search("pszenica");
    EXPECT_EQ(Rows(), 5);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !w->Tree().Building(); }));
    EXPECT_EQ(TreeText(Nodes()), atOnce);
    EXPECT_TRUE(OpenNodes().isEmpty());
    // The tree's time does not go before the search's status.
    EXPECT_EQ(StatusText(), U("[0,01 s] Znaleziono 5 rekordów"));
    // A click on a result opens it in the tree, as with a tree read at once.
    ClickRow(0);
    EXPECT_NE(TreeView()->FocusedNode(), kNoNode);
}

TEST_F(EditionTest, ATreeReadInTheBackgroundGetsTheColumnWidthTheViewMeasures) {
    // The thread picks the widest texts for the view; the view measuring
    // the whole tree itself comes to the same width.
    for (const char* classification : {"PKWiU", "PKD"}) {
        CreateWithEditions(data::BuiltinEditions(classification));
        w->Tree().SetBackgroundFrom(0);
        Show();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !w->Tree().Building() && Nodes().TotalCount() > 0; }));
        const int fromThread = TreeView()->header()->sectionSize(0);
        TreeView()->BeginUpdate();
        TreeView()->EndUpdate();
        EXPECT_EQ(TreeView()->header()->sectionSize(0), fromThread) << classification;
        EXPECT_GT(fromThread, TreeView()->viewport()->width()) << classification; // long texts scroll sideways
        w.reset();
    }
}

TEST(PreparedStore, PicksTheWidestByEstimateAndTheOpenMarksInPreOrder) {
    tree::TreeStructure store;
    const Node a = store.AddChild(kNoNode), a1 = store.AddChild(a), a11 = store.AddChild(a1);
    const Node b = store.AddChild(kNoNode), b1 = store.AddChild(b);
    const std::vector<int> lengths = {10, 4, 3, 2, 9};
    const auto length = [&](Node n) { return lengths[n]; };
    store.SetExpanded(b, true);
    store.SetExpanded(a1, true);
    // Estimates with indentation 10 and width 2: a 20, a1 18, a11 26, b 4, b1 28.
    const views::PreparedStore p = views::PrepareStore(store, length, {10, 2});
    EXPECT_EQ(p.widest, (std::vector<Node>{b1, a11, a, a1, b}));
    EXPECT_EQ(p.open, (std::vector<Node>{a1, b}));
    EXPECT_EQ(views::WidestByEstimate(store, length, {10, 2}, 2), (std::vector<Node>{b1, a11}));
    // Equal estimates: the earlier node first.
    EXPECT_EQ(views::WidestByEstimate(store, [](Node) { return 1; }, {0, 1}, 3), (std::vector<Node>{a, a1, a11}));
}

TEST_F(EditionTest, ABackgroundTreeStopsForAnEditionSwitchAndForTheWindowsEnd) {
    struct Case {
        const char* name;
        std::function<void(MainWindow&)> act;
        const char* edition; // whose tree is shown at the end; none when the window is gone
    };
    const Case cases[] = {
        {"switch during the build", [](MainWindow& w) { w.SwitchEdition("2015"); }, "2015"},
        {"switch there and back", [](MainWindow& w) {
             w.SwitchEdition("2015");
             w.SwitchEdition("2008");
         }, "2008"},
        {"the window closed", [](MainWindow& w) { w.close(); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreateWithEditions();
        w->Tree().SetBackgroundFrom(0);
        Show();
        c.act(*w);
        if (!c.edition) {
            // The window goes with the tree still being read.
            w.reset();
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([this] { return !w->Tree().Building() && Nodes().TotalCount() > 0; }));
        tree::ClassTree expected;
        data::BuiltinEdition tables(c.edition);
        tree::FillTree(tables.positions, expected);
        EXPECT_EQ(TreeText(Nodes()), TreeText(expected));
        w.reset();
    }
}

// The panel lays its buttons and the edition switch out in one row: with
// any number of editions the switch follows the "i" button, wholly inside
// the panel, whose least width grows by a button for each edition.
TEST(TreePanel, TheButtonRowHoldsAnyNumberOfEditionsAndSetsThePanelsLeastWidth) {
    const char* const years[] = {"2008", "2015", "2025", "2035"};
    std::vector<data::EditionInfo> infos;
    for (const char* year : years) {
        data::EditionInfo info{};
        info.id = info.codeCaption = year;
        info.name = "PKWiU";
        infos.push_back(info);
    }
    int leastBefore = 0;
    for (std::size_t count = 2; count <= infos.size(); ++count) {
        window::ClassificationTreePanel panel(nullptr, QIcon(), window::ErrorGuard([](const QString&) {}));
        auto* editions = new window::EditionSwitch(&panel);
        std::vector<const data::EditionInfo*> held;
        for (std::size_t i = 0; i < count; ++i) held.push_back(&infos[i]);
        editions->SetEditions(held);
        panel.AddToButtonRow(editions, 8);
        const int least = panel.minimumSizeHint().width();
        if (leastBefore > 0) {
            EXPECT_EQ(least, leastBefore + 40) << count;
        }
        leastBefore = least;
        panel.resize(least, 300);
        panel.show();
        QApplication::processEvents();
        const QRect about = panel.findChild<QWidget*>("AboutButton")->geometry();
        const QRect row(editions->pos(), editions->size());
        EXPECT_EQ(row.left(), about.right() + 1 + 8) << count;
        EXPECT_EQ(row.top(), about.top()) << count;
        EXPECT_EQ(row.width(), 40 * static_cast<int>(count)) << count;
        EXPECT_LE(row.right(), panel.width() - 1) << count;
        EXPECT_LE(row.bottom(), panel.View().geometry().top()) << count;
    }
}

// The tree's context menu acts on the node right-clicked.
TEST_F(WindowTest, ARightClickOnATreeNodeMakesItTheOneTheMenuCopies) {
    sys.errorsFail = true;
    Create(false);
    Show();
    w->resize(900, 800); // room in the tree for the nodes round the one located
    QApplication::processEvents();
    // A click on a result opens the tree at 01.11.1 and focuses it there.
    Search("01.11.1");
    QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {},
                      Table()->visualRect(Table()->Model()->index(0, 0, {})).center());
    ASSERT_EQ(TreeView()->FocusedNode(), TreeNode("01.11.1"));
    QApplication::processEvents();
    struct Case { const char* node; const char* item; QString expected; };
    const Case cases[] = {
        {"01.11.4", "Kopiuj kod", "01.11.4"},
        {"01.11.12", "Kopiuj kod", "01.11.12"},
        {"01.11.1", "Kopiuj wiersz do schowka", ""},
    };
    for (const Case& c : cases) {
        const Node n = TreeNode(c.node);
        ASSERT_NE(n, kNoNode) << c.node;
        // A point on the node's text, the view scrolled sideways or not.
        const QRect r = TreeView()->visualRect(TreeView()->IndexOf(n));
        const QPoint at(std::clamp(r.left() + 40, 5, TreeView()->viewport()->width() - 5), r.center().y());
        ASSERT_EQ(views::NodeView::NodeOf(TreeView()->indexAt(at)), n)
            << c.node << " " << at.x() << "," << at.y() << " " << r.x() << "," << r.y() << " " << r.width();
        QMenu* menu = RightClick(TreeView(), "TreeNodeMenu", at);
        ASSERT_TRUE(menu) << c.node;
        EXPECT_EQ(TreeView()->FocusedNode(), n) << c.node;
        EXPECT_TRUE(TreeView()->Selected(n)) << c.node;
        ClickItem(menu, U(c.item));
        if (!c.expected.isEmpty()) EXPECT_EQ(Clipboard(), c.expected) << c.node;
        else EXPECT_TRUE(Clipboard().contains(QString::fromLatin1(c.node))) << Clipboard().toStdString();
    }
}

// The tree after "rozwiń drzewko".
TEST_F(WindowTest, ExpandingTheWholeTreeStaysAtTheSelectedNodeOrAtTheTop) {
    sys.errorsFail = true;
    Create(false);
    Show();
    auto* expand = Find<QPushButton>("ExpandTreeButton");
    const auto shown = [this](Node n) {
        const QRect r = TreeView()->visualRect(TreeView()->IndexOf(n));
        return r.isValid() && r.top() >= 0 && r.bottom() < TreeView()->viewport()->height();
    };
    // Nothing selected: the top.
    expand->click();
    QApplication::processEvents();
    EXPECT_EQ(TreeView()->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(shown(TreeNode("01")));
    // A node located, then the whole tree opened: the node stays in view.
    Find<QPushButton>("CollapseTreeButton")->click();
    for (const char* code : {"01.11.11.0", "45.20.11.0", "96.09.19.0"}) {
        w->LocateSymbol(code);
        QApplication::processEvents();
        ASSERT_TRUE(shown(TreeNode(code))) << code;
        expand->click();
        QApplication::processEvents();
        EXPECT_TRUE(shown(TreeNode(code))) << code;
        EXPECT_FALSE(shown(TreeNode("99"))) << code;
    }
}

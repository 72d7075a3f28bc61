// The results table: its rows, columns, hints, marks, keys and menus, and
// the tree located from it; the page tabs it sits under.
#include "windowtest.h"

#include "window/text.h"

TEST_F(WindowTest, SearchFillsReportTableAndStatusAlike) {
    Show();
    Search("01.11.11");
    EXPECT_EQ(StatusText(), U("[0,01 s] Znaleziono 4 rekordy"));
    // The report is what the search command writes, line for line.
    data::BuiltinEdition tables;
    struct Lines : search::SearchSink {
        explicit Lines(const data::Edition& e) : reader(e) {}
        QStringList lines;
        search::FoundRows reader;
        exporting::ReportPrinter report{data::DefaultEdition(), [this](const std::string& l) {
                                            lines << QString::fromStdU16String(cp1250::ToUtf16(l));
                                        }};
        void BeginBlock(int block) override { report.BeginBlock(block); }
        void AddRow(int block, std::size_t row) override { report.Row(reader.RowAt(block, row)); }
    } expected(tables);
    search::RunSearch(tables, "01.11.11", expected);
    EXPECT_EQ(Report(), expected.lines);
    ASSERT_EQ(Rows(), 4);
    auto* model = Table()->Model();
    EXPECT_EQ(model->data(model->index(0, 0, {}), Qt::DisplayRole).toString(), "01.11.11");
    EXPECT_EQ(model->data(model->index(0, 1, {}), Qt::DisplayRole).toString(), "");
    EXPECT_EQ(model->data(model->index(3, 2, {}), Qt::DisplayRole).toString(),
              U("Usługi związane z obróbką nasion dla celów rozmnażania roślin"));
    EXPECT_EQ(model->data(model->index(0, 3, {}), Qt::DisplayRole).toString(), "");
    // The table's rows never have children; the tree's nodes, leaves or
    // not, may.
    const auto never = [](const QModelIndex& i) { return (i.flags() & Qt::ItemNeverHasChildren) != 0; };
    for (int row = 0; row < 4; ++row) EXPECT_TRUE(never(model->index(row, 0, {}))) << row;
    const Node leaf = TreeNode("01.11.11.0");
    ASSERT_NE(leaf, kNoNode);
    ASSERT_FALSE(Nodes().HasChildren(leaf));
    EXPECT_FALSE(never(TreeView()->IndexOf(leaf)));
    EXPECT_FALSE(never(TreeView()->IndexOf(TreeNode("01"))));
}

TEST_F(WindowTest, CopyRowCopiesTheFocusedRowOnly) {
    Show();
    Search("01.11.11");
    Table()->setFocus();
    QTest::keyClick(Table(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "clipboard before");
    ClickRow(0, 2);
    QTest::keyClick(Table(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "01.11.11\t\tPszenica durum");
    // The context menu's item copies the focused row, which a right click
    // on a row makes it.
    ClickRow(1);
    const QRect other = Table()->visualRect(Table()->Model()->index(3, 0, {}));
    QTest::mouseClick(Table()->viewport(), Qt::RightButton, {}, other.center());
    EXPECT_EQ(Table()->FocusedNode(), 3);
    Item(ExportMenus::CopyRow)->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text().left(23), "01.64.10.0\t01.11.11*\tUs");
    EXPECT_EQ(sys.beeps, 0);
}

TEST_F(WindowTest, ColumnsKeepTheirFieldWhenMovedAndOnlyTheLastOneGrows) {
    Show();
    Search("pszenica");
    QHeaderView* h = Table()->horizontalHeader();
    EXPECT_EQ(h->sectionSize(0), 100);
    EXPECT_EQ(h->sectionSize(1), 125);
    h->moveSection(2, 0);
    EXPECT_EQ(h->logicalIndexAt(1), 2);
    auto* model = Table()->Model();
    EXPECT_EQ(model->data(model->index(1, 2, {}), Qt::DisplayRole).toString(), U("Pszenica durum"));
    const int before = h->sectionSize(2);
    const int tableBefore = Table()->width();
    w->resize(w->width() + 100, w->height());
    QApplication::processEvents();
    EXPECT_EQ(h->sectionSize(0), 100);
    EXPECT_EQ(h->sectionSize(1), 125);
    // The table takes its share of the 100 pixels, the tree panel the rest.
    EXPECT_GT(Table()->width(), tableBefore + 50);
    EXPECT_EQ(h->sectionSize(2), before + Table()->width() - tableBefore);
}

TEST_F(WindowTest, ClickingAResultLocatesItInTheTree) {
    Show();
    TreeView()->SetExpanded(TreeNode("02"), true);
    Search("01.11.1");
    ClickRow(0, 1); // 01.11.1, a node with children
    const Node n = TreeNode("01.11.1");
    EXPECT_EQ(TreeView()->FocusedNode(), n);
    EXPECT_TRUE(TreeView()->Selected(n));
    EXPECT_EQ(OpenNodes(), (QStringList{"01", "01.1", "01.11", "01.11.1"}));
    EXPECT_EQ(QApplication::focusWidget(), Table()); // the keyboard focus stays

    // Without the option, branches opened before stay open.
    Find<QCheckBox>("CollapseOthersBox")->setChecked(false);
    TreeView()->SetExpanded(TreeNode("02"), true);
    ClickRow(3); // 01.11.12
    EXPECT_EQ(OpenNodes(), (QStringList{"01", "01.1", "01.11", "01.11.1", "01.11.12", "02"}));
    const Node m = TreeNode("01.11.12");
    EXPECT_TRUE(TreeView()->Selected(m));
    EXPECT_FALSE(TreeView()->Selected(n));

    // A code that is not in the tree changes nothing.
    w->LocateSymbol("99.99.99");
    w->LocateSymbol("");
    EXPECT_EQ(TreeView()->FocusedNode(), m);
    EXPECT_TRUE(TreeView()->Selected(m));
    EXPECT_EQ(OpenNodes().size(), 6);
}

TEST_F(WindowTest, TabsAreButtonsThatWrapIntoRowsWhenNarrow) {
    Show();
    auto tab = [this](int i) { return Pages()->TabButton(i); };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tab(i)->size(), QSize(128, 32));
        EXPECT_TRUE(tab(i)->isCheckable());
        EXPECT_EQ(tab(i)->isChecked(), i == 0);
    }
    // Wide enough: one row; the export button stands just right of it.
    EXPECT_EQ(tab(1)->y(), tab(0)->y());
    EXPECT_EQ(tab(2)->y(), tab(0)->y());
    EXPECT_LE(tab(2)->mapTo(w.get(), QPoint(128, 0)).x(), Find<QPushButton>("ResultsExportButton")->x());

    // Clicking a tab shows its page.
    QTest::mouseClick(tab(2), Qt::LeftButton);
    EXPECT_EQ(w->Results().CurrentPage(), ResultPages::OptionsPage);
    EXPECT_EQ(Pages()->currentWidget(), Find<QWidget>("OptionsPage"));
    EXPECT_TRUE(tab(2)->isChecked());
    EXPECT_FALSE(tab(0)->isChecked());

    // Narrow: as many rows as needed, every tab whole, the page below them.
    w->resize(380, 343);
    QApplication::processEvents();
    const int width = Pages()->width();
    ASSERT_LT(width, 2 * 128);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(tab(i)->x(), 0) << i;
        EXPECT_LE(tab(i)->x() + 128, width) << i;
        if (i > 0) {
            EXPECT_GT(tab(i)->y(), tab(i - 1)->y()) << i;
        }
    }
    EXPECT_GE(Find<QWidget>("OptionsPage")->mapTo(Pages(), QPoint(0, 0)).y(), tab(2)->mapTo(Pages(), QPoint(0, 32)).y());
    EXPECT_TRUE(Find<QCheckBox>("CollapseOthersBox")->isVisible());
}

TEST_F(WindowTest, ResultsHeaderHasTheButtonShadowColour) {
    Show();
    QHeaderView* header = Table()->horizontalHeader();
    const QImage image = header->grab().toImage();
    const QColor shadow = Table()->palette().color(QPalette::Dark);
    // Right parts of the sections, away from their captions.
    for (int s = 0; s < 3; ++s) {
        const int x = header->sectionViewportPosition(s) + header->sectionSize(s) - 12;
        EXPECT_EQ(image.pixelColor(x, header->height() / 2).rgb(), shadow.rgb()) << s;
    }
}

TEST_F(WindowTest, CutRowsAndNodesShowTheirWholeTextAsAHint) {
    Show();
    auto hintAt = [](QAbstractItemView* control, const QModelIndex& i) {
        QToolTip::hideText();
        (void)QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000);
        const QPoint p = control->visualRect(i).center();
        QHelpEvent e(QEvent::ToolTip, p, control->viewport()->mapToGlobal(p));
        QApplication::sendEvent(control->viewport(), &e);
        return (QToolTip::isVisible() ? QToolTip::text() : QString()).toStdString();
    };
    // The tree column is narrower than the long top-level texts.
    const QModelIndex longNode = TreeView()->IndexOf(TreeNode("01"));
    const QModelIndex shortNode = TreeView()->IndexOf(TreeNode("11"));
    EXPECT_TRUE(TreeView()->TextCut(longNode));
    EXPECT_EQ(hintAt(TreeView(), longNode), "01  PRODUKTY ROLNICTWA I ŁOWIECTWA ORAZ USŁUGI WSPOMAGAJĄCE\n01");
    EXPECT_FALSE(TreeView()->TextCut(shortNode));
    EXPECT_EQ(hintAt(TreeView(), shortNode), "");
    // Scrolled sideways, a node's start is cut too.
    TreeView()->horizontalScrollBar()->setValue(30);
    EXPECT_TRUE(TreeView()->TextCut(shortNode));
    EXPECT_EQ(hintAt(TreeView(), shortNode), "11  NAPOJE\n11");
    TreeView()->horizontalScrollBar()->setValue(0);
    // A node deeper down: its whole text over the path of symbols to it.
    const Node deep = TreeNode("01.11.2");
    tree::ExpandPath(*TreeView(), deep);
    TreeView()->SetFocusedNode(deep);
    const std::string deepText = TreeView()->OnGetText()(deep, 0).toStdString();
    EXPECT_TRUE(TreeView()->TextCut(TreeView()->IndexOf(deep)));
    EXPECT_EQ(hintAt(TreeView(), TreeView()->IndexOf(deep)), deepText + "\n01 › 01.1 › 01.11 › 01.11.2");
    TreeView()->FullCollapse();
    TreeView()->horizontalScrollBar()->setValue(0);

    // Results table: a description longer than its column, and a short code.
    Search("01.11.20.0");
    ASSERT_EQ(Rows(), 1);
    const QModelIndex desc = Table()->Model()->index(0, 2, {});
    const QModelIndex code = Table()->Model()->index(0, 0, {});
    EXPECT_TRUE(Table()->TextCut(desc));
    EXPECT_EQ(hintAt(Table(), desc), "Kukurydza, z wyłączeniem kukurydzy cukrowej i pastewnej");
    EXPECT_EQ(hintAt(Table(), code), "");

    // The hint can be made richer (a node's path, say) by its hook.
    TreeView()->OnGetHint() = [](Node, int, bool cut) { return cut ? QString("cut") : QString("whole"); };
    EXPECT_EQ(hintAt(TreeView(), shortNode), "whole");
    EXPECT_EQ(hintAt(TreeView(), longNode), "cut");
}

TEST_F(WindowTest, FocusedRowAndNodeHaveAVisibleFrame) {
    Show();
    Search(U("pszenica"));
    ASSERT_GE(Rows(), 3);
    auto frameShown = [](QAbstractItemView* view, const QModelIndex& i) {
        // The frame's top edge, a few pixels in from the row's start.
        const QImage image = view->viewport()->grab().toImage();
        const QRect r = view->visualRect(i);
        const QColor text = view->palette().color(view->selectionModel()->isSelected(i) ? QPalette::HighlightedText
                                                                                        : QPalette::Text);
        return image.pixelColor(r.left() + 20 * image.devicePixelRatio(), r.top()).rgb() == text.rgb();
    };
    const QModelIndex row1 = Table()->Model()->index(1, 1, {});
    Table()->setFocus();
    EXPECT_FALSE(Table()->ShowsFocusFrame(row1));
    QTest::keyClick(Table(), Qt::Key_Down);
    QTest::keyClick(Table(), Qt::Key_Down);
    ASSERT_EQ(Table()->currentIndex().row(), 1);
    EXPECT_TRUE(Table()->ShowsFocusFrame(row1));
    EXPECT_TRUE(frameShown(Table(), row1));
    EXPECT_FALSE(Table()->ShowsFocusFrame(Table()->Model()->index(0, 1, {})));
    // Without the keyboard focus the view shows no frame.
    Box()->setFocus();
    EXPECT_FALSE(Table()->ShowsFocusFrame(row1));
    EXPECT_FALSE(frameShown(Table(), row1));

    // The tree: the frame stands round the focused node's text.
    TreeView()->setFocus();
    QTest::keyClick(TreeView(), Qt::Key_Down);
    const QModelIndex node = TreeView()->currentIndex();
    ASSERT_TRUE(node.isValid());
    EXPECT_TRUE(TreeView()->ShowsFocusFrame(node));
    EXPECT_TRUE(frameShown(TreeView(), node));
}

TEST_F(WindowTest, EmptyResultShowsANoticeInsideTheTable) {
    Show();
    Search(U("xyzzy"));
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(Table()->EmptyText(), U("Brak wyników dla „xyzzy”"));
    EXPECT_TRUE(StatusText().endsWith(U("] Znaleziono 0 rekordów")));
    // Painted inside the table: the empty grid is no longer of one colour.
    const QImage shot = Table()->viewport()->grab().toImage();
    const QColor base = shot.pixelColor(1, shot.height() - 2);
    bool drawn = false;
    for (int y = 0; y < 40 && !drawn; ++y)
        for (int x = 0; x < shot.width() && !drawn; ++x) drawn = shot.pixelColor(x, y) != base;
    EXPECT_TRUE(drawn);
    // A search that finds something, and a blank one, take it away.
    Search(U("owies"));
    EXPECT_EQ(Table()->EmptyText(), QString());
    Search(U("xyzzy"));
    Search(U("  "));
    EXPECT_EQ(Table()->EmptyText(), QString());
}

TEST_F(WindowTest, ResultsTableMarksWhatTheSearchMatched) {
    Show();
    w->resize(1000, 500);
    QApplication::processEvents();
    // The span of marked pixels along the top of the mark in a cell, or
    // (-1, -1) for none.
    auto markSpan = [this](int row, int column) {
        const QModelIndex i = Table()->Model()->index(row, column, {});
        const QImage shot = Table()->viewport()->grab().toImage();
        const QRect cell = Table()->visualRect(i);
        int from = -1, to = -1;
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (Close(shot.pixelColor(x, cell.top() + 2), views::MatchDelegate::MarkColour())) {
                if (from < 0) from = x;
                to = x + 1;
            }
        return std::pair{from - (from < 0 ? 0 : cell.left()), to - (to < 0 ? 0 : cell.left())};
    };
    const QFontMetrics metrics(Table()->font());
    const int margin = Table()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Table()) + 1;
    // Where a fragment of a cell's text is painted: from the text's margin,
    // past the characters before it.
    auto expected = [&](const QString& cell, const QString& fragment) {
        const int at = cell.indexOf(fragment);
        const int x0 = margin + metrics.horizontalAdvance(cell.left(at));
        return std::pair{x0, x0 + metrics.horizontalAdvance(fragment)};
    };
    auto near = [](std::pair<int, int> a, std::pair<int, int> b) {
        return std::abs(a.first - b.first) <= 1 && std::abs(a.second - b.second) <= 1;
    };
    auto cellText = [this](int row, int column) { return Table()->Model()->index(row, column, {}).data().toString(); };

    struct Case { const char* text; int column; const char* fragment; bool withoutPolishLetters; };
    const Case cases[] = {
        {"pszenica", 2, nullptr, false},  // the fragment as the row has it: "Pszenica" or "pszenica"
        {"PSZEN*DUR", 2, nullptr, false},
        {"kuk_rydz", 2, nullptr, false},
        {"01.11.1", 0, "01.11.1", false},
        {"01.1_.2", 0, "01.11.2", false},
        // Codes typed with commas or without dots mark the code they were read as.
        {"0111", 0, "01.11", false},
        {"01,11,1", 0, "01.11.1", false},
        // Polish letters in the search text, with the option on.
        {"żyto", 2, nullptr, true},
        {"wełna", 2, nullptr, true},
        {"zyto", 2, nullptr, true},
    };
    for (const Case& c : cases) {
        Find<QCheckBox>("IgnoreDiacriticsBox")->setChecked(c.withoutPolishLetters);
        Search(U(c.text));
        ASSERT_GT(Rows(), 0) << c.text;
        QApplication::processEvents();
        const int row = Rows() - 1 < 1 ? 0 : 1;
        const QString cell = cellText(row, c.column);
        const auto range = w->Results().Table().Match().Range(data::kColumns[c.column].column, cp1250::FromUtf16(cell.toStdU16String()));
        ASSERT_TRUE(range) << c.text;
        const QString fragment = c.fragment ? U(c.fragment) : cell.mid(int(range->begin), int(range->end - range->begin));
        // What is marked is the text searched for, letter by letter.
        if (c.withoutPolishLetters) {
            EXPECT_EQ(Folded(fragment), Folded(U(c.text))) << c.text;
        }
        EXPECT_TRUE(near(markSpan(row, c.column), expected(cell, fragment)))
            << c.text << ": " << markSpan(row, c.column).first << "-" << markSpan(row, c.column).second << " for "
            << fragment.toStdString();
        // The other columns carry no mark.
        for (int other = 0; other < 3; ++other)
            if (other != c.column && !(c.column == 0 && other == 1)) {
                EXPECT_EQ(markSpan(row, other).first, -1) << c.text << " column " << other;
            }
        // A selected row keeps its mark.
        ClickRow(row, c.column);
        QApplication::processEvents();
        ASSERT_TRUE(Table()->selectionModel()->isSelected(Table()->currentIndex()));
        EXPECT_TRUE(near(markSpan(row, c.column), expected(cell, fragment))) << c.text << " selected";
    }
}

TEST_F(WindowTest, TheMarkInACutCellStopsBeforeTheEllipsis) {
    Show();
    const QString desc = U("Kukurydza, z wyłączeniem kukurydzy cukrowej i pastewnej");
    Search(U("kukurydzy cukrowej"));
    int row = -1;
    for (int r = 0; r < Rows() && row < 0; ++r)
        if (Table()->Model()->index(r, 2, {}).data().toString() == desc) row = r;
    ASSERT_GE(row, 0);
    // A column that cuts the description inside the matched words.
    const QFontMetrics metrics(Table()->font());
    const int margin = Table()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Table()) + 1;
    Table()->horizontalHeader()->resizeSection(2, metrics.horizontalAdvance(U("Kukurydza, z wyłączeniem kukurydzy cuk…")) + 2 * margin + 2);
    QApplication::processEvents();
    const QModelIndex index = Table()->Model()->index(row, 2, {});
    ASSERT_TRUE(Table()->TextCut(index));
    const QImage shot = Table()->viewport()->grab().toImage();
    const QRect cell = Table()->visualRect(index);
    // The mark, along its top edge.
    int markEnd = -1;
    for (int x = cell.left(); x <= cell.right(); ++x)
        if (Close(shot.pixelColor(x, cell.top() + 2), views::MatchDelegate::MarkColour())) markEnd = x + 1;
    ASSERT_GT(markEnd, cell.left() + margin + metrics.horizontalAdvance(U("Kukurydza, z wyłączeniem ")));
    // Right of it the "…" stands unmarked, in the text's colour.
    bool ellipsis = false;
    for (int x = markEnd; x < cell.right() - 1; ++x)
        for (int y = cell.top() + 1; y < cell.bottom(); ++y) ellipsis |= qGray(shot.pixel(x, y)) < 100;
    EXPECT_TRUE(ellipsis) << "the mark ends at " << markEnd - cell.left() << " of " << cell.width();
}

TEST_F(WindowTest, TheTablesKeysMoveFromRowToRowAndHomeAndEndReachTheEnds) {
    Show();
    Search("pszenica");
    const int rows = Rows();
    ASSERT_GE(rows, 5);
    Table()->setFocus();
    // The whole row is focused: Left and Right keep it, Home and End go to
    // the first and the last row.
    struct Case { const char* name; Qt::Key key; int row; };
    const Case cases[] = {
        {"Down", Qt::Key_Down, 0}, {"Down again", Qt::Key_Down, 1}, {"Right", Qt::Key_Right, 1},
        {"Left", Qt::Key_Left, 1}, {"End", Qt::Key_End, rows - 1}, {"Up", Qt::Key_Up, rows - 2},
        {"Home", Qt::Key_Home, 0},
    };
    for (const Case& c : cases) {
        QTest::keyClick(Table(), c.key);
        EXPECT_EQ(Table()->FocusedNode(), c.row) << c.name;
        EXPECT_TRUE(Table()->selectionModel()->isRowSelected(c.row, {})) << c.name;
    }
}

TEST_F(WindowTest, MovingThroughTheResultsByTheKeysLocatesTheRowInTheTree) {
    Show();
    Search("pszenica");
    ASSERT_GE(Rows(), 5);
    Table()->setFocus();
    struct Case { const char* name; Qt::Key key; };
    const Case cases[] = {
        {"Down", Qt::Key_Down}, {"Down again", Qt::Key_Down}, {"End", Qt::Key_End},   {"Up", Qt::Key_Up},
        {"Home", Qt::Key_Home}, {"Page Down", Qt::Key_PageDown}, {"Page Up", Qt::Key_PageUp},
    };
    for (const Case& c : cases) {
        QTest::keyClick(Table(), c.key);
        const std::string code = w->Results().Table().FocusedCode();
        ASSERT_FALSE(code.empty()) << c.name;
        const Node node = TreeNode(code.c_str());
        ASSERT_NE(node, kNoNode) << c.name;
        EXPECT_TRUE(QTest::qWaitFor([&] { return TreeView()->FocusedNode() == node; }, 2000)) << c.name << " " << code;
        EXPECT_TRUE(TreeView()->Selected(node)) << c.name;
        EXPECT_EQ(QApplication::focusWidget(), Table()) << c.name;
    }

    // Enter locates the focused row at once, and runs no search.
    QTest::keyClick(Table(), Qt::Key_Down);
    const Node row = TreeNode(w->Results().Table().FocusedCode().c_str());
    const auto history = w->Search().History().size();
    w->Search().SetText("owies");
    QTest::keyClick(Table(), Qt::Key_Return);
    EXPECT_EQ(TreeView()->FocusedNode(), row);
    EXPECT_EQ(w->Search().History().size(), history);
    EXPECT_GE(Rows(), 5);
    EXPECT_EQ(QApplication::focusWidget(), Table());

    // A key held down: the tree follows now and then, not once per row.
    Search("01");
    Table()->setFocus();
    QTest::keyClick(Table(), Qt::Key_Home);
    ASSERT_TRUE(QTest::qWaitFor([&] { return TreeView()->FocusedNode() == TreeNode(w->Results().Table().FocusedCode().c_str()); }));
    int locates = 0;
    QObject context;
    QObject::connect(TreeView()->selectionModel(), &QItemSelectionModel::currentChanged, &context, [&] { ++locates; });
    const int repeats = std::min(Rows() - 1, 40);
    for (int i = 0; i < repeats; ++i) {
        QTest::keyClick(Table(), Qt::Key_Down);
        QTest::qWait(5);
    }
    const Node last = TreeNode(w->Results().Table().FocusedCode().c_str());
    EXPECT_TRUE(QTest::qWaitFor([&] { return TreeView()->FocusedNode() == last; }, 2000));
    EXPECT_GE(locates, 1);
    EXPECT_LE(locates, repeats / 2);
}

TEST_F(WindowTest, RowsFoundThroughTheKeySaySoInTheirHintAndLook) {
    Show();
    Search("29.32.9");
    const window::ResultsTable& table = w->Results().Table();
    QList<int> keyRows;
    for (int row = 0; row < Rows(); ++row)
        if (table.FoundThroughKey(views::NodeView::NodeOf(Table()->Model()->index(row, 0, {})))) keyRows << row;
    // 7 positions and 4 rows of the key whose 2004 code begins so.
    ASSERT_EQ(Rows(), 11);
    ASSERT_EQ(keyRows.size(), 4);
    // The rows of block 1 come after the positions found.
    EXPECT_EQ(keyRows.back(), Rows() - 1);
    auto* model = Table()->Model();
    for (int row : {keyRows.front(), keyRows.back()}) {
        QString previous = model->data(model->index(row, 1, {}), Qt::DisplayRole).toString();
        if (previous.endsWith('*')) previous.chop(1);
        ASSERT_TRUE(previous.startsWith("29.32.9")) << previous.toStdString();
        for (int column : {0, 1})
            EXPECT_EQ(HintAt(Table(), model->index(row, column, {})), U("znaleziono przez kod PKWiU 2004 ") + previous)
                << row << " " << column;
    }
    // A position found by its own code has no hint where nothing is cut.
    ASSERT_GT(keyRows.front(), 0);
    EXPECT_EQ(HintAt(Table(), model->index(0, 0, {})), QString());

    // Their text has its own colour, unless selected.
    auto textColour = [this](int row, bool selected) {
        QStyleOptionViewItem option;
        option.initFrom(Table());
        if (selected) option.state |= QStyle::State_Selected;
        Table()->StyleItem(option, Table()->Model()->index(row, 0, {}));
        return option.palette.color(QPalette::Text);
    };
    EXPECT_EQ(textColour(keyRows.front(), false), window::ResultsTable::KeyRowColour());
    EXPECT_EQ(textColour(0, false), Table()->palette().color(QPalette::Text));
    EXPECT_EQ(textColour(keyRows.front(), true), Table()->palette().color(QPalette::Text));
    // ... as painted: a key row's text is grey-blue, a position's is not.
    const int keyRow = keyRows.front(), positionRow = keyRows.front() - 1;
    Table()->scrollTo(Table()->Model()->index(keyRow, 0, {}));
    QApplication::processEvents();
    const QImage shot = Table()->viewport()->grab().toImage();
    auto bluishPixels = [&](int row) {
        const QRect r = Table()->visualRect(Table()->Model()->index(row, 0, {}));
        const qreal ratio = shot.devicePixelRatio();
        int count = 0;
        for (int y = int(r.top() * ratio); y < int(r.bottom() * ratio); ++y)
            for (int x = int(r.left() * ratio); x < int(r.right() * ratio); ++x) {
                const QColor p = shot.pixelColor(x, y);
                count += p.blue() - p.red() > 50 && p.blue() < 200;
            }
        return count;
    };
    ASSERT_TRUE(Table()->viewport()->rect().contains(Table()->visualRect(Table()->Model()->index(positionRow, 0, {}))));
    EXPECT_GT(bluishPixels(keyRow), 5);
    EXPECT_EQ(bluishPixels(positionRow), 0);

    // A search by a description has no such rows; neither has a new search.
    Search("pszenica");
    for (int row = 0; row < Rows(); ++row)
        EXPECT_FALSE(table.FoundThroughKey(views::NodeView::NodeOf(Table()->Model()->index(row, 0, {})))) << row;
}

TEST_F(WindowTest, TheCodeOfARowOrNodeIsCopiedAloneByItsMenuOrCtrlShiftC) {
    Show();
    w->Exports().SetNoticeTime(200);
    Search("01.11.11");
    ClickRow(1); // 01.11.11.0
    ASSERT_EQ(w->Results().Table().FocusedCode(), "01.11.11.0");
    Item(ExportMenus::CopyTree)->trigger();
    const QStringList treeLines = QGuiApplication::clipboard()->text().split("\r\n");
    QString nodeLine;
    for (const QString& line : treeLines)
        if (line.trimmed().startsWith("01.11.11.0\t")) nodeLine = line;
    ASSERT_FALSE(nodeLine.isEmpty());

    struct Case {
        const char* name;
        std::function<void()> act;
        QString clipboard;
        QString notice;
    };
    const Case cases[] = {
        {"Ctrl+Shift+C in the table", [this] { QTest::keyClick(Table(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier); },
         "01.11.11.0", U("Skopiowano kod 01.11.11.0")},
        {"Ctrl+C in the table", [this] { QTest::keyClick(Table(), Qt::Key_C, Qt::ControlModifier); },
         "01.11.11.0\t01.11.11*\tPszenica durum", U("Skopiowano 1 wiersz")},
        {"table menu: code", [this] { Item(ExportMenus::CopyCode)->trigger(); }, "01.11.11.0", U("Skopiowano kod 01.11.11.0")},
        {"table menu: row", [this] { Item(ExportMenus::CopyRow)->trigger(); }, "01.11.11.0\t01.11.11*\tPszenica durum",
         U("Skopiowano 1 wiersz")},
        {"Ctrl+Shift+C in the tree",
         [this] { QTest::keyClick(TreeView(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier); }, "01.11.11.0",
         U("Skopiowano kod 01.11.11.0")},
        {"Ctrl+C in the tree", [this] { QTest::keyClick(TreeView(), Qt::Key_C, Qt::ControlModifier); }, nodeLine,
         U("Skopiowano 1 wiersz")},
        {"tree menu: code", [this] { Item(ExportMenus::CopyNodeCode)->trigger(); }, "01.11.11.0",
         U("Skopiowano kod 01.11.11.0")},
        {"tree menu: line", [this] { Item(ExportMenus::CopyNodeLine)->trigger(); }, nodeLine, U("Skopiowano 1 wiersz")},
    };
    for (const Case& c : cases) {
        QGuiApplication::clipboard()->setText("before");
        if (QString(c.name).contains("tree")) TreeView()->setFocus();
        else Table()->setFocus();
        c.act();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.clipboard) << c.name;
        EXPECT_TRUE(NoticeLabel()->isVisible()) << c.name;
        EXPECT_EQ(NoticeLabel()->text(), c.notice) << c.name;
    }
    EXPECT_EQ(TreeView()->FocusedNode(), TreeNode("01.11.11.0")); // the row's locate
}

TEST_F(WindowTest, TheTablesAndTheTreesMenusOfferTheCodeAndTheLine) {
    Show();
    struct Case { const char* name; QAbstractItemView* view; const char* menu; QStringList items; };
    // The table's menu also shows and hides the details pane.
    const Case cases[] = {
        {"table", Table(), "TableMenu", {"Kopiuj kod", "Kopiuj wiersz do schowka", "", U("Szczegóły pozycji")}},
        {"tree", TreeView(), "TreeNodeMenu", {"Kopiuj kod", "Kopiuj wiersz do schowka"}}};
    for (const Case& c : cases) {
        auto* menu = Find<QMenu>(c.menu);
        QStringList items;
        for (QAction* a : menu->actions()) items << a->text();
        EXPECT_EQ(items, c.items) << c.name;
        EXPECT_EQ(menu->actions()[0]->shortcut(), QKeySequence("Ctrl+Shift+C")) << c.name;
        EXPECT_EQ(menu->actions()[1]->shortcut(), QKeySequence("Ctrl+C")) << c.name;
        // With nothing focused the items are off while the menu is open, and
        // come back for their keys when it goes.
        emit c.view->customContextMenuRequested(QPoint(20, 10));
        EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) << c.name;
        EXPECT_FALSE(menu->actions()[0]->isEnabled()) << c.name;
        menu->hide();
        EXPECT_TRUE(menu->actions()[0]->isEnabled()) << c.name;
        Search("01.11.11");
        ClickRow(1);
        emit c.view->customContextMenuRequested(QPoint(20, 10));
        EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) << c.name;
        EXPECT_TRUE(menu->actions()[0]->isEnabled()) << c.name;
        menu->hide();
        Search("");
        TreeView()->selectionModel()->clearCurrentIndex();
    }
}

// The context menus act on the row right-clicked.
TEST_F(WindowTest, ARightClickOnATableRowMakesItTheOneTheMenuCopies) {
    sys.errorsFail = true;
    Create(false);
    Show();
    Search("01.11.1");
    ASSERT_GE(w->Results().Table().RowCount(), 6);
    const auto rowCentre = [this](int row) { return Table()->visualRect(Table()->Model()->index(row, 0, {})).center(); };
    const auto codeOf = [this](int row) {
        return Table()->Model()->data(Table()->Model()->index(row, 0, {}), Qt::DisplayRole).toString();
    };
    struct Case { const char* what; int clickedFirst; int rightClicked; const char* item; };
    const Case cases[] = {
        {"code, another row clicked before", 0, 5, "Kopiuj kod"},
        {"line, another row clicked before", 5, 2, "Kopiuj wiersz do schowka"},
        {"code, nothing clicked before", -1, 4, "Kopiuj kod"},
    };
    for (const Case& c : cases) {
        Search("01.11.1");
        if (c.clickedFirst >= 0) QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {}, rowCentre(c.clickedFirst));
        QMenu* menu = RightClick(Table(), "TableMenu", rowCentre(c.rightClicked));
        ASSERT_TRUE(menu) << c.what;
        EXPECT_EQ(Table()->FocusedNode(), c.rightClicked) << c.what;
        EXPECT_TRUE(Table()->selectionModel()->isRowSelected(c.rightClicked, {})) << c.what;
        ClickItem(menu, U(c.item));
        EXPECT_FALSE(menu->isVisible()) << c.what;
        const QString code = codeOf(c.rightClicked);
        if (QString(c.item) == "Kopiuj kod") EXPECT_EQ(Clipboard(), code) << c.what;
        else EXPECT_TRUE(Clipboard().startsWith(code + '\t')) << c.what << Clipboard().toStdString();
    }
}

TEST_F(WindowTest, ARightClickBesideTheRowsLeavesTheFocusedRowAsItIs) {
    sys.errorsFail = true;
    Create(false);
    Show();
    Search("01.11.11"); // four rows: the space below them holds none
    const QPoint below(40, Table()->viewport()->height() - 5);
    ASSERT_FALSE(Table()->indexAt(below).isValid());
    // Nothing focused: the items stay off.
    QMenu* menu = RightClick(Table(), "TableMenu", below);
    ASSERT_TRUE(menu);
    EXPECT_EQ(Table()->FocusedNode(), kNoNode);
    EXPECT_FALSE(menu->actions()[0]->isEnabled());
    menu->hide();
    // A row focused: it stays the one copied.
    QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {},
                      Table()->visualRect(Table()->Model()->index(1, 0, {})).center());
    menu = RightClick(Table(), "TableMenu", below);
    ASSERT_TRUE(menu);
    EXPECT_EQ(Table()->FocusedNode(), 1);
    ClickItem(menu, "Kopiuj kod");
    EXPECT_EQ(Clipboard(), "01.11.11.0");
}

// A long text that finds nothing.
TEST(ShortenedText, CutsALongTextWithAnEllipsis) {
    struct Case { QString text; int max; QString shown; };
    const QString hundred = QString(100, QLatin1Char('x'));
    const Case cases[] = {
        {"pszenica", 60, "pszenica"},
        {QString(60, QLatin1Char('a')), 60, QString(60, QLatin1Char('a'))},
        {QString(61, QLatin1Char('a')), 60, QString(59, QLatin1Char('a')) + U("…")},
        {hundred, 10, "xxxxxxxxx" + U("…")},
        {"dwa\nwiersze\t", 60, "dwa wiersze "},
        {"abcdefgh" + U("\U0001F600") + "z", 10, "abcdefgh" + U("…")}, // not half of a pair
        {"", 60, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(window::ShortenedText(c.text, c.max), c.shown) << c.text.left(20).toStdString();
}

TEST_F(WindowTest, TheNoticeOfNoResultsQuotesALongTextShortened) {
    sys.errorsFail = true;
    Create(false);
    Show();
    Search("qqq");
    EXPECT_EQ(Table()->EmptyText(), U("Brak wyników dla „qqq”"));
    const QString pasted = QString("zzz ").repeated(1250); // 5000 characters
    Search(pasted);
    Table()->viewport()->repaint();
    EXPECT_EQ(w->Results().Table().RowCount(), 0);
    const QString notice = Table()->EmptyText();
    EXPECT_TRUE(notice.startsWith(U("Brak wyników dla „zzz zzz"))) << notice.toStdString();
    EXPECT_TRUE(notice.endsWith(U("…”"))) << notice.toStdString();
    EXPECT_LE(notice.size(), 80);
}

// A caption band (the rows found through the key, the further block) is one
// band across the table: the columns' lines stop at it, in an edition with
// the note's column as in one without.
TEST_F(EditionTest, TheColumnsLinesStopAtACaptionBand) {
    CreateWithEditions(data::BuiltinEditions());
    Show();
    w->resize(900, 400);
    struct Case {
        const char* edition;
        const char* text;
    };
    for (const Case& c : {Case{"2015", "01.11.11"}, Case{"pkd2025", "62.01.Z"}}) {
        SCOPED_TRACE(c.edition);
        w->SwitchEdition(c.edition);
        SearchToTheEnd(U(c.text));
        const int columns = Table()->Model()->columnCount({});
        int band = -1;
        for (int r = 0; r < Table()->Model()->rowCount({}) && band < 0; ++r)
            if (Table()->columnSpan(r, 0) == columns) band = r;
        ASSERT_GE(band, 0);
        const int row = band + 1; // a row found through the key
        const QImage shown = Table()->viewport()->grab().toImage();
        const QRgb grid = Table()->palette().color(QPalette::Dark).rgb();
        // The share of a row's height at x that is the grid's colour.
        auto lineAt = [&](int r, int x) {
            const int top = Table()->rowViewportPosition(r), height = Table()->rowHeight(r);
            int drawn = 0;
            for (int y = top; y < top + height - 1; ++y) drawn += shown.pixel(x, y) == grid;
            return drawn == height - 1;
        };
        const QHeaderView* header = Table()->horizontalHeader();
        int edges = 0;
        for (int s = 0; s + 1 < header->count(); ++s) {
            const int x = header->sectionViewportPosition(s) + header->sectionSize(s) - 1;
            if (x >= shown.width()) continue;
            ++edges;
            EXPECT_TRUE(lineAt(row, x)) << "column " << s;
            EXPECT_FALSE(lineAt(band, x)) << "column " << s;
        }
        EXPECT_GE(edges, 2);
    }
}

// Beyond PKWiU 2008, outside an exact search: each row stands once (a row
// found by its code and through the key says both), the count is of the
// rows shown, a partial pair's note stands in the last column, and a code
// of PKWiU 2004 finds the 2015 positions through PKWiU 2008 under a band of
// their own; the report, hints and exports say the same.
TEST_F(EditionTest, BeyondTheFirstEditionRowsStandOnceWithTheirNotesAndChains) {
    sys.errorsFail = true;
    CreateWithEditions(data::BuiltinEditions(), false);
    w->show();
    w->SwitchEdition("2015");
    const window::ResultsTable& table = w->Results().Table();
    const struct Case {
        const char* text;
        int rows; // found rows, bands not counted
        const char* status;
        int keyBand, chainBand;
    } cases[] = {
        {"01.11.11.0", 1, "Znaleziono 1 rekord", -1, -1},
        {"62.01", 11, "Znaleziono 11 rekordów", -1, -1},
        {"01.11.49", 3, "Znaleziono 3 rekordy", 2, -1},
        {"01.11.13", 2, "Znaleziono 2 rekordy", -1, 0},
    };
    for (const Case& c : cases) {
        SearchToTheEnd(c.text);
        EXPECT_EQ(Rows(), c.rows) << c.text;
        EXPECT_TRUE(StatusText().endsWith(U("] ") + U(c.status))) << StatusText().toStdString();
        EXPECT_EQ(table.KeyBandRow(), c.keyBand) << c.text;
        EXPECT_EQ(table.ChainBandRow(), c.chainBand) << c.text;
        EXPECT_EQ(Heading(3), "zakres") << c.text;
    }
    SearchToTheEnd("01.11.11.0");
    EXPECT_EQ(RowHint(0), U("znaleziono też przez kod PKWiU 2008 01.11.11.0"));

    SearchToTheEnd("01.11.49");
    EXPECT_EQ(Cell(1, 3), U("częściowo"));
    EXPECT_EQ(RowHint(1), U("znaleziono też przez kod PKWiU 2008 01.11.49.0\nzakres: częściowo"));
    EXPECT_EQ(Report().value(0), U("2015         2008             grupowanie | zakres"));
    EXPECT_EQ(Report().value(3), U("01.11.49.0   01.11.49.0*      Pozostałe zboża | częściowo"));

    SearchToTheEnd("01.11.13");
    EXPECT_EQ(Cell(0, 0), U("znalezione przez kod PKWiU 2004 „01.11.13” (przez PKWiU 2008): 2"));
    EXPECT_TRUE(table.FoundThroughChain(1));
    EXPECT_EQ(Cell(1, 3), U("przez PKWiU 2008 01.11.20.0, częściowo"));
    EXPECT_EQ(RowHint(1), U("znaleziono przez kod PKWiU 2004 01.11.13 i PKWiU 2008 01.11.20.0 (częściowo)"));
    EXPECT_EQ(Report().mid(0, 3),
              (QStringList{"", U("znalezione przez kod PKWiU 2004 „01.11.13” (przez PKWiU 2008): 2"),
                           QString(40, '-')}));
    const std::vector<std::string> lines = table.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(cp1250::ToUtf8(lines[0]), "01.11.20.0\t01.11.20.0\tKukurydza (z wyłączeniem kukurydzy cukrowej i "
                                        "pastewnej)\tprzez PKWiU 2008 01.11.20.0, częściowo");

    // Exact matches only: the rows, columns and count as they always were.
    search::SearchOptions exact = w->Options().Search();
    exact.exactOnly = true;
    w->Options().SetSearch(exact);
    SearchToTheEnd("01.11.11.0");
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(table.ColumnCount(), 3);
    SearchToTheEnd("01.11.13");
    EXPECT_EQ(Rows(), 0);
}

// The columns at start follow the search options the settings file holds:
// PKWiU 2015's note column only outside an exact search.
TEST_F(EditionTest, TheColumnsAtStartFollowTheExactOptionRead) {
    for (const bool exact : {true, false}) {
        WriteFile(sys.SettingsFile(), exact ? "[Options]\r\nEdition=2015\r\ncbExactOnly=1\r\n" : "[Options]\r\nEdition=2015\r\n");
        CreateWithEditions(data::BuiltinEditions(), false);
        ASSERT_EQ(w->Edition().id, std::string("2015"));
        EXPECT_EQ(w->Results().Table().ColumnCount(), exact ? 3 : 4) << exact;
        w.reset();
    }
}

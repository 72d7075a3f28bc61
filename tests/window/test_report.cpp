// The text report: its lines as the printers write them, selected, copied
// and edited.
#include "windowtest.h"

// The report and the table are made from the rows' references when asked
// for; their texts and export bytes are what the search command's printers
// write from the rows' texts, for every kind of search.
TEST_F(WindowTest, ReportAndTableExportsAreThePrintersBytes) {
    Show();
    struct Case {
        const char* text;
        bool ignoreDiacritics, eachWord;
    };
    const Case cases[] = {
        {"pszenica", false, false}, {"01.11", false, false}, {"01.11.11", false, false}, {"41.00.10", false, false},
        {"0111", false, false},     {"zyto", true, false},   {"pszenna mąka", false, true}, {"a", false, false},
        {"*", false, false},        {"nic takiego", false, false},
    };
    data::BuiltinEdition tables;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Feeds one search to both printers, so the two expected texts come from the same rows in
        // the same order. A block's start goes to the report printer alone. The printers'
        // callbacks hold this, so the object must stay where it was built; the strings are
        // declared first so that they exist before the printers and outlast them.
        struct Printed : search::SearchSink {
            std::string report;
            std::string table;
            exporting::ReportPrinter reportPrinter;
            exporting::TablePrinter tablePrinter;
            search::FoundRows reader;
            explicit Printed(const data::Edition& e)
                : reportPrinter(data::DefaultEdition(), [this](const std::string& l) { report.append(l).append("\r\n"); }),
                  tablePrinter([this](const std::string& l) { table.append(l).append("\r\n"); }), reader(e) {}
            void BeginBlock(int block) override { reportPrinter.BeginBlock(block); }
            void AddRow(int block, std::size_t row) override {
                reportPrinter.Row(reader.RowAt(block, row));
                tablePrinter.Row(reader.RowAt(block, row));
            }
        } expected(tables);
        search::SearchOptions options;
        options.ignoreDiacritics = c.ignoreDiacritics;
        options.eachWord = c.eachWord;
        options.exactOnly = true; // the printers' bytes of the exact search
        const std::string text = cp1250::FromUtf16(U(c.text).toStdU16String());
        search::RunSearch(tables, text, expected, options);
        w->Options().SetSearch(options);
        Search(U(c.text));
        EXPECT_EQ(w->Results().ReportExport(), expected.report);
        QString shown = QString::fromStdU16String(cp1250::ToUtf16(expected.report));
        // The export ends each line with \r\n, the shown text only separates them: "a\r\nb\r\n"
        // becomes "a\nb\n" and then, with one character chopped, "a\nb".
        shown.replace("\r\n", "\n");
        shown.chop(shown.isEmpty() ? 0 : 1);
        EXPECT_EQ(w->Results().ReportText(), shown);
        std::string table;
        for (const std::string& line : w->Results().Table().Lines()) table += line + "\r\n";
        EXPECT_EQ(table, expected.table);
        // The view's width is that of the longest line.
        const window::ReportLines& lines = Find<window::ReportView>("Report")->Lines();
        std::size_t longest = 0;
        // Counted afresh for each case, so a maximum left over from an earlier, wider report shows
        // up as a mismatch.
        for (std::size_t i = 0; i < lines.Count(); ++i) longest = std::max(longest, lines.Line(i).size());
        EXPECT_EQ(lines.MaxLength(), longest);
    }
}

TEST_F(WindowTest, ReportLinesAreSelectedWholeAndCopied) {
    Show();
    Search("pszenica");
    w->Results().ShowPage(ResultPages::ReportPage);
    auto* view = Find<window::ReportView>("Report");
    view->setFocus();
    const QStringList lines = Report();
    ASSERT_EQ(lines.size(), 7);
    auto lineY = [&](int line) { return 4 + line * view->LineHeight() + view->LineHeight() / 2; };
    struct Case {
        const char* name;
        std::function<void()> act;
        QString copied; // after Ctrl+C; "clipboard before" when nothing is selected
    };
    const Case cases[] = {
        {"a click selects nothing", [&] { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, {20, lineY(2)}); },
         "clipboard before"},
        {"Shift+Down twice from the caret",
         [&] {
             QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, {20, lineY(2)});
             QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
             QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
         },
         lines.mid(2, 3).join('\n')},
        {"Shift+click upwards",
         [&] {
             QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, {20, lineY(3)});
             QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, {20, lineY(0)});
         },
         lines.mid(0, 4).join('\n')},
        {"a drag",
         [&] {
             QTest::mousePress(view->viewport(), Qt::LeftButton, {}, {20, lineY(1)});
             // The event names no button as its cause but the left one as held down, as Qt reports
             // a move during a drag.
             QMouseEvent move(QEvent::MouseMove, QPointF(20, lineY(4)), view->viewport()->mapToGlobal(QPointF(20, lineY(4))),
                              Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(view->viewport(), &move);
             QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, {20, lineY(4)});
         },
         lines.mid(1, 4).join('\n')},
        {"a double click selects its line",
         [&] { QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, {20, lineY(5)}); }, lines[5]},
        {"Ctrl+A", [&] { QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier); }, lines.join('\n')},
    };
    for (const Case& c : cases) {
        // A known text put there first shows whether Ctrl+C wrote anything; the plain click must
        // leave it.
        QGuiApplication::clipboard()->setText("clipboard before");
        c.act();
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.copied) << c.name;
        // Typing turns the report into an editor; shortcuts and arrow keys must not.
        EXPECT_FALSE(w->Results().EditingReport()) << c.name;
    }
    // The context menu: a text editor's Copy and Select All.
    view->Select(1, 1);
    QMenu* menu = nullptr;
    // Queued before the menu is asked for, because a menu run with its own event loop would hold
    // up sendEvent until closed. The timer then fires inside that loop, checks the menu and closes
    // it. Without a popup it returns early and menu stays null for the assertion below.
    QTimer::singleShot(0, [&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        const QList<QAction*> actions = menu->actions();
        QStringList texts;
        for (QAction* a : actions)
            if (!a->isSeparator()) texts << a->text();
        // Qt's own translations of the two labels are looked up, so the check follows whatever
        // language is loaded.
        EXPECT_EQ(texts, (QStringList{QCoreApplication::translate("QWidgetTextControl", "&Copy"),
                                      QCoreApplication::translate("QWidgetTextControl", "Select All")}));
        EXPECT_TRUE(actions.front()->isEnabled());
        actions.back()->trigger(); // Select All
        menu->close();
    });
    QContextMenuEvent context(QContextMenuEvent::Mouse, {20, lineY(1)}, view->viewport()->mapToGlobal(QPoint(20, lineY(1))));
    QApplication::sendEvent(view->viewport(), &context);
    // Only compared with null: the menu is closed by now and may be gone.
    ASSERT_TRUE(menu);
    view->Copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), lines.join('\n'));
        // Moving the caret scrolls it into view; the export puts it back at the start.
    view->resize(300, 60);
    Search("a");
    w->Results().ShowPage(ResultPages::ReportPage);
    view->setFocus();
    for (int i = 0; i < 40; ++i) QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(view->Caret(), 40u);
    EXPECT_GT(view->TopLine(), 0u);
    EXPECT_LE(view->TopLine(), 40u);
    // Leaves a selection behind, so that the export has something to clear besides the caret and
    // the scroll position.
    QTest::keyClick(view, Qt::Key_PageDown, Qt::ShiftModifier);
    EXPECT_TRUE(view->HasSelection());
    Item(ExportMenus::CopyReport)->trigger();
    EXPECT_EQ(view->Caret(), 0u);
    EXPECT_EQ(view->TopLine(), 0u);
    EXPECT_FALSE(view->HasSelection());
}

TEST_F(WindowTest, TypingInTheReportEditsItsWholeTextUntilTheNextSearch) {
    Show();
    Search("pszenica");
    w->Results().ShowPage(ResultPages::ReportPage);
    auto* view = Find<window::ReportView>("Report");
    view->setFocus();
    const QString before = w->Results().ReportText();
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClicks(view, "xy");
    ASSERT_TRUE(w->Results().EditingReport());
    QStringList lines = before.split('\n');
    lines[2].prepend("xy");
    EXPECT_EQ(w->Results().ReportText(), lines.join('\n'));
    EXPECT_TRUE(Find<QPlainTextEdit>("ReportEditor")->hasFocus());
    // The next search shows its report as lines again.
    Search("pszenica");
    EXPECT_FALSE(w->Results().EditingReport());
    // The "xy" typed is gone: the edit is not carried over into the new report.
    EXPECT_EQ(w->Results().ReportText(), before);
}

// A report filled, or given larger text, while its page is hidden scrolls
// once shown as one that was in sight all along.
TEST_F(WindowTest, AReportChangedOutOfSightScrollsAsOneChangedInSight) {
    std::vector<std::vector<int>> inSight, outOfSight;
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden" : "in sight");
        w.reset();
        Show();
        auto* report = Find<window::ReportView>("Report");
        std::vector<std::vector<int>>& seen = hidden ? outOfSight : inSight;
        // Records the scroll bars' state. In the hidden pass the page is opened only for the
        // reading and put away again, so the next change also happens out of sight.
        const auto look = [&] {
            if (hidden) {
                EXPECT_FALSE(report->isVisible());
                w->Results().ShowPage(window::ResultPages::ReportPage);
            }
            const QScrollBar* v = report->verticalScrollBar();
            const QScrollBar* h = report->horizontalScrollBar();
            // The checks at the end go by position: 0 is the vertical maximum, 1 the lines in a
            // page, 4 the horizontal step.
            seen.push_back({v->maximum(), v->pageStep(), h->maximum(), h->pageStep(), h->singleStep()});
            if (hidden) w->Results().ShowPage(window::ResultPages::TablePage);
        };
        if (!hidden) w->Results().ShowPage(window::ResultPages::ReportPage);
        look(); // the text the window starts with
        SearchToTheEnd("a");
        look();
        for (int step = 0; step < 3; ++step) QTest::keyClick(Box(), Qt::Key_Plus, Qt::ControlModifier);
        look();
    }
    EXPECT_EQ(outOfSight, inSight);
    ASSERT_EQ(inSight.size(), 3u);
    // Guards against two equal but idle records: equality alone would pass if the bars never moved
    // from their starting values.
    EXPECT_GT(inSight[0][1], 1);             // lines in sight
    EXPECT_GT(inSight[1][0], 100);           // a long report
    EXPECT_GT(inSight[2][0], inSight[1][0]); // larger text: fewer lines in sight
    EXPECT_GT(inSight[2][4], inSight[1][4]); // and wider letters
}

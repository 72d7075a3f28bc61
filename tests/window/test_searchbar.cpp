// The search bar: the search box, its button, its history and hint, and the
// keys that bring the focus back to it.
#include "windowtest.h"

TEST_F(WindowTest, EnterInTheSearchBoxRunsTheSearch) {
    Show();
    // Set after Show() and still expected in the status text, "0.01 s" here against "0,01 s" in
    // the other tests, so the separator has to be read when the message is built, not once at
    // startup.
    sys.separator = ".";
    // Keys go to the focused control, the search box, as typed keys do.
    QTest::keyClicks(Box(), "  pszenica  ");
    QTest::keyClick(Box(), Qt::Key_Return);
    // The blanks typed on both sides are trimmed from the box as well as from the history entry.
    EXPECT_EQ(w->Search().Text(), "pszenica");
    EXPECT_EQ(Rows(), 5);
    EXPECT_EQ(StatusText(), U("[0.01 s] Znaleziono 5 rekordów"));
    EXPECT_EQ(w->Search().History(), QStringList{"pszenica"});
}

TEST_F(WindowTest, BlankSearchClearsButChangesNothingElse) {
    Show();
    Search("01.1");
    // Keeps the message of the "01.1" search, because a blank search must empty the report and the
    // rows yet leave this text as it was.
    const QString status = StatusText();
    Search(" \t ");
    EXPECT_EQ(w->Results().ReportText(), "");
    EXPECT_EQ(Find<window::ReportView>("Report")->Lines().Count(), 0u);
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(w->Search().Text(), "");
    EXPECT_EQ(StatusText(), status);
    // The one entry is "01.1"; the blank text adds none.
    EXPECT_EQ(w->Search().History().size(), 1);
}

TEST_F(WindowTest, HistoryGrowsOnlyWithSearchesThatFindSomething) {
    Show();
    Search("zboża");
    Search("nic takiego");
    EXPECT_EQ(StatusText(), U("[0,01 s] Znaleziono 0 rekordów"));
    Search("zboża");
    Search(" 01.11.11 ");
    // Oldest first, repeats kept, blanks trimmed. "nic takiego" is absent because it found 0 rows.
    EXPECT_EQ(w->Search().History(), (QStringList{U("zboża"), U("zboża"), "01.11.11"}));
}

TEST_F(WindowTest, CharacterOutsideTheCodePageFindsNothing) {
    Show();
    Search(U("pszeni漢a"));
    EXPECT_EQ(Rows(), 0);
    // A character that can't be encoded ends as an ordinary search with no hits, not as an error
    // message.
    EXPECT_EQ(StatusText(), U("[0,01 s] Znaleziono 0 rekordów"));
}

TEST_F(WindowTest, SearchButtonKeepsNinePixelsAllRoundInsideTheTopBand) {
    Show();
    // Two widths show that the button keeps its size and follows the right edge, while the box
    // takes up the difference.
    for (int width : {672, 900}) {
        w->resize(width, 343);
        QApplication::processEvents();
        // A bar 672 wide puts the button's left edge at 672 - 9 - 153 = 510; the height 89 - 18 =
        // 71 leaves 9 above and 9 below.
        EXPECT_EQ(Find<QPushButton>("SearchButton")->geometry(), QRect(Find<QFrame>("SearchBar")->width() - 9 - 153, 9, 153, 89 - 18)) << width;
        // QRect::right() is left + width - 1, so the 1 gives the true edge before the gap of 9 is
        // added.
        EXPECT_EQ(Box()->geometry().right() + 1 + 9, Find<QPushButton>("SearchButton")->geometry().left()) << width;
    }
}

TEST_F(WindowTest, KeysBringTheFocusBackToTheSearchBoxWithItsTextSelected) {
    Show();
    QLineEdit* edit = Box()->lineEdit();
    // After a search its text stays selected, so typing replaces it.
    Search(U("pszenica"));
    EXPECT_EQ(edit->selectedText(), U("pszenica"));
    Box()->setFocus();
    QTest::keyClicks(edit, "owies");
    EXPECT_EQ(w->Search().Text(), U("owies"));

    struct Case { const char* name; QWidget* from; QKeySequence keys; };
    const Case cases[] = {
        {"Ctrl+F from the table", Table(), QKeySequence(Qt::CTRL | Qt::Key_F)},
        {"F3 from the tree", TreeView(), QKeySequence(Qt::Key_F3)},
        {"F3 from the search button", Find<QPushButton>("SearchButton"), QKeySequence(Qt::Key_F3)},
        {"Esc from the table", Table(), QKeySequence(Qt::Key_Escape)},
        {"Esc from the tree", TreeView(), QKeySequence(Qt::Key_Escape)},
    };
    for (const Case& c : cases) {
        // Drops the selection first, so that the one found below can only come from the key.
        edit->deselect();
        c.from->setFocus();
        // If the focus never left the search box, the check after the key would prove nothing, so
        // the test stops here.
        ASSERT_TRUE(c.from->hasFocus()) << c.name;
        QTest::keySequence(c.from, c.keys);
        EXPECT_TRUE(edit->hasFocus()) << c.name;
        EXPECT_EQ(edit->selectedText(), U("owies")) << c.name;
    }
    // Tab order stays: search box, button.
    Box()->setFocus();
    // Sent to whichever widget really holds the focus, be it the box or its inner editor.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Find<QPushButton>("SearchButton"));
}

TEST_F(WindowTest, SearchBoxTooltipExplainsTheWildcardsAndTheOptions) {
    Show();
    const QString tip = Box()->toolTip();
    for (const char* part : {"*", "%", "_", "01,11", "0111", "Szukaj bez polskich liter", "Każde słowo osobno"})
        EXPECT_TRUE(tip.contains(U(part))) << part;
    // Five line breaks allow at most six lines.
    EXPECT_LE(tip.count('\n'), 5) << "a few lines";
}

TEST_F(WindowTest, TheRestoredSearchTextIsSelectedSoTypingReplacesIt) {
    // Byte BF is "ż" in the Central European code page; the escape ends at "y", which is no hex
    // digit. The file has to be there before the window reads its settings.
    WriteFile(sys.SettingsFile(), "[Main]\r\nLast=\xBFyto\r\n");
    Show();
    QLineEdit* edit = Box()->lineEdit();
    EXPECT_EQ(w->Search().Text(), U("żyto"));
    EXPECT_EQ(edit->selectedText(), U("żyto"));
    EXPECT_TRUE(edit->hasFocus());
    QTest::keyClicks(edit, "owies");
    EXPECT_EQ(w->Search().Text(), "owies");
}

// The options in sight.
TEST_F(WindowTest, TheSearchBarMarksTheOptionsThatChangeEverySearch) {
    sys.errorsFail = true;
    Create(false);
    Show();
    EXPECT_TRUE(w->Search().OptionMarks().empty());
    // Asks for the marks anew on each call, since they come and go with the options, and keeps
    // only the tooltip text before the first " (".
    const auto hints = [this] {
        QStringList h;
        for (QAction* mark : w->Search().OptionMarks()) {
            EXPECT_TRUE(mark->isVisible());
            EXPECT_FALSE(mark->icon().isNull());
            h << mark->toolTip().section(U(" ("), 0, 0);
        }
        return h;
    };
    SetOption(&search::SearchOptions::eachWord, true);
    EXPECT_EQ(hints(), QStringList{U("Każde słowo osobno")});
    SetOption(&search::SearchOptions::ignoreDiacritics, true);
    // Only the count and the membership are checked, so the order of two marks stays free.
    EXPECT_EQ(hints().size(), 2);
    EXPECT_TRUE(hints().contains(U("Szukaj bez polskich liter")));
    SetOption(&search::SearchOptions::eachWord, false);
    EXPECT_EQ(hints(), QStringList{U("Szukaj bez polskich liter")});
    // A click on the mark opens the options' page.
    w->Search().OptionMarks().front()->trigger();
    EXPECT_EQ(w->Results().CurrentPage(), window::ResultPages::OptionsPage);
    SetOption(&search::SearchOptions::ignoreDiacritics, false);
    EXPECT_TRUE(w->Search().OptionMarks().empty());
    // Options read from the settings file are marked from the start.
    w->close();
    // The old window is gone before the file is written, so nothing it saves while closing can
    // overwrite the option.
    w.reset();
    WriteFile(sys.SettingsFile(), "[Options]\r\ncbEachWord=1\r\n");
    Create(false);
    Show();
    // The lambda captured the fixture, not the window, so it now reads the new one.
    EXPECT_EQ(hints(), QStringList{U("Każde słowo osobno")});
}

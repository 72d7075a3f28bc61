// The options page: its check boxes, Enter from them, the searches they
// change and the settings that keep them.
#include "windowtest.h"

TEST_F(WindowTest, EnterFromControlsThatDoNotUseItRunsTheSearch) {
    Show();
    struct Case {
        const char* name;
        QWidget* control;
        ResultPages::Page page; // the page shown meanwhile
        int rows;               // results after Enter: 5 when it ran the search
    };
    QCheckBox* option = Find<QCheckBox>("CollapseOthersBox");
    const Case cases[] = {
        {"check box", option, ResultPages::OptionsPage, 5},
        {"tree button", Find<QPushButton>("CollapseTreeButton"), ResultPages::TablePage, 5},
        // These use Enter themselves: a tab shows its page, the results
        // table opens the tree at its focused row.
        {"tab (shows its page)", Pages()->TabButton(1), ResultPages::TablePage, 0},
        {"results table (locates its row)", Table(), ResultPages::TablePage, 0},
        {"classification tree", TreeView(), ResultPages::TablePage, 5},
        {"report (Enter starts a new line there)", Find<window::ReportView>("Report"), ResultPages::ReportPage, 0},
    };
    for (const Case& c : cases) {
        w->Results().Table().Clear();
        w->Search().SetText("pszenica");
        w->Results().ShowPage(c.page);
        c.control->setFocus();
        const bool checked = option->isChecked();
        QTest::keyClick(c.control, Qt::Key_Return);
        EXPECT_EQ(Rows(), c.rows) << c.name;
        EXPECT_EQ(option->isChecked(), checked) << c.name;
    }
    // The search box runs it once.
    const auto history = w->Search().History().size();
    Box()->setFocus();
    QTest::keyClick(Box(), Qt::Key_Return);
    EXPECT_EQ(w->Search().History().size(), history + 1);
}

TEST_F(WindowTest, SearchWithoutPolishLettersIsAnOptionKeptInTheSettings) {
    Show();
    EXPECT_FALSE(Find<QCheckBox>("IgnoreDiacriticsBox")->isChecked());
    EXPECT_EQ(Find<QCheckBox>("IgnoreDiacriticsBox")->parentWidget(), Find<QWidget>("OptionsPage"));
    // Counts without the option, then with it; code searches stay as they are.
    struct Case { const char* text; };
    const Case cases[] = {
        {"żyto"}, {"zyto"}, {"jeczmien"}, {"jęczmień"}, {"welna"}, {"wełna"}, {"01.11"}, {"01.1_.1"},
    };
    std::map<std::string, int> plain, folded;
    for (const Case& c : cases) {
        Search(U(c.text));
        plain[c.text] = Rows();
    }
    Find<QCheckBox>("IgnoreDiacriticsBox")->setChecked(true);
    for (const Case& c : cases) {
        Search(U(c.text));
        folded[c.text] = Rows();
        EXPECT_TRUE(StatusText().contains(QString("] Znaleziono %1 ").arg(Rows()))) << c.text;
    }
    EXPECT_EQ(plain["jeczmien"], 0);
    EXPECT_EQ(plain["welna"], 0);
    EXPECT_GT(plain["jęczmień"], 0);
    EXPECT_EQ(folded["jeczmien"], plain["jęczmień"]);
    EXPECT_EQ(folded["jęczmień"], plain["jęczmień"]);
    EXPECT_GT(plain["wełna"], 0);
    EXPECT_EQ(folded["welna"], plain["wełna"]); // no description holds "welna" as such
    EXPECT_EQ(folded["wełna"], plain["wełna"]);
    EXPECT_EQ(folded["zyto"], folded["żyto"]);
    // kompozytorów and żyto, and skoroszytów, whose "szytó" is "SZYTO" folded
    EXPECT_EQ(folded["zyto"], plain["zyto"] + plain["żyto"] + 2);
    EXPECT_EQ(folded["01.11"], plain["01.11"]);
    EXPECT_EQ(folded["01.1_.1"], plain["01.1_.1"]);
    // "zyto" finds Żyto in the results.
    Search(U("zyto"));
    bool zyto = false;
    for (int row = 0; row < Rows(); ++row) zyto |= Table()->Model()->index(row, 2, {}).data().toString() == U("Żyto");
    EXPECT_TRUE(zyto);
}

TEST_F(WindowTest, EachWordApartIsAnOptionKeptInTheSettings) {
    Show();
    QCheckBox* option = Find<QCheckBox>("EachWordBox");
    EXPECT_FALSE(option->isChecked());
    // Laid out once shown.
    w->Results().ShowPage(ResultPages::OptionsPage);
    EXPECT_EQ(option->parentWidget(), Find<QWidget>("OptionsPage"));
    EXPECT_EQ(option->geometry().topLeft(), QPoint(48, 72));
    EXPECT_EQ(option->geometry().left(), Find<QCheckBox>("IgnoreDiacriticsBox")->geometry().left());
    EXPECT_GE(option->width(), option->sizeHint().width()) << "the whole text shows";
    Search(U("pszenna mąka"));
    EXPECT_EQ(Rows(), 0);
    option->setChecked(true);
    Search(U("pszenna mąka"));
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(Table()->Model()->index(0, 2, {}).data().toString(), U("Mąka pszenna lub żytnio-pszenna"));
    // The mark is on the leftmost word the row holds.
    const auto range = w->Results().Table().Match().Range(data::Column::Description, cp1250::FromUtf8("Mąka pszenna lub żytnio-pszenna"));
    ASSERT_TRUE(range);
    EXPECT_EQ(range->begin, 0u);
    EXPECT_EQ(range->end, 4u);
    // With Polish letters left out as well.
    Find<QCheckBox>("IgnoreDiacriticsBox")->setChecked(true);
    Search(U("pszenna maka"));
    EXPECT_EQ(Rows(), 2);
    Find<QCheckBox>("IgnoreDiacriticsBox")->setChecked(false);
}

// Every box of the page is kept in the settings file under its key and
// read back at the next start, turned on and off again; the boxes stand in
// a column, each a line below the last, the encoding's choice below them.
TEST_F(WindowTest, EveryOptionIsKeptInTheSettingsAndReadBack) {
    struct Case {
        const char* box;
        const char* kept; // the settings file's lines once the box is turned from its default
        bool byDefault;
    };
    const Case cases[] = {
        {"CollapseOthersBox", "[Options]\r\ncbCollapseOthers=0\r\ncbIgnoreDiacritics=0\r\n", true},
        {"IgnoreDiacriticsBox", "[Options]\r\ncbCollapseOthers=1\r\ncbIgnoreDiacritics=1\r\n", false},
        {"EachWordBox", "cbIgnoreDiacritics=0\r\ncbEachWord=1\r\n", false},
        {"ExactOnlyBox", "cbIgnoreDiacritics=0\r\ncbExactOnly=1\r\n", false},
    };
    for (const Case& c : cases) {
        QFile::remove(sys.SettingsFile());
        Create(false);
        EXPECT_EQ(Find<QCheckBox>(c.box)->isChecked(), c.byDefault) << c.box;
        Find<QCheckBox>(c.box)->setChecked(!c.byDefault);
        w->close();
        EXPECT_TRUE(ReadFile(sys.SettingsFile()).contains(c.kept)) << c.box;
        w.reset();
        Create(false);
        EXPECT_EQ(Find<QCheckBox>(c.box)->isChecked(), !c.byDefault) << c.box;
        Find<QCheckBox>(c.box)->setChecked(c.byDefault);
        w->close();
        w.reset();
        Create(false);
        EXPECT_EQ(Find<QCheckBox>(c.box)->isChecked(), c.byDefault) << c.box;
        w.reset();
    }
    Show();
    w->Results().ShowPage(ResultPages::OptionsPage);
    const std::vector<QWidget*> boxes = w->Options().Controls();
    ASSERT_EQ(boxes.size(), std::size(cases));
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i]->objectName(), cases[i].box);
        EXPECT_EQ(boxes[i]->parentWidget(), Find<QWidget>("OptionsPage"));
        EXPECT_EQ(boxes[i]->geometry().topLeft(), QPoint(48, 24 + 24 * static_cast<int>(i))) << cases[i].box;
    }
    EXPECT_EQ(Find<QLabel>("SaveEncodingLabel")->y(), boxes.back()->geometry().bottom() + 1 + 15);
    EXPECT_EQ(Find<QRadioButton>("SaveCp1250Button")->y(), Find<QLabel>("SaveEncodingLabel")->geometry().bottom() + 1 + 3);
}

TEST_F(WindowTest, UntickingSearchWithoutPolishLettersBringsBackTheNormalSearchAtOnce) {
    Show();
    w->Results().ShowPage(ResultPages::OptionsPage);
    QCheckBox* option = Find<QCheckBox>("IgnoreDiacriticsBox");
    struct Case { bool on; int rows; };
    const Case cases[] = {{false, 0}, {true, 18}, {false, 0}};
    for (const Case& c : cases) {
        // The user ticks or unticks the option, then searches again.
        if (option->isChecked() != c.on) QTest::mouseClick(option, Qt::LeftButton);
        ASSERT_EQ(option->isChecked(), c.on);
        Search(U("welna"));
        EXPECT_EQ(Rows(), c.rows) << "option " << (c.on ? "on" : "off");
    }
}

TEST_F(WindowTest, ASearchFromTheOptionsPageShowsTheLastResultsPageAndTheSearchBox) {
    Show();
    QLineEdit* edit = Box()->lineEdit();
    QCheckBox* option = Find<QCheckBox>("IgnoreDiacriticsBox");
    struct Case { const char* name; ResultPages::Page shownBefore; };
    for (const Case& c : {Case{"table by default", ResultPages::TablePage}, Case{"report shown last", ResultPages::ReportPage}}) {
        option->setChecked(false);
        QTest::mouseClick(Pages()->TabButton(c.shownBefore), Qt::LeftButton);
        QTest::mouseClick(Pages()->TabButton(ResultPages::OptionsPage), Qt::LeftButton);
        ASSERT_EQ(w->Results().CurrentPage(), ResultPages::OptionsPage) << c.name;
        w->Search().SetText("zyto");
        option->setFocus();
        QTest::keyClick(option, Qt::Key_Space);
        ASSERT_TRUE(option->isChecked()) << c.name;
        QTest::keyClick(option, Qt::Key_Return);
        EXPECT_GT(Rows(), 0) << c.name; // "żyto" found without Polish letters
        EXPECT_EQ(w->Results().CurrentPage(), c.shownBefore) << c.name;
        EXPECT_TRUE(edit->hasFocus()) << c.name;
        EXPECT_EQ(edit->selectedText(), "zyto") << c.name;
        // The next text typed, blanks and all, goes into the box; the option stays.
        QTest::keyClicks(QApplication::focusWidget(), "owies z");
        EXPECT_EQ(w->Search().Text(), "owies z") << c.name;
        EXPECT_TRUE(option->isChecked()) << c.name;
    }
    // A search from a results page leaves the page and the focus alone.
    QTest::mouseClick(Pages()->TabButton(ResultPages::ReportPage), Qt::LeftButton);
    Table()->setFocus();
    Search("owies");
    EXPECT_EQ(w->Results().CurrentPage(), ResultPages::ReportPage);
}

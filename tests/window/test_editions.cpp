// The editions: the switch, the headings, the tree and the searches of each
// edition, the edition kept in the settings, and a large classification's
// search run on a thread of its own.
#include "windowtest.h"

#include "editions/classificationdata.h"
#include "window/resultstable.h"

TEST_F(EditionTest, TheSwitchOffersEveryEditionTheNewestFirstAndFitsTheTreePanelsButtonRow) {
    CreateWithEditions();
    Show();
    auto* edition2015 = EditionButton("2015");
    auto* edition2008 = EditionButton("2008");
    ASSERT_TRUE(edition2015 && edition2008);
    EXPECT_TRUE(w->Editions().isVisible());
    EXPECT_EQ(edition2015->text(), "2015");
    EXPECT_EQ(edition2008->text(), "2008");
    EXPECT_EQ(edition2015->toolTip(), "PKWiU 2015");
    EXPECT_EQ(edition2008->toolTip(), "PKWiU 2008");
    EXPECT_LT(edition2015->mapTo(w.get(), QPoint()).x(), edition2008->mapTo(w.get(), QPoint()).x());
    // With no setting: the 2008 edition, as before.
    EXPECT_TRUE(edition2008->isChecked());
    EXPECT_FALSE(edition2015->isChecked());
    EXPECT_EQ(std::string(w->Edition().id), "2008");
    // In the row of the tree panel's buttons, right of the about button,
    // inside the panel, above the tree.
    const QRect area(w->Editions().mapTo(&w->Tree(), QPoint()), w->Editions().size());
    const QRect about(Find<QToolButton>("AboutButton")->geometry());
    EXPECT_GT(area.left(), about.right());
    EXPECT_EQ(area.top(), about.top());
    EXPECT_LE(area.right(), w->Tree().width() - 1);
    EXPECT_LE(area.bottom(), TreeView()->geometry().top());
}

TEST_F(EditionTest, SwitchingRunsTheLastSearchInTheOtherEditionWithItsHeadingsAndTree) {
    CreateWithEditions();
    Show();
    Search("41.00.10");
    const int searchesInHistory = w->Search().History().size();
    struct Case {
        const char* id;
        const char* codeHeading;
        const char* previousHeading;
        const char* codeHint;
        const char* previousHint; // its first line
        const char* keyHint;      // the second, where it has one
    };
    const Case cases[] = {
        {"2015", "2015", "2008", "PKWiU 2015", "PKWiU 2008 — * oznacza odpowiedniość częściową",
         "klucz wyprowadzony z tabeli przejścia Eurostatu CPA 2008 – CPA 2.1, nie z klucza GUS; opis w README i w "
         "oknie „O programie”"},
        {"2008", "2008", "2004", "PKWiU 2008", "PKWiU 2004 — * oznacza odpowiedniość częściową",
         "klucz wyprowadzony z tabeli przejścia Eurostatu CPA 2008 – CPA 2002"},
        {"2015", "2015", "2008", "PKWiU 2015", "PKWiU 2008 — * oznacza odpowiedniość częściową",
         "klucz wyprowadzony z tabeli przejścia Eurostatu CPA 2008 – CPA 2.1, nie z klucza GUS; opis w README i w "
         "oknie „O programie”"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        QTest::mouseClick(EditionButton(c.id), Qt::LeftButton);
        EXPECT_EQ(std::string(w->Edition().id), c.id);
        EXPECT_TRUE(EditionButton(c.id)->isChecked());
        EXPECT_EQ(Heading(0), c.codeHeading);
        EXPECT_EQ(Heading(1), c.previousHeading);
        EXPECT_EQ(Heading(2), "grupowanie");
        EXPECT_EQ(HeadingHint(0), U(c.codeHint));
        EXPECT_EQ(HeadingHint(1), U(c.previousHint) + "\n" + U(c.keyHint));
        EXPECT_EQ(ShownHeadingHint(1), U(c.previousHint) + "\n" + U(c.keyHint));
        // The same search, in this edition: report, table and count.
        const EditionExpectation expected = Expected(c.id, "41.00.10");
        EXPECT_EQ(Report(), expected.report);
        const data::EditionInfo& shown = *data::FindEdition(c.id);
        const QString header = QString::fromStdString(exporting::ReportHeader(shown));
        EXPECT_TRUE(header.startsWith(QString(c.codeHeading) + " ")) << header.toStdString();
        EXPECT_TRUE(Report().contains(header));
        // Every line of the report but the headers, rules and gaps is a row.
        const int rows = Rows();
        const auto notARow = [&](const QString& line) {
            return line.isEmpty() || line == header || line == QString::fromStdString(exporting::ReportRule());
        };
        EXPECT_EQ(rows, expected.report.size() - std::count_if(expected.report.begin(), expected.report.end(), notARow));
        EXPECT_GT(rows, 0);
        EXPECT_EQ(StatusText(), "[0,01 s] " + expected.status);
        EXPECT_TRUE(expected.status.contains(QString::number(rows))) << expected.status.toStdString();
        // The tree holds the edition's positions, and a click on a result
        // opens it there.
        EXPECT_EQ(Nodes().TotalCount(), expected.positions);
        // Beyond PKWiU 2008 the rows found through the key follow a band;
        // here they are all the rows.
        const int first = std::string_view(c.id) == "2008" ? 0 : 1;
        EXPECT_EQ(w->Results().Table().KeyBandRow(), first - 1);
        ClickRow(first);
        const Node located = TreeView()->FocusedNode();
        ASSERT_NE(located, kNoNode);
        EXPECT_EQ(QString::fromStdString(std::string(Nodes().Symbol(located))), Cell(first, 0));
        EXPECT_TRUE(TreeView()->Selected(located));
    }
    // A switch is not a search of its own.
    EXPECT_EQ(w->Search().History().size(), searchesInHistory);
    // The edition shown again: nothing happens.
    const QString status = StatusText();
    QTest::mouseClick(EditionButton("2015"), Qt::LeftButton);
    EXPECT_EQ(StatusText(), status);
}

TEST_F(EditionTest, A2008CodeTypedIn2015ListsThePositionsItBecameThroughTheKey) {
    WriteFile(sys.SettingsFile(), "[Options]\r\nEdition=2015\r\n");
    CreateWithEditions();
    Show();
    ASSERT_EQ(std::string(w->Edition().id), "2015");
    Search("41.00.10");
    QStringList fromKey;
    for (int row = 0; row < Table()->Model()->rowCount(); ++row)
        if (Cell(row, 1).startsWith("41.00.10")) fromKey << Cell(row, 0);
    EXPECT_EQ(fromKey, (QStringList{"41.00.11.0", "41.00.12.0", "41.00.13.0", "41.00.14.0"}));
    // The report is headed by the edition's captions.
    EXPECT_TRUE(Report().contains(QString::fromStdString(exporting::ReportHeader(*data::FindEdition("2015")))));
    EXPECT_FALSE(Report().contains(QString::fromStdString(exporting::ReportHeader(*data::FindEdition("2008")))));
}

TEST_F(EditionTest, SwitchingBeforeAnySearchShowsTheEditionsNameAndTree) {
    CreateWithEditions();
    Show();
    QTest::mouseClick(EditionButton("2015"), Qt::LeftButton);
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(Report().size(), 5); // the start-up text stays
    EXPECT_TRUE(StatusText().endsWith("PKWiU 2015")) << StatusText().toStdString();
    EXPECT_EQ(Nodes().TotalCount(), Expected("2015", "").positions);
    // A blank search forgets the last one: the next switch runs none.
    Search("01.1");
    Search("   ");
    QTest::mouseClick(EditionButton("2008"), Qt::LeftButton);
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(StatusText().endsWith("PKWiU 2008")) << StatusText().toStdString();
}

TEST_F(EditionTest, TheEditionIsKeptInTheSettingsFileOnlyOnceItIsNotTheDefault) {
    // The default edition shown: the file as it always was, no Edition key.
    CreateWithEditions();
    Show();
    w->close();
    EXPECT_FALSE(ReadFile(sys.SettingsFile()).contains("Edition")) << ReadFile(sys.SettingsFile()).toStdString();
    w.reset();

    CreateWithEditions();
    Show();
    QTest::mouseClick(EditionButton("2015"), Qt::LeftButton);
    w->close();
    EXPECT_TRUE(ReadFile(sys.SettingsFile()).contains("\r\n[Options]\r\ncbCollapseOthers=1\r\ncbIgnoreDiacritics=0\r\nEdition=2015\r\n"))
        << ReadFile(sys.SettingsFile()).toStdString();
    w.reset();

    // Restarted: the 2015 edition, its switch pressed, its headings.
    CreateWithEditions();
    EXPECT_EQ(std::string(w->Edition().id), "2015");
    EXPECT_TRUE(EditionButton("2015")->isChecked());
    EXPECT_EQ(Heading(0), "2015");
    Show();
    EXPECT_EQ(Nodes().TotalCount(), Expected("2015", "").positions);
    // Back to 2008: the key stays and says so.
    QTest::mouseClick(EditionButton("2008"), Qt::LeftButton);
    w->close();
    EXPECT_TRUE(ReadFile(sys.SettingsFile()).contains("cbIgnoreDiacritics=0\r\nEdition=2008\r\n"));
    w.reset();

    // An edition the window does not hold: the default one.
    WriteFile(sys.SettingsFile(), "[Options]\r\nEdition=1999\r\n");
    CreateWithEditions();
    EXPECT_EQ(std::string(w->Edition().id), "2008");
    EXPECT_TRUE(EditionButton("2008")->isChecked());
}

TEST_F(EditionTest, WithOneEditionThereIsNoSwitch) {
    struct Case {
        const char* given;
        const char* settings;
    };
    for (const Case& c : {Case{"2008", ""}, Case{"2015", ""}, Case{"2015", "[Options]\r\nEdition=2008\r\n"}}) {
        SCOPED_TRACE(std::string(c.given) + " " + c.settings);
        WriteFile(sys.SettingsFile(), c.settings);
        CreateWithEditions({data::BuiltinSource(c.given)});
        Show();
        EXPECT_FALSE(w->Editions().isVisible());
        EXPECT_EQ(std::string(w->Edition().id), c.given);
        EXPECT_EQ(Heading(0), c.given);
        EXPECT_EQ(Nodes().TotalCount(), Expected(c.given, "").positions);
        w.reset();
    }
    // The window made with one edition's tables alone.
    Create();
    EXPECT_FALSE(w->Editions().isVisibleTo(w.get()));
}

TEST_F(EditionTest, In2015TheOptionsHistoryAndExportsWorkAsIn2008) {
    WriteFile(sys.SettingsFile(), "[Options]\r\nEdition=2015\r\n");
    CreateWithEditions();
    Show();
    // Without Polish letters: "zyto" finds what "żyto" does.
    Search(U("żyto"));
    const int withLetters = Rows();
    EXPECT_GT(withLetters, 0);
    Find<QCheckBox>("IgnoreDiacriticsBox")->setChecked(true);
    Search("zyto");
    EXPECT_GE(Rows(), withLetters);
    QStringList descriptions;
    for (int row = 0; row < Rows(); ++row) descriptions << Cell(row, 2);
    EXPECT_TRUE(descriptions.join('\n').contains(U("yto"))) << descriptions.join('|').toStdString();
    EXPECT_TRUE(descriptions.join('\n').contains(U("Żyto")) || descriptions.join('\n').contains(U("żyto")));
    EXPECT_EQ(w->Search().History(), (QStringList{U("żyto"), "zyto"}));
    // The table's export: the 2015 code, the 2008 code, the description.
    Search("41.00.1");
    Item(ExportMenus::CopyTable)->trigger();
    const QStringList lines = QGuiApplication::clipboard()->text().split("\r\n");
    EXPECT_TRUE(lines.contains(U("41.00.11.0\t41.00.10.0*\tBudynki mieszkalne jednorodzinne"))) << lines.join('|').toStdString();
    // The tree's export holds the 2015 positions in sight.
    int row = 0;
    while (row < Rows() && Cell(row, 0) != "41.00.11.0") ++row;
    ASSERT_LT(row, Rows());
    ClickRow(row);
    Item(ExportMenus::CopyTree)->trigger();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(U("41.00.11.0\tBudynki mieszkalne jednorodzinne")))
        << QGuiApplication::clipboard()->text().toStdString();
}

TEST_F(EditionTest, In2015RowsFoundThroughTheKeyNameTheKeysEditionAndTheHeadingsTellTheirClassification) {
    WriteFile(sys.SettingsFile(), "[Options]\r\nEdition=2015\r\n");
    CreateWithEditions();
    Show();
    Search("41.00.10");
    auto* model = Table()->Model();
    int found = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        if (!w->Results().Table().FoundThroughKey(views::NodeView::NodeOf(model->index(row, 0, {})))) continue;
        ++found;
        EXPECT_EQ(HintAt(Table(), model->index(row, 0, {})).toStdString(), "znaleziono przez kod PKWiU 2008 41.00.10.0") << row;
    }
    EXPECT_EQ(found, 4);
    // Tab goes from the "i" button to the edition shown, then to the tree.
    Find<QToolButton>("AboutButton")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), EditionButton("2015"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), TreeView());
    EXPECT_TRUE(ShownHeadingHint(0).startsWith("PKWiU 2015")) << ShownHeadingHint(0).toStdString();
    EXPECT_TRUE(ShownHeadingHint(1).startsWith("PKWiU 2008")) << ShownHeadingHint(1).toStdString();
}

TEST_F(EditionTest, ASearchInTheBackgroundShowsWhatOneAtOnceShows) {
    CreateWithEditions();
    Show();
    for (const char* text : {"pszenica", "01.11", "0111", "*", "nic takiego"}) {
        SCOPED_TRACE(text);
        w->Results().SetBackgroundFrom(1000000000);
        Search(text);
        const QString report = w->Results().ReportText(), status = StatusText();
        const std::vector<std::string> table = w->Results().Table().Lines();
        const QString empty = Table()->EmptyText();
        const int shown = w->SearchesShown();
        w->Results().SetBackgroundFrom(0);
        Search(text);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->SearchesShown() == shown + 1; }));
        EXPECT_FALSE(w->Results().Searching());
        EXPECT_EQ(w->Results().ReportText(), report);
        EXPECT_EQ(w->Results().Table().Lines(), table);
        EXPECT_EQ(StatusText(), status);
        EXPECT_EQ(Table()->EmptyText(), empty);
    }
}

TEST_F(EditionTest, ANewSearchEditionSwitchOrClosedWindowStopsABackgroundSearch) {
    struct Case {
        const char* name;
        // What follows right after a search for "pszenica" is asked for.
        std::function<void(MainWindow&, const std::function<void(const QString&)>& search)> then;
        const char* edition, *report; // the edition and search shown at the end; none when the window is gone
        int searchesShown; // of the searches asked for in the search box
        QStringList history;
    };
    using SearchFn = const std::function<void(const QString&)>&;
    const Case cases[] = {
        {"a new search", [](MainWindow&, SearchFn search) { search("01.11"); }, "2008", "01.11", 1, {"01.11"}},
        {"the same search again", [](MainWindow&, SearchFn search) { search("pszenica"); }, "2008", "pszenica", 1,
         {"pszenica"}},
        // The edition's switch runs the last search again in the other edition.
        {"an edition switch", [](MainWindow& w, SearchFn) { w.SwitchEdition("2015"); }, "2015", "pszenica", 0, {}},
        {"the window closed", [](MainWindow& w, SearchFn) { w.close(); }, nullptr, nullptr, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreateWithEditions();
        Show();
        w->Results().SetBackgroundFrom(0);
        const int shown = w->SearchesShown();
        Search("pszenica");
        c.then(*w, [this](const QString& text) { Search(text); });
        if (!c.edition) {
            // The window goes with the search still under way.
            w.reset();
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->Results().Searching(); }));
        QTest::qWait(20); // a stopped search's end, had it been queued, would show by now
        // Only the last search is shown, and the stopped one is not in the history.
        EXPECT_EQ(std::string(w->Edition().id), c.edition);
        EXPECT_EQ(w->SearchesShown(), shown + c.searchesShown);
        EXPECT_EQ(w->Search().History(), c.history);
        data::BuiltinEdition tables(c.edition);
        struct Lines : search::SearchSink {
            QStringList lines;
            exporting::ReportPrinter report;
            search::FoundRows reader;
            explicit Lines(const data::Edition& e)
                : report(e.Info(), [this](const std::string& l) { lines << QString::fromStdU16String(cp1250::ToUtf16(l)); }),
                  reader(e) {}
            void BeginBlock(int block) override { report.BeginBlock(block); }
            void AddRow(int block, std::size_t row) override { report.Row(reader.RowAt(block, row)); }
        } expected(tables);
        search::RunSearch(tables, c.report, expected);
        EXPECT_EQ(Report(), expected.lines);
        w.reset();
    }
}

// With PKWiU and PKD held, the edition switch shows the editions of the
// classification shown, and the classification switch in the status line
// goes to the other classification's edition shown last (at first its
// newest), and back.
TEST_F(EditionTest, TheClassificationSwitchShowsTheOtherClassificationsEditions) {
    CreateWithEditions(data::BuiltinEditions());
    Show();
    auto* pkwiu = Find<QAbstractButton>("ClassificationButtonPKWiU");
    auto* pkd = Find<QAbstractButton>("ClassificationButtonPKD");
    ASSERT_TRUE(pkwiu && pkd);
    EXPECT_TRUE(pkwiu->isVisible() && pkwiu->isChecked());
    EXPECT_TRUE(EditionButton("2015")->isVisible());
    EXPECT_FALSE(EditionButton("pkd2025")->isVisible());
    // Still as wide as two editions: the tree panel's row keeps its room.
    EXPECT_EQ(w->Editions().width(), EditionButton("2015")->width() * 2);
    EditionButton("2015")->click();
    pkd->click();
    EXPECT_EQ(std::string(w->Edition().id), "pkd2025");
    EXPECT_TRUE(pkd->isChecked());
    EXPECT_TRUE(EditionButton("pkd2025")->isVisible() && EditionButton("pkd2025")->isChecked());
    EXPECT_TRUE(EditionButton("pkd2007")->isVisible());
    EXPECT_FALSE(EditionButton("2008")->isVisible());
    Search("62.01.Z");
    EXPECT_GE(Rows(), 2);
    // Back to the PKWiU edition shown last.
    pkwiu->click();
    EXPECT_EQ(std::string(w->Edition().id), "2015");
    EXPECT_TRUE(EditionButton("2015")->isVisible() && EditionButton("2015")->isChecked());
}

// In PKD the pair's note is the table's last column, "zakres", and the
// report, the table's lines and its CSV and HTML carry it; PKWiU keeps
// its three columns.
TEST_F(EditionTest, InPkdTheNoteIsTheTablesLastColumnAndEveryCopyCarriesIt) {
    CreateWithEditions(data::BuiltinEditions());
    Show();
    EditionButton("2015")->click();
    EXPECT_EQ(Table()->Model()->columnCount(), 3);
    Find<QAbstractButton>("ClassificationButtonPKD")->click();
    Search("62.01.Z");
    ASSERT_EQ(Table()->Model()->columnCount(), 4);
    EXPECT_EQ(Heading(3), "zakres");
    // The band across all four.
    ASSERT_EQ(w->Results().Table().KeyBandRow(), 0);
    EXPECT_EQ(Table()->columnSpan(0, 0), 4);
    const window::ResultsTable& table = w->Results().Table();
    int noted = -1;
    for (int row = 0; row < Table()->Model()->rowCount(); ++row)
        if (Cell(row, 0) == "62.10.B") noted = row;
    ASSERT_GE(noted, 0);
    EXPECT_TRUE(Cell(noted, 3).startsWith(U("pozostała działalność w zakresie programowania, taka jak:")));
    const QString report = Report().join('\n');
    EXPECT_TRUE(report.contains(U("2025         2007             grupowanie | zakres\n")));
    EXPECT_TRUE(report.contains(U("Pozostała działalność w zakresie programowania | pozostała działalność")));
    bool inLines = false;
    for (const std::string& line : table.Lines())
        inLines |= line.starts_with(cp1250::FromUtf8("62.10.B\t62.01.Z\tPozostała działalność w zakresie programowania\t"
                                                     "pozostała działalność w zakresie programowania, taka jak:"));
    EXPECT_TRUE(inLines);
    EXPECT_NE(table.CsvText().find("2025;2007;grupowanie;zakres\r\n"), std::string::npos);
    EXPECT_NE(table.HtmlTable().find("zakres</th></tr>"), std::string::npos);
    // Back in PKWiU: three columns again, and their lines as before.
    Find<QAbstractButton>("ClassificationButtonPKWiU")->click();
    Search("01.11.11");
    EXPECT_EQ(Table()->Model()->columnCount(), 3);
    for (const std::string& line : table.Lines()) EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 2) << line;
}

// Beyond PKWiU 2008 the rows found through the key start with a band that
// names the code they were found by and counts them; the band is no row:
// it is not copied, and a click on it locates nothing.
TEST_F(EditionTest, In2015TheRowsFoundThroughTheKeyFollowABandThatCountsThem) {
    WriteFile(sys.SettingsFile(), "[Options]\r\nEdition=2015\r\n");
    CreateWithEditions();
    Show();
    Search("62.01");
    const window::ResultsTable& table = w->Results().Table();
    const Node band = table.KeyBandRow();
    ASSERT_GT(band, 0); // after the positions found by their own code
    int keyRows = 0;
    for (int row = 0; row < Table()->Model()->rowCount(); ++row) {
        EXPECT_EQ(table.FoundThroughKey(row), row > band) << row;
        keyRows += table.FoundThroughKey(row);
    }
    EXPECT_GT(keyRows, 0);
    EXPECT_EQ(Table()->Model()->rowCount(), table.RowCount() + 1);
    EXPECT_EQ(Cell(band, 0), U("znalezione przez kod PKWiU 2008 „62.01”: ") + QString::number(keyRows));
    EXPECT_EQ(Table()->columnSpan(band, 0), 3);
    EXPECT_TRUE(Cell(band + 1, 1).startsWith("62.01")) << Cell(band + 1, 1).toStdString();
    EXPECT_TRUE(HintAt(Table(), Table()->Model()->index(band + 1, 0, {})).startsWith(U("znaleziono przez kod PKWiU 2008 62.01")));
    // Not a row: the table's copy holds the rows alone, and the band
    // focused gives no code.
    Item(ExportMenus::CopyTable)->trigger();
    const QStringList lines = QGuiApplication::clipboard()->text().split("\r\n", Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), table.RowCount());
    EXPECT_FALSE(lines.join('\n').contains(U("znalezione przez")));
    ClickRow(band);
    EXPECT_EQ(table.FocusedCode(), "");
    EXPECT_EQ(table.FocusedLine(), "");
    // The row after it is a row again, located in the tree.
    ClickRow(band + 1);
    ASSERT_NE(TreeView()->FocusedNode(), kNoNode);
    EXPECT_EQ(QString::fromStdString(std::string(Nodes().Symbol(TreeView()->FocusedNode()))), Cell(band + 1, 0));
    // PKWiU 2008 shows its rows as before, with no band.
    EditionButton("2008")->click();
    EXPECT_EQ(table.KeyBandRow(), -1);
    EXPECT_EQ(Table()->Model()->rowCount(), table.RowCount());
}

// The rows of a search in an edition, as the window finds them.
static std::shared_ptr<search::FoundRows> FoundRowsOf(editions::ClassificationData& data, const char* text) {
    auto rows = std::make_shared<search::FoundRows>();
    data.FindRows(text, *rows, {});
    return rows;
}

// A row found through a key that gives each pair a note shows the note in
// its hint.
TEST(EditionNotes, ARowFoundThroughTheKeyShowsItsPairsNoteInItsHint) {
    editions::ClassificationData data(data::BuiltinEditions(), {});
    ASSERT_TRUE(data.Select("pkd2025"));
    QWidget parent;
    window::ResultsTable table(&parent);
    table.ShowEdition(data.Info());
    table.SetRows(FoundRowsOf(data, "62.01.Z"), "62.01.Z");
    ASSERT_EQ(table.RowCount(), 2);
    // The rows found through the key follow their band.
    ASSERT_EQ(table.KeyBandRow(), 0);
    EXPECT_EQ(table.CellText(0, 0), "znalezione przez kod PKD 2007 \x84" "62.01.Z\x94: 2");
    const QString hint = table.RowHint(1, 0, false);
    EXPECT_TRUE(hint.startsWith(QString::fromUtf8("znaleziono przez kod PKD 2007 62.01.Z\nzakres: działalność w "
                                                  "zakresie programowania gier komputerowych, taka jak:")))
        << hint.toStdString();
    for (const QString& line : hint.split('\n')) EXPECT_LE(line.size(), 120) << line.toStdString();
    // PKWiU 2015's key marks a partial pair: its note, not in an exact search.
    ASSERT_TRUE(data.Select("2015"));
    table.ShowEdition(data.Info());
    table.SetRows(FoundRowsOf(data, "41.00.10"));
    for (int row = 0; row < table.View().Model()->rowCount(); ++row) {
        if (table.FoundThroughKey(row)) {
            EXPECT_EQ(table.RowHint(row, 0, false).toStdString(),
                      "znaleziono przez kod PKWiU 2008 41.00.10.0\nzakres: częściowo");
        }
    }
    auto exact = std::make_shared<search::FoundRows>();
    search::SearchOptions exactOnly;
    exactOnly.exactOnly = true;
    data.FindRows("41.00.10", *exact, exactOnly);
    table.SetRows(exact);
    for (int row = 0; row < table.View().Model()->rowCount(); ++row) {
        if (table.FoundThroughKey(row)) {
            EXPECT_EQ(table.RowHint(row, 0, false).toStdString(), "znaleziono przez kod PKWiU 2008 41.00.10.0");
        }
    }
}

// The switch opens the tree at the counterpart of the position it was open
// at (the first of several); with none the tree opens nowhere.
TEST_F(EditionTest, SwitchingOpensTheTreeAtTheCounterpartOfThePositionLocated) {
    sys.errorsFail = true;
    CreateWithEditions();
    Show();
    const auto located = [this] {
        const Node n = TreeView()->FocusedNode();
        return n == kNoNode ? QString() : QString::fromStdString(std::string(Nodes().Symbol(n)));
    };
    const struct {
        const char* search; // its first row is clicked
        const char* to;
        const char* then;
    } cases[] = {
        {"01.11.84.0", "2015", "01.16.11.0"},
        {"01.16.11.0", "2008", "01.11.84.0"},
        {"01.16.11.0", "2015", "01.16.11.0"},
        {"01", "2008", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search);
        Search(c.search);
        ClickRow(0);
        ASSERT_EQ(located(), c.search);
        QTest::mouseClick(EditionButton(c.to), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !w->Results().Searching() && !w->Tree().Building(); }));
        QTest::qWait(80); // the table's row, were it to move the tree
        EXPECT_EQ(std::string(w->Edition().id), c.to);
        EXPECT_EQ(located(), c.then);
        if (!*c.then) {
            EXPECT_TRUE(OpenNodes().isEmpty());
        } else {
            EXPECT_TRUE(TreeView()->Selected(TreeView()->FocusedNode()));
        }
    }
}

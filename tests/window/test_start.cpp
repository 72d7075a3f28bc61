// The window's start and end: its designed state, the tree and the parts
// hidden at the start built after the first paint, the tables and pictures
// read beside the toolkit's start, the icon, the tab order through every
// part, and the animation timer stopped at the end.
#include "windowtest.h"

#include "data/foldercache.h"
#include "editions/programeditions.h"
#include "forgedcache.h"

TEST_F(WindowTest, StartsWithItsDesignedState) {
    Create();
    EXPECT_FALSE(w->Activated());
    EXPECT_EQ(w->windowTitle(), "Taksor - wyszukiwarka v1.0");
    EXPECT_EQ(w->size(), QSize(672, 343));
    EXPECT_TRUE(Find<QCheckBox>("CollapseOthersBox")->isChecked());
    EXPECT_EQ(Find<QCheckBox>("CollapseOthersBox")->text(), U("Zwijaj pozostałe gałęzie przy lokacji nowej"));
    EXPECT_TRUE(w->Search().Text().isEmpty());
    EXPECT_TRUE(w->Search().History().isEmpty());
    EXPECT_TRUE(StatusText().isEmpty());
    EXPECT_EQ(Report().size(), 5);
    EXPECT_EQ(Report()[0], "Taksor - wyszukiwarka");
    EXPECT_EQ(Report()[2], "");
    ASSERT_EQ(Pages()->count(), 3);
    EXPECT_EQ(Pages()->tabText(0), "tabela");
    EXPECT_EQ(Pages()->tabText(1), "tekst");
    EXPECT_EQ(Pages()->tabText(2), "ustawienia");
    EXPECT_EQ(w->Results().CurrentPage(), ResultPages::TablePage);
    EXPECT_FALSE(Find<QFrame>("AboutPanel")->isVisibleTo(w.get()));
    EXPECT_EQ(Nodes().TotalCount(), 0);
    // No settings file: centred on the screen.
    const QSize outer = w->frameGeometry().size();
    EXPECT_EQ(w->frameGeometry().topLeft(), QPoint((1920 - outer.width()) / 2, (1080 - outer.height()) / 2));

    Show();
    EXPECT_EQ(QApplication::focusWidget(), Box());
    EXPECT_TRUE(Find<QPushButton>("SearchButton")->isDefault());
}

// Shown while it is made, as the program starts it: mapped in its place
// before its parts exist, the window still paints every part the first
// time, each where it stays, and takes the settings file's values as a
// window shown once made does.
TEST_F(WindowTest, AWindowShownWhileMadePaintsEveryPartWhereItStaysTheFirstTime) {
    WriteFile(sys.SettingsFile(),
              "[Main]\r\nLast=rower\r\n[FormMain]\r\nTop=120\r\nLeft=80\r\nWidth=900\r\nHeight=600\r\nState=normal\r\n");
    const char* const parts[] = {"SearchBar", "SearchBox", "ResultPages", "ResultsTable", "TreePanel",
                                 "ClassificationTree", "StatusBar"};
    // Where each part is (an empty rectangle: not shown) at the window's
    // first paint.
    // Watched from before the window exists, so that a paint while it is
    // being made counts.
    struct FirstPaint : QObject {
        const char* const* names = nullptr;
        std::vector<QRect> seen;
        static QRect Place(QWidget* window, const char* name) {
            auto* part = window->findChild<QWidget*>(name);
            if (!part || !part->isVisible()) return {};
            return {part->mapTo(window, QPoint(0, 0)), part->size()};
        }
        bool eventFilter(QObject* o, QEvent* e) override {
            if (auto* window = qobject_cast<MainWindow*>(o); window && e->type() == QEvent::Paint && seen.empty())
                for (int i = 0; i < 7; ++i) seen.push_back(Place(window, names[i]));
            return false;
        }
    } firstPaint;
    firstPaint.names = parts;
    qApp->installEventFilter(&firstPaint);
    w = std::make_unique<MainWindow>(sys.Platform(), data::BuiltinEditions("PKWiU"),
                                     std::vector<std::unique_ptr<data::Edition>>{}, window::EditionOrigins{},
                                     MainWindow::Start::ShownWhileMade);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->frameGeometry(), QRect(80, 120, 900, 600));
    EXPECT_EQ(w->Search().Text(), "rower");
    const bool painted = QTest::qWaitFor([this] { return w->FirstPaintDone(); });
    qApp->removeEventFilter(&firstPaint);
    ASSERT_TRUE(painted);
    ASSERT_EQ(firstPaint.seen.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_FALSE(firstPaint.seen[i].isEmpty()) << parts[i];
        EXPECT_EQ(firstPaint.seen[i], FirstPaint::Place(w.get(), parts[i])) << parts[i];
    }
}

TEST_F(WindowTest, FirstActivationBuildsTheTreeOnce) {
    sys.tick = 0xFFFFFFFEu; // the counter wraps during the build
    Show();
    EXPECT_TRUE(w->Activated());
    EXPECT_EQ(Nodes().TotalCount(), 8591);
    EXPECT_EQ(Nodes().ChildCount(kNoNode), 88);
    EXPECT_EQ(StatusText(), "[0,01 s] ");
    EXPECT_TRUE(OpenNodes().isEmpty());
    EXPECT_EQ(TreeView()->FocusedNode(), kNoNode);

    // Another window takes the focus, then this one gets it back.
    const int reads = sys.tickReads;
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    EXPECT_EQ(sys.tickReads, reads);
    EXPECT_EQ(Nodes().TotalCount(), 8591);
    EXPECT_EQ(StatusText(), "[0,01 s] ");
}

TEST_F(WindowTest, AnActivationBeforeTheFirstPaintLeavesTheTreeUntilAfterIt) {
    // Some systems activate a window before they paint it.
    Create();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(w.get(), &activate);
    EXPECT_TRUE(w->Activated());
    EXPECT_FALSE(w->FirstPaintDone());
    EXPECT_EQ(Nodes().TotalCount(), 0);
    Show();
    EXPECT_EQ(Nodes().TotalCount(), 8591);
    EXPECT_EQ(StatusText(), "[0,01 s] ");
}

// The parts hidden at the start (the options' boxes, the details pane, the
// about panel) are made after the first paint: until then the settings
// file's values wait for them, and a key or a page that reaches one makes
// it at once.
TEST_F(WindowTest, PartsHiddenAtTheStartAreMadeAfterTheFirstPaint) {
    WriteFile(sys.SettingsFile(), "[Options]\r\ncbCollapseOthers=0\r\n");
    const auto made = [this] {
        QStringList names;
        for (const char* name : {"CollapseOthersBox", "DetailsPane", "AboutPanel"})
            if (w->findChild<QWidget*>(name)) names << name;
        return names;
    };
    // Closed before its first paint, the window writes what it read.
    w = std::make_unique<MainWindow>(sys.Platform());
    EXPECT_EQ(made(), QStringList());
    w->close();
    EXPECT_TRUE(ReadFile(sys.SettingsFile()).contains("[Options]\r\ncbCollapseOthers=0\r\n"));
    w.reset();

    w = std::make_unique<MainWindow>(sys.Platform());
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_FALSE(w->FirstPaintDone());
    EXPECT_EQ(made(), QStringList());
    QTest::keyClick(Box(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(made(), QStringList{"DetailsPane"});
    EXPECT_TRUE(w->findChild<QWidget*>("DetailsPane")->isVisible());
    w->Results().ShowPage(ResultPages::OptionsPage);
    auto* collapse = w->findChild<QCheckBox*>("CollapseOthersBox");
    ASSERT_TRUE(collapse);
    EXPECT_TRUE(collapse->isVisible());
    EXPECT_FALSE(collapse->isChecked());
    EXPECT_FALSE(w->FirstPaintDone());

    EXPECT_TRUE(QTest::qWaitFor([this] { return w->FirstPaintDone(); }));
    EXPECT_EQ(made(), (QStringList{"CollapseOthersBox", "DetailsPane", "AboutPanel"}));
    w->findChild<QToolButton*>("AboutButton")->click();
    EXPECT_TRUE(w->findChild<QFrame*>("AboutPanel")->isVisible());
}

TEST(Start, TablesReadBesideTheToolkitsStartAreTheSameAndKeepTheirErrors) {
    window::EarlyStart early(data::BuiltinSource());
    const auto tables = early.TakeTables();
    data::BuiltinEdition direct;
    ASSERT_EQ(tables->positions.RowCount(), direct.positions.RowCount());
    ASSERT_EQ(tables->key.RowCount(), direct.key.RowCount());
    for (std::size_t row : {std::size_t{0}, direct.positions.RowCount() / 2, direct.positions.RowCount() - 1})
        EXPECT_EQ(tables->positions.TextAt(3, row), direct.positions.TextAt(3, row)) << row;
    // A damaged image: the error reaches the window's start as it was thrown.
    const unsigned char cut[] = {3, 0, 1, 0, 5};
    window::EarlyStart broken(data::EditionSource{&data::DefaultEdition(), {{cut, sizeof cut}, data::BuiltinSource().images.key}});
    EXPECT_THROW(broken.TakeTables(), data::ImageError);
    // Every edition given, in order.
    window::EarlyStart both(data::BuiltinEditions());
    const auto all = both.TakeAllTables();
    ASSERT_EQ(all.size(), data::BuiltinEditions().size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(&all[i]->Info(), data::BuiltinEditions()[i].info);
        EXPECT_EQ(all[i]->positions.RowCount(), data::BuiltinEdition(data::BuiltinEditions()[i].info->id).positions.RowCount());
    }
}

TEST(Start, ToolkitTextsArePolishWhereTheTranslationIsInstalled) {
    QTranslator missing;
    QTemporaryDir empty;
    EXPECT_FALSE(window::LoadToolkitTranslation(missing, empty.path()));
    if (!QFile::exists(window::ToolkitTranslationsFolder() + "/qtbase_pl.qm")) GTEST_SKIP() << "qtbase_pl.qm not installed";
    QTranslator polish;
    ASSERT_TRUE(window::LoadToolkitTranslation(polish, window::ToolkitTranslationsFolder()));
    QCoreApplication::installTranslator(&polish);
    const QString saveAs = QFileDialog::tr("Save As");
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    QCoreApplication::removeTranslator(&polish);
    EXPECT_EQ(saveAs, "Zachowaj jako");
    EXPECT_EQ(cancel, "Anuluj");
}

// An animation cut short by the end of its widget leaves the shared
// animation timer running until queued calls stop it; the program's end
// runs them, so that no timer is left for the thread's clean-up at the exit.
// The timer's state shows through an animation driver of the test's own.
TEST(End, AnAnimationCutShortLeavesNoAnimationTimerRunning) {
    QAnimationDriver driver;
    driver.install();
    auto* widget = new QWidget;
    auto* fade = new QVariantAnimation(widget);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setDuration(60000);
    fade->start();
    QTRY_VERIFY(driver.isRunning());
    delete widget;
    EXPECT_TRUE(driver.isRunning()); // only queued to stop
    window::StopIdleAnimationTimer();
    EXPECT_FALSE(driver.isRunning());
    driver.uninstall();
}

TEST_F(WindowTest, WindowHasTheApplicationIconAtEverySize) {
    Create();
    // Until the first paint, the sizes title bars and task bars draw.
    const QList<QSize> early = w->windowIcon().availableSizes();
    for (int s : {16, 24, 32, 48, 64}) EXPECT_TRUE(early.contains(QSize(s, s))) << s;
    EXPECT_FALSE(early.contains(QSize(256, 256)));
    Show();
    const QList<QSize> sizes = w->windowIcon().availableSizes();
    for (int s : {16, 24, 32, 48, 64, 128, 256}) EXPECT_TRUE(sizes.contains(QSize(s, s))) << s;
    EXPECT_EQ(sizes.size(), 7); // each once
    EXPECT_FALSE(window::ApplicationIcon().pixmap(32).isNull());
    // The pictures the window starts with are those the full icon has.
    EXPECT_EQ(w->windowIcon().pixmap(48).toImage(), window::ApplicationIcon().pixmap(48).toImage());
}

// Pictures read ahead on a thread of their own are those read when asked
// for, each taken once; a second reading ahead waits for the first, and a
// picture that is not there stays empty.
TEST(Start, PicturesReadAheadAreThoseReadWhenAskedFor) {
    window::InitPictures();
    const QStringList paths = {":/pictures/search.png", window::ApplicationIconPicture(16), ":/pictures/none.png"};
    std::vector<QImage> asked;
    for (const QString& path : paths) asked.push_back(window::PngPicture(path));
    const QImage about = window::PngPicture(":/pictures/about.png");
    ASSERT_FALSE(asked[0].isNull());
    ASSERT_FALSE(about.isNull());
    EXPECT_TRUE(asked[2].isNull());
    window::ReadPicturesAhead(paths);
    window::ReadPicturesAhead({":/pictures/about.png"});
    for (std::size_t i = 0; i < asked.size(); ++i) {
        EXPECT_EQ(window::PngPicture(paths[int(i)]), asked[i]) << paths[int(i)].toStdString();
        EXPECT_EQ(window::PngPicture(paths[int(i)]), asked[i]) << "again: " << paths[int(i)].toStdString();
    }
    EXPECT_EQ(window::PngPicture(":/pictures/about.png"), about);
}

// The window on data converted from a folder's files (taksor --data DIR):
// its tree and its searches come from those tables, not the built-in ones.
TEST_F(WindowTest, ShowsTheTablesItIsGiven) {
    const auto images = taksor::data::ConvertSources(
        "symbol\tdesc\n01\tROŚLINY\n01.1\tZBOŻA\n01.11\tPszenica orkisz\n02\tLASY\n", "a.tsv",
        "n8\tn4\n\t\n01.11\t01.11.1*\n", "b.tsv");
    w = std::make_unique<MainWindow>(sys.Platform(), nullptr,
                                    taksor::data::EditionSource{&taksor::data::DefaultEdition(), images.View()});
    Show();
    EXPECT_EQ(Nodes().TotalCount(), 4);
    EXPECT_NE(TreeNode("01.11"), kNoNode);
    Search("pszenica");
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Report().value(2).toStdString(), "01.11        01.11.1*         Pszenica orkisz");
}

// A data folder whose kept images pass the cache's hashes but hold a
// positions image the tables refuse: the window's start makes them anew
// from the folder's files, and the window shows the folder's rows (as the
// program starts it: the folder's editions, the first one's tables read
// beside the toolkit's start).
struct CachedFolderTest : WindowTest {
    QTemporaryDir scratch;
    std::filesystem::path data = std::filesystem::path(scratch.path().toStdU16String()) / "data";
    std::filesystem::path cache = std::filesystem::path(scratch.path().toStdU16String()) / "cache";
    std::vector<taksor::data::LoadedEdition> editions; // outlives the window
};

TEST_F(CachedFolderTest, StartsOnAFolderWhoseKeptImagesTheTablesRefuse) {
    std::filesystem::create_directories(data);
    taksor::testing::WriteBytes(data / "pkwiu2008.tsv",
                        "symbol\tdesc\n01\tROŚLINY\n01.1\tZBOŻA\n01.11\tPszenica orkisz\n02\tLASY\n");
    taksor::testing::WriteBytes(data / "pkwiu2008-2004.tsv", "n8\tn4\n01.11\t01.11.1*\n");
    ASSERT_EQ(editions::WindowFolderEditions(data, cache).size(), 1u); // the first start keeps the images
    const auto file = taksor::data::CacheFileFor(cache, taksor::data::FolderEditionFiles(data).front());
    ASSERT_FALSE(taksor::testing::ForgeKeptPositions(file, taksor::data::ConvertFolder(data).front().images.View()).empty());
    editions = editions::WindowFolderEditions(data, cache);
    const std::vector<taksor::data::EditionSource> sources = editions::ProgramEditions(editions);
    ASSERT_EQ(sources.size(), 1u);
    window::EarlyStart early(std::vector{sources.front()});
    w = std::make_unique<MainWindow>(sys.Platform(), sources, early.TakeAllTables());
    Show();
    EXPECT_EQ(Nodes().TotalCount(), 4);
    Search("pszenica");
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Report().value(2).toStdString(), "01.11        01.11.1*         Pszenica orkisz");
}

TEST_F(WindowTest, TabReachesEveryButtonInOrderAndTheirKeysWork) {
    Show();
    Search("pszenica");
    Box()->setFocus();
    QStringList order;
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << FocusName(Box());
        if (order.back() == "SearchBox") break;
    }
    EXPECT_EQ(order, (QStringList{"SearchButton", "PageTab0", "PageTab1", "PageTab2", "ResultsExportButton",
                                  "ResultsTable", "CollapseTreeButton", "ExpandTreeButton", "TreeExportButton",
                                  "AboutButton", "ClassificationTree", "ClassificationSourceButton", "SearchBox"}));
    // The options page in sight: Tab goes through its check boxes instead
    // of the table.
    w->Results().ShowPage(ResultPages::OptionsPage);
    Pages()->TabButton(2)->setFocus();
    QStringList options;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        options << FocusName(Box());
    }
    EXPECT_EQ(options, (QStringList{"ResultsExportButton", "CollapseOthersBox", "IgnoreDiacriticsBox", "EachWordBox",
                                    "ExactOnlyBox", "CollapseTreeButton"}));

    // Space or Enter on a focused tab shows its page and runs no search;
    // the focused tab carries a mark.
    const auto history = w->Search().History().size();
    struct Case { const char* name; int tab; Qt::Key key; };
    const Case cases[] = {
        {"Space on tekst", 1, Qt::Key_Space}, {"Enter on tabela", 0, Qt::Key_Return},
        {"Enter on ustawienia", 2, Qt::Key_Enter}, {"Space on tabela", 0, Qt::Key_Space},
    };
    for (const Case& c : cases) {
        w->Results().ShowPage(c.tab == 1 ? ResultPages::TablePage : ResultPages::ReportPage);
        QToolButton* tab = Pages()->TabButton(c.tab);
        tab->setFocus();
        QTest::keyClick(tab, c.key);
        EXPECT_EQ(w->Results().CurrentPage(), c.tab) << c.name;
        EXPECT_TRUE(tab->hasFocus()) << c.name;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Pages()->TabButton(i)->isChecked(), i == c.tab) << c.name;
    }
    EXPECT_EQ(w->Search().History().size(), history);
    for (QToolButton* button : {Pages()->TabButton(1), Find<QToolButton>("AboutButton")}) {
        button->setFocus();
        const QImage focused = button->grab().toImage();
        Box()->setFocus();
        const QImage unfocused = button->grab().toImage();
        EXPECT_NE(focused, unfocused) << button->objectName().toStdString();
    }
    // Enter on the "i" button opens the about panel.
    Find<QToolButton>("AboutButton")->setFocus();
    QTest::keyClick(Find<QToolButton>("AboutButton"), Qt::Key_Return);
    EXPECT_TRUE(Find<QWidget>("AboutPanel")->isVisible());
}

// Each part lays out its own area and is never narrower or lower than its
// controls need: at the design size, at the window's least size and at a
// wider one, with the splitter's handle where it comes and at both ends, no
// control of one part lies over another part's, no button over another
// control, and every button and the search box show whole; with one
// edition (no switch), with every edition, and with the details pane shown
// under the results.
TEST_F(EditionTest, NoPartsControlsLieOverAnothersAtAnySizeOrSplitterPlace) {
    struct Line { QString part, name, kind; QRect whole, shown; };
    auto lines = [&] {
        std::vector<Line> out;
        for (const QString& text : window::LayoutReport(*w).split('\n', Qt::SkipEmptyParts)) {
            const QStringList f = text.split(' ');
            out.push_back({f[0], f[1], f[2], QRect(f[3].toInt(), f[4].toInt(), f[5].toInt(), f[6].toInt()),
                           QRect(f[7].toInt(), f[8].toInt(), f[9].toInt(), f[10].toInt())});
        }
        return out;
    };
    // The tabs' rows follow the width a pass of the layout gives: the
    // window has settled once a pass changes nothing.
    auto settle = [&] {
        QString last;
        for (int i = 0; i < 10 && last != window::LayoutReport(*w); ++i) {
            last = window::LayoutReport(*w);
            QApplication::processEvents();
        }
    };
    auto check = [&](const std::string& where) {
        const std::vector<Line> all = lines();
        EXPECT_GT(all.size(), 12u) << where;
        for (const Line& a : all) {
            if (a.kind == "button" || a.kind == "box") {
                EXPECT_EQ(a.shown, a.whole) << where << ": " << a.name.toStdString() << " is cut";
            }
            // The splitter's handle grabs the mouse a little beyond its
            // width, over the parts beside it.
            for (const Line& b : all) {
                if (&a == &b || a.kind == "handle" || b.kind == "handle") continue;
                if (a.part == b.part && a.kind != "button") continue;
                EXPECT_FALSE(a.shown.intersects(b.shown))
                    << where << ": " << a.name.toStdString() << " over " << b.name.toStdString();
            }
        }
    };
    QSize leastWithoutPane;
    for (const int state : {0, 1, 2}) {
        const bool everyEdition = state > 0, pane = state == 2;
        const std::string editions =
            pane ? "the details pane shown, " : everyEdition ? "every edition, " : "one edition, ";
        if (everyEdition) CreateWithEditions();
        else Create();
        if (pane) w->ShowDetailsPane(true);
        Show();
        check(editions + "design size");
        const QSize least = w->minimumSizeHint();
        EXPECT_LE(least.width(), 672);
        EXPECT_LE(least.height(), 343);
        for (const QSize size : {least, QSize(900, 400)}) {
            const std::string at = editions + std::to_string(size.width()) + " x " + std::to_string(size.height());
            w->resize(size);
            settle();
            check(at);
            for (const int handleAt : {0, 5000}) {
                Find<QSplitter>("BodySplitter")->setSizes({handleAt, 5000 - handleAt});
                settle();
                check(at + (handleAt == 0 ? ", handle at the left end" : ", handle at the right end"));
                if (!pane) continue;
                for (const int paneAt : {0, 5000}) {
                    Find<QSplitter>("ResultsSplitter")->setSizes({paneAt, 5000 - paneAt});
                    settle();
                    check(at + (paneAt == 0 ? ", the pane's handle at the top" : ", the pane's handle at the bottom"));
                }
            }
        }
        if (pane) {
            // The pane takes no width of its own: the window's least width is
            // the one without it.
            EXPECT_EQ(least.width(), leastWithoutPane.width());
            EXPECT_GT(least.height(), leastWithoutPane.height());
        }
        leastWithoutPane = least;
        w.reset();
    }
}

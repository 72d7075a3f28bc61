// The settings and the placement: what the settings file keeps across a
// restart, the tree panel's share, and the window's placement on the screen.
#include "windowtest.h"

#include "window/textscale.h"

TEST_F(WindowTest, SettingsSurviveARestart) {
    Show();
    EXPECT_FALSE(QFile::exists(sys.SettingsFile()));
    Search("pszenica");
    Box()->setEditText(U("typed, not searched: żyto"));
    Find<QCheckBox>("CollapseOthersBox")->setChecked(false);
    w->Exports().SetLastFolder(QDir::toNativeSeparators(sys.folder.path()) + QDir::separator());
    // The options and the placement go into the file in one write.
    const std::size_t writes = settings::IniFile::FilesWritten();
    w->close();
    EXPECT_EQ(settings::IniFile::FilesWritten() - writes, 1u);
    EXPECT_FALSE(w->isVisible());
    const QByteArray file = ReadFile(sys.SettingsFile());
    EXPECT_TRUE(file.startsWith("[Main]\r\nLast=typed, not searched: \xBFyto\r\nLastFolder=" +
                                w->Exports().LastFolder().toUtf8() + "\r\n\r\n[Options]\r\ncbCollapseOthers=0\r\ncbIgnoreDiacritics=0\r\n\r\n[FormMain]\r\nTop="))
        << file.toStdString();
    EXPECT_TRUE(file.endsWith("State=normal\r\n"));
    const QRect placed = w->frameGeometry();
    w.reset();

    Create();
    EXPECT_EQ(w->Search().Text(), U("typed, not searched: żyto"));
    EXPECT_FALSE(Find<QCheckBox>("CollapseOthersBox")->isChecked());
    EXPECT_EQ(w->Exports().LastFolder(), QDir::toNativeSeparators(sys.folder.path()) + QDir::separator());
    EXPECT_TRUE(w->Search().History().isEmpty());
    Show();
    EXPECT_EQ(w->frameGeometry(), placed);
}

// The tree panel keeps its share of the width (232 of the 672 pixels of
// the design) when the window grows or shrinks; a drag of the handle sets
// another share, which the settings file keeps.
TEST_F(WindowTest, TheTreePanelKeepsItsShareOfTheWidthAndADraggedShareIsKept) {
    Show();
    auto* splitter = Find<QSplitter>("BodySplitter");
    auto treeWidth = [&] { return w->Tree().width(); };
    auto settle = [&](int width) {
        w->resize(width, 500);
        QApplication::processEvents();
        EXPECT_EQ(splitter->width(), width);
    };
    EXPECT_EQ(treeWidth(), 232);
    for (int width : {1280, 900, 672, 1000}) {
        settle(width);
        EXPECT_NEAR(treeWidth(), width * 232.0 / 672, 1) << width;
    }
    // The user drags the handle to leave the tree 500 of the 1000 pixels.
    QSplitterHandle* handle = splitter->handle(1);
    const QPoint grip(handle->width() / 2, handle->height() / 2);
    const QPoint to = grip + QPoint(treeWidth() - 500, 0); // leftwards widens the tree
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, to);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
    QApplication::processEvents();
    EXPECT_NEAR(treeWidth(), 500, 2);
    settle(1400);
    EXPECT_NEAR(treeWidth(), 700, 3);
    w->close();
    const int share = settings::IniFile(sys.SettingsFile().toStdString()).ReadInteger("Options", "TreeShare", 0);
    EXPECT_NEAR(share, 500, 2);
    w.reset();
    // After a restart, at the window's design width.
    WriteFile(sys.SettingsFile(), "[Options]\r\nTreeShare=500\r\n");
    Show();
    EXPECT_EQ(Find<QSplitter>("BodySplitter")->width(), 672);
    EXPECT_EQ(w->Tree().width(), 336);
    w.reset();
    // A share the program cannot take reads as the design's.
    for (const char* bad : {"abc", "0", "20", "999", "2000", "-345", "12x", "", "0x200"}) {
        WriteFile(sys.SettingsFile(), QByteArray("[Options]\r\nTreeShare=") + bad + "\r\n");
        Show();
        EXPECT_EQ(w->Tree().width(), 232) << bad;
        w.reset();
    }
}

TEST_F(WindowTest, PlacementIsBroughtOntoTheScreenAndMaximizedComesBack) {
    WriteFile(sys.SettingsFile(), "[FormMain]\r\nTop=1081\r\nLeft=2000\r\nWidth=700\r\nHeight=5000\r\nState=maximized\r\n");
    Create();
    EXPECT_EQ(w->frameGeometry().top(), 1);
    EXPECT_EQ(w->frameGeometry().left(), 80);
    EXPECT_EQ(w->frameGeometry().height(), 1080);
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
}

TEST_F(WindowTest, RefusedSettingsWriteIsShownAndTheWindowStillCloses) {
    WriteFile(sys.SettingsFile(), "[Main]\r\nLast=kept\r\n");
    QFile::setPermissions(sys.SettingsFile(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    Show();
    w->close();
    EXPECT_FALSE(w->isVisible());
    ASSERT_EQ(sys.errors.size(), 1);
    EXPECT_EQ(sys.errors[0], "Unable to write to " + QDir::toNativeSeparators(sys.SettingsFile()));
    EXPECT_EQ(ReadFile(sys.SettingsFile()), "[Main]\r\nLast=kept\r\n");
    QFile::setPermissions(sys.SettingsFile(), QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(WindowTest, AWindowClosedMaximizedKeepsItsNormalBoundsWhenTheToolkitReportsThemLate) {
    Show();
    w->setGeometry(QRect(200, 150, 700, 400));
    // Long enough for the placement to take these bounds as settled.
    QTest::qWait(400);
    const QRect normal = w->frameGeometry();
    ASSERT_NE(normal, w->geometry()); // the frame is known
    // Maximizing, the window manager first makes the window as large as the
    // screen and only then says it is maximized: the toolkit takes the large
    // bounds for the normal ones.
    w->setGeometry(QRect(0, 0, 1920, 1040));
    w->setWindowState(Qt::WindowMaximized);
    QApplication::processEvents();
    ASSERT_EQ(w->normalGeometry().width(), 1920);
    QTest::qWait(400);
    w->close();
    const QByteArray file = ReadFile(sys.SettingsFile());
    const QByteArray bounds = QString("[FormMain]\r\nTop=%1\r\nLeft=%2\r\nWidth=%3\r\nHeight=%4\r\nState=maximized\r\n")
                                  .arg(normal.top()).arg(normal.left()).arg(normal.width()).arg(normal.height())
                                  .toUtf8();
    EXPECT_TRUE(file.endsWith(bounds)) << file.toStdString();
}

// A window that can be reached.
TEST_F(WindowTest, AWindowWhoseTitleBarWouldLieOnNoScreenComesOntoTheNearest) {
    sys.errorsFail = true;
    struct Case { const char* what; std::vector<QRect> screens; int top, left; QPoint placed; };
    const Case cases[] = {
        {"the screen above unplugged", {QRect(0, 0, 1920, 1080)}, -700, 100, {100, 0}},
        {"edited by hand", {QRect(0, 0, 1920, 1080)}, -1062, 100, {100, 0}},
        {"a screen above", {QRect(0, 0, 1920, 1080), QRect(0, -1080, 1920, 1080)}, -700, 100, {100, -700}},
        {"a screen at the left", {QRect(0, 0, 1920, 1080), QRect(-1280, 0, 1280, 1024)}, 200, -900, {-900, 200}},
        {"the screen at the left unplugged", {QRect(0, 0, 1920, 1080)}, 200, -900, {0, 200}},
    };
    for (const Case& c : cases) {
        sys.screens = c.screens;
        WriteFile(sys.SettingsFile(), QStringLiteral("[FormMain]\r\nTop=%1\r\nLeft=%2\r\nWidth=672\r\nHeight=343\r\nState=normal\r\n")
                          .arg(c.top)
                          .arg(c.left)
                          .toLatin1());
        Create(false);
        Show();
        EXPECT_EQ(w->frameGeometry().topLeft(), c.placed) << c.what;
        EXPECT_EQ(w->frameGeometry().size(), QSize(672, 343)) << c.what;
        w->close();
        w.reset();
        // Written back where it stood.
        EXPECT_TRUE(ReadFile(sys.SettingsFile()).contains(QStringLiteral("Top=%1\r\n").arg(c.placed.y()).toLatin1())) << c.what;
    }
}

// Larger text on demand.
TEST(TextScale, StepsUpAndDownAndReadValuesComeToTheNearestStep) {
    struct Case { int from, larger, smaller; };
    const Case cases[] = {{100, 110, 90}, {70, 80, 70}, {200, 200, 175}, {125, 150, 110}, {105, 110, 100}, {300, 300, 200}};
    for (const Case& c : cases) {
        EXPECT_EQ(window::LargerTextScale(c.from), c.larger) << c.from;
        EXPECT_EQ(window::SmallerTextScale(c.from), c.smaller) << c.from;
    }
    for (auto [read, step] : {std::pair{100, 100}, {0, 100}, {-5, 100}, {112, 110}, {260, 200}, {60, 70}})
        EXPECT_EQ(window::TextScaleStep(read), step) << read;
}

TEST_F(WindowTest, CtrlPlusMinusAndZeroScaleTheTextsReadAndTheFileKeepsThem) {
    sys.errorsFail = true;
    Create(false);
    Show();
    Search("pszenica");
    const auto size = [](QWidget* widget) { return widget->font().pixelSize(); };
    auto* report = Find<QWidget>("Report");
    const int table = size(Table()), tree = size(TreeView()), text = size(report);
    const int rows = Table()->verticalHeader()->defaultSectionSize();
    EXPECT_EQ(table, 12);
    EXPECT_EQ(rows, 20);
    const auto press = [this](Qt::Key key, Qt::KeyboardModifiers extra = {}) {
        QTest::keyClick(Table(), key, Qt::ControlModifier | extra);
        QApplication::processEvents();
    };
    Table()->setFocus();
    press(Qt::Key_Plus);
    EXPECT_EQ(w->TextScale(), 110);
    press(Qt::Key_Plus, Qt::KeypadModifier);
    press(Qt::Key_Equal); // "+" as Shift+= on an English keyboard
    EXPECT_EQ(w->TextScale(), 150);
    EXPECT_EQ(size(Table()), 18);
    EXPECT_EQ(size(TreeView()), qRound(tree * 1.5));
    EXPECT_EQ(size(report), qRound(text * 1.5));
    EXPECT_EQ(Table()->verticalHeader()->defaultSectionSize(), 30);
    // Other controls keep their sizes.
    EXPECT_EQ(size(Find<QComboBox>("SearchBox")), 37);
    press(Qt::Key_Minus);
    EXPECT_EQ(w->TextScale(), 125);
    w->close();
    w.reset();
    EXPECT_TRUE(ReadFile(sys.SettingsFile()).contains("\r\nTextScale=125\r\n")) << ReadFile(sys.SettingsFile()).toStdString();
    Create(false);
    Show();
    EXPECT_EQ(w->TextScale(), 125);
    EXPECT_EQ(size(Table()), 15);
    QTest::keyClick(Box(), Qt::Key_0, Qt::ControlModifier); // from the search box too
    EXPECT_EQ(w->TextScale(), 100);
    EXPECT_EQ(size(Table()), 12);
    EXPECT_EQ(Table()->verticalHeader()->defaultSectionSize(), 20);
}

TEST_F(WindowTest, AnUntouchedSettingsFileStaysByteForByte) {
    sys.errorsFail = true;
    Create(false);
    Show();
    w->close();
    w.reset();
    const QByteArray written = ReadFile(sys.SettingsFile());
    EXPECT_FALSE(written.contains("TextScale"));
    Create(false);
    Show();
    w->close();
    w.reset();
    EXPECT_EQ(ReadFile(sys.SettingsFile()), written);
}

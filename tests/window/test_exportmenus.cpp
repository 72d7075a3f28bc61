// The export menus: copies and saves of the table, the report and the tree,
// their encodings, dialogs, notices and large results a part at a time.
#include "windowtest.h"

#include <QMimeData>
#include <QStandardPaths>

TEST_F(WindowTest, ExportMenusOpenJustBelowTheirButton) {
    Show();
    w->move(10, 10);
    QApplication::processEvents();
    for (auto [button, menu] : {std::pair<QAbstractButton*, QMenu*>{Find<QPushButton>("ResultsExportButton"), Find<QMenu>("ResultsExportMenu")},
                                std::pair<QAbstractButton*, QMenu*>{Find<QPushButton>("TreeExportButton"), Find<QMenu>("TreeExportMenu")}}) {
        button->click();
        ASSERT_TRUE(menu->isVisible());
        EXPECT_EQ(menu->pos(), button->mapToGlobal(QPoint(1, button->height() + 1)));
        menu->hide();
        // A right click opens the same menu at the mouse.
        QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(5, 6), button->mapToGlobal(QPoint(5, 6)));
        QApplication::sendEvent(button, &right);
        ASSERT_TRUE(menu->isVisible());
        EXPECT_EQ(menu->pos(), button->mapToGlobal(QPoint(5, 6)));
        menu->hide();
    }
    QStringList captions;
    for (QAction* a : Find<QMenu>("ResultsExportMenu")->actions()) captions << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(captions, (QStringList{U("kopiuj tabelę do schowka"), U("kopiuj tekst do schowka"), "-",
                                     U("zapisz tabelę do pliku"), U("zapisz tekst do pliku"),
                                     U("zapisz tabelę jako CSV…")}));
    // The export button keeps its place in the window when the window grows.
    const auto place = [&] {
        auto* results = Find<QPushButton>("ResultsExportButton");
        return QRect(results->mapTo(w.get(), QPoint(0, 0)), results->size());
    };
    const QRect before = place();
    w->resize(w->width() + 150, w->height() + 50);
    QApplication::processEvents();
    EXPECT_EQ(place(), before);
    // In the tabs' row, 11 pixels after the last tab, level with its foot.
    QWidget* lastTab = Pages()->TabButton(2);
    EXPECT_EQ(place(), QRect(lastTab->mapTo(w.get(), QPoint(lastTab->width() + 11, 1)), QSize(36, 31)));
    EXPECT_EQ(place().left(), 395);
}

TEST_F(WindowTest, TableSavedAsCodePage1250WithCrLf) {
    Show();
    Search("01.11.11");
    const QString file = sys.folder.filePath("out/tabela.txt");
    QDir(sys.folder.path()).mkdir("out");
    sys.dialogAnswer = file;
    Item(ExportMenus::SaveTable)->trigger();
    const QByteArray bytes = ReadFile(file);
    const QByteArray expected = QByteArray("01.11.11\t\tPszenica durum\r\n"
                                           "01.11.11.0\t01.11.11*\tPszenica durum\r\n"
                                           "01.11.11.0\t01.11.11*\tPszenica durum\r\n"
                                           "01.64.10.0\t01.11.11*\tUs\xB3ugi zwi\xB9zane z obr\xF3" "bk\xB9 nasion dla cel\xF3w rozmna\xBF"
                                           "ania ro\x9Clin\r\n");
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(sys.dialogFolders, QStringList{QDir::toNativeSeparators(sys.folder.path()) + QDir::separator()});
    EXPECT_EQ(w->Exports().LastFolder(), QDir::toNativeSeparators(sys.folder.filePath("out")) + QDir::separator());
    EXPECT_EQ(sys.beeps, 1);

    // The next save of any text opens there; saving over a file replaces it.
    Search("nic takiego");
    Item(ExportMenus::SaveTable)->trigger();
    EXPECT_EQ(sys.dialogFolders.last(), w->Exports().LastFolder());
    EXPECT_EQ(ReadFile(file), QByteArray());
    EXPECT_EQ(sys.beeps, 2);
}

TEST_F(WindowTest, CancelledOrFailedSavesWriteNothing) {
    Show();
    Search("pszenica");
    w->Exports().SetLastFolder("/remembered/");
    sys.dialogAnswer.clear();
    Item(ExportMenus::SaveReport)->trigger();
    EXPECT_EQ(w->Exports().LastFolder(), "/remembered/");
    EXPECT_EQ(sys.beeps, 1);
    EXPECT_TRUE(sys.errors.isEmpty());

    sys.dialogAnswer = sys.folder.filePath("no-such-folder/x.txt");
    Item(ExportMenus::SaveTable)->trigger();
    ASSERT_EQ(sys.errors.size(), 1);
    EXPECT_TRUE(sys.errors[0].startsWith("Cannot create file \"" + QDir::toNativeSeparators(sys.dialogAnswer) + "\". "))
        << sys.errors[0].toStdString();
    EXPECT_EQ(w->Exports().LastFolder(), "/remembered/");
    EXPECT_EQ(sys.beeps, 1);
    EXPECT_FALSE(QFile::exists(sys.dialogAnswer));
}

// The program's own save dialog, answered as a user would: a file that
// exists is chosen; asked whether to replace it, the user says yes, or says
// no and then cancels the dialog.
TEST_F(WindowTest, SavingOntoAnExistingFileAsksFirstAndNoKeepsTheFile) {
    Show();
    Search("01.11.11");
    QDir(sys.folder.path()).mkdir("out");
    const QString file = sys.folder.filePath("out/stary.txt");
    const QString remembered = QDir::toNativeSeparators(sys.folder.path()) + QDir::separator();
    sys.realDialog = true;
    for (bool replace : {false, true}) {
        WriteFile(file, "old bytes\r\n\xB9");
        w->Exports().SetLastFolder(remembered);
        QStringList questions;
        bool dialogStillOpen = false;
        // In the dialog's own loop: pick the file and press "Save"; the
        // question comes up in a loop of its own, where the second timer
        // answers it.
        QTimer::singleShot(100, w.get(), [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_TRUE(name);
            name->setText(file);
            QTimer::singleShot(100, w.get(), [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                ASSERT_TRUE(box);
                questions << box->text();
                box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
            });
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            ASSERT_TRUE(buttons && buttons->button(QDialogButtonBox::Save));
            buttons->button(QDialogButtonBox::Save)->click();
            dialogStillOpen = dialog->isVisible();
            if (dialogStillOpen) dialog->reject();
        });
        Item(ExportMenus::SaveTable)->trigger();
        ASSERT_EQ(questions.size(), 1) << replace;
        EXPECT_TRUE(questions[0].contains("stary.txt")) << questions[0].toStdString();
        EXPECT_EQ(dialogStillOpen, !replace);
        if (replace) {
            EXPECT_TRUE(ReadFile(file).startsWith("01.11.11\t\tPszenica durum\r\n"));
            EXPECT_EQ(w->Exports().LastFolder(), QDir::toNativeSeparators(sys.folder.filePath("out")) + QDir::separator());
        } else {
            EXPECT_EQ(ReadFile(file), QByteArray("old bytes\r\n\xB9"));
            EXPECT_EQ(w->Exports().LastFolder(), remembered);
            EXPECT_FALSE(NoticeLabel()->isVisible());
        }
    }
    EXPECT_TRUE(sys.errors.isEmpty());
}

// The three saves in each encoding: code page 1250 as ever, or UTF-8
// without a byte order mark; CR LF either way, and the clipboard the same.
TEST_F(WindowTest, SavesWriteTheChosenEncodingAndTheClipboardStaysUnicode) {
    Show();
    Search("01.64.10");
    w->LocateSymbol("01.64.10.0");
    const QString file = sys.folder.filePath("zapis.txt");
    sys.dialogAnswer = file;
    // The row with Polish letters, in code page 1250.
    const QByteArray row = "Us\xB3ugi zwi\xB9zane z obr\xF3" "bk\xB9 nasion dla cel\xF3w rozmna\xBF" "ania ro\x9Clin";
    const QByteArray rowUtf8 = U("Usługi związane z obróbką nasion dla celów rozmnażania roślin").toUtf8();
    struct Case { ExportMenus::Item save, copy; const char* name; };
    const Case cases[] = {{ExportMenus::SaveTable, ExportMenus::CopyTable, "table"},
                          {ExportMenus::SaveReport, ExportMenus::CopyReport, "report"},
                          {ExportMenus::SaveTree, ExportMenus::CopyTree, "tree"}};
    for (const Case& c : cases) {
        Pages()->setCurrentIndex(ResultPages::OptionsPage);
        QTest::mouseClick(Find<QRadioButton>("SaveCp1250Button"), Qt::LeftButton);
        Item(c.save)->trigger();
        const QByteArray cp1250 = ReadFile(file);
        EXPECT_TRUE(cp1250.contains(row + "\r\n")) << c.name;
        QTest::mouseClick(Find<QRadioButton>("SaveUtf8Button"), Qt::LeftButton);
        EXPECT_FALSE(Find<QRadioButton>("SaveCp1250Button")->isChecked());
        Item(c.save)->trigger();
        const QByteArray utf8 = ReadFile(file);
        EXPECT_TRUE(utf8.contains(rowUtf8 + "\r\n")) << c.name;
        EXPECT_FALSE(utf8.startsWith("\xEF\xBB\xBF")) << c.name;
        // The same text: the code page 1250 file read as such is the UTF-8 file.
        EXPECT_EQ(QByteArray::fromStdString(cp1250::ToUtf8(cp1250.toStdString())), utf8) << c.name;
        EXPECT_EQ(utf8.count("\r\n"), utf8.count('\n')) << c.name;
        Item(c.copy)->trigger();
        EXPECT_EQ(QGuiApplication::clipboard()->text().toUtf8(), utf8) << c.name;
    }
    EXPECT_TRUE(sys.errors.isEmpty());
}

// The encoding starts as the system's own, and is kept in the settings file
// only once it differs from that or the file names it.
// A large file is written a part at a time: the same bytes as at once, in
// either encoding, with a call between each two parts (where the window
// answers).
TEST(WriteTextFile, WritesAPartAtATimeTheBytesOfTheWhole) {
    QTemporaryDir folder;
    const QString file = folder.filePath("parts.txt");
    const std::string text = "J\xEA" "czmie\xF1, \xBFyto\r\n01.11.11\tPszenica durum\r\n"; // 41 bytes
    struct Case { std::size_t partSize; int between; };
    for (FileEncoding encoding : {FileEncoding::Cp1250, FileEncoding::Utf8}) {
        const std::string whole = EncodeText(text, encoding);
        for (const Case c : {Case{4 << 20, 0}, Case{41, 0}, Case{40, 1}, Case{5, 8}, Case{1, 40}}) {
            int calls = 0;
            exporting::WriteTextFile(file, text, encoding, [&calls] { ++calls; }, c.partSize);
            EXPECT_EQ(ReadFile(file).toStdString(), whole) << c.partSize;
            EXPECT_EQ(calls, c.between) << c.partSize;
        }
    }
}

TEST_F(WindowTest, TheSaveEncodingStartsAsTheSystemsAndIsKeptInTheSettings) {
    EXPECT_EQ(window::Platform::System().fileEncoding(), SystemFileEncoding());
#ifdef _WIN32
    EXPECT_EQ(SystemFileEncoding(), FileEncoding::Cp1250);
#else
    EXPECT_EQ(SystemFileEncoding(), FileEncoding::Utf8);
#endif
    auto checked = [this] {
        return Find<QRadioButton>("SaveUtf8Button")->isChecked() ? FileEncoding::Utf8 : FileEncoding::Cp1250;
    };
    for (FileEncoding system : {FileEncoding::Cp1250, FileEncoding::Utf8}) {
        sys.encoding = system;
        QFile::remove(sys.SettingsFile());
        Create();
        EXPECT_EQ(checked(), system);
        EXPECT_NE(Find<QRadioButton>("SaveUtf8Button")->isChecked(), Find<QRadioButton>("SaveCp1250Button")->isChecked());
        w->close();
        EXPECT_FALSE(ReadFile(sys.SettingsFile()).contains("SaveEncoding"));
        w.reset();
        // The other one chosen: written, and read again.
        const FileEncoding other = system == FileEncoding::Utf8 ? FileEncoding::Cp1250 : FileEncoding::Utf8;
        Create();
        Find<QRadioButton>(other == FileEncoding::Utf8 ? "SaveUtf8Button" : "SaveCp1250Button")->click();
        w->close();
        EXPECT_TRUE(ReadFile(sys.SettingsFile()).contains(
            QByteArray("SaveEncoding=") + (other == FileEncoding::Utf8 ? "utf8" : "cp1250") + "\r\n"));
        w.reset();
        Create();
        EXPECT_EQ(checked(), other);
        w.reset();
    }
    // A value the program does not know reads as the system's.
    sys.encoding = FileEncoding::Utf8;
    for (const char* bad : {"utf-8", "UTF8", "", "1250", "cp"}) {
        WriteFile(sys.SettingsFile(), QByteArray("[Options]\r\nSaveEncoding=") + bad + "\r\n");
        Create();
        EXPECT_EQ(checked(), FileEncoding::Utf8) << bad;
        w.reset();
    }
}

// A large result is copied or saved a part at a time under a progress
// dialog, the window answering between the parts: the same bytes as at once,
// and nothing at all when the user cancels.
TEST_F(WindowTest, LargeExportsGoAPartAtATimeAndCanBeCancelled) {
    Show();
    Search("a"); // 8170 rows
    const ExportMenus::Item items[] = {ExportMenus::CopyTable, ExportMenus::CopyReport, ExportMenus::SaveTable,
                                       ExportMenus::SaveReport};
    std::map<int, QByteArray> atOnce;
    sys.dialogAnswer = sys.folder.filePath("wyniki.txt");
    auto exported = [&](ExportMenus::Item item) {
        QGuiApplication::clipboard()->setText("clipboard before");
        QFile::remove(sys.dialogAnswer);
        Item(item)->trigger();
        return item == ExportMenus::CopyTable || item == ExportMenus::CopyReport
                   ? QByteArray(cp1250::FromUtf16(QGuiApplication::clipboard()->text().toStdU16String()).c_str())
                   : ReadFile(sys.dialogAnswer);
    };
    for (ExportMenus::Item item : items) atOnce[item] = exported(item);
    w->Exports().SetProgressFrom(1000);
    for (ExportMenus::Item item : items) {
        SCOPED_TRACE(item);
        // The window answers between the parts: a timer runs meanwhile.
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(0);
        EXPECT_EQ(exported(item), atOnce[item]);
        EXPECT_GT(ticks, 0);
        EXPECT_GT(atOnce[item].count("\r\n"), 8000);
        // Cancelled in the dialog: nothing copied or saved.
        QTimer::singleShot(0, [this] {
            if (auto* progress = w->findChild<QProgressDialog*>("ExportProgress")) progress->cancel();
        });
        EXPECT_EQ(exported(item), item == ExportMenus::CopyTable || item == ExportMenus::CopyReport
                                      ? QByteArray("clipboard before")
                                      : QByteArray("<missing>"));
        EXPECT_FALSE(w->findChild<QProgressDialog*>("ExportProgress"));
    }
}

TEST_F(WindowTest, ReportExportTakesTheMemoAsTheUserLeftIt) {
    Show();
    Search("05.1");
    // A key that changes the report makes it an editor of its whole text.
    w->Results().EditReport();
    Find<QPlainTextEdit>("ReportEditor")->appendPlainText(U("dopisane ręcznie"));
    Item(ExportMenus::CopyReport)->trigger();
    const QString clip = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(clip.startsWith("2008         2004             grupowanie\r\n"));
    EXPECT_TRUE(clip.endsWith(U("dopisane ręcznie\r\n")));
    EXPECT_EQ(clip.count("\r\n"), 8);
    EXPECT_FALSE(Find<QPlainTextEdit>("ReportEditor")->textCursor().hasSelection());
    EXPECT_EQ(Find<QPlainTextEdit>("ReportEditor")->textCursor().position(), 0);
    EXPECT_EQ(w->Exports().LastFolder(), "");
    EXPECT_EQ(sys.beeps, 1);

    sys.dialogAnswer = sys.folder.filePath("raport.txt");
    Item(ExportMenus::SaveReport)->trigger();
    EXPECT_EQ(ReadFile(sys.dialogAnswer), cp1250::FromUtf16(clip.toStdU16String()).c_str());
}

TEST_F(WindowTest, EmptyExportsLeaveTheClipboardAndWriteEmptyFiles) {
    Show();
    Item(ExportMenus::CopyTable)->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "clipboard before");
    sys.dialogAnswer = sys.folder.filePath("pusta.txt");
    Item(ExportMenus::SaveTable)->trigger();
    EXPECT_TRUE(QFile::exists(sys.dialogAnswer));
    EXPECT_EQ(ReadFile(sys.dialogAnswer).size(), 0);
    EXPECT_EQ(sys.beeps, 2);
}

TEST_F(WindowTest, TreeExportFollowsTheOpenBranches) {
    Show();
    Item(ExportMenus::CopyTree)->trigger();
    QStringList lines = QGuiApplication::clipboard()->text().split("\r\n");
    EXPECT_EQ(lines.size(), 89); // 88 lines and the empty rest after the last CR LF
    EXPECT_EQ(lines[0], U("01\tPRODUKTY ROLNICTWA I ŁOWIECTWA ORAZ USŁUGI WSPOMAGAJĄCE"));
    // 01 closed while 01.1 stays marked open.
    w->LocateSymbol("01.1");
    TreeView()->collapse(TreeView()->IndexOf(TreeNode("01")));
    Item(ExportMenus::CopyTree)->trigger();
    lines = QGuiApplication::clipboard()->text().split("\r\n");
    EXPECT_EQ(lines[0].left(3), "01\t");
    EXPECT_TRUE(lines[1].startsWith("    01.11\t")) << lines[1].toStdString();
}

TEST(SaveDialog, AllFilesListsNamesWithoutADotToo) {
    QTemporaryDir folder;
    for (const char* name : {"a.txt", "b.csv", "README"}) WriteFile(folder.filePath(name), "x");
    QFileDialog dialog;
    window::ConfigureSaveDialog(dialog, folder.path());
    dialog.show();
    auto* list = dialog.findChild<QListView*>("listView");
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_TRUE(list && types);
    auto listed = [&] {
        QStringList names;
        const QModelIndex root = list->rootIndex();
        for (int r = 0; r < list->model()->rowCount(root); ++r) names << list->model()->index(r, 0, root).data().toString();
        names.sort();
        return names;
    };
    QTRY_COMPARE(listed(), QStringList{"a.txt"});
    ASSERT_EQ(types->itemText(1), U("Wszystkie pliki (*.*)"));
    // The user picks "all files" from the list of types.
    types->setCurrentIndex(1);
    emit types->activated(1);
    emit types->textActivated(types->itemText(1));
    QTRY_COMPARE(listed(), (QStringList{"README", "a.txt", "b.csv"}));
}

TEST_F(WindowTest, CopiesAndSavesShowABriefNoticeBesideTheirButton) {
    Show();
    w->Exports().SetNoticeTime(200);
    Search(U("pszenica"));
    const int rows = Rows();
    ASSERT_GE(rows, 5);
    const QString status = StatusText();
    Box()->setFocus();
    auto noticeBelow = [this](QWidget* button) {
        const QPoint buttonAt = button->mapTo(w.get(), QPoint(0, button->height()));
        const QPoint noticeAt = NoticeLabel()->mapTo(w.get(), QPoint(0, 0));
        return std::abs(noticeAt.y() - buttonAt.y()) <= 8 && std::abs(noticeAt.x() - buttonAt.x()) <= 300;
    };
    struct Case { const char* name; QAction* action; QWidget* button; QString text; };
    sys.dialogAnswer = sys.folder.filePath("wyniki.txt");
    const Case cases[] = {
        {"table copy", Item(ExportMenus::CopyTable), Find<QPushButton>("ResultsExportButton"),
         QString("Skopiowano %1 wierszy").arg(rows)},
        {"table save", Item(ExportMenus::SaveTable), Find<QPushButton>("ResultsExportButton"), U("Zapisano: wyniki.txt")},
        {"report copy", Item(ExportMenus::CopyReport), Find<QPushButton>("ResultsExportButton"),
         QString("Skopiowano %1 wierszy").arg(rows + 2)},
        {"tree copy", Item(ExportMenus::CopyTree), Find<QPushButton>("TreeExportButton"), {}},
        {"tree save", Item(ExportMenus::SaveTree), Find<QPushButton>("TreeExportButton"), U("Zapisano: wyniki.txt")},
    };
    for (const Case& c : cases) {
        c.action->trigger();
        EXPECT_TRUE(NoticeLabel()->isVisible()) << c.name;
        // The tree's count is that of the lines put on the clipboard.
        const QString text = c.text.isEmpty()
            ? QString("Skopiowano %1 wierszy").arg(QGuiApplication::clipboard()->text().count('\n')) : c.text;
        EXPECT_EQ(NoticeLabel()->text(), text) << c.name;
        EXPECT_TRUE(noticeBelow(c.button)) << c.name;
        // The focus stays where it was, and the status line keeps its text.
        EXPECT_TRUE(Box()->lineEdit()->hasFocus()) << c.name;
        EXPECT_EQ(StatusText(), status) << c.name;
        EXPECT_EQ(NoticeLabel()->focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !NoticeLabel()->isVisible(); }, 3000)) << c.name;
    }
    // One row: the singular, just below that row.
    ClickRow(2);
    Item(ExportMenus::CopyRow)->trigger();
    EXPECT_EQ(NoticeLabel()->text(), U("Skopiowano 1 wiersz"));
    const QRect row = Table()->visualRect(Table()->Model()->index(2, 0, {}));
    EXPECT_NEAR(NoticeLabel()->mapTo(w.get(), QPoint(0, 0)).y(),
                Table()->viewport()->mapTo(w.get(), row.bottomLeft()).y(), 8);
    // A cancelled save tells nothing.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !NoticeLabel()->isVisible(); }, 3000));
    sys.dialogAnswer.clear();
    Item(ExportMenus::SaveTable)->trigger();
    EXPECT_FALSE(NoticeLabel()->isVisible());
}

// The table for a spreadsheet.
TEST_F(WindowTest, TheTableGoesToTheClipboardAlsoAsAnHtmlTable) {
    sys.errorsFail = true;
    Create(false);
    Show();
    Search("01.11.11");
    w->Exports().Action(window::ExportMenus::CopyTable)->trigger();
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    EXPECT_TRUE(copied->text().startsWith("01.11.11\t\tPszenica durum\r\n"));
    ASSERT_TRUE(copied->hasHtml());
    const QString html = copied->html();
    EXPECT_TRUE(html.contains(">2008</th>")) << html.toStdString();
    EXPECT_TRUE(html.contains(">01.11.11.0</td>"));
    EXPECT_TRUE(html.contains(U(">Usługi związane z obróbką nasion dla celów rozmnażania roślin</td>")));
    EXPECT_EQ(html.count("<tr>"), 5); // the headings and four rows
}

TEST_F(WindowTest, TheTableIsSavedAsCsvForASpreadsheet) {
    sys.errorsFail = true;
    Create(false);
    Show();
    Search("01.11.11");
    sys.dialogAnswer = sys.folder.filePath("wyniki.csv");
    auto* item = w->Exports().Action(window::ExportMenus::SaveTableCsv);
    EXPECT_EQ(item->text(), U("zapisz tabelę jako CSV…"));
    item->trigger();
    QFile f(sys.dialogAnswer);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF") + U("2008;2004;grupowanie\r\n"
                             "01.11.11;;Pszenica durum\r\n"
                             "01.11.11.0;01.11.11*;Pszenica durum\r\n"
                             "01.11.11.0;01.11.11*;Pszenica durum\r\n"
                             "01.64.10.0;01.11.11*;Usługi związane z obróbką nasion dla celów rozmnażania roślin\r\n")
                              .toUtf8());
    EXPECT_EQ(w->Exports().LastFolder(), QDir::toNativeSeparators(sys.folder.path()) + QDir::separator());
    // The next save opens where this one went; a cancelled one writes nothing.
    sys.dialogAnswer.clear();
    item->trigger();
    EXPECT_EQ(sys.dialogFolders.last(), w->Exports().LastFolder());
}

// The first save of an installed program.
TEST_F(WindowTest, TheFirstSaveOpensInTheDocumentsFolderOfAnInstalledProgramOnly) {
    sys.errorsFail = true;
    const QString documents = "/home/someone/Dokumenty";
    const QString programFolder = QDir::toNativeSeparators(sys.folder.path()) + QDir::separator();
    const QString documentsFolder = QDir::toNativeSeparators(documents) + QDir::separator();
    struct Case { const char* what; bool installed; QString documents; QString opens; };
    const Case cases[] = {
        {"portable", false, documents, programFolder},
        {"installed", true, documents, documentsFolder},
        {"installed, no documents folder known", true, "", programFolder},
    };
    // An installed program keeps its settings in the user's folder: the
    // test's own, not the user's.
    QStandardPaths::setTestModeEnabled(true);
    const window::ExportMenus::Item saves[] = {window::ExportMenus::SaveTable, window::ExportMenus::SaveReport,
                                               window::ExportMenus::SaveTree, window::ExportMenus::SaveTableCsv};
    for (const Case& c : cases) {
        // The installer's mark beside the program tells an installation.
        QFile mark(sys.folder.filePath("taksor.installed"));
        if (c.installed) ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
        else mark.remove();
        mark.close();
        sys.documents = c.documents;
        Create(false);
        Show();
        Search("pszenica");
        for (auto item : saves) {
            sys.dialogFolders.clear();
            w->Exports().Action(item)->trigger(); // cancelled: the folder stays the first one
            ASSERT_EQ(sys.dialogFolders.size(), 1) << c.what;
            EXPECT_EQ(sys.dialogFolders[0], c.opens) << c.what << " " << item;
        }
        w->close();
        w.reset();
    }
    QStandardPaths::setTestModeEnabled(false);
}

// The about panel: its place, how it closes, its links and its texts.
#include "windowtest.h"

#include <QMessageBox>

TEST_F(WindowTest, AboutPanelIsPlacedByTheOuterSize) {
    Show();
    auto expected = [this] {
        const QRect outer = w->frameGeometry();
        return QPoint((outer.width() - 394) / 2, (outer.height() - 224) / 2);
    };
    w->resize(800, 500);
    QApplication::processEvents();
    EXPECT_FALSE(Find<QFrame>("AboutPanel")->isVisible());
    Find<QToolButton>("AboutButton")->click();
    EXPECT_TRUE(Find<QFrame>("AboutPanel")->isVisible());
    EXPECT_EQ(Find<QFrame>("AboutPanel")->pos(), expected());
    w->resize(1000, 700);
    QApplication::processEvents();
    EXPECT_EQ(Find<QFrame>("AboutPanel")->pos(), expected());
    // Smaller than the panel: negative positions, cut off at left and top.
    w->setMinimumSize(0, 0);
    w->resize(300, 200);
    QApplication::processEvents();
    EXPECT_EQ(Find<QFrame>("AboutPanel")->pos(), expected());
    EXPECT_LT(Find<QFrame>("AboutPanel")->x(), 0);
    Find<QToolButton>("AboutButton")->click();
    EXPECT_TRUE(Find<QFrame>("AboutPanel")->isVisible());
    Find<QPushButton>("AboutOkButton")->click();
    EXPECT_FALSE(Find<QFrame>("AboutPanel")->isVisible());
    w->resize(700, 400);
    QApplication::processEvents();
    EXPECT_FALSE(Find<QFrame>("AboutPanel")->isVisible());
    // Not modal: a search runs while it is shown.
    Find<QToolButton>("AboutButton")->click();
    Search("01");
    EXPECT_GT(Rows(), 0);
}

TEST_F(WindowTest, AboutPanelClosesWithEscOrAClickOutsideIt) {
    Show();
    auto* panel = Find<QFrame>("AboutPanel");
    // Esc from the search box, and from the results table, whose Esc would
    // otherwise take the focus to the search box.
    for (QWidget* focus : {static_cast<QWidget*>(Box()->lineEdit()), static_cast<QWidget*>(Table())}) {
        focus->setFocus();
        Find<QToolButton>("AboutButton")->click();
        ASSERT_TRUE(panel->isVisible()) << focus->objectName().toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(panel->isVisible()) << focus->objectName().toStdString();
    }
    // Esc with the panel closed does what it did.
    Table()->setFocus();
    QTest::keyClick(Table(), Qt::Key_Escape);
    EXPECT_TRUE(Box()->lineEdit()->hasFocus());
    // A click on the panel leaves it open; one outside it closes it, and
    // does what it does: here, selects the search box's text.
    Find<QToolButton>("AboutButton")->click();
    QTest::mouseClick(Find<QLabel>("DataLabel"), Qt::LeftButton);
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(200, 150));
    EXPECT_TRUE(panel->isVisible());
    // The left of the table lies beside the panel.
    QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {}, QPoint(5, Table()->viewport()->height() - 5));
    EXPECT_FALSE(panel->isVisible());
    Find<QToolButton>("AboutButton")->click();
    QTest::mouseClick(Find<QPushButton>("SearchButton"), Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
    // Closed, the panel takes no key and no click.
    Search("01.11");
    EXPECT_GT(Rows(), 0);
}

TEST_F(WindowTest, LinksOpenTheirHint) {
    Show();
    Find<QToolButton>("AboutButton")->click();
    QTest::mouseClick(Find<QLabel>("ClassificationsLink"), Qt::LeftButton);
    QTest::mouseClick(Find<QLabel>("SourceLink"), Qt::LeftButton);
    EXPECT_EQ(sys.opened, (QStringList{Find<QLabel>("ClassificationsLink")->toolTip(), Find<QLabel>("SourceLink")->toolTip()}));
    EXPECT_TRUE(sys.opened[0].startsWith("https://"));
    // A link looks like one: blue text, underlined along its whole width,
    // under a pointing hand.
    for (const char* name : {"SourceLink", "ClassificationsLink"}) {
        QLabel* link = Find<QLabel>(name);
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor) << name;
        const QImage image = link->grab().toImage();
        auto blue = [&](int x, int y) {
            const QColor c = image.pixelColor(x, y);
            return c.blue() > 200 && c.red() < 90 && c.green() < 90;
        };
        int longest = 0;
        for (int y = 0; y < image.height(); ++y) {
            int run = 0;
            for (int x = 0; x < image.width(); ++x) run += blue(x, y) ? 1 : 0;
            longest = std::max(longest, run);
        }
        EXPECT_GT(longest, image.width() * 8 / 10) << name;
    }
}

TEST_F(EditionTest, TheAboutPanelTellsWhereTheKeysComeFrom) {
    CreateWithEditions();
    Show();
    Find<QToolButton>("AboutButton")->click();
    auto* keyLine = Find<QLabel>("KeyLines");
    EXPECT_TRUE(keyLine->isVisible());
    EXPECT_TRUE(keyLine->text().endsWith(
        U("Klucz 2015 → 2008: wyprowadzony w projekcie Taksor z tabeli przejścia Eurostatu CPA 2008 – CPA 2.1.")));
    // Whole inside the panel, above the terms line, not over the OK button.
    const QRect panel(QPoint(), Find<QFrame>("AboutPanel")->size());
    EXPECT_TRUE(panel.contains(keyLine->geometry())) << keyLine->geometry().width();
    EXPECT_LE(keyLine->geometry().bottom(), 156);
    EXPECT_FALSE(keyLine->geometry().intersects(Find<QPushButton>("AboutOkButton")->geometry()));
    const QString hint = Find<QLabel>("DataLabel")->toolTip();
    EXPECT_TRUE(hint.contains(U("PKWiU 2015: Główny Urząd Statystyczny; do PKWiU 2008: klucz wyprowadzony z tabeli "
                                "przejścia Eurostatu CPA 2008 – CPA 2.1")))
        << hint.toStdString();
    EXPECT_TRUE(hint.contains("CPA 2002"));
    w.reset();
    // With the 2008 edition alone, no line of the 2015 key.
    Create();
    Show();
    Find<QToolButton>("AboutButton")->click();
    EXPECT_FALSE(Find<QLabel>("KeyLines")->text().contains("2015"));
    EXPECT_TRUE(Find<QLabel>("KeyLines")->text().startsWith(U("Klucz 2008 → 2004")));
}

// Every text of the panel, with the key lines of both editions, in the
// window's font family, whole, inside the panel, none over another; no
// contact address that leads nowhere.
TEST_F(EditionTest, AboutPanelTextsUseTheWindowsFontAndFit) {
    CreateWithEditions();
    Show();
    Find<QToolButton>("AboutButton")->click();
    auto* panel = Find<QFrame>("AboutPanel");
    const QRect inside = panel->contentsRect();
    std::vector<QWidget*> parts;
    for (QLabel* l : panel->findChildren<QLabel*>()) {
        if (!l->isVisible() || !l->pixmap().isNull()) continue; // the background picture
        const QString name = l->text().left(20);
        EXPECT_EQ(l->font().family(), w->font().family()) << name.toStdString();
        EXPECT_TRUE(inside.contains(l->geometry())) << name.toStdString();
        if (l->wordWrap()) EXPECT_GE(l->height(), l->heightForWidth(l->width())) << name.toStdString();
        else EXPECT_GE(l->width(), l->sizeHint().width()) << name.toStdString();
        EXPECT_FALSE(l->text().contains("@")) << name.toStdString();
        parts.push_back(l);
    }
    parts.push_back(Find<QPushButton>("AboutOkButton"));
    EXPECT_TRUE(inside.contains(parts.back()->geometry()));
    EXPECT_GE(parts.size(), 9u);
    for (std::size_t i = 0; i < parts.size(); ++i)
        for (std::size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(parts[i]->geometry().intersects(parts[j]->geometry()))
                << parts[i]->objectName().toStdString() << " " << parts[j]->objectName().toStdString();
    // Where the data comes from: the positions from the statistical office,
    // each key from Eurostat's correspondence table.
    EXPECT_EQ(Find<QLabel>("DataLabel")->text(), "Pozycje:");
    EXPECT_TRUE(Find<QLabel>("SourceLink")->text().contains(U("Główny Urząd Statystyczny")));
    EXPECT_EQ(Find<QLabel>("KeyLines")->text(), U("Klucz 2008 → 2004: Eurostat, tabela CPA 2008 – CPA 2002.\n"
                                                  "Klucz 2015 → 2008: wyprowadzony w projekcie Taksor z tabeli przejścia "
                                                  "Eurostatu CPA 2008 – CPA 2.1."));
    // Nor in the report's first text.
    EXPECT_FALSE(w->Results().ReportText().contains("@"));
    EXPECT_FALSE(w->Results().ReportText().contains("example"));
}

// The panel's texts are laid out from its top down (the name, the subtitle,
// the sources and the key's lines) and from its foot up (the terms, the
// link and the button), in the bands between the picture's rules (at 90,
// 150 and 200): with every edition's key line or with one, they stand
// where the picture has room for them.
TEST_F(EditionTest, AboutPanelLaysItsTextsOutBetweenThePicturesRules) {
    struct Place { QRect data, key, terms, link, ok; };
    auto placesWith = [&](bool everyEdition) {
        if (everyEdition) CreateWithEditions();
        else Create();
        Show();
        Find<QToolButton>("AboutButton")->click();
        QApplication::processEvents();
        auto* panel = Find<QFrame>("AboutPanel");
        QRect terms;
        for (QLabel* l : panel->findChildren<QLabel*>())
            if (l->text().startsWith("Program")) terms = l->geometry();
        const Place p{Find<QLabel>("DataLabel")->geometry(), Find<QLabel>("KeyLines")->geometry(), terms,
                      Find<QLabel>("ClassificationsLink")->geometry(), Find<QPushButton>("AboutOkButton")->geometry()};
        w.reset();
        return p;
    };
    const Place every = placesWith(true), one = placesWith(false);
    for (const Place& p : {every, one}) {
        EXPECT_EQ(p.data.topLeft(), QPoint(26, 94));
        EXPECT_EQ(p.key.topLeft(), QPoint(26, 110));
        EXPECT_LE(p.key.bottom(), 150);
        EXPECT_GE(p.terms.top(), 151);
        EXPECT_LE(p.link.bottom(), 200);
        EXPECT_EQ(p.ok, QRect(300, 172, 75, 25));
        EXPECT_EQ(p.link.left(), 26);
        EXPECT_EQ(p.link.center().y(), p.ok.center().y());
    }
    // The foot stays where it is, however many key lines there are.
    EXPECT_EQ(every.terms, one.terms);
    EXPECT_EQ(every.link, one.link);
    EXPECT_LT(one.key.height(), every.key.height());
}

// Every edition the program carries with its legal basis, its source and
// its key: a link of the panel lists them in a box of their own; the
// panel's band for the keys keeps to its room with four editions.
TEST_F(EditionTest, TheAboutPanelListsEveryEditionsLegalBasisAndSource) {
    CreateWithEditions(data::BuiltinEditions());
    Show();
    Find<QToolButton>("AboutButton")->click();
    QApplication::processEvents();
    auto* link = Find<QLabel>("EditionsLink");
    ASSERT_TRUE(link && link->isVisible());
    EXPECT_TRUE(link->text().contains(U("wydania i źródła…")));
    auto* keyLine = Find<QLabel>("KeyLines");
    EXPECT_LE(keyLine->geometry().top() + keyLine->heightForWidth(keyLine->width()), 150);
    const QRect inside = Find<QFrame>("AboutPanel")->contentsRect();
    EXPECT_TRUE(inside.contains(link->geometry()));
    EXPECT_FALSE(link->geometry().intersects(Find<QLabel>("SourceLink")->geometry()));
    emit link->linkActivated(link->text());
    QApplication::processEvents();
    auto* box = w->findChild<QMessageBox*>("EditionsBox");
    ASSERT_TRUE(box);
    const QString text = box->text();
    for (const char* expected : {"PKWiU 2008\nPodstawa prawna: rozporządzenie Rady Ministrów z dnia 29 października 2008 r.",
                                 "(Dz. U. 2008 nr 207 poz. 1293)", "PKWiU 2015\nPodstawa prawna:", "(Dz. U. 2015 poz. 1676)",
                                 "PKD 2007\nPodstawa prawna:", "(Dz. U. 2007 nr 251 poz. 1885)", "PKD 2025\nPodstawa prawna:",
                                 "(Dz. U. 2024 poz. 1936)", "Źródło: Główny Urząd Statystyczny",
                                 "Klucz do PKWiU 2004: klucz wyprowadzony z tabeli przejścia Eurostatu CPA 2008 – CPA 2002",
                                 "Klucz do PKD 2007: klucz GUS PKD 2007 → PKD 2025"})
        EXPECT_TRUE(text.contains(U(expected))) << expected;
    box->close();
}

// The about panel's frame.
TEST_F(WindowTest, TheAboutPanelHasALoweredOuterAndARaisedInnerBevel) {
    sys.errorsFail = true;
    Create(false);
    Show();
    Find<QToolButton>("AboutButton")->click();
    auto* panel = Find<QFrame>("AboutPanel");
    ASSERT_TRUE(panel->isVisible());
    const QImage shot = panel->grab().toImage();
    const QPalette& pal = panel->palette();
    const int r = shot.width() - 1, b = shot.height() - 1;
    // Lowered outside: dark above and at the left, light below and at the
    // right; raised inside: the other way round.
    EXPECT_EQ(shot.pixel(10, 0), pal.color(QPalette::Dark).rgb());
    EXPECT_EQ(shot.pixel(0, 10), pal.color(QPalette::Dark).rgb());
    EXPECT_EQ(shot.pixel(10, b), pal.color(QPalette::Light).rgb());
    EXPECT_EQ(shot.pixel(r, 10), pal.color(QPalette::Light).rgb());
    EXPECT_EQ(shot.pixel(10, 1), pal.color(QPalette::Light).rgb());
    EXPECT_EQ(shot.pixel(1, 10), pal.color(QPalette::Light).rgb());
    EXPECT_EQ(shot.pixel(10, b - 1), pal.color(QPalette::Dark).rgb());
    EXPECT_EQ(shot.pixel(r - 1, 10), pal.color(QPalette::Dark).rgb());
    EXPECT_EQ(pal.color(QPalette::Window), QColor(218, 234, 234));
}

// The window's side of the editions: a row found through a key that gives
// each pair a note shows the note in its hint.
#include "data/builtin.h"
#include "search/search.h"
#include "editions/classificationdata.h"
#include "window/resultstable.h"
#include "views/tablecontrol.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace taksor::window {
namespace {

using editions::ClassificationData;

// The rows of a search in an edition, as the window finds them.
std::shared_ptr<search::FoundRows> Find(ClassificationData& data, const char* text) {
    auto rows = std::make_shared<search::FoundRows>();
    data.FindRows(text, *rows, {});
    return rows;
}

TEST(EditionNotes, ARowFoundThroughTheKeyShowsItsPairsNoteInItsHint) {
    ClassificationData data(data::BuiltinEditions(), {});
    ASSERT_TRUE(data.Select("pkd2025"));
    QWidget parent;
    ResultsTable table(&parent);
    table.ShowEdition(data.Info());
    table.SetRows(Find(data, "62.01.Z"), "62.01.Z");
    ASSERT_EQ(table.RowCount(), 2);
    // The rows found through the key follow their band.
    ASSERT_EQ(table.KeyBandRow(), 0);
    EXPECT_EQ(table.CellText(0, 0), "znalezione przez kod PKD 2007 \x84" "62.01.Z\x94: 2");
    const QString hint = table.RowHint(1, 0, false);
    EXPECT_TRUE(hint.startsWith(QString::fromUtf8("znaleziono przez kod PKD 2007 62.01.Z\nzakres: działalność w "
                                                  "zakresie programowania gier komputerowych, taka jak:")))
        << hint.toStdString();
    for (const QString& line : hint.split('\n')) EXPECT_LE(line.size(), 120) << line.toStdString();
    // PKWiU 2015's key has no notes: its hint stays as it was.
    ASSERT_TRUE(data.Select("2015"));
    table.ShowEdition(data.Info());
    table.SetRows(Find(data, "41.00.10"));
    for (int row = 0; row < table.View().Model()->rowCount(); ++row)
        if (table.FoundThroughKey(row)) EXPECT_EQ(table.RowHint(row, 0, false).toStdString(), "znaleziono przez kod PKWiU 2008 41.00.10.0");
}

} // namespace
} // namespace taksor::window

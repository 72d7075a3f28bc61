#include "optionspage.h"

#include "settings/mainwindowsettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <iterator>

namespace taksor::window {
namespace {

// A search option: its box, the rule it turns on, and where the settings
// file keeps it.
struct SearchBox {
    const char* name;
    const char* text;
    bool search::SearchOptions::*option;
    bool settings::MainWindowSettings::*kept;
};

const SearchBox kSearchBoxes[] = {
    {"IgnoreDiacriticsBox", "Szukaj bez polskich liter („zyto” znajdzie „żyto”)",
     &search::SearchOptions::ignoreDiacritics, &settings::MainWindowSettings::ignoreDiacritics},
    {"EachWordBox", "Każde słowo osobno („pszenna mąka” znajdzie „Mąka pszenna”)", &search::SearchOptions::eachWord,
     &settings::MainWindowSettings::eachWord},
    {"ExactOnlyBox", "Tylko dokładne dopasowania (bez innych form wyrazów i poprawek)", &search::SearchOptions::exactOnly,
     &settings::MainWindowSettings::exactOnly},
};

// The column's measures: each line of the page is this high, the boxes one
// under another this far apart, the encoding's choice under them.
constexpr int kLineHeight = 17;
constexpr int kBoxSpacing = 7;
constexpr int kBeforeEncoding = 15;
constexpr int kBeforeChoice = 3;
constexpr int kChoiceIndent = 16;
constexpr int kChoiceWidth = 136;

// A line of the column, as high as the column's lines and as wide as its
// text: the page's edge cuts it, the layout never shortens it.
template <class Line>
Line* ColumnLine(Line* line, const char* name) {
    line->setObjectName(name);
    line->setFixedHeight(kLineHeight);
    line->setMinimumWidth(line->sizeHint().width());
    return line;
}

} // namespace

OptionsPage::OptionsPage(QWidget* parent) : QWidget(parent) {
    setObjectName("OptionsPage");
    // The page takes the room the other pages leave: a narrow or low one
    // cuts its lines at its edge rather than widening the window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void OptionsPage::MakeControls() {
    if (ControlsMade()) return;
    auto* column = new QVBoxLayout(this);
    // The lines' widths raise no least size of the page.
    column->setSizeConstraint(QLayout::SetNoConstraint);
    column->setContentsMargins(48, 24, 0, 0);
    column->setSpacing(kBoxSpacing);
    collapseOthers_ = ColumnLine(new QCheckBox(QString::fromUtf8("Zwijaj pozostałe gałęzie przy lokacji nowej")),
                                 "CollapseOthersBox");
    collapseOthers_->setChecked(true);
    column->addWidget(collapseOthers_, 0, Qt::AlignLeft);
    for (const SearchBox& b : kSearchBoxes) {
        auto* box = ColumnLine(new QCheckBox(QString::fromUtf8(b.text)), b.name);
        box->setChecked(search::SearchOptions().*b.option);
        column->addWidget(box, 0, Qt::AlignLeft);
        searchBoxes_.push_back(box);
    }
    // Under the check boxes: the encoding of saved files.
    column->addSpacing(kBeforeEncoding - kBoxSpacing);
    auto* encodingLabel = ColumnLine(new QLabel(QString::fromUtf8("Kodowanie zapisywanych plików:")),
                                     "SaveEncodingLabel");
    column->addWidget(encodingLabel, 0, Qt::AlignLeft);
    column->addSpacing(kBeforeChoice - kBoxSpacing);
    auto* choice = new QHBoxLayout;
    choice->setContentsMargins(kChoiceIndent, 0, 0, 0);
    choice->setSpacing(0);
    saveCp1250_ = ColumnLine(new QRadioButton("Windows-1250"), "SaveCp1250Button");
    saveCp1250_->setFixedWidth(kChoiceWidth);
    saveUtf8_ = ColumnLine(new QRadioButton("UTF-8"), "SaveUtf8Button");
    choice->addWidget(saveCp1250_);
    choice->addWidget(saveUtf8_);
    choice->addStretch(1);
    column->addLayout(choice);
    column->addStretch(1);
    auto* encodings = new QButtonGroup(this);
    encodings->addButton(saveCp1250_);
    encodings->addButton(saveUtf8_);
    saveCp1250_->setChecked(true);
    // Made in a page already shown, they would otherwise show only after
    // its first paint.
    for (QWidget* line : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) line->show();
}

search::SearchOptions OptionsPage::Search() const {
    search::SearchOptions options;
    for (std::size_t i = 0; i < std::size(kSearchBoxes); ++i)
        options.*kSearchBoxes[i].option = searchBoxes_[i]->isChecked();
    return options;
}

void OptionsPage::SetSearch(const search::SearchOptions& options) {
    for (std::size_t i = 0; i < std::size(kSearchBoxes); ++i)
        searchBoxes_[i]->setChecked(options.*kSearchBoxes[i].option);
}

bool OptionsPage::CollapseOthers() const { return collapseOthers_->isChecked(); }
void OptionsPage::SetCollapseOthers(bool on) { collapseOthers_->setChecked(on); }

FileEncoding OptionsPage::SaveEncoding() const {
    return saveUtf8_->isChecked() ? FileEncoding::Utf8 : FileEncoding::Cp1250;
}
void OptionsPage::SetSaveEncoding(FileEncoding encoding) {
    (encoding == FileEncoding::Utf8 ? saveUtf8_ : saveCp1250_)->setChecked(true);
}

void OptionsPage::Load(const settings::MainWindowSettings& values) {
    collapseOthers_->setChecked(values.collapseOthers);
    for (std::size_t i = 0; i < std::size(kSearchBoxes); ++i)
        searchBoxes_[i]->setChecked(values.*kSearchBoxes[i].kept);
    SetSaveEncoding(values.saveEncoding);
}

void OptionsPage::Store(settings::MainWindowSettings& values) const {
    values.collapseOthers = collapseOthers_->isChecked();
    for (std::size_t i = 0; i < std::size(kSearchBoxes); ++i)
        values.*kSearchBoxes[i].kept = searchBoxes_[i]->isChecked();
    values.saveEncoding = SaveEncoding();
}

void OptionsPage::StoreDefaults(settings::MainWindowSettings& values) {
    values.collapseOthers = true;
    for (const SearchBox& b : kSearchBoxes) values.*b.kept = search::SearchOptions().*b.option;
    values.saveEncoding = FileEncoding::Cp1250;
}

search::SearchOptions OptionsPage::SearchIn(const settings::MainWindowSettings& values) {
    search::SearchOptions options;
    for (const SearchBox& b : kSearchBoxes) options.*b.option = values.*b.kept;
    return options;
}

std::vector<QWidget*> OptionsPage::Controls() const {
    std::vector<QWidget*> controls{collapseOthers_};
    controls.insert(controls.end(), searchBoxes_.begin(), searchBoxes_.end());
    return controls;
}

} // namespace taksor::window

// The options page: the search options, collapsing the other branches when
// a code is located, and the encoding of saved files, laid out in a column.
// The search options travel as one value (search::SearchOptions), and the
// page reads and writes its boxes in the settings file's value itself, so
// that a new option is one more box here.
#pragma once

#include "common/fileencoding.h"
#include "search/search.h"

#include <QWidget>

#include <vector>

class QCheckBox;
class QRadioButton;

namespace taksor::settings { struct MainWindowSettings; }

namespace taksor::window {

class OptionsPage : public QWidget {
    Q_OBJECT
public:
    // The page is made empty: its controls come with MakeControls, which
    // the other members need first.
    explicit OptionsPage(QWidget* parent = nullptr);
    void MakeControls();
    bool ControlsMade() const { return collapseOthers_ != nullptr; }

    // The options of a search, as the boxes choose them.
    search::SearchOptions Search() const;
    void SetSearch(const search::SearchOptions& options);
    // Collapsing the other branches when a code is located.
    bool CollapseOthers() const;
    void SetCollapseOthers(bool on);
    // The encoding of saved files (the clipboard takes Unicode).
    FileEncoding SaveEncoding() const;
    void SetSaveEncoding(FileEncoding encoding);

    // The page's options as the settings file keeps them: shown from its
    // value, and written into it.
    void Load(const settings::MainWindowSettings& values);
    void Store(settings::MainWindowSettings& values) const;
    // What a page just made stores, and the search options a page loaded
    // from these values chooses: the window reads them before it makes
    // its page.
    static void StoreDefaults(settings::MainWindowSettings& values);
    static search::SearchOptions SearchIn(const settings::MainWindowSettings& values);

    // The check boxes, in the order Tab reaches them.
    std::vector<QWidget*> Controls() const;

private:
    QCheckBox* collapseOthers_ = nullptr;
    std::vector<QCheckBox*> searchBoxes_; // one per search option, as listed in the .cpp
    QRadioButton* saveCp1250_ = nullptr;
    QRadioButton* saveUtf8_ = nullptr;
};

} // namespace taksor::window

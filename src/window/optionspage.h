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
    explicit OptionsPage(QWidget* parent = nullptr);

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

    // The check boxes, in the order Tab reaches them.
    std::vector<QWidget*> Controls() const;

private:
    QCheckBox* collapseOthers_;
    std::vector<QCheckBox*> searchBoxes_; // one per search option, as listed in the .cpp
    QRadioButton* saveCp1250_;
    QRadioButton* saveUtf8_;
};

} // namespace taksor::window

// The pages beside the tree: the results table, the text report and the
// options, each behind a tab button.
#pragma once

#include "common/fileencoding.h"
#include "search/search.h"
#include "window/resultstable.h"

#include <QWidget>

#include <memory>
#include <string>

class QCheckBox;
class QRadioButton;
class QPlainTextEdit;

namespace taksor::window {

class ButtonPages;
class ClassificationData;

class ResultPages : public QWidget {
    Q_OBJECT
public:
    enum Page { TablePage = 0, ReportPage = 1, OptionsPage = 2 };

    ResultPages(QWidget* parent, const std::vector<QIcon>& icons);
    ~ResultPages() override;

    ResultsTable& Table() { return *table_; }
    const ResultsTable& Table() const { return *table_; }

    // Empties the table and the report.
    void Clear();
    // Runs the search for a trimmed text into the table and the report,
    // and marks in the table what it matched; a search that finds nothing
    // says so inside the table.
    search::SearchResult ShowSearch(ClassificationData& data, const QString& text);

    // The report as shown (lines ended by "\n").
    QString ReportText() const;
    // The report as exported: code page 1250, each line ended by CR LF.
    std::string ReportExport() const;
    // Leaves the report with nothing selected, the caret at its start.
    void MoveReportCaretToStart();

    int CurrentPage() const;
    void ShowPage(Page page);
    // Shows the results page shown last: the table, or the report if that
    // was the last of the two shown.
    void ShowResultsPage();
    // The tab buttons, and the controls of the pages, in the order Tab
    // reaches them.
    std::vector<QWidget*> TabButtons() const;
    std::vector<QWidget*> PageControls() const;

    // The options: collapsing the other branches when a code is located,
    // searching descriptions without Polish letters, and for each word of
    // the text apart.
    bool CollapseOthers() const;
    void SetCollapseOthers(bool on);
    bool IgnoreDiacritics() const;
    void SetIgnoreDiacritics(bool on);
    bool EachWord() const;
    void SetEachWord(bool on);
    // The encoding of saved files (the clipboard takes Unicode).
    FileEncoding SaveEncoding() const;
    void SetSaveEncoding(FileEncoding encoding);

private:
    ButtonPages* pages_;
    std::unique_ptr<ResultsTable> table_;
    QPlainTextEdit* report_;
    QCheckBox* collapseOthers_;
    QCheckBox* ignoreDiacritics_;
    QCheckBox* eachWord_;
    Page lastResultsPage_ = TablePage;
    QRadioButton* saveCp1250_;
    QRadioButton* saveUtf8_;
};

} // namespace taksor::window

// The pages beside the tree: the results table, the text report and the
// options, each behind a tab button.
#pragma once

#include "search/search.h"
#include "window/resultstable.h"

#include <QWidget>

#include <memory>
#include <string>

class QCheckBox;
class QKeyEvent;
class QPlainTextEdit;
class QStackedWidget;

namespace taksor::window {

class ButtonPages;
class ClassificationData;
class ReportLines;
class ReportView;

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
    // The report is drawn line by line as it is seen; a key that changes
    // its text turns it into an editor holding the whole text, which the
    // next search or Clear turns back. This does so without a key.
    void EditReport();
    bool EditingReport() const;
    // The report as exported: code page 1250, each line ended by CR LF.
    std::string ReportExport() const;
    // The same a part at a time: its number of lines, and lines [from, to)
    // appended to text.
    std::size_t ReportExportLines() const;
    void AppendReportExport(std::size_t from, std::size_t to, std::string& text) const;
    // Leaves the report with nothing selected, the caret at its start.
    void MoveReportCaretToStart();

    int CurrentPage() const;
    void ShowPage(Page page);

    // The options: collapsing the other branches when a code is located,
    // searching descriptions without Polish letters, and for each word of
    // the text apart.
    bool CollapseOthers() const;
    void SetCollapseOthers(bool on);
    bool IgnoreDiacritics() const;
    void SetIgnoreDiacritics(bool on);
    bool EachWord() const;
    void SetEachWord(bool on);

private:
    ButtonPages* pages_;
    std::unique_ptr<ResultsTable> table_;
    void BeginEditing(QKeyEvent* key);
    void ShowReport(std::shared_ptr<const ReportLines> lines);

    QStackedWidget* reportPages_;
    ReportView* report_;
    QPlainTextEdit* editor_ = nullptr; // made when first needed
    QCheckBox* collapseOthers_;
    QCheckBox* ignoreDiacritics_;
    QCheckBox* eachWord_;
};

} // namespace taksor::window

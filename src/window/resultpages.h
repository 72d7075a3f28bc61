// The pages beside the tree: the results table, the text report and the
// options, each behind a tab button.
#pragma once

#include "common/fileencoding.h"
#include "search/search.h"
#include "window/errorguard.h"
#include "window/resultstable.h"

#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QRadioButton;
class QKeyEvent;
class QPlainTextEdit;
class QStackedWidget;

namespace taksor::data { struct EditionInfo; }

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
    // marks in the table what it matched (a search that finds nothing says
    // so inside the table), and then runs done with its result, inside the
    // guard. On a classification of BackgroundFrom() positions or more the
    // search runs on a thread of its own while the window goes on, and the
    // window must leave the tables alone until it ends (StopSearch); a
    // smaller one runs at once, done before this returns. A new search,
    // Clear or the pages' end stops one under way: its done never runs.
    using SearchDone = std::function<void(const search::SearchResult&)>;
    void ShowSearch(ClassificationData& data, const QString& text, const ErrorGuard& guard, SearchDone done);
    bool Searching() const { return search_ != nullptr; }
    void StopSearch();
    std::size_t BackgroundFrom() const { return backgroundFrom_; }
    void SetBackgroundFrom(std::size_t positions) { backgroundFrom_ = positions; }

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
    // Only the exact search's rows: no further block of word forms.
    bool ExactOnly() const;
    void SetExactOnly(bool on);
    // The encoding of saved files (the clipboard takes Unicode).
    FileEncoding SaveEncoding() const;
    void SetSaveEncoding(FileEncoding encoding);

private:
    ButtonPages* pages_;
    std::unique_ptr<ResultsTable> table_;
    struct SearchJob;
    void ShowFound(const data::EditionInfo& edition, const QString& text, const search::SearchOptions& options,
                   std::shared_ptr<search::FoundRows> rows, const search::SearchResult& result);
    void FinishSearch(std::uint64_t number);
    void BeginEditing(QKeyEvent* key);
    void ShowReport(std::shared_ptr<const ReportLines> lines);

    QStackedWidget* reportPages_;
    ReportView* report_;
    QPlainTextEdit* editor_ = nullptr; // made when first needed
    QCheckBox* collapseOthers_;
    QCheckBox* ignoreDiacritics_;
    QCheckBox* eachWord_;
    QCheckBox* exactOnly_;
    Page lastResultsPage_ = TablePage;
    QRadioButton* saveCp1250_;
    QRadioButton* saveUtf8_;
    std::shared_ptr<SearchJob> search_; // the search under way, if any
    std::uint64_t searches_ = 0;
    std::size_t backgroundFrom_ = 50000;
};

} // namespace taksor::window

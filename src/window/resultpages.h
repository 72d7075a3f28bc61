// The pages beside the tree: the results table and the text report, each
// behind a tab button, and any other page the window adds (the options); the
// row of the tabs holds the window's results button too.
#pragma once

#include "search/search.h"
#include "search/suggest.h"
#include "window/backgroundjob.h"
#include "window/errorguard.h"
#include "window/resultstable.h"

#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QIcon;
class QKeyEvent;
class QPlainTextEdit;
class QStackedWidget;

namespace taksor::data { struct EditionInfo; }

namespace taksor::editions { class ClassificationData; }

namespace taksor::window {

class ButtonPages;
using editions::ClassificationData;
class ReportLines;
class ReportView;

class ResultPages : public QWidget {
    Q_OBJECT
public:
    enum Page { TablePage = 0, ReportPage = 1, OptionsPage = 2 };

    ResultPages(QWidget* parent, const std::vector<QIcon>& icons);
    ~ResultPages() override;

    // Adds a page behind a tab of its own after the others (the options
    // page, OptionsPage).
    void AddPage(QWidget* page, const QIcon& icon, const QString& text);
    // Places a button at the end of the tabs' row, this far after the last
    // tab (on a row of its own when the width holds no more).
    void AddToTabRow(QWidget* button, int gap);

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
    void ShowSearch(ClassificationData& data, const QString& text, const search::SearchOptions& options,
                    const ErrorGuard& guard, SearchDone done);
    bool Searching() const;
    void StopSearch();
    // A search that finds nothing at all (without the option of exact
    // matches only) offers under its notice what could help
    // (search::WhatCouldHelp), each a link; a click on one runs this.
    std::function<void(const search::Suggestion&)> OnSuggestion;
    const std::vector<search::Suggestion>& Suggestions() const { return suggestions_; }
    std::size_t BackgroundFrom() const;
    void SetBackgroundFrom(std::size_t positions);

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
    // The tab buttons, and the controls of the results pages, in the order
    // Tab reaches them.
    std::vector<QWidget*> TabButtons() const;
    std::vector<QWidget*> PageControls() const;

private:
    ButtonPages* pages_;
    std::unique_ptr<ResultsTable> table_;
    void ShowFound(const data::EditionInfo& edition, const QString& text, std::shared_ptr<search::FoundRows> rows,
                   const search::SearchResult& result, const search::SearchOptions& options,
                   std::vector<search::Suggestion> suggestions);
    void BeginEditing(QKeyEvent* key);
    void ShowReport(std::shared_ptr<const ReportLines> lines);

    QStackedWidget* reportPages_;
    ReportView* report_;
    QPlainTextEdit* editor_ = nullptr; // made when first needed
    Page lastResultsPage_ = TablePage;
    BackgroundJob search_; // the search under way, if any
    std::vector<search::Suggestion> suggestions_; // those offered under the notice
};

} // namespace taksor::window

/*
 * Runs searches and shows their rows twice, as a table and as a text report, behind tab buttons.
 * ShowSearch runs a search at once or as a background job; both ways end in ShowFound, which gives
 * one shared set of rows to the table and the report and keeps the suggestions that the notice's
 * links name by number. The report is drawn from lines made on demand until BeginEditing swaps in
 * a text editor holding the whole text; ShowReport swaps it back. Which of the two the stack shows
 * decides where the report's text and export come from.
 */
#include "resultpages.h"

#include "common/countphrase.h"
#include "editions/classificationdata.h"
#include "search/further.h"
#include "export/printers.h"
#include "views/tablecontrol.h"
#include "window/fonts.h"
#include "window/pagecontrol.h"
#include "window/reportlines.h"
#include "window/reportview.h"
#include "window/text.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringList>
#include <QStackedWidget>
#include <QTextBlock>
#include <QToolButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include <atomic>
#include <exception>

namespace taksor::window {
namespace {

const char* const kStartupText[] = {
    "Taksor - wyszukiwarka",
    "Copyright (c) 2026 zespół Taksor. Dane: Główny Urząd Statystyczny, Eurostat.",
    "",
    "https://stat.gov.pl/Klasyfikacje/",
    "Program bezpłatny, udostępniany bez żadnej gwarancji.",
};

QWidget* PageWith(QWidget* content) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    content->setParent(page);
    layout->addWidget(content);
    return page;
}

// An empty list stands for no report: ReportView::Lines dereferences its pointer, so a null one
// must not reach SetLines.
std::shared_ptr<const ReportLines> NoLines() { return std::make_shared<FixedReportLines>(std::vector<std::string>()); }

// The report and its editor look alike: fixed-width text, both scroll bars
// always shown.
template <class View>
View* MakeReportView(const char* name) {
    auto* view = new View;
    view->setObjectName(name);
    view->setFont(CourierNew(13));
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return view;
}

ReportView* MakeReport() {
    auto* report = MakeReportView<ReportView>("Report");
    std::vector<std::string> startup;
    for (const char* line : kStartupText) startup.push_back(Cp(QString::fromUtf8(line)));
    report->SetLines(std::make_shared<FixedReportLines>(std::move(startup)));
    return report;
}

QPlainTextEdit* MakeEditor() {
    auto* editor = MakeReportView<QPlainTextEdit>("ReportEditor");
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    return editor;
}

} // namespace

ResultPages::ResultPages(QWidget* parent, const std::vector<QIcon>& icons) : QWidget(parent) {
    setObjectName("ResultPages");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 3, 0, 0);
    pages_ = new ButtonPages(this);
    pages_->setObjectName("TabbedPages");
    pages_->SetTabLook({128, 32}, Tahoma(15), {22, 22});
    layout->addWidget(pages_);

    // Made inside the window, so that the table measures itself in the
    // window's fonts from the start, not first in the toolkit's default.
    auto* tablePage = new QWidget(this);
    auto* tableLayout = new QVBoxLayout(tablePage);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    table_ = std::make_unique<ResultsTable>(tablePage);
    table_->View().OnEmptyLink = [this](const QString& href) {
        bool number = false;
        const unsigned i = href.toUInt(&number);
        // The href is the suggestion's index, written by SuggestionLinks. With two suggestions "0"
        // and "1" pass, while "2" or text that is no number is ignored, as is a click with no
        // handler set.
        if (!number || i >= suggestions_.size() || !OnSuggestion) return;
        const search::Suggestion chosen = suggestions_[i]; // the search it runs drops them
        OnSuggestion(chosen);
    };
    tableLayout->addWidget(&table_->View());
    pages_->addTab(tablePage, icons[1], "tabela");

    report_ = MakeReport();
    reportPages_ = new QStackedWidget;
    reportPages_->addWidget(report_);
    connect(report_, &ReportView::editRequested, this, [this](QKeyEvent* key) { BeginEditing(key); });
    pages_->addTab(PageWith(reportPages_), icons[2], "tekst");

    pages_->setCurrentIndex(TablePage);
    connect(pages_, &ButtonPages::currentChanged, this, [this](int index) {
        // Other pages leave the value alone, so from the options ShowResultsPage goes back to
        // whichever results page was shown before.
        if (index == TablePage || index == ReportPage) lastResultsPage_ = static_cast<Page>(index);
    });
}

// Stopped while the members still exist: they are destroyed in reverse order of declaration, so
// suggestions_, which ShowFound writes at the end of a job, would go before search_.
ResultPages::~ResultPages() { StopSearch(); }

void ResultPages::AddPage(QWidget* page, const QIcon& icon, const QString& text) { pages_->addTab(page, icon, text); }

void ResultPages::AddToTabRow(QWidget* button, int gap) { pages_->AddToTabRow(button, gap); }

void ResultPages::Clear() {
    // First, so that a job under way cannot finish later and fill the emptied pages again.
    StopSearch();
    suggestions_.clear();
    ShowReport(NoLines());
    table_->Clear();
}

void ResultPages::ShowReport(std::shared_ptr<const ReportLines> lines) {
    report_->SetLines(std::move(lines));
    if (EditingReport()) {
        // Read before the switch, because hiding the editor takes the focus from it.
        const bool focused = editor_->hasFocus();
        reportPages_->setCurrentWidget(report_);
        editor_->clear();
        if (focused) report_->setFocus();
    }
}

bool ResultPages::EditingReport() const { return editor_ && reportPages_->currentWidget() == editor_; }

void ResultPages::EditReport() { BeginEditing(nullptr); }

void ResultPages::BeginEditing(QKeyEvent* key) {
    if (!EditingReport()) {
        if (!editor_) {
            editor_ = MakeEditor();
            reportPages_->addWidget(editor_);
        }
        const std::size_t caret = report_->Caret(), top = report_->TopLine();
        const int sideways = report_->horizontalScrollBar()->value();
        const bool focused = report_->hasFocus();
        // The text must be fetched before the switch below. Once the editor is current,
        // EditingReport is true and ReportText would return the editor's own text instead of the
        // view's lines.
        editor_->setPlainText(ReportText());
        reportPages_->setCurrentWidget(editor_);
        // The editor takes up where the view was: its caret at the start of
        // the caret's line, the same lines in sight.
        QTextCursor cursor(editor_->document()->findBlockByNumber(static_cast<int>(caret)));
        // The cursor goes first, since setting it may scroll the editor to show it; the scroll
        // positions set after it have the last word. The editor's vertical bar counts lines, so it
        // takes the view's top line as it is.
        editor_->setTextCursor(cursor);
        editor_->verticalScrollBar()->setValue(static_cast<int>(top));
        editor_->horizontalScrollBar()->setValue(sideways);
        if (focused || key) editor_->setFocus();
    }
    if (key) {
        // The key that began the editing must take effect too, or the first typed letter would be
        // lost. sendEvent delivers at once and takes no ownership, so a copy on the stack lives
        // long enough.
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                       static_cast<ushort>(key->count()));
        QCoreApplication::sendEvent(editor_, &copy);
    }
}

void ResultPages::ShowSearch(ClassificationData& data, const QString& text, const search::SearchOptions& options,
                             const ErrorGuard& guard, SearchDone done) {
    StopSearch();
    auto rows = std::make_shared<search::FoundRows>();
    // A search that finds nothing at all looks for what could help, as
    // part of the search (on its thread, when it has one).
    const auto find = [&data, options](const std::string& cp, search::FoundRows& found,
                                       const std::atomic<bool>* stop, std::vector<search::Suggestion>& help) {
        // A background job calls this after ShowSearch has returned, so the options are held by
        // value; data is held by reference and must outlive the job.
        const search::SearchResult result = data.FindRows(cp, found, options, stop);
        // The stop flag is read again because a stopped search can look empty too, and suggestions
        // for it would be wasted work. stop is null when the search runs at once.
        if (result.ran && result.count == 0 && found.Empty() && !options.exactOnly &&
            !(stop && stop->load(std::memory_order_relaxed)))
            help = data.WhatCouldHelp(cp, options);
        return result;
    };
    if (!search_.InBackground(data.Positions().RowCount())) {
        std::vector<search::Suggestion> help;
        const search::SearchResult result = find(Cp(text), *rows, nullptr, help);
        ShowFound(data.Info(), text, std::move(rows), result, options, std::move(help));
        if (done) done(result);
        return;
    }
    // What the thread finds, kept until the job finishes.
    auto result = std::make_shared<search::SearchResult>();
    auto help = std::make_shared<std::vector<search::Suggestion>>();
    // Both lambdas hold the shared pointers, so what the job writes survives this method's return.
    // The text is converted here, before the job starts, and the job touches no widget, as Qt
    // allows that only on the GUI thread.
    search_.Start(
        [find, rows, result, help, cp = Cp(text)](const std::atomic<bool>& stop) {
            *result = find(cp, *rows, &stop, *help);
        },
        [this, guard, edition = &data.Info(), text, rows, result, help, options,
         done = std::move(done)](std::exception_ptr error) {
            guard.Run([&] {
                // Rethrown inside the guard, so that a failed search is handled like an error
                // while showing the rows; ShowFound and done are then skipped.
                if (error) std::rethrow_exception(error);
                ShowFound(*edition, text, rows, *result, options, std::move(*help));
                if (done) done(*result);
            });
        });
}

bool ResultPages::Searching() const { return search_.Running(); }
void ResultPages::StopSearch() { search_.Stop(); }
std::size_t ResultPages::BackgroundFrom() const { return search_.BackgroundFrom(); }
void ResultPages::SetBackgroundFrom(std::size_t positions) { search_.SetBackgroundFrom(positions); }

namespace {

QString Records(std::size_t n) {
    return QString::number(n) + QLatin1Char(' ') + Qs(CountPhrase(static_cast<std::int32_t>(n), "rekord"));
}

// The links under the notice of a search that found nothing at all, one
// a line, each href the suggestion's number.
QString SuggestionLinks(const std::vector<search::Suggestion>& suggestions) {
    QStringList lines;
    for (std::size_t i = 0; i < suggestions.size(); ++i) {
        const search::Suggestion& s = suggestions[i];
        QString said;
        switch (s.kind) {
        case search::Suggestion::Kind::OtherEdition:
            said = QStringLiteral("w %1: %2").arg(Qs(s.edition->Info().name), Records(s.count));
            break;
        case search::Suggestion::Kind::WithoutPolishLetters:
            said = QStringLiteral("bez polskich liter: %1").arg(Records(s.count));
            break;
        case search::Suggestion::Kind::ShorterText:
            // Both values go into one arg call, which fills the places in a single pass: a "%2"
            // within the quoted text stays as it is. Two calls in turn would take it for a place
            // to fill.
            said = QStringLiteral("krótszy tekst „%1”: %2").arg(Qs(s.text), Records(s.count));
            break;
        }
        lines << QStringLiteral("<a href=\"%1\">%2</a>").arg(i).arg(said.toHtmlEscaped());
    }
    return lines.isEmpty() ? QString() : QStringLiteral("Można spróbować:<br>") + lines.join(QStringLiteral("<br>"));
}

} // namespace

void ResultPages::ShowFound(const data::EditionInfo& edition, const QString& text,
                            std::shared_ptr<search::FoundRows> rows, const search::SearchResult& result,
                            const search::SearchOptions& options, std::vector<search::Suggestion> suggestions) {
    // The rows go in first: SetRows calls Clear, which resets the marker and the empty text that
    // are set below.
    table_->SetRows(rows, result.text);
    ShowReport(std::make_shared<SearchReportLines>(edition, std::move(rows)));
    // The marks follow the query that found the rows ("0111" marks 01.11).
    table_->SetMatch(search::MatchMarker(result.query));
    // A long text (pasted by mistake) is quoted shortened: the notice stays
    // a line or two, and quick to draw.
    constexpr int kQuotedAtMost = 60;
    suggestions_ = std::move(suggestions);
    if (result.count == 0) {
        table_->View().SetEmptyText(QStringLiteral("Brak wyników dla „%1”").arg(ShortenedText(text, kQuotedAtMost)));
        // Under it, what was tried besides the text as typed (the further
        // block's ways, when it ran) and what could help.
        QString details = SuggestionLinks(suggestions_);
        if (!options.exactOnly && result.ran && search::WantsFurtherBlock(result.text))
            details.prepend(QStringLiteral("Szukano też innych form wyrazów, w dowolnej kolejności i z poprawioną "
                                           "literówką.") +
                            (details.isEmpty() ? QString() : QStringLiteral("<br><br>")));
        table_->View().SetEmptyDetails(details);
    }
}

QString ResultPages::ReportText() const {
    if (EditingReport()) return editor_->toPlainText();
    const ReportLines& lines = report_->Lines();
    std::string text, line;
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        if (i > 0) text += '\n';
        lines.Line(i, line);
        text += line;
    }
    return Qs(text);
}

// Counts the lines that AppendReportExport can hand out. With the editor shown it gives 0, as that
// text is not held as report lines; ReportExport covers that case in one piece.
std::size_t ResultPages::ReportExportLines() const {
    if (EditingReport()) return 0;
    // As from the text shown, an empty last line gives no line of its own.
    const ReportLines& lines = report_->Lines();
    const std::size_t count = lines.Count();
    // The test for 0 keeps count - 1 from wrapping round. Lines "a" and "" count as 1, and "a",
    // "", "" as 2, since a single empty line is dropped.
    return count > 0 && lines.Line(count - 1).empty() ? count - 1 : count;
}

// The range is used as given, so it must stay within ReportExportLines(). Parts taken in order,
// such as [0, 100) and [100, 200), join into the same text as one call, since each line brings its
// own ending.
void ResultPages::AppendReportExport(std::size_t from, std::size_t to, std::string& text) const {
    const ReportLines& lines = report_->Lines();
    std::string line;
    for (std::size_t i = from; i < to; ++i) {
        lines.Line(i, line);
        text += line;
        text += "\r\n";
    }
}

std::string ResultPages::ReportExport() const {
    if (!EditingReport()) {
        std::string text;
        AppendReportExport(0, ReportExportLines(), text);
        return text;
    }
    // An empty report has no lines.
    QString text = editor_->toPlainText();
    if (text.isEmpty()) return {};
    // One line break at the end goes because one is added below: "a" and "a\n" both give "a\r\n",
    // while "a\n\n" keeps its empty line. This comes before the replacement, or chop would leave a
    // lone "\r".
    if (text.endsWith('\n')) text.chop(1);
    text.replace('\n', QStringLiteral("\r\n"));
    return Cp(text + QStringLiteral("\r\n"));
}

// The view is moved even while the editor covers it. In the editor, setPosition moves the anchor
// along with the cursor, which drops the selection.
void ResultPages::MoveReportCaretToStart() {
    report_->MoveCaretToStart();
    if (!EditingReport()) return;
    QTextCursor cursor = editor_->textCursor();
    cursor.setPosition(0);
    editor_->setTextCursor(cursor);
    editor_->ensureCursorVisible();
}

int ResultPages::CurrentPage() const { return pages_->currentIndex(); }
void ResultPages::ShowPage(Page page) { pages_->setCurrentIndex(page); }
void ResultPages::ShowResultsPage() { pages_->setCurrentIndex(lastResultsPage_); }

std::vector<QWidget*> ResultPages::TabButtons() const {
    std::vector<QWidget*> tabs;
    for (int i = 0; i < pages_->count(); ++i) tabs.push_back(pages_->TabButton(i));
    return tabs;
}

std::vector<QWidget*> ResultPages::PageControls() const {
    return {&table_->View(), report_};
}

} // namespace taksor::window

#include "resultpages.h"

#include "export/printers.h"
#include "views/tablecontrol.h"
#include "window/classificationdata.h"
#include "window/fonts.h"
#include "window/pagecontrol.h"
#include "window/reportlines.h"
#include "window/reportview.h"
#include "window/text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextBlock>
#include <QToolButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include <atomic>
#include <exception>
#include <thread>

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
    auto* report = MakeReportView<ReportView>("mResults");
    std::vector<std::string> startup;
    for (const char* line : kStartupText) startup.push_back(Cp(QString::fromUtf8(line)));
    report->SetLines(std::make_shared<FixedReportLines>(std::move(startup)));
    return report;
}

QPlainTextEdit* MakeEditor() {
    auto* editor = MakeReportView<QPlainTextEdit>("mResultsEdit");
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    return editor;
}

QCheckBox* MakeOption(QWidget* page, const char* name, const char* text, int y, int width, bool on) {
    auto* box = new QCheckBox(QString::fromUtf8(text), page);
    box->setObjectName(name);
    box->setGeometry(48, y, width, 17);
    box->setChecked(on);
    return box;
}

} // namespace

ResultPages::ResultPages(QWidget* parent, const std::vector<QIcon>& icons) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 3, 0, 0);
    pages_ = new ButtonPages(this);
    pages_->setObjectName("PageControl");
    pages_->SetTabLook({128, 32}, Tahoma(15), {22, 22});
    layout->addWidget(pages_);

    auto* tablePage = new QWidget;
    auto* tableLayout = new QVBoxLayout(tablePage);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    table_ = std::make_unique<ResultsTable>(tablePage);
    tableLayout->addWidget(&table_->View());
    pages_->addTab(tablePage, icons[1], "tabela");

    report_ = MakeReport();
    reportPages_ = new QStackedWidget;
    reportPages_->addWidget(report_);
    connect(report_, &ReportView::editRequested, this, [this](QKeyEvent* key) { BeginEditing(key); });
    pages_->addTab(PageWith(reportPages_), icons[2], "tekst");

    auto* options = new QWidget;
    options->setObjectName("OptionsPage");
    collapseOthers_ = MakeOption(options, "cbCollapseOthers", "Zwijaj pozostałe gałęzie przy lokacji nowej", 24, 313, true);
    ignoreDiacritics_ = MakeOption(options, "cbIgnoreDiacritics", "Szukaj bez polskich liter („zyto” znajdzie „żyto”)",
                                   48, 360, false);
    eachWord_ = MakeOption(options, "cbEachWord", "Każde słowo osobno („pszenna mąka” znajdzie „Mąka pszenna”)", 72, 400,
                           false);
    exactOnly_ = MakeOption(options, "cbExactOnly", "Tylko dokładne dopasowania (bez innych form wyrazów i poprawek)",
                            148, 420, false);
    // Under the check boxes: the encoding of saved files.
    auto* encodingLabel = new QLabel(QString::fromUtf8("Kodowanie zapisywanych plików:"), options);
    encodingLabel->setObjectName("lSaveEncoding");
    encodingLabel->setGeometry(48, 104, 360, 17);
    saveCp1250_ = new QRadioButton("Windows-1250", options);
    saveCp1250_->setObjectName("rbSaveCp1250");
    saveCp1250_->setGeometry(64, 124, 130, 17);
    saveUtf8_ = new QRadioButton("UTF-8", options);
    saveUtf8_->setObjectName("rbSaveUtf8");
    saveUtf8_->setGeometry(200, 124, 100, 17);
    auto* encodings = new QButtonGroup(options);
    encodings->addButton(saveCp1250_);
    encodings->addButton(saveUtf8_);
    saveCp1250_->setChecked(true);
    pages_->addTab(options, icons[3], "ustawienia");
    pages_->setCurrentIndex(TablePage);
    connect(pages_, &ButtonPages::currentChanged, this, [this](int index) {
        if (index == TablePage || index == ReportPage) lastResultsPage_ = static_cast<Page>(index);
    });
}

ResultPages::~ResultPages() { StopSearch(); }

void ResultPages::Clear() {
    StopSearch();
    ShowReport(NoLines());
    table_->Clear();
}

void ResultPages::ShowReport(std::shared_ptr<const ReportLines> lines) {
    report_->SetLines(std::move(lines));
    if (EditingReport()) {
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
        editor_->setPlainText(ReportText());
        reportPages_->setCurrentWidget(editor_);
        // The editor takes up where the view was: its caret at the start of
        // the caret's line, the same lines in sight.
        QTextCursor cursor(editor_->document()->findBlockByNumber(static_cast<int>(caret)));
        editor_->setTextCursor(cursor);
        editor_->verticalScrollBar()->setValue(static_cast<int>(top));
        editor_->horizontalScrollBar()->setValue(sideways);
        if (focused || key) editor_->setFocus();
    }
    if (key) {
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                       static_cast<ushort>(key->count()));
        QCoreApplication::sendEvent(editor_, &copy);
    }
}

// A search on a thread of its own: what it was asked, and what it found.
// The pages and the thread share it; the thread is joined before the pages
// let it go.
struct ResultPages::SearchJob {
    explicit SearchJob(const ErrorGuard& g) : guard(g) {}
    std::uint64_t number = 0; // which of the pages' searches
    std::atomic<bool> stop{false};
    QString text;
    search::SearchOptions options;
    const data::EditionInfo* edition = nullptr;
    std::shared_ptr<search::FoundRows> rows = std::make_shared<search::FoundRows>();
    search::SearchResult result;
    std::exception_ptr error;
    ErrorGuard guard;
    SearchDone done;
    std::thread thread;
};

void ResultPages::ShowSearch(ClassificationData& data, const QString& text, const ErrorGuard& guard, SearchDone done) {
    StopSearch();
    search::SearchOptions options;
    options.ignoreDiacritics = IgnoreDiacritics();
    options.eachWord = EachWord();
    options.pastedCodes = !ExactOnly();
    options.furtherBlock = !ExactOnly();
    if (data.Positions().RowCount() < backgroundFrom_) {
        auto rows = std::make_shared<search::FoundRows>();
        const search::SearchResult result = data.FindRows(Cp(text), *rows, options);
        ShowFound(data.Info(), text, options, std::move(rows), result);
        if (done) done(result);
        return;
    }
    auto job = std::make_shared<SearchJob>(guard);
    job->number = ++searches_;
    job->text = text;
    job->options = options;
    job->edition = &data.Info();
    job->done = std::move(done);
    search_ = job;
    job->thread = std::thread([this, job = job.get(), &data, cp = Cp(text)] {
        try {
            job->result = data.FindRows(cp, *job->rows, job->options, &job->stop);
        } catch (...) {
            job->error = std::current_exception();
        }
        if (job->stop) return;
        QMetaObject::invokeMethod(this, [this, number = job->number] { FinishSearch(number); }, Qt::QueuedConnection);
    });
}

void ResultPages::FinishSearch(std::uint64_t number) {
    // A search stopped or replaced meanwhile is no longer the pages'.
    if (!search_ || search_->number != number) return;
    const std::shared_ptr<SearchJob> job = std::move(search_);
    job->thread.join();
    job->guard.Run([&] {
        if (job->error) std::rethrow_exception(job->error);
        ShowFound(*job->edition, job->text, job->options, std::move(job->rows), job->result);
        if (job->done) job->done(job->result);
    });
}

void ResultPages::StopSearch() {
    if (!search_) return;
    const std::shared_ptr<SearchJob> job = std::move(search_);
    job->stop = true;
    job->thread.join();
}

void ResultPages::ShowFound(const data::EditionInfo& edition, const QString& text, const search::SearchOptions& options,
                            std::shared_ptr<search::FoundRows> rows, const search::SearchResult& result) {
    table_->SetRows(rows);
    ShowReport(std::make_shared<SearchReportLines>(edition, std::move(rows)));
    // The marks follow the text the rows were found for ("0111" marks 01.11).
    table_->SetMatch(search::MatchMarker(result.text, options));
    if (result.count == 0) table_->View().SetEmptyText(QStringLiteral("Brak wyników dla „%1”").arg(text));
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

std::size_t ResultPages::ReportExportLines() const {
    if (EditingReport()) return 0;
    // As from the text shown, an empty last line gives no line of its own.
    const ReportLines& lines = report_->Lines();
    const std::size_t count = lines.Count();
    return count > 0 && lines.Line(count - 1).empty() ? count - 1 : count;
}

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
    if (text.endsWith('\n')) text.chop(1);
    text.replace('\n', QStringLiteral("\r\n"));
    return Cp(text + QStringLiteral("\r\n"));
}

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
    return {&table_->View(), report_, collapseOthers_, ignoreDiacritics_, eachWord_, exactOnly_};
}

bool ResultPages::CollapseOthers() const { return collapseOthers_->isChecked(); }
void ResultPages::SetCollapseOthers(bool on) { collapseOthers_->setChecked(on); }
bool ResultPages::IgnoreDiacritics() const { return ignoreDiacritics_->isChecked(); }
void ResultPages::SetIgnoreDiacritics(bool on) { ignoreDiacritics_->setChecked(on); }
bool ResultPages::ExactOnly() const { return exactOnly_->isChecked(); }
void ResultPages::SetExactOnly(bool on) { exactOnly_->setChecked(on); }
bool ResultPages::EachWord() const { return eachWord_->isChecked(); }
void ResultPages::SetEachWord(bool on) { eachWord_->setChecked(on); }
FileEncoding ResultPages::SaveEncoding() const {
    return saveUtf8_->isChecked() ? FileEncoding::Utf8 : FileEncoding::Cp1250;
}
void ResultPages::SetSaveEncoding(FileEncoding encoding) {
    (encoding == FileEncoding::Utf8 ? saveUtf8_ : saveCp1250_)->setChecked(true);
}

} // namespace taksor::window

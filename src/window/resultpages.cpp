#include "resultpages.h"

#include "export/printers.h"
#include "views/treecontrol.h"
#include "window/classificationdata.h"
#include "window/fonts.h"
#include "window/pagecontrol.h"
#include "window/text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QToolButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace taksor::window {
namespace {

const char* const kStartupText[] = {
    "Taksor - wyszukiwarka",
    "Copyright (c) 2026 zespół Taksor. Dane: Główny Urząd Statystyczny, Eurostat.",
    "",
    "https://stat.gov.pl/Klasyfikacje/",
    "Program bezpłatny, udostępniany bez żadnej gwarancji.",
};

// Sends search output to the pages: rows straight into the results table,
// and through the report printer into lines gathered and put into the
// report in one go.
class PagesSink : public search::SearchSink {
public:
    PagesSink(const data::EditionInfo& edition, ResultsTable& table, QPlainTextEdit& report)
        : table_(table), report_(report),
          printer_(edition, [this](const std::string& line) { lines_ += Qs(line) + QLatin1Char('\n'); }) {}
    ~PagesSink() override { Flush(); }
    void BeginBlock(int block) override {
        printer_.BeginBlock(block);
        table_.BeginBlock(block);
    }
    void AddResultRow(const std::string& code, const std::string& previousCode, const std::string& desc) override {
        printer_.Row(code, previousCode, desc);
        table_.AddRow(code, previousCode, desc);
    }
    void Flush() {
        if (lines_.isEmpty()) return;
        lines_.chop(1);
        report_.setPlainText(lines_);
        lines_.clear();
    }

private:
    ResultsTable& table_;
    QPlainTextEdit& report_;
    QString lines_;
    exporting::ReportPrinter printer_;
};

QWidget* PageWith(QWidget* content) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    content->setParent(page);
    layout->addWidget(content);
    return page;
}

QPlainTextEdit* MakeReport() {
    auto* report = new QPlainTextEdit;
    report->setObjectName("mResults");
    report->setFont(CourierNew(13));
    report->setLineWrapMode(QPlainTextEdit::NoWrap);
    report->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    report->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QStringList startup;
    for (const char* line : kStartupText) startup << QString::fromUtf8(line);
    report->setPlainText(startup.join('\n'));
    return report;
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
    pages_->addTab(PageWith(report_), icons[2], "tekst");

    auto* options = new QWidget;
    options->setObjectName("OptionsPage");
    collapseOthers_ = MakeOption(options, "cbCollapseOthers", "Zwijaj pozostałe gałęzie przy lokacji nowej", 24, 313, true);
    ignoreDiacritics_ = MakeOption(options, "cbIgnoreDiacritics", "Szukaj bez polskich liter („zyto” znajdzie „żyto”)",
                                   48, 360, false);
    eachWord_ = MakeOption(options, "cbEachWord", "Każde słowo osobno („pszenna mąka” znajdzie „Mąka pszenna”)", 72, 400,
                           false);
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

ResultPages::~ResultPages() = default;

void ResultPages::Clear() {
    report_->clear();
    table_->Clear();
}

search::SearchResult ResultPages::ShowSearch(ClassificationData& data, const QString& text) {
    // One layout of the results table at the end, not one per row.
    views::TreeControl& view = table_->View();
    view.BeginUpdate();
    struct EndUpdate {
        views::TreeControl& view;
        ~EndUpdate() { view.EndUpdate(); }
    } endUpdate{view};
    search::SearchOptions options;
    options.ignoreDiacritics = IgnoreDiacritics();
    options.eachWord = EachWord();
    search::SearchResult result;
    {
        PagesSink sink(data.Info(), *table_, *report_);
        result = data.Search(Cp(text), sink, options);
    }
    // The marks follow the text the rows were found for ("0111" marks 01.11).
    table_->SetMatch(search::MatchMarker(result.text, options));
    if (result.count == 0) view.SetEmptyText(QStringLiteral("Brak wyników dla „%1”").arg(text));
    return result;
}

QString ResultPages::ReportText() const { return report_->toPlainText(); }

std::string ResultPages::ReportExport() const {
    // An empty report has no lines.
    QString text = report_->toPlainText();
    if (text.isEmpty()) return {};
    if (text.endsWith('\n')) text.chop(1);
    text.replace('\n', QStringLiteral("\r\n"));
    return Cp(text + QStringLiteral("\r\n"));
}

void ResultPages::MoveReportCaretToStart() {
    QTextCursor cursor = report_->textCursor();
    cursor.setPosition(0);
    report_->setTextCursor(cursor);
    report_->ensureCursorVisible();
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
    return {&table_->View(), report_, collapseOthers_, ignoreDiacritics_, eachWord_};
}

bool ResultPages::CollapseOthers() const { return collapseOthers_->isChecked(); }
void ResultPages::SetCollapseOthers(bool on) { collapseOthers_->setChecked(on); }
bool ResultPages::IgnoreDiacritics() const { return ignoreDiacritics_->isChecked(); }
void ResultPages::SetIgnoreDiacritics(bool on) { ignoreDiacritics_->setChecked(on); }
bool ResultPages::EachWord() const { return eachWord_->isChecked(); }
void ResultPages::SetEachWord(bool on) { eachWord_->setChecked(on); }
FileEncoding ResultPages::SaveEncoding() const {
    return saveUtf8_->isChecked() ? FileEncoding::Utf8 : FileEncoding::Cp1250;
}
void ResultPages::SetSaveEncoding(FileEncoding encoding) {
    (encoding == FileEncoding::Utf8 ? saveUtf8_ : saveCp1250_)->setChecked(true);
}

} // namespace taksor::window

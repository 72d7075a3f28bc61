// The window's timed operations on the built-in data, offscreen: a search
// with its report, table, status line and the repaint that follows; the
// tree fill; locating the tree's last node; a switch of the edition shown
// (the last search run again and the tree built anew). With TAKSOR_BENCH_DATA=DIR in
// the environment the tree fill also runs on the data of that folder (as
// "taksor --data DIR" reads it), for example synthetic data 100 times the size.
#include "window/mainwindow.h"
#include "data/builtin.h"
#include "data/convert.h"
#include "offscreen.h"
#include "window/classificationtreepanel.h"
#include "window/optionspage.h"
#include "window/resultpages.h"
#include "window/searchbar.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>


using taksor::window::MainWindow;

namespace {

QTemporaryDir* folder = nullptr;

std::unique_ptr<MainWindow> OpenWindow(std::vector<taksor::data::EditionSource> editions) {
    taksor::window::Platform p = taksor::window::Platform::System();
    p.programPath = [] { return folder->filePath("taksor"); };
    p.errorBox = [](QWidget*, const QString& m) { qFatal("%s", qPrintable(m)); };
    auto w = std::make_unique<MainWindow>(p, std::move(editions));
    w->show();
    w->activateWindow();
    // The tree is built on the first activation, once the window has been
    // painted.
    for (int i = 0; i < 1000 && !w->FirstPaintDone(); ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!w->Activated()) {
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(w.get(), &activate);
    }
    QApplication::processEvents();
    return w;
}

std::unique_ptr<MainWindow> OpenWindow(const taksor::data::EditionSource& images = taksor::data::BuiltinSource()) {
    return OpenWindow(std::vector{images});
}

void WindowSearch(benchmark::State& state, const char* text) {
    auto w = OpenWindow();
    for (auto _ : state) {
        w->Search().SetText(QString::fromUtf8(text));
        w->findChild<QPushButton*>("SearchButton")->click();
        QApplication::processEvents(); // layout and repaint of what changed
    }
    state.counters["rows"] = w->Results().Table().RowCount();
}
BENCHMARK_CAPTURE(WindowSearch, all, "*")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowSearch, pszenica, "pszenica")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowSearch, code_01_1, "01.1")->Unit(benchmark::kMillisecond);

// The tree fill with its repaint: the time from the window's first paint
// until the tree is shown.
void TreeFill(benchmark::State& state, const taksor::data::EditionSource& images) {
    auto w = OpenWindow(images);
    for (auto _ : state) {
        state.PauseTiming();
        w->Tree().Clear();
        QApplication::processEvents();
        state.ResumeTiming();
        w->BuildTree();
        QApplication::processEvents();
    }
    state.counters["nodes"] = w->Tree().Nodes().TotalCount();
}
BENCHMARK_CAPTURE(TreeFill, builtin, taksor::data::BuiltinSource())->Unit(benchmark::kMillisecond);

void LocateLastNode(benchmark::State& state) {
    auto w = OpenWindow();
    const auto& nodes = w->Tree().Nodes();
    const std::string last(nodes.Symbol(nodes.GetLast()));
    w->Options().SetCollapseOthers(true);
    for (auto _ : state) {
        w->LocateSymbol(last);
        QApplication::processEvents();
    }
}
BENCHMARK(LocateLastNode)->Unit(benchmark::kMillisecond);

// A click on the edition switch after a search: the search run again in the
// other edition, its headings, its tree built anew, and the repaint. Each
// round switches to the other edition, both editions' tables read before.
void SwitchEdition(benchmark::State& state, const char* text) {
    auto w = OpenWindow(taksor::data::BuiltinEditions());
    w->Search().SetText(QString::fromUtf8(text));
    w->RunSearch();
    w->SwitchEdition("2015");
    w->SwitchEdition("2008");
    QApplication::processEvents();
    for (auto _ : state) {
        w->SwitchEdition(std::string(w->Edition().id) == "2008" ? "2015" : "2008");
        QApplication::processEvents();
    }
    state.counters["rows"] = w->Results().Table().RowCount();
    state.counters["nodes"] = w->Tree().Nodes().TotalCount();
}
BENCHMARK_CAPTURE(SwitchEdition, pszenica, "pszenica")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SwitchEdition, code_41_00_10, "41.00.10")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    taksor::testing::UseOffscreenPlatform();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    std::vector<taksor::data::FolderEdition> folderEditions;
    if (const QByteArray dir = qgetenv("TAKSOR_BENCH_DATA"); !dir.isEmpty()) {
        folderEditions = taksor::data::ConvertFolder(dir.toStdString());
        benchmark::RegisterBenchmark("TreeFill/data_folder", [&](benchmark::State& state) {
            TreeFill(state, folderEditions.front().Source());
        })->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

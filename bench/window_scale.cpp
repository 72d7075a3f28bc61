// The real window on a data folder (as "taksor --data DIR" reads it),
// offscreen, timed the way a user meets it:
//
//   taksor_bench_window_scale DIR TEXT...
//
// Prints one line per figure, TAB-separated:
//   memory  <MB resident at the start>  <MB after the tables are read>  <MB with the window shown and its tree built>
//   tree    <ms from the first paint until the tree is built and painted>
//           <longest event-loop gap from the start until then, ms>
//   search  TEXT  <rows>  <ms by the status line>  <ms from the click until the window is idle again>
//           <processor ms meanwhile>  <longest event-loop gap, ms>  <MB resident after>
//   export  ITEM  <ms from the menu item until the window is idle again>  <longest event-loop gap, ms>
//           <MB resident after>
//           (after a search for "*": the table and the report copied and saved)
// An event-loop gap is the time between two runs of a timer due every
// 5 ms: how long the window could not have answered anything.
#include "data/convert.h"
#include "offscreen.h"
#include "window/classificationtreepanel.h"
#include "window/exportmenus.h"
#include "window/mainwindow.h"
#include "window/resultpages.h"
#include "window/searchbar.h"
#include "window/statusline.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

namespace {

double ResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

double ProcessorMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

// The longest time between two runs of a timer due every 5 ms.
class GapMeter {
public:
    GapMeter() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
    }
    void Start() {
        clock_.start();
        last_ = 0;
        longest_ = 0;
        timer_.start();
    }
    double StopMs() {
        timer_.stop();
        longest_ = std::max(longest_, clock_.nsecsElapsed() - last_);
        return longest_ / 1e6;
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0, longest_ = 0;
};

// Runs the event loop until the condition holds, then 50 ms more for what
// the window left to do after it (layouts, paints). The gap meter's timer
// wakes the loop every 5 ms.
template <class Done>
void RunUntil(Done done) {
    QAbstractEventDispatcher* events = QApplication::instance()->eventDispatcher();
    while (!done()) events->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < 50) events->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// "[7.15 s] Znaleziono ...": the milliseconds of the status line's tag.
double StatusMs(const QString& status) {
    const int close = status.indexOf(" s]");
    if (!status.startsWith('[') || close < 0) return -1;
    QString number = status.mid(1, close - 1);
    number.replace(',', '.');
    return number.toDouble() * 1000.0;
}

class FirstPaintFilter : public QObject {
public:
    explicit FirstPaintFilter(std::function<void()> painted) : painted_(std::move(painted)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted_();
        return false;
    }

private:
    std::function<void()> painted_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DIR TEXT...\n", argv[0]);
        return 2;
    }
    taksor::testing::UseOffscreenPlatform();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const double startMb = ResidentMb();
    std::vector<taksor::data::FolderEdition> folder = taksor::data::ConvertFolder(argv[1]);
    std::vector<taksor::data::EditionSource> editions;
    for (const auto& e : folder) editions.push_back(e.Source());
    std::vector<std::unique_ptr<taksor::data::Edition>> tables;
    tables.push_back(std::make_unique<taksor::data::Edition>(editions.front()));
    const double tablesMb = ResidentMb();

    taksor::window::Platform p = taksor::window::Platform::System();
    p.programPath = [&dir] { return dir.filePath("taksor"); };
    p.errorBox = [](QWidget*, const QString& m) { qFatal("%s", qPrintable(m)); };
    p.saveFileName = [&dir](QWidget*, const QString&) { return dir.filePath("saved.txt"); };
    p.beep = [] {};
    auto w = std::make_unique<taksor::window::MainWindow>(p, editions, std::move(tables));
    GapMeter gaps;
    QElapsedTimer clock;
    clock.start();
    // The first paint: the tree is built after it, on the first activation.
    double firstPaintMs = -1;
    FirstPaintFilter filter([&] {
        if (firstPaintMs < 0) firstPaintMs = clock.nsecsElapsed() / 1e6;
    });
    w->installEventFilter(&filter);
    gaps.Start();
    w->show();
    w->activateWindow();
    RunUntil([&] { return w->FirstPaintDone(); });
    if (!w->Activated()) { // offscreen, the activation may not come
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(w.get(), &activate);
    }
    RunUntil([&] { return w->Tree().Nodes().TotalCount() > 0; });
    w->repaint();
    const double treeMs = clock.nsecsElapsed() / 1e6 - 50 - firstPaintMs;
    const double treeGap = gaps.StopMs();
    w->removeEventFilter(&filter);
    std::printf("memory\t%.0f\t%.0f\t%.0f\n", startMb, tablesMb, ResidentMb());
    std::printf("tree\t%.0f\t%.0f\n", treeMs, treeGap);

    for (int i = 2; i < argc; ++i) {
        const QString text = QString::fromUtf8(argv[i]);
        w->Search().SetText(text);
        const int before = w->SearchesShown();
        const double cpu = ProcessorMs();
        clock.start();
        gaps.Start();
        QTimer::singleShot(0, w->findChild<QPushButton*>("SearchButton"), &QPushButton::click);
        RunUntil([&] { return w->SearchesShown() > before; });
        w->repaint();
        const double wallMs = clock.nsecsElapsed() / 1e6 - 50; // less the quiet time that ends it
        const double cpuMs = ProcessorMs() - cpu;
        const double gap = gaps.StopMs();
        std::printf("search\t%s\t%d\t%.0f\t%.0f\t%.0f\t%.0f\t%.0f\n", argv[i], w->Results().Table().RowCount(),
                    StatusMs(w->Status().Text()), wallMs, cpuMs, gap, ResidentMb());
        std::fflush(stdout);
    }
    // The exports of the largest result.
    w->Search().SetText("*");
    w->RunSearch();
    RunUntil([] { return true; });
    using taksor::window::ExportMenus;
    const std::pair<ExportMenus::Item, const char*> exports[] = {{ExportMenus::CopyTable, "copy-table"},
                                                                 {ExportMenus::CopyReport, "copy-report"},
                                                                 {ExportMenus::SaveTable, "save-table"},
                                                                 {ExportMenus::SaveReport, "save-report"}};
    for (const auto& [item, name] : exports) {
        clock.start();
        gaps.Start();
        bool done = false;
        QTimer::singleShot(0, [&, item = item] {
            w->Exports().Action(item)->trigger();
            done = true;
        });
        RunUntil([&] { return done; });
        const double wallMs = clock.nsecsElapsed() / 1e6 - 50;
        std::printf("export\t%s\t%.0f\t%.0f\t%.0f\n", name, wallMs, gaps.StopMs(), ResidentMb());
        std::fflush(stdout);
    }
    return 0;
}

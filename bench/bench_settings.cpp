// The window's settings at its start and at its close, driven as the window
// drives them, on a settings file of 200,000 lines (a large section of
// someone else's keys and comments besides the window's own):
//   build/bench/taksor_bench_settings
// Reports the time of a start's read and of a close's write, and the number
// of file writes per close.
#include "settings/formstates.h"
#include "settings/inifile.h"
#include "settings/mainwindowsettings.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace taksor::settings;

namespace {

struct BenchForm : Form {
    int top = 100, left = 200, width = 688, height = 382;
    WindowState state = WindowState::Normal;
    std::string Name() const override { return "FormMain"; }
    int Tag() const override { return 0; }
    WindowState State() const override { return state; }
    void SetState(WindowState s) override { state = s; }
    bool ReportsNormalBounds() const override { return true; }
    int Top() const override { return top; }
    int Left() const override { return left; }
    int Width() const override { return width; }
    int Height() const override { return height; }
    void SetTop(int v) override { top = v; }
    void SetLeft(int v) override { left = v; }
    void SetWidth(int v) override { width = v; }
    void SetHeight(int v) override { height = v; }
    int Border() const override { return kSizeableBorder; }
    void SetPositionCentred(bool) override {}
};

constexpr int kLines = 200000;

// A folder with the program's settings file: the window's sections first,
// then a long section of other keys and comments.
struct LargeSettings {
    fs::path dir = fs::temp_directory_path() / "taksor-bench-settings";
    LargeSettings() {
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream out(dir / "taksor.ini", std::ios::binary);
        out << "[Main]\r\nLast=pszenica\r\nLastFolder=/home/u/\r\n\r\n[Options]\r\ncbCollapseOthers=1\r\n"
               "cbIgnoreDiacritics=0\r\n\r\n[FormMain]\r\nTop=100\r\nLeft=200\r\nWidth=688\r\nHeight=382\r\n"
               "State=normal\r\n\r\n[Other]\r\n";
        for (int i = 17; i < kLines; ++i) {
            if (i % 10 == 0) out << "; comment " << i << "\r\n";
            else out << "key" << i << "=value " << i << "\r\n";
        }
    }
    ~LargeSettings() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path Program() const { return dir / "taksor"; }
};

void BM_WindowStartReadsSettings(benchmark::State& state) {
    LargeSettings files;
    BenchForm form;
    for (auto _ : state) {
        SettingsFiles settings(files.dir / "taksor.ini");
        const MainWindowSettings values = ReadMainWindowSettings(settings.Settings(), false, false);
        benchmark::DoNotOptimize(values.lastSearch.data());
        FormStates states([&form] { return std::vector<Form*>{&form}; }, files.Program(), 1920, 1080);
        states.LoadStates(settings.For(states.FileNameFor("")));
    }
}
BENCHMARK(BM_WindowStartReadsSettings)->Unit(benchmark::kMillisecond);

void BM_WindowCloseWritesSettings(benchmark::State& state) {
    LargeSettings files;
    BenchForm form;
    const std::size_t writes = IniFile::FilesWritten();
    for (auto _ : state) {
        SettingsFiles settings(files.dir / "taksor.ini");
        WriteMainWindowSettings(settings.Settings(), {.lastSearch = "pszenica",
                                                      .lastFolder = "/home/u/",
                                                      .collapseOthers = true,
                                                      .ignoreDiacritics = false});
        FormStates states([&form] { return std::vector<Form*>{&form}; }, files.Program(), 1920, 1080);
        states.SaveStates(settings.For(states.FileNameFor("")));
        settings.Save();
    }
    state.counters["file writes per close"] =
        static_cast<double>(IniFile::FilesWritten() - writes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WindowCloseWritesSettings)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// How the search's own work grows with the data: loads classification data
// of several sizes from TSV folders (see make_data.py) through the build's
// converter, then times whole searches in the process, the report turned
// into UTF-8 as the command line writes it. The yardstick, measured in the
// same run, is one plain pass over the classification TSV's bytes looking
// for the text, which grows exactly with the data.
//
//   taksor_bench_scale DIR_1x DIR_10x DIR_100x ...   (the first is the base)
//   taksor_bench_scale --once TEXT DIR                one search, for counting
//       its instructions without regard to the machine's load:
//       valgrind --tool=callgrind --toggle-collect='taksor::search::RunSearch*' ...
#include "common/cp1250.h"
#include "data/builtin.h"
#include "data/convert.h"
#include "export/printers.h"
#include "search/search.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <string>
#include <vector>

using namespace taksor;

namespace {

// Turns the report into UTF-8 and hands it on in 64 KB pieces, as the
// command line writes it (here the pieces go nowhere). Holding the whole
// report instead would time the growth of one big buffer, which at ten
// times the data is mostly page faults.
struct Utf8Sink : search::SearchSink {
    std::string out;
    std::size_t bytes = 0;
    exporting::ReportPrinter report{data::DefaultEdition(), [this](const std::string& line) {
                                        cp1250::AppendUtf8(out, line);
                                        out += '\n';
                                        if (out.size() >= kPiece) Hand();
                                    }};
    search::FoundRows reader;
    explicit Utf8Sink(const data::Edition& edition) : reader(edition) { out.reserve(kPiece + 4096); }
    void BeginBlock(int block) override { report.BeginBlock(block); }
    void AddRow(int block, std::size_t row) override { report.Row(reader.RowAt(block, row)); }
    void Hand() {
        bytes += out.size();
        out.clear();
    }
    static constexpr std::size_t kPiece = 64 * 1024;
};

// The program's two tables on converted images, open, as a run of the
// program has them.
struct OpenTables : data::Edition {
    explicit OpenTables(const data::Images& images) : Edition({&data::DefaultEdition(), images.View()}) {
    }
};

// This thread's processor time: on a shared machine, far steadier than the
// wall clock.
double CpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// f() runs once and returns the milliseconds of the part it times.
template <class F>
double MedianMs(F&& f) {
    std::vector<double> times;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    do {
        times.push_back(f());
    } while (times.size() < 5 || (std::chrono::steady_clock::now() < until && times.size() < 200));
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: taksor_bench_scale DIR...\n");
        return 2;
    }
    if (argc == 4 && std::string(argv[1]) == "--once") {
        const std::string dir = argv[3];
        const auto images = data::ConvertFolder(dir).front().images;
        OpenTables t(images);
        Utf8Sink sink(t);
        const auto r = search::RunSearch(t, cp1250::FromUtf8(argv[2]), sink);
        sink.Hand();
        std::printf("%d rows, %zu bytes\n", r.count, sink.bytes);
        return 0;
    }
    const char* texts[] = {"pszenica", "01.11", "*", "a"};
    std::vector<std::vector<double>> search(argc - 1), peer(argc - 1);
    std::vector<std::size_t> rows(argc - 1);
    for (int d = 1; d < argc; ++d) {
        const std::string dir = argv[d];
        const std::string c = data::ReadSourceFile(dir + "/pkwiu2008.tsv");
        const auto images = data::ConvertFolder(dir).front().images;
        rows[d - 1] = OpenTables(images).positions.RowCount();
        for (const char* text : texts) {
            const std::string t = cp1250::FromUtf8(text);
            // The first search of a run pays for the folded copy; every
            // run of the program makes one search, so each time counts it.
            search[d - 1].push_back(MedianMs([&] {
                OpenTables tables(images);
                const double t0 = CpuMs();
                Utf8Sink sink(tables);
                search::RunSearch(tables, t, sink);
                return CpuMs() - t0;
            }));
            peer[d - 1].push_back(MedianMs([&] {
                const double t0 = CpuMs();
                std::size_t n = 0;
                for (std::size_t at = c.find(text); at != std::string::npos; at = c.find(text, at + 1)) ++n;
                volatile std::size_t keep = n;
                (void)keep;
                return CpuMs() - t0;
            }));
        }
    }
    std::printf("median processor milliseconds of one search on freshly loaded tables (loading not counted)\n");
    std::printf("%-10s %8s %10s %10s %8s %8s\n", "search", "rows", "search ms", "peer ms", "growth", "peer gr.");
    for (std::size_t i = 0; i < std::size(texts); ++i)
        for (int d = 0; d + 1 < argc; ++d)
            std::printf("%-10s %8zu %10.3f %10.3f %8.1f %8.1f\n", texts[i], rows[d], search[d][i], peer[d][i],
                        search[d][i] / search[0][i], peer[d][i] / peer[0][i]);
    return 0;
}

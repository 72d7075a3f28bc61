// Loading the built-in tables, and filtering, walking and looking up the
// way a search does.
#include "common/cp1250.h"
#include "data/builtin.h"
#include "export/printers.h"
#include "search/search.h"

#include <benchmark/benchmark.h>

using namespace taksor::data;

static void LoadBothImages(benchmark::State& state) {
    for (auto _ : state) {
        Table positions("positions", PositionFields());
        Table key("key", KeyFields(DefaultEdition()));
        positions.LoadFromImage(BuiltinSource().images.positions, Table::Storage::Borrow);
        key.LoadFromImage(BuiltinSource().images.key, Table::Storage::Borrow);
        benchmark::DoNotOptimize(positions.RowCount() + key.RowCount());
    }
}
BENCHMARK(LoadBothImages)->Unit(benchmark::kMillisecond);

// Block 0 of a search: the positions a filter expression selects, each
// 2004 code looked up.
static void FilterWalkLookup(benchmark::State& state, const char* utf8Text) {
    BuiltinEdition t;
    const std::string text = taksor::cp1250::FromUtf8(utf8Text);
    const bool symbol = text[0] >= '0' && text[0] <= '9';
    const std::string expr = symbol ? "symbol = '" + text + "*'" : "desc = '*" + text + "*'";
    int rows = 0;
    const int symbolField = t.positions.FieldIndex("symbol"), descField = t.positions.FieldIndex("desc");
    for (auto _ : state) {
        int n = 0;
        t.positions.Select(*t.positions.ParseFilter(expr), [&](std::size_t r) {
            const std::string code(t.positions.TextAt(symbolField, r));
            benchmark::DoNotOptimize(t.key.Lookup("n8", code, "n4"));
            benchmark::DoNotOptimize(std::string(t.positions.TextAt(descField, r)));
            ++n;
        });
        rows = n;
    }
    state.counters["rows"] = rows;
}
BENCHMARK_CAPTURE(FilterWalkLookup, code_01, "01")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FilterWalkLookup, code_0, "0")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FilterWalkLookup, word_pszenica, "pszenica")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FilterWalkLookup, word_a, "a")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FilterWalkLookup, star_everything, "*")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FilterWalkLookup, no_match, "qqqxyzzy")->Unit(benchmark::kMicrosecond);

// The whole search command on the built-in tables, its output dropped, for
// ordinary and for the longest search texts (the search box takes up to
// 32,767 characters, the command line more). Every case should stay far
// below the time a window may freeze (50 ms); PeerScanImage, one plain
// substring search through the classification image, is the yardstick
// measured in the same run.
namespace {

// The report's lines are printed and counted, the rows counted.
struct Discard : taksor::search::SearchSink {
    explicit Discard(const taksor::data::Edition& edition) : reader(edition) {}
    std::size_t bytes = 0;
    taksor::search::FoundRows reader;
    taksor::exporting::ReportPrinter report{DefaultEdition(), [this](const std::string& line) { bytes += line.size(); }};
    void BeginBlock(int block) override { report.BeginBlock(block); }
    void AddRow(int block, std::size_t row) override {
        const taksor::data::ResultRow cells = reader.RowAt(block, row);
        report.Row(cells);
        for (const std::string_view cell : cells.cells) bytes += cell.size();
    }
};

std::string Repeat(const std::string& piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// Runs one search (code page 1250 text) over and over on an edition's
// opened tables; counts its rows.
void SearchRepeatedly(benchmark::State& state, BuiltinEdition& edition, const std::string& text) {
    int count = 0;
    for (auto _ : state) {
        Discard sink(edition);
        count = taksor::search::RunSearch(edition, text, sink).count;
        benchmark::DoNotOptimize(sink.bytes);
    }
    state.counters["rows"] = count;
}

void Search(benchmark::State& state, std::string text) {
    BuiltinEdition edition;
    SearchRepeatedly(state, edition, text);
    state.counters["chars"] = static_cast<double>(text.size());
}

void PeerScanImage(benchmark::State& state) {
    const auto image = BuiltinSource().images.positions;
    const std::string_view bytes(reinterpret_cast<const char*>(image.data()), image.size());
    for (auto _ : state) benchmark::DoNotOptimize(bytes.find("PSZENICA DURUM"));
}

} // namespace

BENCHMARK(PeerScanImage)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Search, pszenica, std::string("pszenica"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Search, code_01_11, std::string("01.11"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Search, star, std::string("*"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Search, letter_a, std::string("a"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Search, stars_32767, std::string(32767, '*'))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Search, stars_131071, std::string(131071, '*'))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Search, a_32767, std::string(32767, 'a'))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Search, underscores_32767, std::string(32767, '_'))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Search, star_a_32767, Repeat("*a", 16383) + "*")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Search, star_underscore_32767, Repeat("_*", 16383) + "_")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Search, stars_100000_pszenica, Repeat("*", 100000) + "pszenica" + Repeat("*", 100000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Search, stars_around_letters_32767, Repeat("*a*_%e", 5461))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Search, code_then_stars_32767, std::string("0").append(32766, '*'))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Search, underscores_then_x_200, Repeat("_", 200) + "x")->Unit(benchmark::kMicrosecond);

// Switching editions at 1×: the same searches in the other edition (2015)
// on its tables already loaded, to set beside Search/... above; loading an
// edition's tables from its built-in images (done when the edition is
// chosen: the command line loads only the one it was asked for); and the
// two together, as a switch followed by its first search.
namespace {

void SearchInEdition(benchmark::State& state, const char* id, const char* utf8Text) {
    BuiltinEdition edition(id);
    SearchRepeatedly(state, edition, taksor::cp1250::FromUtf8(utf8Text));
}

void LoadEdition(benchmark::State& state, const char* id) {
    for (auto _ : state) {
        BuiltinEdition edition(id);
        benchmark::DoNotOptimize(edition.positions.RowCount() + edition.key.RowCount());
    }
}

void SwitchAndSearch(benchmark::State& state, const char* id, const char* utf8Text) {
    const std::string text = taksor::cp1250::FromUtf8(utf8Text);
    int count = 0;
    for (auto _ : state) {
        BuiltinEdition edition(id);
        Discard sink(edition);
        count = taksor::search::RunSearch(edition, text, sink).count;
        benchmark::DoNotOptimize(sink.bytes);
    }
    state.counters["rows"] = count;
}

} // namespace

BENCHMARK_CAPTURE(SearchInEdition, e2008_pszenica, "2008", "pszenica")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SearchInEdition, e2015_pszenica, "2015", "pszenica")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SearchInEdition, e2008_code_01_11, "2008", "01.11")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SearchInEdition, e2015_code_01_11, "2015", "01.11")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SearchInEdition, e2008_star, "2008", "*")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SearchInEdition, e2015_star, "2015", "*")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LoadEdition, e2008, "2008")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LoadEdition, e2015, "2015")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SwitchAndSearch, e2015_pszenica, "2015", "pszenica")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SwitchAndSearch, e2015_code_01_11, "2015", "01.11")->Unit(benchmark::kMicrosecond);

// Loading the built-in tables, and filtering, walking and looking up the
// way a search does.
#include "common/cp1250.h"
#include "data/builtin.h"

#include <benchmark/benchmark.h>

using namespace taksor::data;

static void LoadBothImages(benchmark::State& state) {
    for (auto _ : state) {
        Table vt1("vt1", ClassificationFields());
        Table vt2("vt2", CorrespondenceFields());
        vt1.LoadFromImage(ClassificationImage(), Table::Storage::Borrow);
        vt2.LoadFromImage(CorrespondenceImage(), Table::Storage::Borrow);
        benchmark::DoNotOptimize(vt1.RowCount() + vt2.RowCount());
    }
}
BENCHMARK(LoadBothImages)->Unit(benchmark::kMillisecond);

// Block 1 of a search: filter vt1, walk it and look up each 2004 code.
static void FilterWalkLookup(benchmark::State& state, const char* utf8Text) {
    BuiltinTables t;
    t.vt1.Open();
    t.vt2.Open();
    const std::string text = taksor::cp1250::FromUtf8(utf8Text);
    const bool symbol = text[0] >= '0' && text[0] <= '9';
    const std::string expr = symbol ? "symbol = '" + text + "*'" : "desc = '*" + text + "*'";
    int rows = 0;
    for (auto _ : state) {
        t.vt1.SetFilter(expr);
        t.vt1.SetFiltered(true);
        const int n = t.vt1.RecordCount();
        t.vt1.First();
        for (int i = 0; i < n; ++i) {
            auto code = t.vt1.FieldText("symbol");
            benchmark::DoNotOptimize(t.vt2.Lookup("n8", code, "n4"));
            benchmark::DoNotOptimize(t.vt1.FieldText("desc"));
            t.vt1.Next();
        }
        t.vt1.SetFiltered(false);
        t.vt1.SetFilter(""); // the next round filters afresh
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

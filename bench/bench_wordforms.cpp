// The further block of word forms beside the exact search it follows, for
// the same texts in one run: the exact search alone, the exact search with
// its further block (the whole search a user gets), the first search of a
// run with its further block (the index of the edition's description words
// read where the program carries it, or made then, as an edition without
// one makes it), and the index read or made against the edition's load.
// Compare the ratios of each text's lines to its Exact line.
#include "common/cp1250.h"
#include "data/builtin.h"
#include "search/further.h"
#include "search/search.h"

#include <benchmark/benchmark.h>

using namespace taksor;

namespace {

struct Rows : search::SearchSink {
    search::FoundRows rows;
    void BeginBlock(int) override {}
    void AddRow(int block, std::size_t row) override { rows.Add(block, row); }
};

// One search as the window runs it: the rows' references, then the
// further block after them (none with exactOnly). Gives the rows found.
std::size_t SearchOnce(const data::Edition& edition, const search::FurtherSearch& words, const std::string& text,
                       const search::SearchOptions& options) {
    Rows sink;
    sink.rows = search::FoundRows(edition);
    const auto result = search::RunSearch(edition, text, sink, options);
    search::AddFurtherBlock(words, result, options, sink.rows);
    return sink.rows.Size();
}

// The search, again and again; with further, its further block too.
void Whole(benchmark::State& state, const char* utf8, bool further) {
    const data::BuiltinEdition edition("2015");
    const search::FurtherSearch words(edition);
    words.Index();
    const std::string text = cp1250::FromUtf8(utf8);
    search::SearchOptions options;
    options.exactOnly = !further;
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = SearchOnce(edition, words, text, options);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void Exact(benchmark::State& state, const char* utf8) { Whole(state, utf8, false); }
void WithFurtherBlock(benchmark::State& state, const char* utf8) { Whole(state, utf8, true); }

// The first search of a run with its further block: the further search new,
// its index read from the edition's image (kept) or made now.
void First(benchmark::State& state, const char* utf8, bool kept) {
    data::BuiltinEdition edition("2015");
    if (!kept) edition.wordIndex = {};
    const std::string text = cp1250::FromUtf8(utf8);
    const search::SearchOptions options;
    std::size_t rows = 0;
    for (auto _ : state) {
        const search::FurtherSearch words(edition);
        rows = SearchOnce(edition, words, text, options);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
void FirstIndexKept(benchmark::State& state, const char* utf8) { First(state, utf8, true); }
void FirstIndexMade(benchmark::State& state, const char* utf8) { First(state, utf8, false); }

void ReadIndex(benchmark::State& state, const char* id) {
    data::BuiltinEdition edition(id);
    for (auto _ : state) {
        const search::FurtherSearch words(edition);
        benchmark::DoNotOptimize(words.Index().WordCount());
    }
}

void MakeIndex(benchmark::State& state, const char* id) {
    data::BuiltinEdition edition(id);
    edition.wordIndex = {};
    for (auto _ : state) {
        const search::FurtherSearch words(edition);
        benchmark::DoNotOptimize(words.Index().WordCount());
    }
}

void LoadEdition(benchmark::State& state, const char* id) {
    for (auto _ : state) {
        data::BuiltinEdition edition(id);
        benchmark::DoNotOptimize(edition.positions.RowCount());
    }
}

} // namespace

#define TAKSOR_TEXT(name, text)                                                            \
    BENCHMARK_CAPTURE(Exact, name, text)->Unit(benchmark::kMicrosecond);                   \
    BENCHMARK_CAPTURE(WithFurtherBlock, name, text)->Unit(benchmark::kMicrosecond);         \
    BENCHMARK_CAPTURE(FirstIndexKept, name, text)->Unit(benchmark::kMicrosecond);           \
    BENCHMARK_CAPTURE(FirstIndexMade, name, text)->Unit(benchmark::kMicrosecond);
TAKSOR_TEXT(pszenica, "pszenica")
TAKSOR_TEXT(naprawa_samochodow, "naprawa samochodów")
TAKSOR_TEXT(uslugi, "usługi")
TAKSOR_TEXT(psenica, "psenica")
TAKSOR_TEXT(prowadzenie_ksiegowosci, "prowadzenie księgowości")
TAKSOR_TEXT(okna_z_metalu, "okna z metalu")
BENCHMARK_CAPTURE(ReadIndex, e2015, "2015")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MakeIndex, e2015, "2015")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadEdition, e2015, "2015")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

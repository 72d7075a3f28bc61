// The further block of word forms. Two parts to each input: a search text
// (up to the first newline), run on the built-in 2015 edition; the rest, as
// lines, a table of descriptions indexed with the built-in lexicon and
// searched for the same text. Checked: no crash; the exact search's rows
// stay as they were and first (the further block holds none of them, and
// running it changes nothing of what the exact search finds after it); the
// further block's rows are each found once, hold at least one word, and
// stand in a strict order by the ranking's keys.
#include "data/builtin.h"
#include "fuzz_check.h"
#include "search/further.h"
#include "search/search.h"
#include "wordforms/wordforms.h"

#include <set>
#include <string>
#include <vector>

using namespace taksor;

namespace {

struct Rows : search::SearchSink {
    std::vector<std::pair<int, std::size_t>> rows;
    void BeginBlock(int) override {}
    void AddRow(int block, std::size_t row) override { rows.emplace_back(block, row); }
};

void CheckOrder(const wordforms::Found& found, std::size_t limit) {
    FUZZ_CHECK(found.rows.size() <= limit, "more rows than the limit");
    std::set<std::uint32_t> seen;
    for (std::size_t i = 0; i < found.rows.size(); ++i) {
        const auto& r = found.rows[i];
        FUZZ_CHECK(seen.insert(r.row).second, "row %u twice", r.row);
        FUZZ_CHECK(r.words >= 1 && r.matches.size() == found.words.size(), "a row without a word");
        std::size_t held = 0;
        for (const std::int32_t m : r.matches) {
            FUZZ_CHECK(m < static_cast<std::int32_t>(found.candidates.size()), "a match out of range");
            held += m >= 0;
        }
        FUZZ_CHECK(held == r.words, "words %zu, matches %zu", static_cast<std::size_t>(r.words), held);
        if (i == 0) continue;
        const auto& p = found.rows[i - 1];
        const bool before = p.words != r.words ? p.words > r.words
                            : p.score != r.score ? p.score > r.score
                            : p.length != r.length ? p.length < r.length
                            : p.row < r.row;
        FUZZ_CHECK(before, "rows %zu and %zu out of order", i - 1, i);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const data::BuiltinEdition edition("2015");
    static const search::FurtherSearch further(edition);
    fuzz::Input in(bytes, size);
    const std::uint8_t flags = in.Byte();
    const std::string text = search::TrimSearchText(in.Until('\n').substr(0, 200));
    search::SearchOptions options;
    options.ignoreDiacritics = flags & 1;
    options.eachWord = flags & 2;
    options.exactOnly = !(flags & 4);

    Rows exact;
    const auto result = search::RunSearch(edition, text, exact, options);
    std::set<std::size_t> shown;
    for (const auto& [block, row] : exact.rows)
        if (block == 0) shown.insert(row);
    const auto block = further.Find(result.text, options, [&](std::uint32_t r) { return shown.count(r) > 0; });
    FUZZ_CHECK(block.Empty() || search::WantsFurtherBlock(result.text), "a further block for a code");
    for (std::size_t i = 0; i < block.Size(); ++i) FUZZ_CHECK(!shown.count(block.Row(i)), "a row of the exact search again");
    CheckOrder(block.found, 100);
    for (const auto& r : block.found.rows) (void)further.Index().Hint(block.found, r);
    Rows again;
    search::RunSearch(edition, text, again, options);
    FUZZ_CHECK(again.rows == exact.rows, "the exact search changed after the further one");

    // A table of the input's own lines.
    std::vector<std::string> descs;
    while (!in.Rest().empty() && descs.size() < 64) descs.emplace_back(in.Until('\n').substr(0, 300));
    const wordforms::Index index([&](std::size_t r) { return std::string_view(descs[r]); }, descs.size(),
                                 wordforms::BuiltinLexicon());
    wordforms::Options o;
    o.ignoreDiacritics = options.ignoreDiacritics;
    o.limit = 1 + flags % 16;
    const auto found = index.Find(text, o, [](std::uint32_t r) { return r % 7 == 3; });
    CheckOrder(found, o.limit);
    for (const auto& r : found.rows) {
        FUZZ_CHECK(r.row < descs.size() && r.row % 7 != 3, "a row skipped or out of range");
        for (const auto& m : index.Marks(found, r, descs[r.row]))
            FUZZ_CHECK(m.begin < m.end && m.end <= descs[r.row].size(), "a mark out of the text");
    }
    return 0;
}

#include "search/chain.h"

#include "data/edition.h"
#include "data/resultrow.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace taksor::search {

namespace {

std::string_view WithoutPartialMark(std::string_view code) {
    if (!code.empty() && code.back() == '*') code.remove_suffix(1);
    return code;
}

const char kPartly[] = "cz\xEA\x9c\x63iowo";

} // namespace

std::string ChainBlock::Caption() const {
    return "znalezione przez kod " + std::string(through->Info().previousName) + " \x84" + text + "\x94 (przez " +
           through->Info().name + "): " + std::to_string(rows.size());
}

std::string ChainBlock::Hint(std::size_t i) const {
    const data::Table& key = through->key;
    const std::string_view from = WithoutPartialMark(key.TextAt(key.FieldIndex(through->Info().keyPreviousField), rows[i].through));
    const std::string_view by = key.TextAt(key.FieldIndex(through->Info().keyCodeField), rows[i].through);
    const std::string_view note = rows[i].note;
    const bool partly = note.size() >= sizeof kPartly - 1 && note.substr(note.size() - (sizeof kPartly - 1)) == kPartly;
    return "znaleziono przez kod " + std::string(through->Info().previousName) + " " + std::string(from) + " i " +
           through->Info().name + " " + std::string(by) + (partly ? std::string(" (") + kPartly + ")" : std::string());
}

ChainBlock FindChain(const data::Edition& edition, const data::Edition& through, const SearchResult& result,
                     const FoundRows& rows, const SearchOptions& options) {
    ChainBlock chain;
    chain.edition = &edition.Info();
    chain.through = &through;
    chain.text = result.text;
    if (!result.ran || !result.query.codeSearch || options.exactOnly || data::KeepsFirstListing(edition.Info()))
        return chain;
    // Keys both ways (PKD 2007 and PKD 2025): the through edition's key
    // leads back to this edition, no step further.
    if (std::string_view(through.Info().previousId) == edition.Info().fullId) return chain;
    const data::Table& key = edition.key;
    const int code = key.FieldIndex(edition.Info().keyCodeField);
    const int previous = key.FieldIndex(edition.Info().keyPreviousField);
    const data::Table& before = through.key;
    const int beforeCode = before.FieldIndex(through.Info().keyCodeField);
    const int beforePrevious = before.FieldIndex(through.Info().keyPreviousField);

    // The through edition's codes the text leads to, in its key's order,
    // each with the first of its pairs that did, and whether that was in part.
    struct Step {
        std::uint32_t row;
        bool partly;
    };
    std::vector<std::string_view> order;
    std::unordered_map<std::string_view, Step> steps;
    before.Select({through.Info().keyPreviousField, result.text + "*", before.FilterOptions()}, [&](std::size_t r) {
        const std::string_view c = before.TextAt(beforeCode, r);
        const std::string_view p = before.TextAt(beforePrevious, r);
        if (c.empty()) return;
        if (steps.emplace(c, Step{static_cast<std::uint32_t>(r), WithoutPartialMark(p) != p}).second) order.push_back(c);
    });
    if (order.empty()) return chain;

    // The pairs the rows show already: the key's rows listed, and the
    // first pair of each position listed.
    std::unordered_set<std::uint32_t> shown;
    const int symbol = edition.positions.FieldIndex("symbol");
    for (std::size_t i = 0; i < rows.Size(); ++i) {
        const FoundRows::Row& r = rows.At(i);
        if (r.block == 1) shown.insert(r.row);
        if (r.block == 0)
            if (const int pair = key.LookupRow(code, edition.positions.TextAt(symbol, r.row)); pair >= 0)
                shown.insert(static_cast<std::uint32_t>(pair));
    }

    // The edition's pairs by their previous code, for those codes only.
    std::unordered_map<std::string_view, std::vector<std::uint32_t>> pairs;
    for (std::size_t r = 0; r < key.RowCount(); ++r) {
        const std::string_view p = WithoutPartialMark(key.TextAt(previous, r));
        if (steps.count(p) && !key.TextAt(code, r).empty()) pairs[p].push_back(static_cast<std::uint32_t>(r));
    }
    for (const std::string_view c : order) {
        const auto found = pairs.find(c);
        if (found == pairs.end()) continue;
        const Step& step = steps.at(c);
        for (const std::uint32_t r : found->second) {
            if (shown.count(r)) continue;
            std::string note = "przez " + std::string(through.Info().name) + " " + std::string(c);
            if (step.partly || WithoutPartialMark(key.TextAt(previous, r)) != key.TextAt(previous, r))
                note += std::string(", ") + kPartly;
            chain.rows.push_back({r, step.row, std::move(note)});
        }
    }
    return chain;
}

std::size_t AddChainBlock(const data::Edition& through, const SearchResult& result, const SearchOptions& options,
                          FoundRows& rows) {
    if (!rows.Edition()) return 0;
    auto chain = std::make_shared<ChainBlock>(FindChain(*rows.Edition(), through, result, rows, options));
    if (chain->Empty()) return 0;
    chain->first = rows.Size();
    for (std::size_t i = 0; i < chain->Size(); ++i) rows.Add(kChainBlock, i);
    const std::size_t added = chain->Size();
    rows.SetChain(std::move(chain));
    return added;
}

} // namespace taksor::search

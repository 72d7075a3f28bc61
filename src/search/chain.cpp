/*
 * Follows a typed code back through a series of keys and turns the pairs it arrives at into extra
 * result blocks. AddChainBlocks has FindChains build the blocks from the rows listed so far, then
 * appends them to the same FoundRows. For one step, FindChains starts at the furthest key, walks
 * to the nearest one through the maps in reach, and ends at the searched edition's own key. The
 * set of pairs already shown carries over between steps, so a nearer step claims a pair first.
 * Caption and Hint word the stored result for display.
 */
#include "search/chain.h"

#include "data/edition.h"
#include "data/resultrow.h"

#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace taksor::search {

namespace {

using data::kPartNote;
using data::WithoutPartMark;

// A key's two columns.
struct KeyColumns {
    // Borrowed from the edition, which has to outlive this struct.
    const data::Table* key;
    int code, previous;
    explicit KeyColumns(const data::Edition& e)
        : key(&e.key), code(e.key.FieldIndex(e.Info().keyCodeField)),
          previous(e.key.FieldIndex(e.Info().keyPreviousField)) {}
    std::string_view Code(std::size_t r) const { return key->TextAt(code, r); }
    std::string_view Previous(std::size_t r) const { return key->TextAt(previous, r); }
};

// The names of the editions on the way, from the text's side: "PKWiU 2008"
// or "PKWiU 2008, PKWiU 2015".
std::string Way(const std::vector<const data::Edition*>& through) {
    std::string way;
    for (auto e = through.rbegin(); e != through.rend(); ++e) way += (way.empty() ? "" : ", ") + std::string((*e)->Info().name);
    return way;
}

} // namespace

std::string ChainBlock::Caption() const {
    // \x84 and \x94 are the Polish quotation marks in code page 1250. Reading back() needs at
    // least one edition in through, which FindChains provides.
    return "znalezione przez kod " + std::string(through.back()->Info().previousName) + " \x84" + text + "\x94 (przez " +
           Way(through) + "): " + std::to_string(rows.size());
}

std::string ChainBlock::Hint(std::size_t i) const {
    const Row& row = rows[i];
    const std::size_t last = through.size() - 1;
    // The last step's key row holds the typed edition's code in its previous column. The loop
    // below then takes the code column of the steps from last to first, with a comma before the
    // further editions and " i " before the nearest.
    const KeyColumns far(*through[last]);
    std::string hint = "znaleziono przez kod " + std::string(through[last]->Info().previousName) + " " +
                       std::string(WithoutPartMark(far.Previous(row.steps[last])));
    for (std::size_t j = through.size(); j-- > 0;)
        hint += (j == 0 ? " i " : ", ") + std::string(through[j]->Info().name) + " " +
                std::string(KeyColumns(*through[j]).Code(row.steps[j]));
    // Row has no flag for a partial pair: FindChains puts kPartNote at the very end of the note,
    // and this test relies on it staying there.
    const std::string_view note = row.note;
    if (note.ends_with(kPartNote)) hint += " (" + std::string(kPartNote) + ")";
    return hint;
}

std::vector<ChainBlock> FindChains(const data::Edition& edition, const std::vector<const data::Edition*>& through,
                                   const SearchResult& result, const FoundRows& rows, const SearchOptions& options) {
    std::vector<ChainBlock> blocks;
    if (!result.ran || !result.query.codeSearch || options.exactOnly || data::KeepsFirstListing(edition.Info()))
        return blocks;
    const KeyColumns key(edition);

    // The pairs the rows show already: the key's rows listed, and the
    // first pair of each position listed.
    std::unordered_set<std::uint32_t> shown;
    const int symbol = edition.positions.FieldIndex("symbol");
    for (std::size_t i = 0; i < rows.Size(); ++i) {
        const FoundRows::Row& r = rows.At(i);
        // A block 1 row is a key row already. A block 0 row is a position, displayed with the
        // first pair of its code, so that pair counts as shown while a later pair of the same code
        // can still come in through a chain.
        if (r.block == 1) shown.insert(r.row);
        if (r.block == 0)
            if (const int pair = key.key->LookupRow(key.code, edition.positions.TextAt(symbol, r.row)); pair >= 0)
                shown.insert(static_cast<std::uint32_t>(pair));
    }

    // The editions met on the way: a step whose key leads back to one of
    // them goes no further.
    std::vector<std::string_view> met{edition.Info().fullId};
    for (std::size_t step = 0; step < through.size(); ++step) {
        // Added before the comparison, so a key leading back to its own edition stops the walk
        // too. The break gives up the steps behind it as well.
        met.push_back(through[step]->Info().fullId);
        const std::string_view next = through[step]->Info().previousId;
        bool back = next.empty();
        for (const std::string_view m : met) back = back || m == next;
        if (back) break;

        // The codes of each edition on the way that the text leads to, in
        // its key's order, each with the first of its pairs that did and
        // whether the way there holds a partial pair.
        struct Reach {
            std::uint32_t row;
            bool partly;
        };
        // reach[j] is keyed by codes of through[j]. Its keys are views into the key tables' texts,
        // which must stay in place while the maps are used.
        std::vector<std::unordered_map<std::string_view, Reach>> reach(step + 1);
        std::vector<std::string_view> order; // of the nearest edition's codes
        const KeyColumns far(*through[step]);
        // result.text is the reading the search settled on: a typed 0111 that found rows as 01.11
        // is looked up here as 01.11*.
        far.key->Select({through[step]->Info().keyPreviousField, result.text + "*", far.key->FilterOptions()},
                        [&](std::size_t r) {
                            const std::string_view c = far.Code(r);
                            if (!c.empty())
                                if (reach[step].emplace(c, Reach{static_cast<std::uint32_t>(r), data::PartPair(far.Previous(r))}).second &&
                                    step == 0)
                                    order.push_back(c);
                        });
        for (std::size_t j = step; j-- > 0;) {
            const KeyColumns near(*through[j]);
            for (std::size_t r = 0; r < near.key->RowCount(); ++r) {
                const std::string_view p = near.Previous(r), c = near.Code(r);
                // The part mark is taken off for the lookup, or a partial pair would miss its
                // code; PartPair records it instead. A code reached by several pairs keeps the
                // first pair and that pair's partly.
                const auto from = reach[j + 1].find(WithoutPartMark(p));
                if (from == reach[j + 1].end() || c.empty()) continue;
                if (reach[j].emplace(c, Reach{static_cast<std::uint32_t>(r), from->second.partly || data::PartPair(p)}).second &&
                    j == 0)
                    order.push_back(c);
            }
        }
        // The walk goes on, since the next step reads the same text as a code of another edition.
        if (order.empty()) continue;

        // The edition's pairs by their previous code, for those codes only.
        std::unordered_map<std::string_view, std::vector<std::uint32_t>> pairs;
        for (std::size_t r = 0; r < key.key->RowCount(); ++r) {
            const std::string_view p = WithoutPartMark(key.Previous(r));
            // Grouping the key's rows in one pass saves a scan for each code in order. Pairs
            // without a code in this edition have no position to show.
            if (reach[0].count(p) && !key.Code(r).empty()) pairs[p].push_back(static_cast<std::uint32_t>(r));
        }
        ChainBlock block;
        block.edition = &edition.Info();
        block.through.assign(through.begin(), through.begin() + static_cast<std::ptrdiff_t>(step + 1));
        block.text = result.text;
        for (const std::string_view c : order) {
            const auto found = pairs.find(c);
            if (found == pairs.end()) continue;
            for (const std::uint32_t r : found->second) {
                // The insert both tests and claims the pair, so neither this block nor a later one
                // lists it again.
                if (!shown.insert(r).second) continue;
                // The way back from the pair, step by step, and its note.
                ChainBlock::Row row{r, {}, {}};
                std::string way;
                std::string_view code = c;
                bool partly = data::PartPair(key.Previous(r));
                for (std::size_t j = 0; j <= step; ++j) {
                    // at() finds its code: the first comes from order, and each next one was
                    // looked up in reach[j + 1] before this entry was made.
                    const Reach& at = reach[j].at(code);
                    row.steps.push_back(at.row);
                    partly = partly || at.partly;
                    // Further editions go in front, so after two steps the note names through[1]
                    // and then through[0].
                    way = std::string(through[j]->Info().name) + " " + std::string(code) + (way.empty() ? "" : ", ") + way;
                    code = WithoutPartMark(KeyColumns(*through[j]).Previous(at.row));
                }
                row.note = "przez " + way + (partly ? ", " + std::string(kPartNote) : std::string());
                block.rows.push_back(std::move(row));
            }
        }
        if (block.Empty()) continue;
        // Numbered by the blocks kept, so empty ones leave no gap: the first is 3, the next 4.
        block.block = kChainBlock + static_cast<int>(blocks.size());
        blocks.push_back(std::move(block));
    }
    return blocks;
}

std::size_t AddChainBlocks(const std::vector<const data::Edition*>& through, const SearchResult& result,
                           const SearchOptions& options, FoundRows& rows) {
    if (!rows.Edition() || through.empty()) return 0;
    std::size_t added = 0;
    // The blocks are complete before the loop starts, so adding to rows here cannot affect what
    // FindChains reads.
    for (ChainBlock& block : FindChains(*rows.Edition(), through, result, rows, options)) {
        auto chain = std::make_shared<ChainBlock>(std::move(block));
        chain->first = rows.Size();
        // The number stored is the place within the chain block, not a key row; FoundRows::RowAt
        // turns it into the pair through the block it finds by number.
        for (std::size_t i = 0; i < chain->Size(); ++i) rows.Add(chain->block, i);
        added += chain->Size();
        // Without this, RowAt would find no chain for the block number and read the stored places
        // as rows of the positions.
        rows.AddChain(std::move(chain));
    }
    return added;
}

} // namespace taksor::search

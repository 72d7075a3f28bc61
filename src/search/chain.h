// The chain blocks of a code search: the positions that a code of an
// edition further back leads to, key by key (a PKWiU 2004 code typed in
// PKWiU 2015 finds the 2015 positions through PKWiU 2008). Which edition's
// key leads where is the editions' manifest's ("key to"); each step further
// back is a block of its own.
#pragma once

#include "search/search.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace taksor::search {

// The block of FoundRows that holds the first chain block's rows, after
// the key's rows (a code search has no further block); each chain block
// after it one more.
inline constexpr int kChainBlock = 3;
inline constexpr bool IsChainBlock(int block) { return block >= kChainBlock; }

struct ChainBlock {
    // One pair of the edition's key the chain reached.
    struct Row {
        std::uint32_t key;                // the row of the edition's key
        std::vector<std::uint32_t> steps; // steps[j]: the row of through[j]'s key on the way
        std::string note;                 // "przez PKWiU 2008 01.11.20.0" (code page 1250)
    };
    const data::EditionInfo* edition = nullptr; // the edition searched
    // The editions whose keys led on, the nearest (the one the edition's
    // key leads to) first; the last one's key took the text.
    std::vector<const data::Edition*> through;
    std::string text; // the code text (code page 1250)
    std::vector<Row> rows;
    int block = kChainBlock; // its rows' block in the FoundRows it was added to
    std::size_t first = 0;   // where the block starts there

    bool Empty() const { return rows.empty(); }
    std::size_t Size() const { return rows.size(); }
    // The caption over the block (code page 1250): "znalezione przez kod
    // PKWiU 2004 „01.11.13” (przez PKWiU 2008): 1".
    std::string Caption() const;
    // The hint of the block's row i (code page 1250): "znaleziono przez kod
    // PKWiU 2004 01.11.13 i PKWiU 2008 01.11.20.0", and " (częściowo)" for
    // a chain with a partial pair.
    std::string Hint(std::size_t i) const;
};

// The chain blocks of a code search that found rows (or none) in the
// edition, one for each edition the text is taken to be a code of: of
// through[d]'s previous edition for the block of step d. A block's rows are
// the pairs of the edition's key that the keys lead to, key by key, from the
// pairs of through[d]'s key whose previous code begins with the text, in
// the order of the keys, each pair once, without the pairs the rows and
// the blocks before already show (block 0 rows show their code's first
// pair). None for a text that is not a code, with options.exactOnly, in
// PKWiU 2008, and from a step whose key leads back to an edition on the way
// (PKD 2007 and PKD 2025 have keys both ways). Empty blocks are left out.
std::vector<ChainBlock> FindChains(const data::Edition& edition, const std::vector<const data::Edition*>& through,
                                   const SearchResult& result, const FoundRows& rows, const SearchOptions& options);

// Adds the chain blocks after the rows (FindChains), block kChainBlock and
// on, and keeps them with them; returns the number of their rows.
std::size_t AddChainBlocks(const std::vector<const data::Edition*>& through, const SearchResult& result,
                           const SearchOptions& options, FoundRows& rows);

} // namespace taksor::search

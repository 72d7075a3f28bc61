// The chain block of a code search: the positions that a code of the
// edition before the previous one leads to, key by key (a PKWiU 2004 code
// typed in PKWiU 2015 finds the 2015 positions through PKWiU 2008). Which
// edition's key leads where is the editions' manifest's ("key to").
#pragma once

#include "search/search.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace taksor::search {

// The block of FoundRows that holds the chain block's rows, after the
// key's rows (a code search has no further block).
inline constexpr int kChainBlock = 3;

struct ChainBlock {
    // One pair of the edition's key the chain reached.
    struct Row {
        std::uint32_t key;     // the row of the edition's key
        std::uint32_t through; // the row of the previous edition's key that led to its previous code
        std::string note;      // "przez PKWiU 2008 01.11.20.0" (code page 1250)
    };
    const data::EditionInfo* edition = nullptr; // the edition searched
    const data::Edition* through = nullptr;     // the previous edition, whose key led on
    std::string text;                           // the code text (code page 1250)
    std::vector<Row> rows;
    std::size_t first = 0; // where the block starts among the FoundRows it was added to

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

// The chain block of a code search that found rows (or none) in the
// edition: the pairs of its key whose previous code is a code that the
// through edition's key pairs with a code beginning with the text, in the
// order of the through edition's key, each pair once, without the pairs
// the rows already show (block 0 rows show their code's first pair). Empty
// for a text that is not a code, with options.exactOnly, in PKWiU 2008, and
// where the through edition's key leads back to the edition.
ChainBlock FindChain(const data::Edition& edition, const data::Edition& through, const SearchResult& result,
                     const FoundRows& rows, const SearchOptions& options);

// Adds the chain block after the rows (FindChain) as block kChainBlock and
// keeps it with them; returns the number of its rows.
std::size_t AddChainBlock(const data::Edition& through, const SearchResult& result, const SearchOptions& options,
                          FoundRows& rows);

} // namespace taksor::search

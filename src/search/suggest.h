// What could help when a description search finds nothing at all, neither
// exact rows nor a further block: the other edition of the same
// classification when the text is found there, the search without Polish
// letters, a shorter text. The command line and the window offer the same.
#pragma once

#include "search/further.h"
#include "search/search.h"

#include <cstddef>
#include <string>
#include <vector>

namespace taksor::data { class Edition; }

namespace taksor::search {

struct Suggestion {
    enum class Kind { OtherEdition, WithoutPolishLetters, ShorterText };
    Kind kind;
    std::size_t count = 0;                    // the rows it finds
    const data::Edition* edition = nullptr;   // OtherEdition: where
    std::string text;                         // ShorterText: the text (code page 1250)
};

// Whether a search in edition that found nothing looks for the text in
// other: an edition of the same classification, and for a code text (one
// that begins with a digit) any edition, of PKD in PKWiU and the reverse.
bool OffersEdition(const data::EditionInfo& edition, const data::EditionInfo& other, std::string_view text);

// An edition searched for the suggestion to look there, with its further
// search.
struct OtherEdition {
    const data::Edition* edition;
    const FurtherSearch* further;
};

// The rows a trimmed text (code page 1250) finds in an edition: the exact
// search's, or else (given the edition's further search) the further
// block's.
std::size_t CountFound(const data::Edition& edition, const std::string& text, const SearchOptions& options,
                       const FurtherSearch* further);

// For a trimmed text that found nothing in edition (with these options):
// in this order, each other edition where the text finds rows, the search
// without Polish letters (a description text, the option off), and the
// first shorter text that finds rows in the exact search (the text without
// its last word, or a one-word text without its last one to three letters,
// at least three left).
std::vector<Suggestion> WhatCouldHelp(const data::Edition& edition, const FurtherSearch& further,
                                      const std::vector<OtherEdition>& others, const std::string& text,
                                      const SearchOptions& options);

} // namespace taksor::search

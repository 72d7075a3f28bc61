// The further block of a description search: after the rows the exact
// search lists, the positions that hold the text's words in other forms,
// in any order, some of them, or with a typo mended, best first (see
// wordforms::Index). Code texts get none.
#pragma once

#include "search/search.h"
#include "wordforms/wordforms.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace taksor::search {

// The further block's rows, as positions' rows, and why each is there.
struct FurtherBlock {
    wordforms::Found found;
    const wordforms::Index* index = nullptr; // the index that found them
    std::size_t first = 0;                   // where the block starts among the FoundRows it was added to
    bool Empty() const { return found.rows.empty(); }
    std::size_t Size() const { return found.rows.size(); }
    std::uint32_t Row(std::size_t i) const { return found.rows[i].row; }
    // The hint of the block's row i (UTF-8): "forma wyrazu: samochód".
    std::string Hint(std::size_t i) const;
    // The leftmost word of the block's row i that matched, in its description.
    std::optional<wordforms::WordSpan> Mark(std::size_t i, std::string_view description) const;
    // Every word of the block's row i that matched, left to right.
    std::vector<wordforms::WordSpan> Marks(std::size_t i, std::string_view description) const;
};

// Whether a search text gets a further block: a description text (one
// that does not begin with a digit) holding a letter.
bool WantsFurtherBlock(std::string_view text);

// The further search over one edition's descriptions. The index of the
// descriptions' words is the one made with the edition's images, or where
// there is none, made on the first search, not before.
class FurtherSearch {
public:
    explicit FurtherSearch(const data::Edition& edition,
                           const wordforms::Lexicon& lexicon = wordforms::BuiltinLexicon());
    ~FurtherSearch();

    // The further block for a trimmed text (code page 1250), without the
    // rows for which shown answers true (those the exact search listed).
    FurtherBlock Find(const std::string& text, const SearchOptions& options,
                      const std::function<bool(std::uint32_t)>& shown = {}) const;
    // The index (read, or made now, if it is not yet); throws
    // wordforms::IndexError for an edition's index that cannot be read.
    const wordforms::Index& Index() const;
    const data::Edition& Edition() const { return edition_; }

private:
    const data::Edition& edition_;
    const wordforms::Lexicon& lexicon_;
    mutable std::unique_ptr<wordforms::Index> index_;
};

// Adds the further block for a search's text (nothing for a code search
// or with options.exactOnly) after the rows the exact search found,
// as block kFurtherBlock, leaving out the positions already among them,
// and keeps the block with the rows.
void AddFurtherBlock(const FurtherSearch& further, const SearchResult& result, const SearchOptions& options,
                     FoundRows& rows);

// The further block's caption (code page 1250): "Inne formy wyrazów i
// podobne: 12", and with rows left out "…: 100 z 245".
std::string FurtherCaption(const FurtherBlock& block);

} // namespace taksor::search

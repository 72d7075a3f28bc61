/*
 * Finds positions by other forms of the words in a description text and appends them to the rows
 * the exact search listed. AddFurtherBlock marks the positions already listed, has FurtherSearch
 * look for others, and gives the block the index that its hints and marks are later read from.
 * That index belongs to the FurtherSearch, which must therefore outlive the rows.
 */
#include "further.h"

#include "data/edition.h"

#include <cstdio>

namespace taksor::search {

bool WantsFurtherBlock(std::string_view text) {
    // The same first-digit test that makes a text a code search in MakeQuery.
    if (text.empty() || (text[0] >= '0' && text[0] <= '9')) return false;
    return !wordforms::WordSpans(text).empty();
}

FurtherSearch::FurtherSearch(const data::Edition& edition, const wordforms::Lexicon& lexicon)
    : edition_(edition), lexicon_(lexicon) {}

FurtherSearch::~FurtherSearch() = default;

const wordforms::Index& FurtherSearch::Index() const {
    // If making the index throws, index_ stays empty and the next call tries again.
    if (!index_ && !edition_.wordIndex.empty()) {
        // Made with the edition's images (at build time, or kept in the
        // cache after a whole check): read where it lies.
        index_ = std::make_unique<wordforms::Index>(edition_.wordIndex, lexicon_, false);
    } else if (!index_) {
        const data::Table& positions = edition_.positions;
        const int desc = positions.FieldIndex("desc");
        index_ = std::make_unique<wordforms::Index>(
            [&](std::size_t r) { return positions.TextAt(desc, r); }, positions.RowCount(), lexicon_);
    }
    return *index_;
}

FurtherBlock FurtherSearch::Find(const std::string& text, const SearchOptions& options,
                                 const std::function<bool(std::uint32_t)>& shown) const {
    FurtherBlock block;
    // Tested before Index() is called, so a text that gets no block never causes the index to be
    // made.
    if (!WantsFurtherBlock(text)) return block;
    wordforms::Options o;
    o.ignoreDiacritics = options.ignoreDiacritics;
    block.found = Index().Find(text, o, shown);
    return block;
}

std::string FurtherBlock::Hint(std::size_t i) const {
    return index ? index->Hint(found, found.rows[i]) : std::string();
}

std::optional<wordforms::WordSpan> FurtherBlock::Mark(std::size_t i, std::string_view description) const {
    if (!index) return std::nullopt;
    const auto marks = index->Marks(found, found.rows[i], description);
    if (marks.empty()) return std::nullopt;
    return marks.front();
}

std::vector<wordforms::WordSpan> FurtherBlock::Marks(std::size_t i, std::string_view description) const {
    return index ? index->Marks(found, found.rows[i], description) : std::vector<wordforms::WordSpan>{};
}

void AddFurtherBlock(const FurtherSearch& further, const SearchResult& result, const SearchOptions& options,
                     FoundRows& rows) {
    // This tests the text the search settled on: "PKWiU 62.01" that found rows as 62.01 begins
    // with a digit by now and gets no further block.
    if (options.exactOnly || !result.ran || !WantsFurtherBlock(result.text)) return;
    std::vector<bool> shown(further.Edition().positions.RowCount(), false);
    // Rows of block 0 are numbered as positions; a key row's number would mark an unrelated
    // position.
    for (std::size_t i = 0; i < rows.Size(); ++i)
        if (rows.Block(i) == 0 && rows.At(i).row < shown.size()) shown[rows.At(i).row] = true;
    auto block = std::make_shared<FurtherBlock>(
        further.Find(result.text, options, [&](std::uint32_t r) { return shown[r]; }));
    if (block->Empty()) return;
    // Find leaves index null, and until it is set Hint returns an empty text and the marks are
    // empty.
    block->index = &further.Index();
    block->first = rows.Size();
    // Here the positions' own row numbers are stored, since RowAt reads this block as it does
    // block 0.
    for (std::size_t i = 0; i < block->Size(); ++i) rows.Add(kFurtherBlock, block->Row(i));
    rows.SetFurther(std::move(block));
}

std::string FurtherCaption(const FurtherBlock& block) {
    // The longer wording takes at most 73 characters with two 20-digit numbers, so 96 leaves room.
    char text[96];
    // more counts the rows left out, so 100 rows with 145 more read "100 z 245".
    if (block.found.more == 0)
        std::snprintf(text, sizeof text, "Inne formy wyraz\xF3w i podobne: %zu", block.Size());
    else
        std::snprintf(text, sizeof text, "Inne formy wyraz\xF3w i podobne: %zu z %zu", block.Size(),
                      block.Size() + block.found.more);
    return text;
}

} // namespace taksor::search

// The search command: turns a search text into a query on an edition's
// tables, hands the rows it finds to a sink block by block, and counts them.
#pragma once

#include "data/pattern.h"
#include "data/resultrow.h"
#include "data/table.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace taksor::data { class Edition; }

namespace taksor::search {

struct FurtherBlock; // search/further.h
struct ChainBlock;   // search/chain.h

// The block of FoundRows that holds the further block's rows (positions'
// rows, after the exact search's blocks 0 and 1).
inline constexpr int kFurtherBlock = 2;

// Receives what a search finds, in order: block 0 holds the positions
// found, block 1 (after a code search) the key's rows whose previous
// edition's code matched. A block is begun only when it has rows. A row is
// given as where it stands, the positions' row in block 0, the key's row in
// block 1; a sink that wants its texts reads them through FoundRows.
class SearchSink {
public:
    virtual ~SearchSink() = default;
    virtual void BeginBlock(int block) = 0;
    virtual void AddRow(int block, std::size_t row) = 0;
    // The index-th row of block 0 was found through the key too; the key's
    // row that would list it a second time with the same texts is left
    // out (outside an exact search, beyond PKWiU 2008).
    virtual void AlsoThroughKey(std::size_t index) { (void)index; }
    // Asked now and then while the rows are gathered, inside the matching
    // of the tables too (once every RowsBetweenStopChecks rows): true ends
    // the search early, its result then incomplete (for a search no longer
    // wanted).
    virtual bool Stopped() const { return false; }
    virtual std::size_t RowsBetweenStopChecks() const { return 4096; }
};

// The rows of a search as references into an edition's tables, 8 bytes a
// row, and their texts read back when asked; the edition must outlive the
// rows.
class FoundRows {
public:
    struct Row {
        std::uint32_t row;
        std::uint8_t block;
        bool alsoThroughKey = false; // a block 0 row the key would list again
    };

    FoundRows() = default;
    // The rows' cells are the edition's columns for an exact search or not
    // (data::ColumnCount).
    explicit FoundRows(const data::Edition& edition, bool exactOnly = true);

    void Add(int block, std::size_t row) { rows_.push_back({static_cast<std::uint32_t>(row), static_cast<std::uint8_t>(block)}); }
    void MarkAlsoThroughKey(std::size_t i) { rows_[i].alsoThroughKey = true; }
    bool AlsoThroughKey(std::size_t i) const { return rows_[i].alsoThroughKey; }
    // The number of cells of each row.
    std::size_t Columns() const { return columns_; }
    void Clear() { rows_.clear(); }
    std::size_t Size() const { return rows_.size(); }
    bool Empty() const { return rows_.empty(); }
    const Row& At(std::size_t i) const { return rows_[i]; }
    // Block 1 rows were found through the key (the previous edition's code).
    int Block(std::size_t i) const { return rows_[i].block; }
    // The cells of found row i. With lookups false, block 0 rows leave the
    // previous code out (it is the one text read by a lookup there) unless
    // the edition has notes. In such an edition the note is the pair's
    // note (data::PairNote): of the key's row itself in block 1, of the
    // first pair of the row's code in the others.
    data::ResultRow RowOf(std::size_t i, bool lookups = true) const;
    // The cells of a row of the given block, as a sink reads them.
    data::ResultRow RowAt(int block, std::size_t row, bool lookups = true) const;
    // The most characters a previous code may have (its field's size).
    std::size_t PreviousCodeSize() const;
    const data::Edition* Edition() const { return edition_; }
    // The further block whose rows stand last (block kFurtherBlock), kept
    // with them for the rows' hints and marks; null for none.
    void SetFurther(std::shared_ptr<const FurtherBlock> further) { further_ = std::move(further); }
    const FurtherBlock* Further() const { return further_.get(); }
    // The chain blocks whose rows stand after the key's (blocks kChainBlock
    // and on; a row there is its index in its chain block), kept with them.
    void AddChain(std::shared_ptr<const ChainBlock> chain) { chains_.push_back(std::move(chain)); }
    // The chain block of the rows of a block, null for none.
    const ChainBlock* Chain(int block) const;
    std::size_t ChainCount() const { return chains_.size(); }

private:
    const data::Edition* edition_ = nullptr;
    std::shared_ptr<const FurtherBlock> further_;
    std::vector<std::shared_ptr<const ChainBlock>> chains_;
    int symbol_ = -1, desc_ = -1, keyCode_ = -1, keyPrevious_ = -1, keyNote_ = -1;
    std::size_t columns_ = data::kBaseColumnCount;
    std::vector<Row> rows_;
};

// Removes leading and trailing characters of code 32 or less (blank, tab,
// line breaks and other control characters).
std::string TrimSearchText(std::string_view text);
std::u16string TrimSearchText(std::u16string_view text);


struct SearchOptions {
    // A description search takes each Polish letter for its base letter,
    // in the text and in the descriptions alike ("zyto" finds "Żyto").
    bool ignoreDiacritics = false;
    // A description search finds the descriptions that hold every word of
    // the text (the parts between blanks), in any order, each word by the
    // rules of a text of one word ("pszenna mąka" finds "Mąka pszenna lub
    // żytnio-pszenna"). Code searches are not affected.
    bool eachWord = false;
    // Only what the text finds as typed (or as the dotted code it stands
    // for). Without it, a text that finds nothing and carries a code is
    // searched as that code (see PastedCode), and a caller that can adds
    // the further block of word forms after the rows (search/further.h;
    // RunSearch itself does not add it).
    bool exactOnly = false;
};

// The dotted code that a code text typed another way stands for: commas in
// place of dots ("01,11", from the numeric keypad) or three to seven digits
// without any dot ("0111" as 01.11, "0111110" as 01.11.11.0; the dots
// stand after the second, fourth and sixth digit, as in every code). In
// digits without dots "_" counts as a digit, and stars may follow the
// digits ("0111*"); a star between them leaves the text as it is. Nothing
// for any other text. A search reads a text this way only when the text as
// given finds nothing.
std::optional<std::string> DottedCode(std::string_view text);

// The code a text pasted from elsewhere carries at its start: after an
// optional "PKWiU" (and an edition's year), digits in groups parted by
// dots, commas, dashes or single blanks, up to the first other character
// ("PKWiU 62.01.11.0", "62.01.11-0", "62.01.11.0 Usługi…" and "01 11" carry
// 62.01.11.0, 62.01.11.0, 62.01.11.0 and 01.11); digits alone as DottedCode
// reads them. Nothing for a text that carries no code.
std::optional<std::string> PastedCode(std::string_view text);

// The words of a trimmed text: its parts between runs of characters of
// code 32 or less.
std::vector<std::string> SearchWords(std::string_view text);

// What a trimmed, non-empty search text (code page 1250) asks of an
// edition's tables: a text that begins with a digit is a code prefix, looked
// for among the positions' symbols and the key's previous codes; any other
// is a fragment of the descriptions.
//
// With the option eachWord and a text of two or more words, the positions'
// query takes the first word, and every further word's pattern ("*word*")
// must match the description too.
struct SearchQuery {
    bool codeSearch = false;
    data::FilterQuery positions;                    // block 0
    std::optional<data::FilterQuery> previousCodes; // block 1, for a code search
    std::vector<std::string> furtherWords;          // the patterns of the other words
};
SearchQuery MakeQuery(const data::Edition& edition, const std::string& text, const SearchOptions& options = {});

struct SearchResult {
    bool ran = false; // false for an empty text: nothing was searched
    int count = 0;
    std::string message; // "Znaleziono %d %s" (code page 1250)
    // The text the rows were found for: the text as given, or the dotted
    // code it was read as (see DottedCode).
    std::string text;
    // The query that found the rows (empty patterns when nothing ran).
    SearchQuery query;
};

// "Znaleziono %d %s" (code page 1250) for a count of rows.
std::string CountMessage(int count);

// Runs the search for an already trimmed text (code page 1250); the
// edition's tables are only read. A code text that finds nothing as given is searched again as the dotted
// code it stands for (see DottedCode), if any. Outside an exact search,
// beyond PKWiU 2008 (data::KeepsFirstListing), a key's row that would list
// a row of block 0 again with the same texts is left out (see
// SearchSink::AlsoThroughKey) and the count is of the rows listed.
SearchResult RunSearch(const data::Edition& edition, const std::string& text, SearchSink& sink,
                       const SearchOptions& options = {});

// What a search matched in a row it found, for marking it where the row
// is shown: the leftmost fragment of the description that a description
// search matched (with eachWord, the leftmost that any of its words
// matched), or the prefix of a code that a code search matched
// (whichever of the row's code columns begins with it). Made from the
// query that found the rows; worked out per cell when asked, so that a
// search itself costs nothing more.
class MatchMarker {
public:
    MatchMarker() = default; // marks nothing
    explicit MatchMarker(const SearchQuery& query);

    // The matched bytes [begin, end) of a cell's text (code page 1250),
    // nothing where the search matched nothing in that column.
    std::optional<data::Pattern::Range> Range(data::Column column, std::string_view cellText) const;

private:
    bool active_ = false;
    bool codeSearch_ = false;
    bool ignoreDiacritics_ = false;
    std::vector<data::Pattern> patterns_; // the query's folded patterns
};

} // namespace taksor::search

// The search command: turns a search text into a query on an edition's
// tables, hands the rows it finds to a sink block by block, and counts them.
#pragma once

#include "data/pattern.h"
#include "data/table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace taksor::data { class Edition; }

namespace taksor::search {

// Receives what a search finds, in order: block 0 holds the positions
// found, block 1 (after a code search) the key's rows whose previous
// edition's code matched. A block is begun only when it has rows.
class SearchSink {
public:
    virtual ~SearchSink() = default;
    virtual void BeginBlock(int block) = 0;
    virtual void AddResultRow(const std::string& code, const std::string& previousCode, const std::string& desc) = 0;
};

// Removes leading and trailing characters of code 32 or less (blank, tab,
// line breaks and other control characters).
std::string TrimSearchText(std::string_view text);
std::u16string TrimSearchText(std::u16string_view text);

struct SearchResult {
    bool ran = false; // false for an empty text: nothing was searched
    int count = 0;
    std::string message; // "Znaleziono %d %s" (code page 1250)
};

struct SearchOptions {
    // A description search takes each Polish letter for its base letter,
    // in the text and in the descriptions alike ("zyto" finds "Żyto").
    bool ignoreDiacritics = false;
};

// What a trimmed, non-empty search text (code page 1250) asks of an
// edition's tables: a text that begins with a digit is a code prefix, looked
// for among the positions' symbols and the key's previous codes; any other
// is a fragment of the descriptions.
struct SearchQuery {
    bool codeSearch = false;
    data::FilterQuery positions;                    // block 0
    std::optional<data::FilterQuery> previousCodes; // block 1, for a code search
};
SearchQuery MakeQuery(const data::Edition& edition, const std::string& text, const SearchOptions& options = {});

// Runs the search for an already trimmed text (code page 1250). Leaves the
// positions unfiltered, and the key filtered by block 1 after a code search.
SearchResult RunSearch(data::Edition& edition, const std::string& text, SearchSink& sink,
                       const SearchOptions& options = {});

// What a search matched in a row it found, for marking it where the row
// is shown: the leftmost fragment of the description that a description
// search matched, or the prefix of a code that a code search matched
// (whichever of the row's two codes begins with it). Worked out per cell
// when asked, so that a search itself costs nothing more.
class MatchMarker {
public:
    MatchMarker() = default; // marks nothing
    // The trimmed search text (code page 1250), and the option it ran with.
    MatchMarker(std::string_view text, const SearchOptions& options);

    // Columns of a result row: code, previous edition's code, description.
    enum Column { kCode = 0, kPreviousCode = 1, kDescription = 2 };
    // The matched bytes [begin, end) of a cell's text (code page 1250),
    // nothing where the search matched nothing in that column.
    std::optional<data::Pattern::Range> Range(int column, std::string_view cellText) const;

private:
    bool active_ = false;
    bool codeSearch_ = false;
    bool ignoreDiacritics_ = false;
    std::optional<data::Pattern> pattern_; // the folded search text
};

} // namespace taksor::search

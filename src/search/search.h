// The search command: turns a search text into report lines, result rows
// and a count, and hands them to a sink.
#pragma once

#include "data/pattern.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace taksor::data { class Table; }

namespace taksor::search {

// Receives what a search finds, in order.
class SearchSink {
public:
    virtual ~SearchSink() = default;
    virtual void AddReportLine(const std::string& line) = 0;
    virtual void AddResultRow(const std::string& code2008, const std::string& code2004, const std::string& desc) = 0;
};

// Removes leading and trailing characters of code 32 or less (blank, tab,
// line breaks and other control characters).
std::string TrimSearchText(std::string_view text);
std::u16string TrimSearchText(std::u16string_view text);

// A text as a string literal of the filter language: quotes doubled.
std::string Quote(std::string_view text);

// "%-12s %-16s %s"
std::string ReportLine(const std::string& code2008, const std::string& code2004, const std::string& desc);
const std::string& HeaderLine();
const std::string& RuleLine();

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

// Runs the search for an already trimmed text (code page 1250). Leaves vt1
// unfiltered, and vt2 filtered by block 2 after a code search.
SearchResult RunSearch(data::Table& vt1, data::Table& vt2, const std::string& text, SearchSink& sink,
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

    // Columns of a result row: 2008 code, 2004 code, description.
    enum Column { kCode2008 = 0, kCode2004 = 1, kDescription = 2 };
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

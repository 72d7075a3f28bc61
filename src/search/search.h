// The search command: turns a search text into report lines, result rows
// and a count, and hands them to a sink.
#pragma once

#include <cstdint>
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

} // namespace taksor::search

/*
 * Tries a search again in altered forms and reports those that find rows, each with its row count.
 * WhatCouldHelp runs the variants in a fixed order, other editions first, then base letters, then
 * shorter texts, and measures them all through CountFound. Its list is empty when none helps.
 * OffersEdition is a separate test that WhatCouldHelp does not apply to the editions it is given.
 */
#include "search/suggest.h"

#include "data/edition.h"

#include <string_view>

namespace taksor::search {

namespace {

// Counts what a search finds, keeping nothing.
class CountSink : public SearchSink {
public:
    void BeginBlock(int) override {}
    void AddRow(int, std::size_t) override {}
};

} // namespace

bool OffersEdition(const data::EditionInfo& edition, const data::EditionInfo& other, std::string_view text) {
    if (std::string_view(other.classification) == edition.classification) return true;
    return !text.empty() && text[0] >= '0' && text[0] <= '9';
}

std::size_t CountFound(const data::Edition& edition, const std::string& text, const SearchOptions& options,
                       const FurtherSearch* further) {
    CountSink sink;
    const auto result = RunSearch(edition, text, sink, options);
    if (result.count > 0) return static_cast<std::size_t>(result.count);
    // The further block is tested and searched with result.text, which may be the dotted code the
    // text was read as, not the text as typed.
    if (!further || !WantsFurtherBlock(result.text)) return 0;
    const auto block = further->Find(result.text, options);
    return block.Size() + block.found.more;
}

std::vector<Suggestion> WhatCouldHelp(const data::Edition& edition, const FurtherSearch& further,
                                      const std::vector<OtherEdition>& others, const std::string& text,
                                      const SearchOptions& options) {
    std::vector<Suggestion> found;
    for (const OtherEdition& other : others)
        if (const std::size_t n = CountFound(*other.edition, text, options, other.further))
            found.push_back({Suggestion::Kind::OtherEdition, n, other.edition, {}});
    if (!options.ignoreDiacritics && WantsFurtherBlock(text)) {
        SearchOptions base = options;
        base.ignoreDiacritics = true;
        if (const std::size_t n = CountFound(edition, text, base, &further))
            found.push_back({Suggestion::Kind::WithoutPolishLetters, n, nullptr, {}});
    }
    std::vector<std::string> shorter;
    const std::vector<std::string> words = SearchWords(text);
    if (words.size() > 1) {
        // The last word ends the trimmed text, so rfind gives its start: "mąka pszenna" leaves
        // "mąka".
        shorter.push_back(TrimSearchText(std::string_view(text).substr(0, text.rfind(words.back()))));
    } else {
        // "pszenny" gives "pszenn", "pszen" and "psze"; a four-letter word gives one candidate, a
        // shorter one none.
        for (std::size_t cut = 1; cut <= 3 && text.size() >= cut + 3; ++cut) shorter.push_back(text.substr(0, text.size() - cut));
    }
    for (const std::string& s : shorter)
        if (const std::size_t n = CountFound(edition, s, options, nullptr)) {
            // Candidates run from longest to shortest, so the first hit drops the least text.
            found.push_back({Suggestion::Kind::ShorterText, n, nullptr, s});
            break;
        }
    return found;
}

} // namespace taksor::search

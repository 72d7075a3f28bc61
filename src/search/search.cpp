#include "search.h"

#include "common/countphrase.h"
#include "data/edition.h"
#include "data/pattern.h"
#include "data/table.h"

#include <cstdio>
#include <type_traits>

namespace taksor::search {

namespace {

template <class Char>
std::basic_string<Char> Trim(std::basic_string_view<Char> text) {
    auto trimmable = [](Char c) { return static_cast<std::make_unsigned_t<Char>>(c) <= 32; };
    std::size_t b = 0, e = text.size();
    while (b < e && trimmable(text[b])) ++b;
    while (e > b && trimmable(text[e - 1])) --e;
    return std::basic_string<Char>(text.substr(b, e - b));
}

} // namespace

std::string TrimSearchText(std::string_view text) { return Trim(text); }
std::u16string TrimSearchText(std::u16string_view text) { return Trim(text); }

namespace {

// The lookups of a row's previous code and of a code's description: the
// result field of the first row whose key is the code, the empty text for
// none or NULL.
std::string_view LookupText(const data::Table& table, int keyField, std::string_view code, int resultField) {
    const int r = table.LookupRow(keyField, code);
    return r < 0 ? std::string_view() : table.TextAt(resultField, static_cast<std::size_t>(r));
}

} // namespace

SearchQuery MakeQuery(const data::Edition& edition, const std::string& text, const SearchOptions& options) {
    SearchQuery query;
    query.codeSearch = !text.empty() && text[0] >= '0' && text[0] <= '9';
    const unsigned tableOptions = edition.positions.FilterOptions();
    if (query.codeSearch) {
        query.positions = {"symbol", text + "*", tableOptions};
        query.previousCodes = data::FilterQuery{edition.Info().keyPreviousField, text + "*", edition.key.FilterOptions()};
    } else {
        // The option holds for this query only.
        query.positions = {"desc", "*" + text + "*",
                           options.ignoreDiacritics ? tableOptions | data::foIgnoreDiacritics : tableOptions};
    }
    return query;
}

SearchResult RunSearch(data::Edition& edition, const std::string& text, SearchSink& sink,
                       const SearchOptions& options) {
    SearchResult result;
    if (text.empty()) return result;
    result.ran = true;
    data::Table& positions = edition.positions;
    data::Table& key = edition.key;
    const SearchQuery query = MakeQuery(edition, text, options);
    // The fields a search reads, found once by name; the loops read them by
    // column. The texts of a row go to the sink from buffers that keep
    // their room from row to row.
    const int symbol = positions.FieldIndex("symbol"), desc = positions.FieldIndex("desc");
    const int keyCode = key.FieldIndex(edition.Info().keyCodeField);
    const int keyPrevious = key.FieldIndex(edition.Info().keyPreviousField);
    std::string code, previousCode, description;

    // Block 0 looks up in the whole key, which the previous code search
    // may have left filtered.
    key.SetFiltered(false);
    positions.ApplyQuery(query.positions);
    const int count1 = positions.RecordCount();
    if (count1 > 0) {
        result.count = count1;
        positions.First();
        sink.BeginBlock(0);
        for (int i = 0; i < count1; ++i) {
            code.assign(positions.FieldView(symbol));
            previousCode.assign(LookupText(key, keyCode, code, keyPrevious));
            description.assign(positions.FieldView(desc));
            sink.AddResultRow(code, previousCode, description);
            positions.Next();
        }
    }
    positions.SetFiltered(false);

    if (query.previousCodes) {
        key.ApplyQuery(*query.previousCodes);
        const int count2 = key.RecordCount();
        if (count2 > 0) {
            result.count += count2;
            key.First();
            sink.BeginBlock(1);
            for (int i = 0; i < count2; ++i) {
                code.assign(key.FieldView(keyCode));
                description.assign(LookupText(positions, symbol, code, desc));
                previousCode.assign(key.FieldView(keyPrevious));
                sink.AddResultRow(code, previousCode, description);
                key.Next();
            }
        }
    }

    char head[32];
    std::snprintf(head, sizeof head, "Znaleziono %d ", result.count);
    result.message = head + CountPhrase(result.count, "rekord");
    return result;
}

MatchMarker::MatchMarker(std::string_view text, const SearchOptions& options) {
    if (text.empty()) return;
    active_ = true;
    codeSearch_ = text[0] >= '0' && text[0] <= '9';
    // The fold of the filters: upper case, and base letters for a
    // description search with the option on.
    ignoreDiacritics_ = options.ignoreDiacritics && !codeSearch_;
    pattern_.emplace(ignoreDiacritics_ ? data::BaseUpperCase1250(text) : data::UpperCase1250(text));
}

std::optional<data::Pattern::Range> MatchMarker::Range(int column, std::string_view cellText) const {
    if (!active_) return std::nullopt;
    if (codeSearch_ ? column == kDescription : column != kDescription) return std::nullopt;
    const std::string folded = ignoreDiacritics_ ? data::BaseUpperCase1250(cellText) : data::UpperCase1250(cellText);
    const auto range = pattern_->Find(folded, codeSearch_);
    if (!range || range->end == range->begin) return std::nullopt;
    return range;
}

} // namespace taksor::search

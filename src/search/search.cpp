#include "search.h"

#include "common/casefold.h"
#include "common/countphrase.h"
#include "data/edition.h"
#include "data/pattern.h"
#include "data/table.h"
#include "search/chain.h"

#include <cstdio>
#include <type_traits>
#include <unordered_map>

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

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsCodeText(std::string_view text) { return !text.empty() && IsDigit(text[0]); }
bool IsStar(char c) { return c == '*' || c == '%'; }

} // namespace

std::optional<std::string> DottedCode(std::string_view text) {
    if (!IsCodeText(text)) return std::nullopt;
    if (text.find(',') != std::string_view::npos) {
        std::string dotted(text);
        for (char& c : dotted)
            if (c == ',') c = '.';
        return dotted;
    }
    // Digits (or "_" for one) and any stars after them.
    std::size_t digits = 0;
    while (digits < text.size() && (IsDigit(text[digits]) || text[digits] == '_')) ++digits;
    for (std::size_t i = digits; i < text.size(); ++i)
        if (!IsStar(text[i])) return std::nullopt;
    if (digits < 3 || digits > 7) return std::nullopt;
    std::string dotted;
    for (std::size_t i = 0; i < digits; ++i) {
        if (i == 2 || i == 4 || i == 6) dotted += '.';
        dotted += text[i];
    }
    dotted += text.substr(digits);
    return dotted;
}

std::optional<std::string> PastedCode(std::string_view text) {
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32 || c == ':'; };
    std::size_t i = 0;
    if (text.size() >= 5 && EqualsNoCase(text.substr(0, 5), "PKWiU") && (text.size() == 5 || blank(text[5]))) {
        i = 5;
        while (i < text.size() && blank(text[i])) ++i;
        // An edition's year before the code: "PKWiU 2015 62.01".
        std::size_t y = i;
        while (y < text.size() && IsDigit(text[y])) ++y;
        if (y - i == 4 && y + 1 < text.size() && blank(text[y]) && IsDigit(text[y + 1])) i = y + 1;
    }
    std::string code;
    std::size_t groups = 0;
    while (i < text.size() && IsDigit(text[i])) {
        while (i < text.size() && IsDigit(text[i])) code += text[i++];
        ++groups;
        const bool parted = i + 1 < text.size() && IsDigit(text[i + 1]) &&
                            (text[i] == '.' || text[i] == ',' || text[i] == '-' || text[i] == ' ');
        if (!parted) break;
        code += '.';
        ++i;
    }
    if (code.empty()) return std::nullopt;
    if (groups == 1) return DottedCode(code);
    return code;
}

std::vector<std::string> SearchWords(std::string_view text) {
    std::vector<std::string> words;
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    for (std::size_t i = 0; i < text.size();) {
        while (i < text.size() && blank(text[i])) ++i;
        const std::size_t b = i;
        while (i < text.size() && !blank(text[i])) ++i;
        if (i > b) words.emplace_back(text.substr(b, i - b));
    }
    return words;
}

SearchQuery MakeQuery(const data::Edition& edition, const std::string& text, const SearchOptions& options) {
    SearchQuery query;
    query.codeSearch = IsCodeText(text);
    const unsigned tableOptions = edition.positions.FilterOptions();
    if (query.codeSearch) {
        query.positions = {"symbol", text + "*", tableOptions};
        query.previousCodes = data::FilterQuery{edition.Info().keyPreviousField, text + "*", edition.key.FilterOptions()};
    } else {
        // The options hold for this query only.
        const unsigned descOptions = options.ignoreDiacritics ? tableOptions | data::kFilterIgnoreDiacritics : tableOptions;
        const std::vector<std::string> words = options.eachWord ? SearchWords(text) : std::vector<std::string>();
        if (words.size() < 2) {
            query.positions = {"desc", "*" + text + "*", descOptions};
        } else {
            query.positions = {"desc", "*" + words[0] + "*", descOptions};
            for (std::size_t i = 1; i < words.size(); ++i) query.furtherWords.push_back("*" + words[i] + "*");
        }
    }
    return query;
}

namespace {

// The further words' patterns of a query, folded as the positions' filter
// folds its pattern and the descriptions it compares.
class FurtherWords {
public:
    explicit FurtherWords(const SearchQuery& query)
        : base_((query.positions.options & data::kFilterIgnoreDiacritics) != 0),
          upper_(base_ || (query.positions.options & data::kFilterCaseInsensitive) != 0) {
        for (const std::string& w : query.furtherWords)
            patterns_.emplace_back(base_ ? BaseUpperCase1250(w) : upper_ ? UpperCase1250(w) : w);
    }
    bool Empty() const { return patterns_.empty(); }
    // Whether the description matches every one of them.
    bool In(std::string_view desc) {
        if (base_) {
            folded_ = BaseUpperCase1250(desc);
            desc = folded_;
        }
        for (const data::Pattern& p : patterns_)
            if (!(upper_ && !base_ ? p.MatchesUpper(desc) : p.Matches(desc))) return false;
        return true;
    }

private:
    bool base_, upper_;
    std::vector<data::Pattern> patterns_;
    std::string folded_;
};

// Whether two rows show the same texts.
bool SameTexts(const data::ResultRow& a, const data::ResultRow& b) {
    for (std::size_t i = 0; i < a.columns; ++i)
        if (a.cells[i] != b.cells[i]) return false;
    return true;
}

// Lists the rows a query finds, block by block; returns their number. With
// dropRepeats, a key's row with the texts of a row of block 0 is not listed.
int ListRows(const data::Edition& edition, const SearchQuery& query, SearchSink& sink, bool dropRepeats) {
    const data::Table& positions = edition.positions;
    // The descriptions' field, found once by name, read by column below.
    const int desc = positions.FieldIndex("desc");
    // The stop reaches the matching itself, which at the size of a large
    // classification is most of a search's time.
    const data::StopCheck stop{[&sink] { return sink.Stopped(); }, sink.RowsBetweenStopChecks()};

    // The rows of block 0: all that the query matches, or of those the
    // ones whose description holds the further words too.
    std::vector<std::size_t> rows;
    FurtherWords further(query);
    const bool whole = positions.Select(
        query.positions,
        [&](std::size_t r) {
            if (further.Empty() || further.In(positions.TextAt(desc, r))) rows.push_back(r);
        },
        stop);
    if (!whole || sink.Stopped()) return 0;
    int count = static_cast<int>(rows.size());
    if (!rows.empty()) {
        sink.BeginBlock(0);
        for (const std::size_t r : rows) sink.AddRow(0, r);
    }

    if (query.previousCodes && !sink.Stopped()) {
        const std::vector<std::size_t> first = dropRepeats ? std::move(rows) : std::vector<std::size_t>();
        rows.clear();
        if (!edition.key.Select(*query.previousCodes, [&rows](std::size_t r) { rows.push_back(r); }, stop)) return count;
        if (!first.empty() && !rows.empty()) {
            // The rows of block 0 by their code, each with its place there.
            const FoundRows reader(edition, false);
            const int symbol = positions.FieldIndex("symbol");
            std::unordered_multimap<std::string_view, std::size_t> byCode;
            for (std::size_t i = 0; i < first.size(); ++i) byCode.emplace(positions.TextAt(symbol, first[i]), i);
            std::vector<std::size_t> kept;
            for (const std::size_t r : rows) {
                const data::ResultRow through = reader.RowAt(1, r);
                bool repeat = false;
                const auto [b, e] = byCode.equal_range(through[data::Column::Code]);
                for (auto at = b; at != e && !repeat; ++at)
                    if (SameTexts(reader.RowAt(0, first[at->second]), through)) {
                        repeat = true;
                        sink.AlsoThroughKey(at->second);
                    }
                if (!repeat) kept.push_back(r);
            }
            rows = std::move(kept);
        }
        if (!rows.empty()) {
            count += static_cast<int>(rows.size());
            sink.BeginBlock(1);
            for (const std::size_t r : rows) sink.AddRow(1, r);
        }
    }
    return count;
}

} // namespace

SearchResult RunSearch(const data::Edition& edition, const std::string& text, SearchSink& sink,
                       const SearchOptions& options) {
    SearchResult result;
    if (text.empty()) return result;
    result.ran = true;
    result.text = text;
    result.query = MakeQuery(edition, text, options);
    const bool dropRepeats = !options.exactOnly && !data::KeepsFirstListing(edition.Info());
    result.count = ListRows(edition, result.query, sink, dropRepeats);
    // Nothing found was handed to the sink, so the dotted reading of the
    // text may take its place.
    if (result.count == 0) {
        if (auto dotted = DottedCode(text); dotted && *dotted != text) {
            SearchQuery query = MakeQuery(edition, *dotted, options);
            result.count = ListRows(edition, query, sink, dropRepeats);
            if (result.count > 0) {
                result.text = std::move(*dotted);
                result.query = std::move(query);
            }
        }
    }
    if (result.count == 0 && !options.exactOnly) {
        if (auto code = PastedCode(text); code && *code != text && *code != DottedCode(text)) {
            SearchQuery query = MakeQuery(edition, *code, options);
            result.count = ListRows(edition, query, sink, dropRepeats);
            if (result.count > 0) {
                result.text = std::move(*code);
                result.query = std::move(query);
            }
        }
    }

    result.message = CountMessage(result.count);
    return result;
}

std::string CountMessage(int count) {
    char head[32];
    std::snprintf(head, sizeof head, "Znaleziono %d ", count);
    return head + CountPhrase(count, "rekord");
}

FoundRows::FoundRows(const data::Edition& edition, bool exactOnly)
    : edition_(&edition), symbol_(edition.positions.FieldIndex("symbol")), desc_(edition.positions.FieldIndex("desc")),
      keyCode_(edition.key.FieldIndex(edition.Info().keyCodeField)),
      keyPrevious_(edition.key.FieldIndex(edition.Info().keyPreviousField)),
      keyNote_(edition.Info().keyNoteField ? edition.key.FieldIndex(edition.Info().keyNoteField) : -1),
      columns_(data::ColumnCount(edition.Info(), exactOnly)) {}

std::size_t FoundRows::PreviousCodeSize() const { return edition_->key.Fields()[keyPrevious_].size; }

const ChainBlock* FoundRows::Chain(int block) const {
    for (const auto& chain : chains_)
        if (chain->block == block) return chain.get();
    return nullptr;
}

data::ResultRow FoundRows::RowOf(std::size_t i, bool lookups) const {
    return RowAt(rows_[i].block, rows_[i].row, lookups);
}

data::ResultRow FoundRows::RowAt(int block, std::size_t row, bool lookups) const {
    using data::Column;
    data::ResultRow r;
    r.columns = columns_;
    const bool notes = columns_ > data::Index(Column::Note);
    if (notes) lookups = true; // the note follows the pair
    if (const ChainBlock* chain = IsChainBlock(block) ? Chain(block) : nullptr) {
        // The edition's pair the chain led to, with the chain's note.
        const ChainBlock::Row& link = chain->rows[row];
        data::ResultRow r = RowAt(1, link.key, lookups);
        if (r.columns > data::Index(data::Column::Note)) r[data::Column::Note] = link.note;
        return r;
    }
    if (block != 1) { // the positions' rows: block 0 and the further block
        r[Column::Code] = edition_->positions.TextAt(symbol_, row);
        if (lookups) r[Column::PreviousCode] = LookupText(edition_->key, keyCode_, r[Column::Code], keyPrevious_);
        r[Column::Description] = edition_->positions.TextAt(desc_, row);
    } else {
        r[Column::Code] = edition_->key.TextAt(keyCode_, row);
        r[Column::PreviousCode] = edition_->key.TextAt(keyPrevious_, row);
        r[Column::Description] = LookupText(edition_->positions, symbol_, r[Column::Code], desc_);
    }
    if (notes) {
        const int pair = block == 1 ? static_cast<int>(row) : edition_->key.LookupRow(keyCode_, r[Column::Code]);
        const std::string_view stored =
            pair >= 0 && keyNote_ >= 0 ? edition_->key.TextAt(keyNote_, static_cast<std::size_t>(pair)) : std::string_view();
        r[Column::Note] = data::PairNote(stored, r[Column::PreviousCode]);
    }
    return r;
}

MatchMarker::MatchMarker(const SearchQuery& query) {
    if (query.positions.pattern.empty()) return;
    active_ = true;
    codeSearch_ = query.codeSearch;
    // The fold of the filters: upper case, and base letters where the
    // query asked for them. The stars at either end of a pattern take
    // nothing in a match found (see Pattern::Find).
    ignoreDiacritics_ = (query.positions.options & data::kFilterIgnoreDiacritics) != 0;
    auto add = [this](std::string_view pattern) {
        patterns_.emplace_back(ignoreDiacritics_ ? BaseUpperCase1250(pattern) : UpperCase1250(pattern));
    };
    add(query.positions.pattern);
    for (const std::string& w : query.furtherWords) add(w);
}

std::optional<data::Pattern::Range> MatchMarker::Range(data::Column column, std::string_view cellText) const {
    if (!active_ || data::SpecOf(column).code != codeSearch_) return std::nullopt;
    const std::string folded = ignoreDiacritics_ ? BaseUpperCase1250(cellText) : UpperCase1250(cellText);
    // The leftmost match of any of the patterns; of two at one place, the longer.
    std::optional<data::Pattern::Range> best;
    for (const data::Pattern& p : patterns_) {
        const auto range = p.Find(folded, codeSearch_);
        if (!range || range->end == range->begin) continue;
        if (!best || range->begin < best->begin || (range->begin == best->begin && range->end > best->end)) best = range;
    }
    return best;
}

} // namespace taksor::search

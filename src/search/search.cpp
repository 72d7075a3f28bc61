#include "search.h"

#include "common/countphrase.h"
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

std::string Quote(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

namespace {

// "%-12s %-16s %s" into a line that is reused from row to row.
void FormatReportLine(std::string& line, std::string_view code2008, std::string_view code2004,
                      std::string_view desc) {
    // Widths count bytes, which are characters in code page 1250.
    line.assign(code2008);
    if (code2008.size() < 12) line.append(12 - code2008.size(), ' ');
    line += ' ';
    line += code2004;
    if (code2004.size() < 16) line.append(16 - code2004.size(), ' ');
    line += ' ';
    line += desc;
}

} // namespace

std::string ReportLine(const std::string& code2008, const std::string& code2004, const std::string& desc) {
    std::string line;
    FormatReportLine(line, code2008, code2004, desc);
    return line;
}

const std::string& HeaderLine() {
    static const std::string line = ReportLine("2008", "2004", "grupowanie");
    return line;
}

const std::string& RuleLine() {
    static const std::string line(40, '-');
    return line;
}

namespace {

// The fields a search reads, found once by name; the loops read them by
// column. The texts of a row go to the sink from buffers that keep their
// room from row to row.
struct Row {
    std::string code2008, code2004, desc, line;

    void Send(SearchSink& sink) {
        FormatReportLine(line, code2008, code2004, desc);
        sink.AddReportLine(line);
        sink.AddResultRow(code2008, code2004, desc);
    }
};

// The lookups of Lookup2004Code and LookupDescription: the result field of
// the first row whose key is the code, the empty text for none or NULL.
std::string_view LookupText(const data::Table& table, int keyField, std::string_view code, int resultField) {
    const int r = table.LookupRow(keyField, code);
    return r < 0 ? std::string_view() : table.TextAt(resultField, static_cast<std::size_t>(r));
}

} // namespace

SearchResult RunSearch(data::Table& vt1, data::Table& vt2, const std::string& text, SearchSink& sink,
                       const SearchOptions& options) {
    SearchResult result;
    if (text.empty()) return result;
    result.ran = true;
    const bool symbolSearch = text[0] >= '0' && text[0] <= '9';
    const int symbol = vt1.FieldIndex("symbol"), desc = vt1.FieldIndex("desc");
    const int n8 = vt2.FieldIndex("n8"), n4 = vt2.FieldIndex("n4");
    Row row;

    // Block 1 looks up in the whole of vt2, which the previous code search
    // may have left filtered.
    vt2.SetFiltered(false);
    vt1.SetFilter(symbolSearch ? "symbol = " + Quote(text + "*") : "desc = " + Quote("*" + text + "*"));
    {
        // The option holds for this filter only.
        const unsigned before = vt1.FilterOptions();
        if (options.ignoreDiacritics && !symbolSearch) vt1.SetFilterOptions(before | data::foIgnoreDiacritics);
        struct Restore {
            data::Table& t;
            unsigned options;
            ~Restore() { t.SetFilterOptions(options); }
        } restore{vt1, before};
        vt1.SetFiltered(true);
    }
    const int count1 = vt1.RecordCount();
    if (count1 > 0) {
        result.count = count1;
        vt1.First();
        sink.AddReportLine(HeaderLine());
        sink.AddReportLine(RuleLine());
        for (int i = 0; i < count1; ++i) {
            row.code2008.assign(vt1.FieldView(symbol));
            row.code2004.assign(LookupText(vt2, n8, row.code2008, n4));
            row.desc.assign(vt1.FieldView(desc));
            row.Send(sink);
            vt1.Next();
        }
    }
    vt1.SetFiltered(false);

    if (symbolSearch) {
        vt2.SetFilter("n4 = " + Quote(text + "*"));
        vt2.SetFiltered(true);
        const int count2 = vt2.RecordCount();
        if (count2 > 0) {
            result.count += count2;
            vt2.First();
            sink.AddReportLine("");
            sink.AddReportLine(HeaderLine());
            sink.AddReportLine(RuleLine());
            for (int i = 0; i < count2; ++i) {
                row.code2008.assign(vt2.FieldView(n8));
                row.desc.assign(LookupText(vt1, symbol, row.code2008, desc));
                row.code2004.assign(vt2.FieldView(n4));
                row.Send(sink);
                vt2.Next();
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

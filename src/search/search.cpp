#include "search.h"

#include "common/countphrase.h"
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

std::string ReportLine(const std::string& code2008, const std::string& code2004, const std::string& desc) {
    // Widths count bytes, which are characters in code page 1250.
    std::string line = code2008;
    if (line.size() < 12) line.append(12 - line.size(), ' ');
    line += ' ';
    line += code2004;
    if (code2004.size() < 16) line.append(16 - code2004.size(), ' ');
    line += ' ';
    line += desc;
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

std::string Lookup2004Code(data::Table& vt2, const std::string& code) {
    return vt2.Lookup("n8", code, "n4").value_or(std::string());
}

std::string LookupDescription(data::Table& vt1, const std::string& code) {
    return vt1.Lookup("symbol", code, "desc").value_or(std::string());
}

} // namespace

SearchResult RunSearch(data::Table& vt1, data::Table& vt2, const std::string& text, SearchSink& sink) {
    SearchResult result;
    if (text.empty()) return result;
    result.ran = true;
    const bool symbolSearch = text[0] >= '0' && text[0] <= '9';

    // Block 1 looks up in the whole of vt2, which the previous code search
    // may have left filtered.
    vt2.SetFiltered(false);
    vt1.SetFilter(symbolSearch ? "symbol = " + Quote(text + "*") : "desc = " + Quote("*" + text + "*"));
    vt1.SetFiltered(true);
    const int count1 = vt1.RecordCount();
    if (count1 > 0) {
        result.count = count1;
        vt1.First();
        sink.AddReportLine(HeaderLine());
        sink.AddReportLine(RuleLine());
        for (int i = 0; i < count1; ++i) {
            const std::string code = vt1.FieldText("symbol");
            const std::string c2004 = Lookup2004Code(vt2, code);
            const std::string desc = vt1.FieldText("desc");
            sink.AddReportLine(ReportLine(code, c2004, desc));
            sink.AddResultRow(code, c2004, desc);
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
                const std::string code = vt2.FieldText("n8");
                const std::string desc = LookupDescription(vt1, code);
                const std::string c2004 = vt2.FieldText("n4");
                sink.AddReportLine(ReportLine(code, c2004, desc));
                sink.AddResultRow(code, c2004, desc);
                vt2.Next();
            }
        }
    }

    char head[32];
    std::snprintf(head, sizeof head, "Znaleziono %d ", result.count);
    result.message = head + CountPhrase(result.count, "rekord");
    return result;
}

} // namespace taksor::search

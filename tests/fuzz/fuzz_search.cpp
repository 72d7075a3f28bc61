// The search command on the built-in tables, checked against a plain
// reading of its rules: a text beginning with a digit lists the codes that
// begin with it (block 1) and the 2004 codes that begin with it (block 2),
// any other text the descriptions that hold it; "*" and "%" match any run,
// "_" any one character, without regard to case.
#include "common/cp1250.h"
#include "data/builtin.h"
#include "fuzz_check.h"
#include "search/search.h"

#include <array>
#include <unordered_map>

using namespace taksor;
using fuzz::RefUpper;

namespace {

struct Recorder : search::SearchSink {
    std::vector<std::string> lines;
    std::vector<std::array<std::string, 3>> rows;
    void AddReportLine(const std::string& line) override { lines.push_back(line); }
    void AddResultRow(const std::string& a, const std::string& b, const std::string& c) override {
        rows.push_back({a, b, c});
    }
};

struct Row { std::string a, b, upper; }; // upper: the text that the search matches, in capitals

struct Data {
    data::BuiltinTables tables;
    std::vector<Row> codes, descs, codes2004;                // vt1 by symbol, vt1 by desc, vt2 (n8, n4)
    std::unordered_map<std::string, std::string> first2004; // n8 -> its first n4
    std::unordered_map<std::string, std::string> descOf;    // symbol -> desc
    Data() {
        tables.vt1.Open();
        tables.vt2.Open();
        for (tables.vt1.First(); !tables.vt1.Eof(); tables.vt1.Next()) {
            const std::string symbol = tables.vt1.FieldText("symbol"), desc = tables.vt1.FieldText("desc");
            codes.push_back({symbol, desc, RefUpper(symbol)});
            descs.push_back({symbol, desc, RefUpper(desc)});
            descOf.emplace(symbol, desc);
        }
        for (tables.vt2.First(); !tables.vt2.Eof(); tables.vt2.Next()) {
            const std::string n8 = tables.vt2.FieldText("n8"), n4 = tables.vt2.FieldText("n4");
            codes2004.push_back({n8, n4, RefUpper(n4)});
            first2004.emplace(n8, n4);
        }
    }
};

// A pattern as the pieces between its stars: a text matches when the first
// piece stands at its start (unless the pattern begins with a star), the
// last at its end (unless it ends with one), and the others in order
// between them, each taken at its leftmost place.
class Pieces {
public:
    explicit Pieces(std::string_view p) {
        auto star = [](char c) { return c == '*' || c == '%'; };
        std::size_t i = 0;
        for (;;) {
            std::size_t j = i;
            while (j < p.size() && !star(p[j])) ++j;
            pieces_.push_back(p.substr(i, j - i));
            if (j == p.size()) break;
            while (j < p.size() && star(p[j])) ++j;
            i = j;
            if (i == p.size()) {
                pieces_.push_back({});
                break;
            }
        }
    }
    bool Match(std::string_view t) const {
        if (pieces_.size() == 1) return t.size() == pieces_[0].size() && Fits(t, pieces_[0]);
        const std::string_view head = pieces_.front(), tail = pieces_.back();
        if (t.size() < head.size() + tail.size() || !Fits(t, head) || !Fits(t.substr(t.size() - tail.size()), tail))
            return false;
        std::size_t at = head.size();
        const std::size_t end = t.size() - tail.size();
        for (std::size_t k = 1; k + 1 < pieces_.size(); ++k) {
            const std::string_view piece = pieces_[k];
            while (at + piece.size() <= end && !Fits(t.substr(at), piece)) ++at;
            if (at + piece.size() > end) return false;
            at += piece.size();
        }
        return true;
    }

private:
    static bool Fits(std::string_view at, std::string_view piece) {
        for (std::size_t i = 0; i < piece.size(); ++i)
            if (piece[i] != '_' && piece[i] != at[i]) return false;
        return true;
    }
    std::vector<std::string_view> pieces_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* raw, std::size_t size) {
    static Data d;
    const std::string text = search::TrimSearchText(std::string_view(reinterpret_cast<const char*>(raw), size));
    Recorder out;
    const auto r = search::RunSearch(d.tables.vt1, d.tables.vt2, text, out);
    FUZZ_CHECK(!d.tables.vt1.Filtered(), "vt1 left filtered");
    if (text.empty()) {
        FUZZ_CHECK(!r.ran && out.lines.empty() && out.rows.empty(), "an empty text searched");
        return 0;
    }
    FUZZ_CHECK(r.ran && r.count == static_cast<int>(out.rows.size()), "count %d, %zu rows", r.count, out.rows.size());
    FUZZ_CHECK(r.message.starts_with("Znaleziono " + std::to_string(r.count) + " "), "message");

    // The rows the rules give, in order.
    const bool code = text[0] >= '0' && text[0] <= '9';
    const std::string upper = RefUpper(code ? text + "*" : "*" + text + "*");
    const Pieces p(upper);
    std::vector<std::array<std::string, 3>> want;
    for (const Row& row : code ? d.codes : d.descs)
        if (p.Match(row.upper)) {
            const auto c = d.first2004.find(row.a);
            want.push_back({row.a, c == d.first2004.end() ? std::string() : c->second, row.b});
        }
    const std::size_t block1 = want.size();
    if (code) {
        FUZZ_CHECK(d.tables.vt2.Filtered(), "vt2 not filtered after a code search");
        for (const Row& row : d.codes2004)
            if (p.Match(row.upper)) {
                const auto desc = d.descOf.find(row.a);
                want.push_back({row.a, row.b, desc == d.descOf.end() ? std::string() : desc->second});
            }
    }
    FUZZ_CHECK(out.rows == want, "%zu rows, the rules give %zu for '%s'", out.rows.size(), want.size(),
               cp1250::ToUtf8(text).c_str());

    // Report: a header and a rule before each block, an empty line between.
    const std::size_t block2 = want.size() - block1;
    const std::size_t lines = (block1 ? block1 + 2 : 0) + (block2 ? block2 + 3 : 0);
    FUZZ_CHECK(out.lines.size() == lines, "%zu report lines, expected %zu", out.lines.size(), lines);
    return 0;
}

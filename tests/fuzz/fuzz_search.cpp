// The search command on the built-in tables, checked against a plain
// reading of its rules: a text beginning with a digit lists the codes that
// begin with it (block 1) and the 2004 codes that begin with it (block 2),
// any other text the descriptions that hold it; "*" and "%" match any run,
// "_" any one character, without regard to case. A code text that finds
// nothing is searched again with commas as dots, or, when it is 3 to 7
// digits (or "_") with nothing but stars after them, as those digits cut
// into the code's groups of two. With the option to take each word apart,
// a description text of several words finds the descriptions that hold
// every word.
#include "common/cp1250.h"
#include "data/builtin.h"
#include "fuzz_check.h"
#include "search/search.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>

using namespace taksor;
using fuzz::RefUpper;

namespace {

struct Row { std::string a, b, upper; }; // upper: the text that the search matches, in capitals

struct Data {
    data::BuiltinEdition tables;
    std::vector<Row> codes, descs, codes2004;                // positions by symbol, by desc, the key (n8, n4)
    std::unordered_map<std::string, std::string> first2004; // n8 -> its first n4
    std::unordered_map<std::string, std::string> descOf;    // symbol -> desc
    Data() {
        const data::Table& p = tables.positions;
        for (std::size_t r = 0; r < p.RowCount(); ++r) {
            const std::string symbol(p.TextAt(p.FieldIndex("symbol"), r)), desc(p.TextAt(p.FieldIndex("desc"), r));
            codes.push_back({symbol, desc, RefUpper(symbol)});
            descs.push_back({symbol, desc, RefUpper(desc)});
            descOf.emplace(symbol, desc);
        }
        const data::Table& k = tables.key;
        for (std::size_t r = 0; r < k.RowCount(); ++r) {
            const std::string n8(k.TextAt(k.FieldIndex("n8"), r)), n4(k.TextAt(k.FieldIndex("n4"), r));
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

// Compares each row the search hands over with the next one expected, as
// it comes, and notes where each block begins (block, rows before it).
struct Checker : search::SearchSink {
    using Expected = std::array<const std::string*, 3>;
    std::vector<Expected> want;
    std::size_t rows = 0;
    std::vector<std::pair<int, std::size_t>> blocks;
    explicit Checker(const data::Edition& edition) : reader(edition) {}
    search::FoundRows reader;
    void BeginBlock(int block) override { blocks.emplace_back(block, rows); }
    void AddRow(int block, std::size_t row) override {
        const data::ResultRow cells = reader.RowAt(block, row);
        const std::string a(cells[data::Column::Code]), b(cells[data::Column::PreviousCode]),
            c(cells[data::Column::Description]);
        FUZZ_CHECK(rows < want.size(), "row %zu ('%s') beyond the %zu the rules give", rows + 1, a.c_str(), want.size());
        const Expected& e = want[rows++];
        FUZZ_CHECK(a == *e[0] && b == *e[1] && c == *e[2], "row %zu is ('%s', '%s'), the rules give ('%s', '%s')", rows,
                   a.c_str(), b.c_str(), e[0]->c_str(), e[1]->c_str());
    }
};

// The code that a code text finding nothing is searched as, if another.
std::string Regrouped(const std::string& text) {
    if (text.find(',') != std::string::npos) {
        std::string dotted = text;
        std::replace(dotted.begin(), dotted.end(), ',', '.');
        return dotted;
    }
    const std::size_t end = text.find_last_not_of("*%") + 1;
    const std::string digits = text.substr(0, end);
    if (digits.size() < 3 || digits.size() > 7 || digits.find_first_not_of("0123456789_") != std::string::npos)
        return text;
    std::string code = digits.substr(0, 2);
    for (std::size_t at = 2; at < digits.size(); at += 2) code += "." + digits.substr(at, 2);
    return code + text.substr(end);
}

// The words of a text, between blanks and control characters.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : text + " ") {
        if (static_cast<unsigned char>(c) > 32) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

// The rows the rules give for a trimmed, non-empty text, in order; the
// number of those in block 1.
std::size_t Expect(const Data& d, const std::string& text, bool eachWord, std::vector<Checker::Expected>& want) {
    static const std::string none;
    const bool code = text[0] >= '0' && text[0] <= '9';
    std::vector<std::string> patterns;
    if (code || !eachWord) patterns.push_back(RefUpper(code ? text + "*" : "*" + text + "*"));
    else
        for (const std::string& w : Words(text)) patterns.push_back(RefUpper("*" + w + "*"));
    std::vector<Pieces> pieces(patterns.begin(), patterns.end()); // views into patterns
    auto matches = [&pieces](const std::string& upper) {
        return std::all_of(pieces.begin(), pieces.end(), [&upper](const Pieces& p) { return p.Match(upper); });
    };
    for (const Row& row : code ? d.codes : d.descs)
        if (matches(row.upper)) {
            const auto c = d.first2004.find(row.a);
            want.push_back({&row.a, c == d.first2004.end() ? &none : &c->second, &row.b});
        }
    const std::size_t block1 = want.size();
    if (code)
        for (const Row& row : d.codes2004)
            if (matches(row.upper)) {
                const auto desc = d.descOf.find(row.a);
                want.push_back({&row.a, &row.b, desc == d.descOf.end() ? &none : &desc->second});
            }
    return block1;
}

void Check(Data& d, const std::string& text, bool eachWord) {
    Checker out(d.tables);
    std::size_t block1 = 0;
    bool regrouped = false;
    if (!text.empty()) {
        block1 = Expect(d, text, eachWord, out.want);
        const bool code = text[0] >= '0' && text[0] <= '9';
        if (code && out.want.empty() && Regrouped(text) != text) {
            block1 = Expect(d, Regrouped(text), eachWord, out.want);
            regrouped = !out.want.empty();
        }
    }
    const std::size_t block2 = out.want.size() - block1;

    search::SearchOptions options;
    options.eachWord = eachWord;
    // The rules above are the exact search's: a text that carries a code is
    // not read as that code (fuzz_wordforms covers what comes without it).
    options.exactOnly = true;
    const auto r = search::RunSearch(d.tables, text, out, options);
    if (text.empty()) {
        FUZZ_CHECK(!r.ran && out.blocks.empty() && out.rows == 0, "an empty text searched");
        return;
    }
    const bool code = text[0] >= '0' && text[0] <= '9';
    FUZZ_CHECK(code == r.query.previousCodes.has_value(), "a code search without the key's query, or another with it");
    FUZZ_CHECK(out.rows == out.want.size(), "%zu rows, the rules give %zu for '%s'%s", out.rows, out.want.size(),
               cp1250::ToUtf8(text).c_str(), eachWord ? " (each word)" : "");
    FUZZ_CHECK(r.ran && r.count == static_cast<int>(out.rows), "count %d, %zu rows", r.count, out.rows);
    FUZZ_CHECK(r.message.starts_with("Znaleziono " + std::to_string(r.count) + " "), "message");
    FUZZ_CHECK(r.text == (regrouped ? Regrouped(text) : text), "searched as '%s'", r.text.c_str());
    // Each block that has rows is begun before its first row.
    std::vector<std::pair<int, std::size_t>> blocks;
    if (block1) blocks.emplace_back(0, 0);
    if (block2) blocks.emplace_back(1, block1);
    FUZZ_CHECK(out.blocks == blocks, "%zu blocks begun, expected %zu", out.blocks.size(), blocks.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* raw, std::size_t size) {
    static Data d;
    const std::string text = search::TrimSearchText(std::string_view(reinterpret_cast<const char*>(raw), size));
    Check(d, text, false);
    // Taking each word apart changes only description texts of two words or more.
    Check(d, text, true);
    return 0;
}

// The filter expression parser and the pattern match, checked against a
// reference parser and a plain backtracking matcher, on a small table built
// from the input; lookups are checked against a walk in stored order, and
// a query stopped part-way gives the first of the rows it gives whole.
//
// Input: one byte of options, then the pattern (or, in raw mode, the whole
// expression) up to the first byte 0, then the rows' texts separated by
// byte 0.
#include "data/image.h"
#include "data/table.h"
#include "fuzz_check.h"

#include <algorithm>
#include <optional>

using namespace taksor::data;
using taksor::fuzz::RefMatcher;
using taksor::fuzz::RefUpper;

namespace {

const std::vector<FieldDef>& Fields() {
    static const std::vector<FieldDef> fields = {{"id", FieldType::Integer, 0}, {"Desc_1", FieldType::String, 8192}};
    return fields;
}

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

struct RefFilter {
    bool all = false;       // an empty or blank expression
    std::string error;      // the message, when ill-formed
    std::string value;      // the literal's value
};

// The expression grammar as written: blanks, a name, blanks, "=", blanks,
// a literal with doubled apostrophes, blanks.
RefFilter RefParse(std::string_view e) {
    RefFilter r;
    std::size_t i = 0;
    auto blanks = [&] { while (i < e.size() && Blank(e[i])) ++i; };
    blanks();
    if (i == e.size()) {
        r.all = true;
        return r;
    }
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const std::string illegal = "Illegal filter expression";
    if (!letter(e[i])) return {false, illegal, {}};
    const std::size_t nameStart = i;
    while (i < e.size() && (letter(e[i]) || digit(e[i]))) ++i;
    const std::string name(e.substr(nameStart, i - nameStart));
    blanks();
    if (i == e.size() || e[i] != '=') return {false, illegal, {}};
    ++i;
    blanks();
    if (i == e.size() || e[i] != '\'') return {false, illegal, {}};
    ++i;
    for (;;) {
        if (i == e.size()) return {false, illegal, {}};
        if (e[i] == '\'') {
            if (i + 1 < e.size() && e[i + 1] == '\'') {
                r.value += '\'';
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        r.value += e[i++];
    }
    blanks();
    if (i != e.size()) return {false, illegal, {}};
    if (RefUpper(name) != "DESC_1" && RefUpper(name) != "ID") return {false, "Field " + name + " not found", {}};
    if (RefUpper(name) == "ID") return {false, "integer field", {}}; // not built below
    return r;
}

std::string Quote(std::string_view v) {
    std::string out = "'";
    for (char c : v) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    taksor::fuzz::Input in(data, size);
    const std::uint8_t opt = in.Byte();
    const bool noCase = opt & 1;
    const bool exact = opt & 2;
    const bool raw = opt & 4;
    const bool lastNull = opt & 8;
    const std::string pattern(in.Until('\0'));
    std::vector<std::string> texts;
    while (!in.Rest().empty() && texts.size() < 64) texts.emplace_back(in.Until('\0'));

    // The table: id 0, 1, 2 ... and the texts (the last one NULL if asked).
    ImageWriter w(kImageVersion, Fields());
    for (std::size_t r = 0; r < texts.size(); ++r)
        w.AddRecord({ImageWriter::Integer(static_cast<std::int32_t>(r)),
                     lastNull && r + 1 == texts.size() ? std::nullopt : ImageWriter::Text(texts[r])});
    const auto image = w.Finish();
    Table t("vtf", Fields(), (noCase ? kFilterCaseInsensitive : 0u) | (exact ? kFilterNoPartialCompare : 0u));
    t.LoadFromImage(image);
    const int rows = static_cast<int>(texts.size());

    // The expression: the pattern quoted, with blanks and letter case from
    // the options byte, or the raw bytes.
    std::string expression;
    if (raw) {
        expression = pattern;
    } else {
        static const char* const blanks[] = {"", " ", "\t", "\r\n "};
        expression = std::string(blanks[(opt >> 4) & 3]) + ((opt & 0x40) ? "dEsC_1" : "desc_1") +
                     blanks[(opt >> 6) & 3] + "=" + blanks[(opt >> 5) & 3] + Quote(pattern) + blanks[(opt >> 4) & 3];
    }
    const RefFilter ref = RefParse(expression);
    if (ref.error == "integer field") return 0;

    std::optional<FilterQuery> query;
    try {
        query = t.ParseFilter(expression);
    } catch (const TableError& e) {
        FUZZ_CHECK(!ref.error.empty() && ref.error == e.what(), "refused: '%s', reference: '%s'", e.what(),
                   ref.error.c_str());
        FUZZ_CHECK(static_cast<int>(t.RowCount()) == rows, "a refused filter changed the table");
        return 0;
    }
    FUZZ_CHECK(query.has_value() != ref.all, "a blank expression read as a query, or a query as blank");
    FUZZ_CHECK(ref.error.empty(), "accepted, reference refuses: %s", ref.error.c_str());
    FUZZ_CHECK(raw || ref.value == pattern, "the literal does not give back the pattern");

    // Which rows must pass, in stored order.
    std::vector<int> expected;
    RefMatcher matcher;
    const std::string p = noCase ? RefUpper(ref.value) : ref.value;
    bool checked = true;
    for (int r = 0; r < rows; ++r) {
        if (ref.all) {
            expected.push_back(r);
            continue;
        }
        if (lastNull && r + 1 == rows) continue; // NULL passes no pattern
        const std::string v = noCase ? RefUpper(texts[r]) : texts[r];
        const std::string text = v.substr(0, std::min(v.find('\0'), std::size_t(8192)));
        bool pass;
        if (exact) pass = text == p;
        else if ((text.size() + 1) * (p.size() + 1) <= (1u << 22)) pass = matcher.Match(text, p);
        else {
            checked = false;
            continue;
        }
        if (pass) expected.push_back(r);
    }
    const int id = t.FieldIndex("id");
    auto select = [&](const StopCheck& stop, bool* whole = nullptr) {
        std::vector<int> rowsGot;
        bool all = true;
        if (query) all = t.Select(*query, [&](std::size_t r) { rowsGot.push_back(t.IntegerAt(id, r)); }, stop);
        else
            for (int r = 0; r < rows; ++r) rowsGot.push_back(r);
        if (whole) *whole = all;
        return rowsGot;
    };
    const std::vector<int> got = select({});
    FUZZ_CHECK(select({}) == got, "the same query selects other rows the second time");
    // Stopped after a few questions: the first of the rows, in order.
    int asked = 0;
    const int answerAt = 1 + (opt >> 4) % 4;
    bool whole = true;
    const std::vector<int> part = select({[&] { return ++asked >= answerAt; }, 1u + (opt & 0x30) / 16}, &whole);
    FUZZ_CHECK(part.size() <= got.size() && std::equal(part.begin(), part.end(), got.begin()),
               "a stopped query gives %zu rows that do not begin its %zu", part.size(), got.size());
    FUZZ_CHECK(!whole || part == got, "a query told to stop says it ended whole with %zu of %zu rows", part.size(),
               got.size());
    if (checked) {
        FUZZ_CHECK(got == expected, "%zu rows pass, reference %zu (pattern '%s')", got.size(), expected.size(),
                   p.c_str());
    }

    // Lookups see every row, whatever was selected, and take the first
    // exact match; twice over, each after the others.
    std::vector<std::string> keys(texts.begin(), texts.begin() + std::min<std::size_t>(texts.size(), 4));
    keys.push_back(ref.value);
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::string& key : keys) {
            std::optional<std::string> want;
            for (int r = 0; r < rows && !want; ++r) {
                if (lastNull && r + 1 == rows) continue;
                if (texts[r].substr(0, 8192) == key) want = std::to_string(r);
            }
            const auto found = t.Lookup("DESC_1", key, "id");
            FUZZ_CHECK(found == want, "lookup of '%s' gives %s, expected %s", key.c_str(),
                       found ? found->c_str() : "null", want ? want->c_str() : "null");
        }
    }
    FUZZ_CHECK(static_cast<int>(t.RowCount()) == rows, "the table shows %zu of %d rows", t.RowCount(), rows);
    return 0;
}

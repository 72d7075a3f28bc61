#include "wordforms.h"

#include "common/cp1250.h"
#include "data/edition.h"
#include "data/pattern.h"
#include "data/table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace taksor::wordforms {

namespace {

// Letters of code page 1250: ASCII's, and the code page's letters above 127.
bool IsLetter(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    if (c >= 0xC0) return c != 0xD7 && c != 0xF7;
    switch (c) {
    case 0x8A: case 0x8C: case 0x8D: case 0x8E: case 0x8F: case 0x9A: case 0x9C: case 0x9D: case 0x9E:
    case 0x9F: case 0xA3: case 0xA5: case 0xAA: case 0xAF: case 0xB3: case 0xB9: case 0xBA: case 0xBC:
    case 0xBE: case 0xBF:
        return true;
    default:
        return false;
    }
}

// The small letter of an upper-case letter of code page 1250.
unsigned char Lower(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A: case 0x8C: case 0x8D: case 0x8E: case 0x8F: return static_cast<unsigned char>(c + 16);
    case 0xA3: return 0xB3;
    case 0xA5: return 0xB9;
    case 0xAA: return 0xBA;
    case 0xAF: return 0xBF;
    case 0xBC: return 0xBE;
    default: return c;
    }
}

std::string LowerText(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(Lower(static_cast<unsigned char>(c)));
    return out;
}

std::size_t CommonStart(std::string_view a, std::string_view b) {
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
    return n;
}

// Two words of one stem: a common beginning of six letters or more, after
// which neither goes on for more than four ("notariusz" and "notarialny",
// "księgowość" and "księgowy", "parking" and "parkingowy"); or of five,
// where one of them ends there but for a letter at most, as a noun's
// lemma does beside its adjective ("drewno" and "drewniany", "metal" and
// "metalowy"). Shorter beginnings join too many words that are not kin
// ("mleko" and "mleczarnia" stay apart, as do "kasza" and "kaszel").
bool SameStem(std::string_view a, std::string_view b) {
    const std::size_t n = CommonStart(a, b);
    if (n < 5 || a.size() - n > 4 || b.size() - n > 4) return false;
    return n >= 6 || std::min(a.size(), b.size()) - n <= 1;
}

// The weight of a way of matching, in hundredths.
int Factor(Why why) {
    switch (why) {
    case Why::kTyped: return 100;
    case Why::kForm: return 85;
    case Why::kRelated: return 70;
    case Why::kCorrected: return 60;
    case Why::kPart: return 50;
    }
    return 0;
}

} // namespace

std::vector<WordSpan> WordSpans(std::string_view text) {
    std::vector<WordSpan> spans;
    for (std::size_t i = 0; i < text.size();) {
        while (i < text.size() && !IsLetter(static_cast<unsigned char>(text[i]))) ++i;
        const std::size_t b = i;
        while (i < text.size() && IsLetter(static_cast<unsigned char>(text[i]))) ++i;
        if (i > b) spans.push_back({b, i});
    }
    return spans;
}

int EditDistance(std::string_view a, std::string_view b, int limit) {
    const std::size_t n = a.size(), m = b.size();
    if ((n > m ? n - m : m - n) > static_cast<std::size_t>(limit)) return limit + 1;
    // Three rows of the table: two back (for a swap), the last, this one;
    // on the stack for words of everyday length.
    constexpr std::size_t kShort = 64;
    int rows[3][kShort + 1];
    std::vector<int> heap;
    int* prev2 = rows[0];
    int* prev = rows[1];
    int* cur = rows[2];
    if (m > kShort) {
        heap.resize(3 * (m + 1));
        prev2 = heap.data();
        prev = prev2 + m + 1;
        cur = prev + m + 1;
    }
    for (std::size_t j = 0; j <= m; ++j) prev[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= n; ++i) {
        cur[0] = static_cast<int>(i);
        int best = cur[0];
        for (std::size_t j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int v = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) v = std::min(v, prev2[j - 2] + 1);
            cur[j] = v;
            best = std::min(best, v);
        }
        if (best > limit) return limit + 1;
        int* const old = prev2;
        prev2 = prev;
        prev = cur;
        cur = old;
    }
    return std::min(prev[m], limit + 1);
}

bool IsFunctionWord(std::string_view w) {
    // Prepositions and conjunctions (upper case, code page 1250).
    static const char* const kWords[] = {"A",    "I",    "O",   "U",    "W",    "Z",     "ZE",  "WE",   "NA",
                                         "DO",   "OD",   "PO",  "ZA",   "DLA",  "LUB",   "ORAZ", "BEZ", "PRZY",
                                         "PRZEZ", "POD", "NAD", "ALBO", "ANI",  "ICH",   "JAK", "NP",   "ITP",
                                         "TYM",  "TYCH", "TO",  "SI\xCA", "ZA\x8C"};
    for (const char* k : kWords)
        if (w == k) return true;
    return false;
}

void Lexicon::Lemmas(std::string_view form, std::vector<std::string_view>& out) const {
    std::size_t from = 0;
    LemmasFrom(form, from, out);
}

void Lexicon::LemmasFrom(std::string_view form, std::size_t& from, std::vector<std::string_view>& out) const {
    if (text_.empty() || form.empty()) return;
    // The lines' starts, found once: then each step of the halving is one
    // comparison.
    std::call_once(lines_->once, [this] {
        for (std::size_t at = 0; at < text_.size();) {
            lines_->starts.push_back(static_cast<std::uint32_t>(at));
            const void* nl = std::memchr(text_.data() + at, '\n', text_.size() - at);
            at = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - text_.data()) + 1 : text_.size();
        }
    });
    const std::vector<std::uint32_t>& starts = lines_->starts;
    auto line = [&](std::size_t i) {
        const std::size_t b = starts[i], e = i + 1 < starts.size() ? starts[i + 1] - 1 : text_.size();
        return text_.substr(b, e - b);
    };
    auto formOf = [](std::string_view l) { return l.substr(0, std::min(l.find('\t'), l.size())); };
    // From where the last form was found: ahead by doubling steps, then
    // halving between the last two.
    std::size_t lo = std::min(from, starts.size()), hi = starts.size();
    for (std::size_t step = 1; lo + step < hi; step *= 2) {
        if (!(formOf(line(lo + step)) < form)) {
            hi = lo + step + 1;
            break;
        }
        lo += step;
    }
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (formOf(line(mid)) < form) lo = mid + 1;
        else hi = mid;
    }
    from = lo;
    for (; lo < starts.size(); ++lo) {
        const std::string_view l = line(lo);
        const std::size_t tab = l.find('\t');
        if (tab == std::string_view::npos || l.substr(0, tab) != form) break;
        out.push_back(l.substr(tab + 1));
    }
}

void Lexicon::LemmasByScanning(std::string_view form, std::vector<std::string_view>& out) const {
    if (text_.empty() || form.empty()) return;
    // The first line whose form is not below the one asked for, by halving
    // over the bytes: each step goes to the start of the line at the middle.
    std::size_t lo = 0, hi = text_.size();
    auto lineStart = [this](std::size_t at) {
        const std::size_t nl = at == 0 ? std::string_view::npos : text_.rfind('\n', at - 1);
        return nl == std::string_view::npos ? 0 : nl + 1;
    };
    auto formAt = [this](std::size_t start) {
        const std::size_t tab = text_.find('\t', start);
        const std::size_t nl = text_.find('\n', start);
        const std::size_t end = std::min(tab, nl);
        return text_.substr(start, (end == std::string_view::npos ? text_.size() : end) - start);
    };
    // Invariant: every line that starts before lo has a smaller form; the
    // line starting at hi (or the end) has a form not smaller.
    while (lo < hi) {
        std::size_t start = lineStart(lo + (hi - lo) / 2);
        if (start < lo) start = lo;
        if (formAt(start) < form) {
            const std::size_t nl = text_.find('\n', start);
            lo = nl == std::string_view::npos ? text_.size() : nl + 1;
        } else {
            hi = start;
        }
    }
    for (std::size_t at = lo; at < text_.size();) {
        const std::size_t nl = text_.find('\n', at);
        const std::size_t end = nl == std::string_view::npos ? text_.size() : nl;
        const std::string_view line = text_.substr(at, end - at);
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos || line.substr(0, tab) != form) break;
        out.push_back(line.substr(tab + 1));
        at = end + 1;
    }
}

// The index's image. All numbers are little-endian: starts and the header's
// u32, rows LEB128, and the numbers of words, lemmas and row lengths ("ids")
// of the width the header gives (2 bytes where every one fits, else 4);
// a text is a run of bytes (code page 1250) between two starts. Each
// section starts at a multiple of 4 bytes (zeros after a short one).
//   8 bytes "TKWORDS\n", u32 layout version, u32 section count,
//   u32 rows, u32 words, u32 lemmas, u32 words the lexicon knows,
//   u32 width of an id,
//   u32 byte offset of each section and of the end (section count + 1).
// The sections, in this order:
//   row lengths (one per row: the description's words, ids),
//   word starts (words + 1), word texts (upper case), word texts with base
//   letters (the same starts),
//   word row starts (words + 1, byte offsets), the rows of each word (the
//   first, then each next one's distance from the last, as LEB128),
//   word lemma starts (words + 1), the lemmas of each word (ids, as the
//   lemma's and word's lists and orders below),
//   lemma starts (lemmas + 1), lemma texts (as the dictionary spells
//   them), lemma texts in upper case (the same starts),
//   lemma word starts (lemmas + 1), the words of each lemma,
//   the lemmas ordered by their texts,
//   the words ordered by their texts,
//   the words ordered by their texts with base letters, then by number,
//   the same, then by their texts in UTF-8 (the words a text with base
//   letters stands for, in the order they are tried),
//   the keys of stems (pairs: a word, or words + a lemma, and the word),
//   ordered by their texts and then by the word.
namespace {

constexpr std::string_view kIndexMagic{"TKWORDS\n", 8};
enum Section : std::size_t {
    kRowLength,
    kWordStart,
    kWordText,
    kWordFolded,
    kWordRowsStart,
    kWordRows,
    kWordLemmasStart,
    kWordLemmas,
    kLemmaStart,
    kLemmaText,
    kLemmaUpper,
    kLemmaWordsStart,
    kLemmaWords,
    kLemmasByText,
    kWordsByText,
    kWordsByFolded,
    kFoldedGroups,
    kStemKeys,
    kSectionCount
};
constexpr std::size_t kHeaderSize = 8 + 4 * 7 + 4 * (kSectionCount + 1);

std::uint64_t Round4(std::uint64_t n) { return (n + 3) / 4 * 4; }

std::uint32_t Load32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

void Put32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// The first number of LEB128 bytes at p (before end), or false when they
// run past the end or past 32 bits.
bool ReadLeb(const unsigned char*& p, const unsigned char* end, std::uint32_t& v) {
    v = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        if (p == end) return false;
        const unsigned char b = *p++;
        if (shift == 28 && (b & 0x70)) return false;
        v |= std::uint32_t(b & 0x7F) << shift;
        if (!(b & 0x80)) return true;
    }
    return false;
}

void PutLeb(std::vector<unsigned char>& out, std::uint32_t v) {
    do {
        const unsigned char b = v & 0x7F;
        v >>= 7;
        out.push_back(static_cast<unsigned char>(v ? b | 0x80 : b));
    } while (v);
}

} // namespace

// The index as its image holds it, read where the image lies.
struct Index::Data {
    std::vector<unsigned char> owned; // the image, when it was made here
    const unsigned char* base = nullptr;
    std::size_t size = 0;
    std::uint32_t rows = 0, words = 0, lemmas = 0, known = 0, width = 4;
    std::array<std::uint32_t, kSectionCount + 1> at{};
    const Lexicon* lexicon = nullptr;
    mutable std::vector<std::int32_t> slot; // per row: its place among the rows a search touched, or -1

    std::uint32_t U32(Section s, std::size_t i) const { return Load32(base + at[s] + 4 * i); }
    std::uint32_t Id(Section s, std::size_t i) const {
        const unsigned char* p = base + at[s] + width * i;
        return width == 2 ? std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 : Load32(p);
    }
    std::size_t Bytes(Section s) const { return at[s + 1] - at[s]; }
    std::string_view Text(Section starts, Section pool, std::uint32_t i) const {
        const std::uint32_t b = U32(starts, i), e = U32(starts, i + 1);
        return {reinterpret_cast<const char*>(base + at[pool] + b), e - b};
    }
    std::string_view WordText(std::uint32_t w) const { return Text(kWordStart, kWordText, w); }
    std::string_view WordFolded(std::uint32_t w) const { return Text(kWordStart, kWordFolded, w); }
    std::string_view LemmaText(std::uint32_t l) const { return Text(kLemmaStart, kLemmaText, l); }
    std::string_view LemmaUpper(std::uint32_t l) const { return Text(kLemmaStart, kLemmaUpper, l); }
    // The numbers of a list section between two starts.
    template <class F>
    void Each(Section starts, Section list, std::uint32_t i, F f) const {
        for (std::uint32_t k = U32(starts, i), e = U32(starts, i + 1); k < e; ++k) f(Id(list, k));
    }
    template <class F>
    void EachRow(std::uint32_t w, F f) const {
        const unsigned char* p = base + at[kWordRows] + U32(kWordRowsStart, w);
        const unsigned char* const end = base + at[kWordRows] + U32(kWordRowsStart, w + 1);
        std::uint32_t row = 0, step = 0;
        for (bool first = true; p < end && ReadLeb(p, end, step); first = false) {
            row = first ? step : row + step;
            f(row);
        }
    }
    // A stem key: its text and its word.
    std::pair<std::string_view, std::uint32_t> StemKey(std::size_t i) const {
        const std::uint32_t ref = Id(kStemKeys, 2 * i), w = Id(kStemKeys, 2 * i + 1);
        return {ref < words ? WordText(ref) : LemmaUpper(ref - words), w};
    }
    std::size_t StemKeyCount() const { return Bytes(kStemKeys) / (2 * width); }

    // The first of n keys (key(i) ascending) not below the text.
    template <class Key>
    static std::size_t LowerBound(std::size_t n, std::string_view text, Key key) {
        std::size_t lo = 0, hi = n;
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (key(mid) < text) lo = mid + 1;
            else hi = mid;
        }
        return lo;
    }
    // The word with this text (upper case), or words.
    std::uint32_t WordOf(std::string_view upper) const {
        const std::size_t i = LowerBound(words, upper, [this](std::size_t k) { return WordText(Id(kWordsByText, k)); });
        return i < words && WordText(Id(kWordsByText, i)) == upper ? Id(kWordsByText, i) : words;
    }
    // The lemma with this text, or lemmas.
    std::uint32_t LemmaOf(std::string_view text) const {
        const std::size_t i = LowerBound(lemmas, text, [this](std::size_t k) { return LemmaText(Id(kLemmasByText, k)); });
        return i < lemmas && LemmaText(Id(kLemmasByText, i)) == text ? Id(kLemmasByText, i) : lemmas;
    }
};

namespace {

// The index made from the descriptions, before it is written as an image.
struct IndexBuilder {
    struct Word {
        std::string text, folded;
        std::vector<std::uint32_t> rows, lemmas;
    };
    std::vector<Word> words;
    std::unordered_map<std::string, std::uint32_t> byText;
    std::vector<std::pair<std::string, std::uint32_t>> folded; // in the order the words are tried
    std::vector<std::string> lemmaText, lemmaUpper;
    std::unordered_map<std::string, std::uint32_t> lemmaByUtf8;
    std::vector<std::vector<std::uint32_t>> lemmaWords;
    std::vector<std::uint32_t> rowLength;
    std::size_t known = 0;

    std::uint32_t LemmaOf(std::string_view utf8) {
        const auto [it, added] = lemmaByUtf8.try_emplace(std::string(utf8), static_cast<std::uint32_t>(lemmaText.size()));
        if (added) {
            lemmaText.push_back(cp1250::FromUtf8(utf8));
            lemmaUpper.push_back(UpperCase1250(lemmaText.back()));
            lemmaWords.emplace_back();
        }
        return it->second;
    }

    IndexBuilder(const std::function<std::string_view(std::size_t)>& description, std::size_t rows,
                 const Lexicon& lexicon) {
        rowLength.resize(rows);
        byText.reserve(rows + 1024);
        words.reserve(rows + 1024);
        std::string upper;
        for (std::size_t r = 0; r < rows; ++r) {
            const std::string_view desc = description(r);
            const std::vector<WordSpan> spans = WordSpans(desc);
            rowLength[r] = static_cast<std::uint32_t>(spans.size());
            for (const WordSpan& s : spans) {
                upper.resize(s.end - s.begin);
                UpperCase1250(upper.data(), desc.data() + s.begin, upper.size());
                const auto [it, added] = byText.try_emplace(upper, static_cast<std::uint32_t>(words.size()));
                if (added) words.push_back({upper, BaseUpperCase1250(upper), {}, {}});
                std::vector<std::uint32_t>& list = words[it->second].rows;
                if (list.empty() || list.back() != r) list.push_back(static_cast<std::uint32_t>(r));
            }
        }
        // The words' lemmas, looked up in the order of the lexicon's lines,
        // so that each lookup starts where the last one ended.
        std::vector<std::pair<std::string, std::uint32_t>> utf8;
        utf8.reserve(words.size());
        for (std::uint32_t w = 0; w < words.size(); ++w) utf8.emplace_back(cp1250::ToUtf8(words[w].text), w);
        std::sort(utf8.begin(), utf8.end());
        std::vector<std::string_view> lemmas;
        std::size_t from = 0;
        for (const auto& [text, w] : utf8) {
            Word& word = words[w];
            folded.emplace_back(word.folded, w);
            lemmas.clear();
            lexicon.LemmasFrom(text, from, lemmas);
            if (!lemmas.empty()) ++known;
            for (const std::string_view l : lemmas) {
                const std::uint32_t id = LemmaOf(l);
                word.lemmas.push_back(id);
                lemmaWords[id].push_back(w);
            }
        }
        // Grouped by the text with base letters, each group in the order
        // of the words' UTF-8 texts.
        std::stable_sort(folded.begin(), folded.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }

    std::vector<unsigned char> Image() const {
        std::vector<unsigned char> out(kHeaderSize, 0);
        std::array<std::uint32_t, kSectionCount + 1> at{};
        std::size_t section = 0;
        auto begin = [&](Section s) {
            while (section <= s) at[section++] = static_cast<std::uint32_t>(out.size());
        };
        auto pad = [&] {
            while (out.size() % 4) out.push_back(0);
        };
        auto starts = [&](Section s, auto count, auto length) {
            begin(s);
            std::uint32_t n = 0;
            Put32(out, 0);
            for (std::size_t i = 0; i < count; ++i) Put32(out, n += static_cast<std::uint32_t>(length(i)));
        };
        auto texts = [&](Section s, auto count, auto text) {
            begin(s);
            for (std::size_t i = 0; i < count; ++i) {
                const std::string_view t = text(i);
                out.insert(out.end(), t.begin(), t.end());
            }
            pad();
        };
        const std::size_t nw = words.size(), nl = lemmaText.size();
        // Ids of two bytes where every one fits.
        std::uint32_t most = static_cast<std::uint32_t>(nw + nl);
        for (const std::uint32_t n : rowLength) most = std::max(most, n);
        const std::uint32_t width = most < 0x10000 ? 2 : 4;
        auto putId = [&](std::uint32_t v) {
            for (std::uint32_t i = 0; i < width; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
        };
        begin(kRowLength);
        for (const std::uint32_t n : rowLength) putId(n);
        pad();
        starts(kWordStart, nw, [&](std::size_t w) { return words[w].text.size(); });
        texts(kWordText, nw, [&](std::size_t w) { return std::string_view(words[w].text); });
        texts(kWordFolded, nw, [&](std::size_t w) { return std::string_view(words[w].folded); });
        std::vector<unsigned char> rows;
        std::vector<std::uint32_t> rowStarts{0};
        for (const Word& w : words) {
            std::uint32_t last = 0;
            for (std::size_t i = 0; i < w.rows.size(); ++i) {
                PutLeb(rows, i == 0 ? w.rows[i] : w.rows[i] - last);
                last = w.rows[i];
            }
            rowStarts.push_back(static_cast<std::uint32_t>(rows.size()));
        }
        begin(kWordRowsStart);
        for (const std::uint32_t s : rowStarts) Put32(out, s);
        begin(kWordRows);
        out.insert(out.end(), rows.begin(), rows.end());
        pad();
        starts(kWordLemmasStart, nw, [&](std::size_t w) { return words[w].lemmas.size(); });
        begin(kWordLemmas);
        for (const Word& w : words)
            for (const std::uint32_t l : w.lemmas) putId(l);
        pad();
        starts(kLemmaStart, nl, [&](std::size_t l) { return lemmaText[l].size(); });
        texts(kLemmaText, nl, [&](std::size_t l) { return std::string_view(lemmaText[l]); });
        texts(kLemmaUpper, nl, [&](std::size_t l) { return std::string_view(lemmaUpper[l]); });
        starts(kLemmaWordsStart, nl, [&](std::size_t l) { return lemmaWords[l].size(); });
        begin(kLemmaWords);
        for (const auto& list : lemmaWords)
            for (const std::uint32_t w : list) putId(w);
        pad();
        auto ordered = [&](Section s, std::vector<std::pair<std::string_view, std::uint32_t>> keys) {
            std::sort(keys.begin(), keys.end());
            begin(s);
            for (const auto& k : keys) putId(k.second);
            pad();
        };
        std::vector<std::pair<std::string_view, std::uint32_t>> keys;
        for (std::uint32_t l = 0; l < nl; ++l) keys.emplace_back(lemmaText[l], l);
        ordered(kLemmasByText, std::move(keys));
        keys.clear();
        for (std::uint32_t w = 0; w < nw; ++w) keys.emplace_back(words[w].text, w);
        ordered(kWordsByText, std::move(keys));
        keys.clear();
        for (std::uint32_t w = 0; w < nw; ++w) keys.emplace_back(words[w].folded, w);
        ordered(kWordsByFolded, std::move(keys));
        begin(kFoldedGroups);
        for (const auto& f : folded) putId(f.second);
        pad();
        // Every word and every lemma of a word, with the word.
        struct StemKey {
            std::string_view text;
            std::uint32_t word, ref;
        };
        std::vector<StemKey> stems;
        for (std::uint32_t w = 0; w < nw; ++w) {
            stems.push_back({words[w].text, w, w});
            for (const std::uint32_t l : words[w].lemmas)
                stems.push_back({lemmaUpper[l], w, static_cast<std::uint32_t>(nw + l)});
        }
        std::sort(stems.begin(), stems.end(), [](const StemKey& a, const StemKey& b) {
            return a.text != b.text ? a.text < b.text : a.word != b.word ? a.word < b.word : a.ref < b.ref;
        });
        begin(kStemKeys);
        for (const StemKey& s : stems) {
            putId(s.ref);
            putId(s.word);
        }
        begin(kSectionCount);

        std::memcpy(out.data(), kIndexMagic.data(), kIndexMagic.size());
        std::size_t h = kIndexMagic.size();
        auto put = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) out[h++] = static_cast<unsigned char>(v >> (8 * i));
        };
        for (const std::size_t v :
             {std::size_t{kIndexVersion}, std::size_t{kSectionCount}, rowLength.size(), nw, nl, known, std::size_t{width}})
            put(static_cast<std::uint32_t>(v));
        for (const std::uint32_t a : at) put(a);
        return out;
    }
};

} // namespace

std::vector<unsigned char> Index::Make(const std::function<std::string_view(std::size_t)>& description,
                                      std::size_t rows, const Lexicon& lexicon) {
    return IndexBuilder(description, rows, lexicon).Image();
}

std::vector<unsigned char> MakePositionsIndex(std::span<const unsigned char> positionsImage, const Lexicon& lexicon) {
    data::Table positions("positions", data::PositionFields());
    positions.LoadFromImage(positionsImage, data::Table::Storage::Borrow);
    const int desc = positions.FieldIndex("desc");
    return Index::Make([&](std::size_t r) { return positions.TextAt(desc, r); }, positions.RowCount(), lexicon);
}

// The header's counts and the sections' offsets, after the magic, the
// layout and the number of sections (an image at least a header long).
void Index::ReadHeader(std::span<const unsigned char> image, Data& d) {
    d.base = image.data();
    d.size = image.size();
    const unsigned char* p = image.data() + kIndexMagic.size() + 8;
    auto next = [&p] {
        const std::uint32_t v = Load32(p);
        p += 4;
        return v;
    };
    d.rows = next();
    d.words = next();
    d.lemmas = next();
    d.known = next();
    d.width = next();
    for (std::uint32_t& a : d.at) a = next();
}

std::string Index::Check(std::span<const unsigned char> image, bool whole) {
    auto fault = [](const char* what) { return std::string("the word index is damaged: ") + what; };
    if (image.size() < kIndexMagic.size() ||
        std::memcmp(image.data(), kIndexMagic.data(), kIndexMagic.size()) != 0)
        return "not a word index";
    if (image.size() < kHeaderSize) return fault("its header is cut short");
    const unsigned char* p = image.data() + kIndexMagic.size();
    auto next = [&p] {
        const std::uint32_t v = Load32(p);
        p += 4;
        return v;
    };
    const std::uint32_t version = next();
    if (version != kIndexVersion)
        return "the word index has layout " + std::to_string(version) + ", this program reads layout " +
               std::to_string(kIndexVersion);
    if (next() != kSectionCount) return fault("its sections are not those of its layout");
    Index::Data d;
    ReadHeader(image, d);
    if (d.width != 2 && d.width != 4) return fault("its numbers are of no width it has");
    if (d.at[0] != kHeaderSize || d.at[kSectionCount] != image.size()) return fault("its length is not its sections'");
    for (std::size_t s = 0; s < kSectionCount; ++s)
        if (d.at[s + 1] < d.at[s] || d.at[s] % 4) return fault("its sections overlap");
    if (d.known > d.words) return fault("it knows more words than it holds");
    // The sizes of the sections of numbers.
    const std::uint64_t w1 = std::uint64_t{d.words} + 1, l1 = std::uint64_t{d.lemmas} + 1;
    const std::pair<Section, std::uint64_t> starts[] = {
        {kWordStart, w1}, {kWordRowsStart, w1}, {kWordLemmasStart, w1}, {kLemmaStart, l1}, {kLemmaWordsStart, l1}};
    for (const auto& [s, n] : starts)
        if (d.Bytes(s) != 4 * n) return fault("a section's length is not its count's");
    const std::pair<Section, std::uint64_t> ids[] = {
        {kRowLength, d.rows},        {kWordLemmas, d.U32(kWordLemmasStart, d.words)},
        {kLemmaWords, d.U32(kLemmaWordsStart, d.lemmas)}, {kLemmasByText, d.lemmas},
        {kWordsByText, d.words},     {kWordsByFolded, d.words},
        {kFoldedGroups, d.words}};
    for (const auto& [s, n] : ids)
        if (d.Bytes(s) != Round4(d.width * n)) return fault("a section's length is not its count's");
    if (d.Bytes(kWordFolded) != d.Bytes(kWordText) || d.Bytes(kLemmaUpper) != d.Bytes(kLemmaText) ||
        d.Bytes(kStemKeys) % (2 * d.width))
        return fault("a section's length is not its count's");
    if (!whole) return {};

    // Every start within its section, in order.
    auto startsFit = [&d](Section starts, std::uint32_t n, std::size_t limit) {
        if (d.U32(starts, 0) != 0) return false;
        for (std::uint32_t i = 0; i < n; ++i)
            if (d.U32(starts, i + 1) < d.U32(starts, i)) return false;
        return d.U32(starts, n) <= limit;
    };
    if (!startsFit(kWordStart, d.words, d.Bytes(kWordText)) || !startsFit(kWordRowsStart, d.words, d.Bytes(kWordRows)) ||
        !startsFit(kWordLemmasStart, d.words, ~std::size_t{0}) || !startsFit(kLemmaStart, d.lemmas, d.Bytes(kLemmaText)) ||
        !startsFit(kLemmaWordsStart, d.lemmas, ~std::size_t{0}))
        return fault("a start lies outside its section");
    auto below = [&d](Section s, std::size_t n, std::uint32_t limit) {
        for (std::size_t i = 0; i < n; ++i)
            if (d.Id(s, i) >= limit) return false;
        return true;
    };
    if (!below(kWordLemmas, d.U32(kWordLemmasStart, d.words), d.lemmas) ||
        !below(kLemmaWords, d.U32(kLemmaWordsStart, d.lemmas), d.words) || !below(kLemmasByText, d.lemmas, d.lemmas) ||
        !below(kWordsByText, d.words, d.words) || !below(kWordsByFolded, d.words, d.words) ||
        !below(kFoldedGroups, d.words, d.words))
        return fault("a word or a lemma out of range");
    for (std::size_t i = 0, n = d.StemKeyCount(); i < n; ++i)
        if (d.Id(kStemKeys, 2 * i) >= std::uint64_t{d.words} + d.lemmas || d.Id(kStemKeys, 2 * i + 1) >= d.words)
            return fault("a word or a lemma out of range");
    // Each word's rows: ascending, in range, the bytes whole.
    for (std::uint32_t w = 0; w < d.words; ++w) {
        const unsigned char* q = d.base + d.at[kWordRows] + d.U32(kWordRowsStart, w);
        const unsigned char* const end = d.base + d.at[kWordRows] + d.U32(kWordRowsStart, w + 1);
        std::uint64_t row = 0;
        for (bool first = true; q < end; first = false) {
            std::uint32_t step = 0;
            if (!ReadLeb(q, end, step) || (!first && step == 0)) return fault("a word's rows are not in order");
            row = first ? step : row + step;
            if (row >= d.rows) return fault("a row out of range");
        }
    }
    // The orders searches halve over.
    auto inOrder = [](std::size_t n, auto key) {
        for (std::size_t i = 1; i < n; ++i)
            if (key(i) < key(i - 1)) return false;
        return true;
    };
    if (!inOrder(d.lemmas, [&d](std::size_t i) { return d.LemmaText(d.Id(kLemmasByText, i)); }) ||
        !inOrder(d.words, [&d](std::size_t i) { return d.WordText(d.Id(kWordsByText, i)); }) ||
        !inOrder(d.words, [&d](std::size_t i) { return d.WordFolded(d.Id(kWordsByFolded, i)); }) ||
        !inOrder(d.words, [&d](std::size_t i) { return d.WordFolded(d.Id(kFoldedGroups, i)); }) ||
        !inOrder(d.StemKeyCount(), [&d](std::size_t i) { return d.StemKey(i).first; }))
        return fault("its words are not in order");
    return {};
}

Index::Index(const std::function<std::string_view(std::size_t)>& description, std::size_t rows, const Lexicon& lexicon)
    : Index(Make(description, rows, lexicon), lexicon) {}

Index::Index(std::vector<unsigned char> image, const Lexicon& lexicon) : d_(std::make_unique<Data>()) {
    d_->owned = std::move(image);
    Open(d_->owned, lexicon, false);
}

Index::Index(std::span<const unsigned char> image, const Lexicon& lexicon, bool checkWhole)
    : d_(std::make_unique<Data>()) {
    Open(image, lexicon, checkWhole);
}

void Index::Open(std::span<const unsigned char> image, const Lexicon& lexicon, bool checkWhole) {
    if (const std::string fault = Check(image, checkWhole); !fault.empty()) throw IndexError(fault);
    Data& d = *d_;
    ReadHeader(image, d);
    d.lexicon = &lexicon;
    d.slot.assign(d.rows, -1);
}

Index::~Index() = default;

std::span<const unsigned char> Index::Image() const { return {d_->base, d_->size}; }
std::size_t Index::RowCount() const { return d_->rows; }
std::size_t Index::WordCount() const { return d_->words; }
std::size_t Index::KnownWordCount() const { return d_->known; }
std::string_view Index::WordText(std::uint32_t word) const { return d_->WordText(word); }
std::string_view Index::LemmaText(std::uint32_t lemma) const { return d_->LemmaText(lemma); }

Found Index::Find(std::string_view text, const Options& options, const std::function<bool(std::uint32_t)>& skip) const {
    const Data& d = *d_;
    Found found;
    // The words that count: the text's words but function words (unless
    // it holds nothing else), each once, at most sixteen.
    {
        std::vector<std::pair<std::string, std::string>> all;
        for (const WordSpan& s : WordSpans(text)) {
            const std::string_view typed = text.substr(s.begin, s.end - s.begin);
            std::string upper = UpperCase1250(typed);
            if (std::none_of(all.begin(), all.end(), [&](const auto& p) { return p.first == upper; }))
                all.emplace_back(std::move(upper), std::string(typed));
        }
        const bool content = std::any_of(all.begin(), all.end(), [](const auto& p) { return !IsFunctionWord(p.first); });
        for (auto& [upper, typed] : all) {
            if (content && IsFunctionWord(upper)) continue;
            if (found.words.size() == 16) break;
            found.words.push_back(std::move(upper));
            found.typed.push_back(std::move(typed));
        }
    }
    if (found.words.empty() || d.words == 0) return found;
    const std::size_t nq = found.words.size();

    // The keys of a sorted section of words that begin with a text, in order.
    auto beginning = [&d](Section s, bool folded, std::string_view start, auto f) {
        auto key = [&](std::size_t k) { return folded ? d.WordFolded(d.Id(s, k)) : d.WordText(d.Id(s, k)); };
        for (std::size_t k = Data::LowerBound(d.words, start, key); k < d.words && key(k).substr(0, start.size()) == start; ++k)
            f(key(k), d.Id(s, k));
    };

    // The candidates of each word: the descriptions' words that stand for
    // it, each with the best reason it has.
    std::vector<std::string_view> lemmaUtf8;
    for (std::uint32_t qi = 0; qi < nq; ++qi) {
        const std::string& q = found.words[qi];
        const std::string qFolded = BaseUpperCase1250(q);
        std::unordered_map<std::uint32_t, std::size_t> at; // word → its candidate
        auto add = [&](std::uint32_t word, Why why, std::uint32_t lemma, std::string fixed = {}) {
            const auto [it, added] = at.try_emplace(word, found.candidates.size());
            if (added) {
                found.candidates.push_back({qi, word, why, lemma, std::move(fixed)});
            } else if (why < found.candidates[it->second].why) {
                found.candidates[it->second] = {qi, word, why, lemma, std::move(fixed)};
            }
        };
        // The word as typed (with base letters, when the options say so).
        std::vector<std::uint32_t> typed;
        if (options.ignoreDiacritics) {
            beginning(kFoldedGroups, true, qFolded, [&](std::string_view key, std::uint32_t w) {
                if (key.size() == qFolded.size()) typed.push_back(w);
            });
        } else if (const std::uint32_t w = d.WordOf(q); w < d.words) {
            typed.push_back(w);
        }
        for (const std::uint32_t w : typed) add(w, Why::kTyped, kNoLemma);
        // Its lemmas: those of the descriptions' word it is, or the lexicon's.
        std::vector<std::uint32_t> lemmas;
        for (const std::uint32_t w : typed) d.Each(kWordLemmasStart, kWordLemmas, w, [&](std::uint32_t l) { lemmas.push_back(l); });
        if (typed.empty()) {
            lemmaUtf8.clear();
            d.lexicon->LemmasByScanning(cp1250::ToUtf8(q), lemmaUtf8);
            for (const std::string_view l : lemmaUtf8)
                if (const std::uint32_t id = d.LemmaOf(cp1250::FromUtf8(l)); id < d.lemmas) lemmas.push_back(id);
        }
        std::sort(lemmas.begin(), lemmas.end());
        lemmas.erase(std::unique(lemmas.begin(), lemmas.end()), lemmas.end());
        for (const std::uint32_t l : lemmas)
            d.Each(kLemmaWordsStart, kLemmaWords, l, [&](std::uint32_t w) { add(w, Why::kForm, l); });
        const bool matched = !at.empty();

        // Words of the same stem, the typed word's or its lemmas': among
        // the words and lemmas that share its first five letters.
        std::vector<std::string_view> stems{q};
        for (const std::uint32_t l : lemmas) stems.push_back(d.LemmaUpper(l));
        for (const std::string_view s : stems) {
            if (s.size() < 5) continue;
            const std::string_view start = s.substr(0, 5);
            const std::size_t n = d.StemKeyCount();
            for (std::size_t k = Data::LowerBound(n, start, [&d](std::size_t i) { return d.StemKey(i).first; }); k < n; ++k) {
                const auto [key, w] = d.StemKey(k);
                if (key.substr(0, start.size()) != start) break;
                // A longer word that begins with it is a part (below).
                if (at.count(w) || d.WordText(w).substr(0, q.size()) == q) continue;
                if (SameStem(s, key)) add(w, Why::kRelated, kNoLemma);
            }
        }

        // A typo mended, for a word that matched nothing: the same letters
        // but for their diacritics, or (five letters or more) one edit, two
        // for nine letters or more; only the nearest words.
        if (!matched) {
            const int limit = q.size() >= 9 ? 2 : q.size() >= 5 ? 1 : 0;
            int nearest = limit + 1;
            std::vector<std::uint32_t> fixes;
            for (std::uint32_t w = 0; w < d.words; ++w) {
                int dist = d.WordFolded(w) == qFolded ? 0 : limit > 0 ? EditDistance(q, d.WordText(w), limit) : limit + 1;
                if (dist > limit || dist > nearest) continue;
                if (dist < nearest) {
                    nearest = dist;
                    fixes.clear();
                }
                fixes.push_back(w);
            }
            for (const std::uint32_t w : fixes) {
                const std::string fixed(d.WordText(w));
                add(w, Why::kCorrected, kNoLemma, fixed);
                d.Each(kWordLemmasStart, kWordLemmas, w, [&](std::uint32_t l) {
                    d.Each(kLemmaWordsStart, kLemmaWords, l, [&](std::uint32_t w2) { add(w2, Why::kCorrected, l, fixed); });
                });
            }
        }

        // Longer words that begin with it (four letters or more).
        if (q.size() >= 4) {
            const bool base = options.ignoreDiacritics;
            const std::string_view p = base ? std::string_view(qFolded) : std::string_view(q);
            beginning(base ? kWordsByFolded : kWordsByText, base, p, [&](std::string_view t, std::uint32_t w) {
                if (t.size() > p.size()) add(w, Why::kPart, kNoLemma);
            });
        }
    }

    // The rows the candidates stand in, and for each word of the text the
    // best candidate a row holds.
    std::vector<std::uint32_t> touched;
    std::vector<std::int32_t> best; // touched.size() × nq
    for (std::size_t ci = 0; ci < found.candidates.size(); ++ci) {
        const Candidate& c = found.candidates[ci];
        d.EachRow(c.word, [&](std::uint32_t r) {
            std::int32_t& s = d.slot[r];
            if (s < 0) {
                s = static_cast<std::int32_t>(touched.size());
                touched.push_back(r);
                best.resize(best.size() + nq, -1);
            }
            std::int32_t& b = best[static_cast<std::size_t>(s) * nq + c.queryWord];
            if (b < 0 || c.why < found.candidates[static_cast<std::size_t>(b)].why) b = static_cast<std::int32_t>(ci);
        });
    }
    for (const std::uint32_t r : touched) d.slot[r] = -1;
    // A word's weight: the rarer, the more. It counts the rows that hold
    // the word itself (as typed or in another form), or where none does
    // the rows it matched any way: a word is not made common by the many
    // words of its stem or by the longer words it begins.
    std::vector<std::size_t> rowsOf(nq, 0), looseRowsOf(nq, 0);
    for (std::size_t s = 0; s < touched.size(); ++s)
        for (std::size_t qi = 0; qi < nq; ++qi) {
            const std::int32_t b = best[s * nq + qi];
            if (b < 0) continue;
            ++looseRowsOf[qi];
            rowsOf[qi] += found.candidates[static_cast<std::size_t>(b)].why <= Why::kForm;
        }
    for (std::size_t qi = 0; qi < nq; ++qi)
        if (rowsOf[qi] == 0) rowsOf[qi] = looseRowsOf[qi];
    std::vector<long long> weight(nq, 0);
    const double total = static_cast<double>(d.rows);
    for (std::size_t qi = 0; qi < nq; ++qi)
        weight[qi] = rowsOf[qi] ? std::llround(1000.0 * std::log(1.0 + total / static_cast<double>(rowsOf[qi]))) : 0;

    struct Ranked {
        std::uint32_t row, slot;
        std::uint16_t words;
        long long score;
        std::uint32_t length;
    };
    std::vector<Ranked> ranked;
    for (std::size_t s = 0; s < touched.size(); ++s) {
        const std::uint32_t r = touched[s];
        if (skip && skip(r)) continue;
        Ranked k{r, static_cast<std::uint32_t>(s), 0, 0, d.Id(kRowLength, r)};
        for (std::size_t qi = 0; qi < nq; ++qi) {
            const std::int32_t b = best[s * nq + qi];
            if (b < 0) continue;
            ++k.words;
            k.score += weight[qi] * Factor(found.candidates[static_cast<std::size_t>(b)].why);
        }
        ranked.push_back(k);
    }
    auto before = [](const Ranked& a, const Ranked& b) {
        if (a.words != b.words) return a.words > b.words;
        if (a.score != b.score) return a.score > b.score;
        if (a.length != b.length) return a.length < b.length;
        return a.row < b.row;
    };
    const std::size_t keep = std::min(options.limit, ranked.size());
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(keep), ranked.end(), before);
    found.more = ranked.size() - keep;
    for (std::size_t i = 0; i < keep; ++i) {
        const Ranked& k = ranked[i];
        FoundRow row{k.row, k.words, static_cast<double>(k.score) / 100000.0, k.length, {}};
        row.matches.assign(best.begin() + static_cast<std::ptrdiff_t>(k.slot * nq),
                           best.begin() + static_cast<std::ptrdiff_t>((k.slot + 1) * nq));
        found.rows.push_back(std::move(row));
    }
    return found;
}

std::string Index::Hint(const Found& found, const FoundRow& row) const {
    std::vector<std::string> parts;
    for (std::size_t qi = 0; qi < row.matches.size(); ++qi) {
        if (row.matches[qi] < 0) continue;
        const Candidate& c = found.candidates[static_cast<std::size_t>(row.matches[qi])];
        const std::string word = cp1250::ToUtf8(LowerText(WordText(c.word)));
        std::string part;
        switch (c.why) {
        case Why::kTyped: break;
        case Why::kForm: part = "forma wyrazu: " + cp1250::ToUtf8(LemmaText(c.lemma)); break;
        case Why::kRelated: part = "wyraz pokrewny: " + word; break;
        case Why::kCorrected:
            part = "poprawiono: " + cp1250::ToUtf8(LowerText(found.typed[qi])) + " \xE2\x86\x92 " +
                   cp1250::ToUtf8(LowerText(c.fixed));
            break;
        case Why::kPart: part = "część wyrazu: " + word; break;
        }
        if (!part.empty() && std::find(parts.begin(), parts.end(), part) == parts.end()) parts.push_back(part);
    }
    std::string hint;
    for (const std::string& p : parts) hint += (hint.empty() ? "" : "; ") + p;
    return hint;
}

std::vector<WordSpan> Index::Marks(const Found& found, const FoundRow& row, std::string_view description) const {
    std::unordered_set<std::uint32_t> words;
    for (const std::int32_t m : row.matches)
        if (m >= 0) words.insert(found.candidates[static_cast<std::size_t>(m)].word);
    std::vector<WordSpan> marks;
    for (const WordSpan& s : WordSpans(description)) {
        const std::uint32_t w = d_->WordOf(UpperCase1250(description.substr(s.begin, s.end - s.begin)));
        if (w < d_->words && words.count(w)) marks.push_back(s);
    }
    return marks;
}

} // namespace taksor::wordforms

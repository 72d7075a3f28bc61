#include "wordforms.h"

#include "common/cp1250.h"
#include "data/pattern.h"

#include <algorithm>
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

struct Index::Data {
    struct Word {
        std::string text, folded;
        std::vector<std::uint32_t> rows, lemmas;
    };
    std::vector<Word> words;
    std::unordered_map<std::string, std::uint32_t> byText;
    std::unordered_map<std::string, std::vector<std::uint32_t>> byFolded;
    std::vector<std::string> lemmaText, lemmaUpper;
    std::unordered_map<std::string, std::uint32_t> lemmaByUtf8;
    std::vector<std::vector<std::uint32_t>> lemmaWords;
    std::vector<std::uint32_t> rowLength;
    const Lexicon* lexicon = nullptr;
    std::size_t known = 0;
    // Sorted for finding by their beginning: every word and every lemma of
    // a word, with the word (words of one stem share five letters or
    // more); the words as they are and with base letters.
    using Key = std::pair<std::string_view, std::uint32_t>;
    std::vector<Key> stemKeys, texts, foldedTexts;
    // The keys that begin with a text.
    static std::span<const Key> Beginning(const std::vector<Key>& keys, std::string_view start) {
        const auto b = std::lower_bound(keys.begin(), keys.end(), start,
                                        [](const Key& k, std::string_view s) { return k.first < s; });
        auto e = b;
        while (e != keys.end() && e->first.substr(0, start.size()) == start) ++e;
        return {b, e};
    }
    mutable std::vector<std::int32_t> slot; // per row: its place among the rows a search touched, or -1

    std::uint32_t LemmaOf(std::string_view utf8) {
        const auto [it, added] = lemmaByUtf8.try_emplace(std::string(utf8), static_cast<std::uint32_t>(lemmaText.size()));
        if (added) {
            lemmaText.push_back(cp1250::FromUtf8(utf8));
            lemmaUpper.push_back(UpperCase1250(lemmaText.back()));
            lemmaWords.emplace_back();
        }
        return it->second;
    }
};

Index::Index(const std::function<std::string_view(std::size_t)>& description, std::size_t rows, const Lexicon& lexicon)
    : d_(std::make_unique<Data>()) {
    Data& d = *d_;
    d.lexicon = &lexicon;
    d.rowLength.resize(rows);
    d.slot.assign(rows, -1);
    d.byText.reserve(rows + 1024);
    d.words.reserve(rows + 1024);
    std::string upper;
    for (std::size_t r = 0; r < rows; ++r) {
        const std::string_view desc = description(r);
        const std::vector<WordSpan> spans = WordSpans(desc);
        d.rowLength[r] = static_cast<std::uint32_t>(spans.size());
        for (const WordSpan& s : spans) {
            upper.resize(s.end - s.begin);
            UpperCase1250(upper.data(), desc.data() + s.begin, upper.size());
            const auto [it, added] = d.byText.try_emplace(upper, static_cast<std::uint32_t>(d.words.size()));
            if (added) d.words.push_back({upper, BaseUpperCase1250(upper), {}, {}});
            std::vector<std::uint32_t>& list = d.words[it->second].rows;
            if (list.empty() || list.back() != r) list.push_back(static_cast<std::uint32_t>(r));
        }
    }
    // The words' lemmas, looked up in the order of the lexicon's lines, so
    // that each lookup starts where the last one ended.
    std::vector<std::pair<std::string, std::uint32_t>> utf8;
    utf8.reserve(d.words.size());
    for (std::uint32_t w = 0; w < d.words.size(); ++w) utf8.emplace_back(cp1250::ToUtf8(d.words[w].text), w);
    std::sort(utf8.begin(), utf8.end());
    std::vector<std::string_view> lemmas;
    std::size_t from = 0;
    for (const auto& [text, w] : utf8) {
        Data::Word& word = d.words[w];
        d.byFolded[word.folded].push_back(w);
        lemmas.clear();
        lexicon.LemmasFrom(text, from, lemmas);
        if (!lemmas.empty()) ++d.known;
        for (const std::string_view l : lemmas) {
            const std::uint32_t id = d.LemmaOf(l);
            word.lemmas.push_back(id);
            d.lemmaWords[id].push_back(w);
        }
    }
    // The words and the lemmas stay where they are from here on.
    for (std::uint32_t w = 0; w < d.words.size(); ++w) {
        const Data::Word& word = d.words[w];
        d.texts.emplace_back(word.text, w);
        d.foldedTexts.emplace_back(word.folded, w);
        d.stemKeys.emplace_back(word.text, w);
        for (const std::uint32_t l : word.lemmas) d.stemKeys.emplace_back(d.lemmaUpper[l], w);
    }
    for (auto* keys : {&d.texts, &d.foldedTexts, &d.stemKeys}) std::sort(keys->begin(), keys->end());
}

Index::~Index() = default;

std::size_t Index::RowCount() const { return d_->rowLength.size(); }
std::size_t Index::WordCount() const { return d_->words.size(); }
std::size_t Index::KnownWordCount() const { return d_->known; }
const std::string& Index::WordText(std::uint32_t word) const { return d_->words[word].text; }
const std::string& Index::LemmaText(std::uint32_t lemma) const { return d_->lemmaText[lemma]; }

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
    if (found.words.empty() || d.words.empty()) return found;
    const std::size_t nq = found.words.size();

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
            if (const auto f = d.byFolded.find(qFolded); f != d.byFolded.end()) typed = f->second;
        } else if (const auto t = d.byText.find(q); t != d.byText.end()) {
            typed.push_back(t->second);
        }
        for (const std::uint32_t w : typed) add(w, Why::kTyped, kNoLemma);
        // Its lemmas: those of the descriptions' word it is, or the lexicon's.
        std::vector<std::uint32_t> lemmas;
        for (const std::uint32_t w : typed) lemmas.insert(lemmas.end(), d.words[w].lemmas.begin(), d.words[w].lemmas.end());
        if (typed.empty()) {
            lemmaUtf8.clear();
            d.lexicon->Lemmas(cp1250::ToUtf8(q), lemmaUtf8);
            for (const std::string_view l : lemmaUtf8)
                if (const auto it = d.lemmaByUtf8.find(std::string(l)); it != d.lemmaByUtf8.end()) lemmas.push_back(it->second);
        }
        std::sort(lemmas.begin(), lemmas.end());
        lemmas.erase(std::unique(lemmas.begin(), lemmas.end()), lemmas.end());
        for (const std::uint32_t l : lemmas)
            for (const std::uint32_t w : d.lemmaWords[l]) add(w, Why::kForm, l);
        const bool matched = !at.empty();

        // Words of the same stem, the typed word's or its lemmas': among
        // the words and lemmas that share its first five letters.
        std::vector<std::string_view> stems{q};
        for (const std::uint32_t l : lemmas) stems.push_back(d.lemmaUpper[l]);
        for (const std::string_view s : stems) {
            if (s.size() < 5) continue;
            for (const auto& [key, w] : Data::Beginning(d.stemKeys, s.substr(0, 5))) {
                // A longer word that begins with it is a part (below).
                if (at.count(w) || d.words[w].text.compare(0, q.size(), q) == 0) continue;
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
            for (std::uint32_t w = 0; w < d.words.size(); ++w) {
                const Data::Word& word = d.words[w];
                int dist = word.folded == qFolded ? 0 : limit > 0 ? EditDistance(q, word.text, limit) : limit + 1;
                if (dist > limit || dist > nearest) continue;
                if (dist < nearest) {
                    nearest = dist;
                    fixes.clear();
                }
                fixes.push_back(w);
            }
            for (const std::uint32_t w : fixes) {
                add(w, Why::kCorrected, kNoLemma, d.words[w].text);
                for (const std::uint32_t l : d.words[w].lemmas)
                    for (const std::uint32_t w2 : d.lemmaWords[l]) add(w2, Why::kCorrected, l, d.words[w].text);
            }
        }

        // Longer words that begin with it (four letters or more).
        if (q.size() >= 4) {
            const bool base = options.ignoreDiacritics;
            const std::string_view p = base ? std::string_view(qFolded) : std::string_view(q);
            for (const auto& [t, w] : Data::Beginning(base ? d.foldedTexts : d.texts, p))
                if (t.size() > p.size()) add(w, Why::kPart, kNoLemma);
        }
    }

    // The rows the candidates stand in, and for each word of the text the
    // best candidate a row holds.
    std::vector<std::uint32_t> touched;
    std::vector<std::int32_t> best; // touched.size() × nq
    for (std::size_t ci = 0; ci < found.candidates.size(); ++ci) {
        const Candidate& c = found.candidates[ci];
        for (const std::uint32_t r : d.words[c.word].rows) {
            std::int32_t& s = d.slot[r];
            if (s < 0) {
                s = static_cast<std::int32_t>(touched.size());
                touched.push_back(r);
                best.resize(best.size() + nq, -1);
            }
            std::int32_t& b = best[static_cast<std::size_t>(s) * nq + c.queryWord];
            if (b < 0 || c.why < found.candidates[static_cast<std::size_t>(b)].why) b = static_cast<std::int32_t>(ci);
        }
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
    const double total = static_cast<double>(d.rowLength.size());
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
        Ranked k{r, static_cast<std::uint32_t>(s), 0, 0, d.rowLength[r]};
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
        const auto it = d_->byText.find(UpperCase1250(description.substr(s.begin, s.end - s.begin)));
        if (it != d_->byText.end() && words.count(it->second)) marks.push_back(s);
    }
    return marks;
}

} // namespace taksor::wordforms

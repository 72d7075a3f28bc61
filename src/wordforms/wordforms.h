// Word forms for the description search: finds the descriptions that hold
// the words of a text in any form, in any order, some of them or all, with
// a typo mended, and ranks them best first. Plain C++; texts are code page
// 1250 unless said otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace taksor::wordforms {

// The word forms the program knows: sorted lines "FORM\tlemma\n" (UTF-8,
// the form in upper case), one per form and lemma, as tools/mkwordforms.py
// makes them from the Polish hunspell dictionary. Looked up by halving in
// the text itself, which must outlive the lexicon.
class Lexicon {
public:
    Lexicon() : lines_(std::make_unique<Lines>()) {}
    explicit Lexicon(std::string_view lines) : text_(lines), lines_(std::make_unique<Lines>()) {}
    // The lemmas (UTF-8) that an upper-cased form (UTF-8) is a form of,
    // appended to out. The first lookup finds where the lines start (a
    // four-byte number per line); later ones halve over those.
    void Lemmas(std::string_view upperForm, std::vector<std::string_view>& out) const;
    // The same for forms asked in ascending order: from is where the last
    // one was found (0 at first), and is moved on.
    void LemmasFrom(std::string_view upperForm, std::size_t& from, std::vector<std::string_view>& out) const;
    // The same by halving over the bytes themselves, with nothing kept: how
    // a search looks up a word typed, so that no run makes the table of the
    // lines' starts for it.
    void LemmasByScanning(std::string_view upperForm, std::vector<std::string_view>& out) const;
    bool Empty() const { return text_.empty(); }
    std::size_t Size() const { return text_.size(); }

private:
    struct Lines {
        std::once_flag once;
        std::vector<std::uint32_t> starts;
    };
    std::string_view text_;
    std::unique_ptr<Lines> lines_;
};

// The lexicon built into the program (data/wordforms.txt), and its text.
// Both come with the built-in editions' images (taksor_data); the window's
// library defines BuiltinLexicon() itself, from the text the program hands
// it.
const Lexicon& BuiltinLexicon();
std::string_view BuiltinLexiconText();

// Why a description is in the further block, for one word of the text,
// best first.
enum class Why : std::uint8_t {
    kTyped,     // the word as typed
    kForm,      // another form of the word ("samochodów" for "samochodu")
    kRelated,   // a word of the same stem ("notarialne" for "notariusza")
    kCorrected, // a typo mended ("pszenica" for "psenica")
    kPart,      // the beginning of a longer word
};

// The words of a description text: runs of letters (code page 1250), upper-cased.
struct WordSpan {
    std::size_t begin, end;
};
std::vector<WordSpan> WordSpans(std::string_view text);

// The edit distance of two texts counting a letter wrong, missing, extra
// or two neighbours swapped as one edit each; any result over limit is
// given as limit + 1.
int EditDistance(std::string_view a, std::string_view b, int limit);

// The function words a search passes over when the text holds other words
// ("okna z metalu"): upper-cased.
bool IsFunctionWord(std::string_view upperWord);

struct Options {
    bool ignoreDiacritics = false; // words compared with base letters (see BaseUpperCase1250)
    std::size_t limit = 100;       // the most rows a search gives
};

// One word of the text and how a row's description held it.
struct WordMatch {
    Why why;
    std::uint32_t word; // the description's word (see Index::WordText)
};

struct FoundRow {
    std::uint32_t row;
    std::uint16_t words;  // how many of the text's words the description holds
    double score;         // the weight of those words
    std::uint32_t length; // the description's words
    // One per word of the text (Found::words): the candidate that made the
    // row hold it (an index into Found::candidates), -1 where it does not.
    std::vector<std::int32_t> matches;
};

// A way the index found one word of the text: a description's word and why.
struct Candidate {
    std::uint32_t queryWord;
    std::uint32_t word;
    Why why;
    std::uint32_t lemma;  // the lemma the two share (kForm), or kNoLemma
    std::string fixed;    // the mended word (kCorrected): as it stands in the descriptions
};
inline constexpr std::uint32_t kNoLemma = 0xFFFFFFFFu;

struct Found {
    std::vector<std::string> words;     // the text's words that count, upper-cased
    std::vector<std::string> typed;     // the same as typed
    std::vector<Candidate> candidates;
    std::vector<FoundRow> rows;         // best first, at most Options::limit
    std::size_t more = 0;               // the rows left out beyond the limit
};

// A word index that cannot be read: damaged, or of another layout.
class IndexError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The layout of the index's image (see wordforms.cpp); made anew, and
// this number raised, whenever the image or what goes into it changes.
inline constexpr std::uint32_t kIndexVersion = 1;

// The descriptions of one table, indexed by their words. The index is one
// image of bytes, read where it lies: made once per table (a few
// milliseconds at 8 000 rows), at build time for the built-in editions and
// kept in the cache for a data folder's. Find then costs well under a
// millisecond.
class Index {
public:
    // The image of the index of the descriptions: descriptions[r] is row
    // r's description.
    static std::vector<unsigned char> Make(const std::function<std::string_view(std::size_t)>& description,
                                           std::size_t rows, const Lexicon& lexicon);
    // Why an image cannot be read as an index ("the word index is
    // damaged: ..."), or the empty text when it can. Its header only, or
    // (whole) every part of it: then no search over it reads outside it.
    static std::string Check(std::span<const unsigned char> image, bool whole = true);

    // The index of the descriptions, made now (descriptions need not
    // outlive the index).
    Index(const std::function<std::string_view(std::size_t)>& description, std::size_t rows, const Lexicon& lexicon);
    // An index read from its image where it lies (the image must outlive
    // it), checked whole or only its header (an image this program made);
    // throws IndexError with Check's text when it cannot be read.
    Index(std::span<const unsigned char> image, const Lexicon& lexicon, bool checkWhole);
    ~Index();
    Index(const Index&) = delete;
    Index& operator=(const Index&) = delete;

    // The rows whose descriptions hold words of the text, best first: more
    // of the words before fewer; then the greater weight (a rare word
    // weighs more; the word as typed before another form, a word of the
    // same stem, a mended typo and a part of a word, in that order); then
    // the shorter description; then the table's order. Rows for which skip
    // answers true are left out (those the exact search listed already).
    Found Find(std::string_view text, const Options& options,
               const std::function<bool(std::uint32_t)>& skip = {}) const;

    // The image the index reads.
    std::span<const unsigned char> Image() const;
    std::size_t RowCount() const;
    std::size_t WordCount() const;
    // A word of the descriptions, upper-cased.
    std::string_view WordText(std::uint32_t word) const;
    // A lemma's text (code page 1250, as the dictionary spells it).
    std::string_view LemmaText(std::uint32_t lemma) const;
    // How many of the descriptions' words the lexicon knows.
    std::size_t KnownWordCount() const;

    // The hint for a found row: why it is there ("forma wyrazu: samochód",
    // "poprawiono: psenica → pszenica"), the reasons joined by "; "; empty
    // when every word stands as typed.
    std::string Hint(const Found& found, const FoundRow& row) const;
    // The words of a description that made a row's match, for marking them.
    std::vector<WordSpan> Marks(const Found& found, const FoundRow& row, std::string_view description) const;

private:
    struct Data;
    Index(std::vector<unsigned char> image, const Lexicon& lexicon);
    void Open(std::span<const unsigned char> image, const Lexicon& lexicon, bool checkWhole);
    static void ReadHeader(std::span<const unsigned char> image, Data& d);
    std::unique_ptr<Data> d_;
};

// The image of the index of the descriptions in an edition's positions
// image (data::PositionFields); throws data::ImageError for an image the
// table refuses.
std::vector<unsigned char> MakePositionsIndex(std::span<const unsigned char> positionsImage, const Lexicon& lexicon);

} // namespace taksor::wordforms

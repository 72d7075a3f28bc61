// Pattern matching of the table filters, over the code page 1250 case
// folds (common/casefold.h).
#pragma once

#include "common/casefold.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace taksor::data {

// A filter pattern analysed once, for matching many texts: "*" and "%"
// match any run of characters (the empty run included), "_" exactly one
// character, every other byte only itself; there is no escape character.
// Runs of stars collapse into one, the fixed parts between them are kept,
// and so is the least length a matching text must have: a shorter text is
// refused without looking at it. A text is matched by fitting the first
// part at its start, the last part at its end and every part between at its
// leftmost place after the one before; the parts have fixed lengths, so
// nothing is ever tried twice and a match costs at most about the text's
// length times the longest part, however many stars the pattern holds.
class Pattern {
public:
    explicit Pattern(std::string_view pattern);

    // Whether the whole text matches.
    bool Matches(std::string_view text) const;
    // The same, upper-casing the text byte by byte as it is compared; the
    // pattern must have been upper-cased already.
    bool MatchesUpper(std::string_view text) const;

    // Where the pattern first matches a part of the text, by the same
    // rules: [begin, end) of the match with the leftmost start and, for
    // that start, the leftmost end. Stars at either end of the pattern
    // take nothing. Anchored: only a match at the text's start (a prefix).
    // Nothing when the pattern matches no part of the text; an empty range
    // for a pattern of stars alone.
    struct Range { std::size_t begin = 0, end = 0; };
    std::optional<Range> Find(std::string_view text, bool anchored) const;

    // The least length of a matching text: every character but the stars.
    std::size_t MinLength() const { return minLength_; }
    // Made only of stars (and not empty): every text matches.
    bool MatchesEverything() const { return hasStar_ && minLength_ == 0; }
    // The number of fixed parts: one more than the runs of stars.
    std::size_t PartCount() const { return parts_.size(); }
    // For a pattern "*X*" whose X holds no "_": X (a plain substring test);
    // empty otherwise.
    std::string_view Contained() const { return contained_; }

private:
    template <class Fold>
    bool Match(std::string_view text, Fold fold) const;

    struct Part {
        std::string text;      // "_" stands for any one byte
        bool anyByte = false;  // holds a "_"
    };
    bool hasStar_ = false;
    std::vector<Part> parts_;  // head, the parts between stars, tail
    std::size_t minLength_ = 0;
    std::string contained_;
};

// Whole-text match of one text against one pattern (see Pattern).
bool MatchPattern(std::string_view text, std::string_view pattern);

// The same without regard to case: the text is upper-cased byte by byte as
// it is compared, against a pattern that the caller upper-cased already.
bool MatchPatternUpper(std::string_view text, std::string_view upperPattern);

// Kept for the settings files' readers, which compare names with it.
using taksor::EqualsNoCase;

// Where needle first occurs in haystack, or npos; a plain byte search that
// skips ahead rather than trying every place.
std::size_t FindBytes(std::string_view haystack, std::string_view needle);

// Whether a text, upper-cased, holds an upper-cased part - read straight
// from the stored text without an upper-cased copy. Places are picked by
// the part's first byte in either case (eight bytes at a time), and only
// there is the rest compared.
class UpperFinder {
public:
    explicit UpperFinder(std::string_view upperPart);
    bool In(std::string_view text) const;

private:
    std::string part_;
    std::uint64_t first_, other_; // the first byte's two forms, in every byte
};

} // namespace taksor::data

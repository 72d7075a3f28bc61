// What the details of a position show: its place in the tree and its
// counterparts in the other editions held, through the keys between them
// in either direction (an edition's key to the one before it read forwards,
// the next edition's key to this one read backwards). Texts are in code
// page 1250, as the tables hold them.
#pragma once

#include "data/edition.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace taksor::editions {

class ClassificationData;

// A position: its code and its whole description.
struct Position {
    std::string code;
    std::string description;
    bool operator==(const Position&) const = default;
};

// A position of another edition that the keys give for a code, with the
// notes of the pairs that give it (distinct, not empty; a pair of the
// first edition's own key first). Its description is empty when the
// other edition has no position of that code.
struct Counterpart {
    const data::EditionInfo* edition = nullptr;
    Position position;
    std::vector<std::string> notes;
};

// The ancestors of the position of this code, from the top level down,
// without the position itself; empty for a code that is not a position.
std::vector<Position> TreePath(const data::Table& positions, std::string_view code);

// The position of this code, or nothing.
std::optional<Position> FindPosition(const data::Table& positions, std::string_view code);

// Whether a key leads from one edition to the other, either way.
bool KeysLink(const data::EditionInfo& a, const data::EditionInfo& b);

// The counterparts of a code of the edition from in the edition to, in the
// order of the keys' rows: from's key to it, then to's key back to from.
// A code marked as a part ("01.11.84.0*") is the code without its mark,
// the pair's note then "częściowo" (data::PairNote).
std::vector<Counterpart> Counterparts(const data::Edition& from, const data::Edition& to, std::string_view code);

// Everything the details of a position of the shown edition show.
struct PositionDetails {
    Position position;             // empty for a code that is not a position
    std::vector<Position> path;    // see TreePath
    // The editions held that a key links to the shown one, in the order held.
    std::vector<const data::EditionInfo*> linked;
    std::vector<Counterpart> counterparts; // every linked edition's, in that order
};
PositionDetails DetailsOf(ClassificationData& data, std::string_view code);

// The counterparts of a code of the shown edition in the held edition of
// this id (none for the shown edition, an edition not held or not linked).
std::vector<Counterpart> CounterpartsIn(ClassificationData& data, std::string_view code, std::string_view id);

// The search that lists several counterparts of a code of the edition from
// in the edition to: the code itself where to's key leads to from (the
// rows it finds through the key are they), else the beginning their codes
// share, without a dot at its end ("62.10" for 62.10.A and 62.10.B), else
// the first's code. Empty for none.
std::string CounterpartsSearch(const data::EditionInfo& from, const data::EditionInfo& to, std::string_view code,
                               const std::vector<Counterpart>& counterparts);

} // namespace taksor::editions

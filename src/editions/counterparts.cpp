/*
 * Finds a position's place in the tree and its counterparts in other editions by scanning the keys
 * between them. DetailsOf and CounterpartsIn take the tables from ClassificationData and go
 * through Counterparts, which reads each key that links the two editions with ThroughKey, while
 * Add merges the matching rows into one entry per code. The results own copies of the texts, but a
 * Counterpart points at its edition's info, which has to outlive it.
 */
#include "editions/counterparts.h"

#include "editions/classificationdata.h"

#include <algorithm>

namespace taksor::editions {
namespace {

using data::WithoutPartMark;

// The fields of the positions (data::PositionFields).
struct PositionsFields {
    explicit PositionsFields(const data::Table& t)
        : id(t.FieldIndex("id")), parent(t.FieldIndex("parent")), symbol(t.FieldIndex("symbol")),
          desc(t.FieldIndex("desc")) {}
    int id, parent, symbol, desc;
};

// Whether the edition's key leads to the other edition.
bool Leads(const data::EditionInfo& from, const data::EditionInfo& to) {
    const std::string_view previous = from.previousId;
    return !previous.empty() && (previous == to.fullId || previous == to.id);
}

// Adds the pair's counterpart to the list, or its note to the counterpart
// already there.
void Add(std::vector<Counterpart>& list, const data::Edition& to, std::string_view code, std::string_view note) {
    code = WithoutPartMark(code);
    if (code.empty()) return;
    // One entry per code: later rows that give the same code add their notes to it, so the list
    // keeps the order of first appearance.
    auto it = std::find_if(list.begin(), list.end(), [&](const Counterpart& c) { return c.position.code == code; });
    if (it == list.end()) {
        Counterpart c;
        c.edition = &to.Info();
        c.position = FindPosition(to.positions, code).value_or(Position{std::string(code), {}});
        list.push_back(std::move(c));
        // push_back may have moved the elements, so the iterator is taken again.
        it = list.end() - 1;
    }
    if (!note.empty() && std::find(it->notes.begin(), it->notes.end(), note) == it->notes.end())
        it->notes.emplace_back(note);
}

// The counterparts through one edition's key: read forwards (the key's
// edition's code given, its previous codes found) or backwards.
void ThroughKey(const data::Edition& keyEdition, bool forwards, const data::Edition& to, std::string_view code,
                std::vector<Counterpart>& list) {
    const data::Table& key = keyEdition.key;
    const data::EditionInfo& info = keyEdition.Info();
    const int mineField = key.FieldIndex(info.keyCodeField), previousField = key.FieldIndex(info.keyPreviousField);
    const int noteField = info.keyNoteField ? key.FieldIndex(info.keyNoteField) : -1;
    // Goes through the whole key, since a code can stand in several pairs and LookupRow would give
    // just the first.
    for (std::size_t row = 0; row < key.RowCount(); ++row) {
        const std::string_view mine = key.TextAt(mineField, row), previous = key.TextAt(previousField, row);
        if (forwards ? mine != code : WithoutPartMark(previous) != code) continue;
        const std::string_view note =
            data::PairNote(noteField >= 0 ? key.TextAt(noteField, row) : std::string_view(), previous);
        Add(list, to, forwards ? previous : mine, note);
    }
}

} // namespace

std::optional<Position> FindPosition(const data::Table& positions, std::string_view code) {
    // An empty code is no position, even if a row has an empty symbol.
    if (code.empty()) return std::nullopt;
    const PositionsFields f(positions);
    const int row = positions.LookupRow(f.symbol, code);
    if (row < 0) return std::nullopt;
    const auto r = static_cast<std::size_t>(row);
    return Position{std::string(positions.TextAt(f.symbol, r)), std::string(positions.TextAt(f.desc, r))};
}

std::vector<Position> TreePath(const data::Table& positions, std::string_view code) {
    std::vector<Position> path;
    if (code.empty()) return path;
    const PositionsFields f(positions);
    const int found = positions.LookupRow(f.symbol, code);
    if (found < 0) return path;
    // A position's parent is the latest earlier row with its parent's id,
    // as the tree is built (tree::FillTree); each step goes to an earlier
    // row, so the walk ends.
    std::size_t row = static_cast<std::size_t>(found);
    // Collects the nearest ancestor first. With (id, parent) rows (1, 0), (2, 1), (3, 2) and the
    // last one found, row 1 is added, then row 0, whose parent 0 ends the walk; the reversal puts
    // row 0 first. at stands one past the row tested, so the unsigned index stays at zero or
    // above.
    for (std::int32_t parent = positions.IntegerAt(f.parent, row); parent != 0;) {
        std::size_t at = row;
        while (at > 0 && positions.IntegerAt(f.id, at - 1) != parent) --at;
        if (at == 0) break; // a top-level position
        row = at - 1;
        path.push_back({std::string(positions.TextAt(f.symbol, row)), std::string(positions.TextAt(f.desc, row))});
        parent = positions.IntegerAt(f.parent, row);
    }
    std::reverse(path.begin(), path.end());
    return path;
}

bool KeysLink(const data::EditionInfo& a, const data::EditionInfo& b) {
    // Compared by address, so an edition is not linked to itself whatever its previousId says.
    return &a != &b && (Leads(a, b) || Leads(b, a));
}

std::vector<Counterpart> Counterparts(const data::Edition& from, const data::Edition& to, std::string_view code) {
    std::vector<Counterpart> list;
    code = WithoutPartMark(code);
    if (code.empty() || !KeysLink(from.Info(), to.Info())) return list;
    if (Leads(from.Info(), to.Info())) ThroughKey(from, true, to, code, list);
    if (Leads(to.Info(), from.Info())) ThroughKey(to, false, to, code, list);
    return list;
}

PositionDetails DetailsOf(ClassificationData& data, std::string_view code) {
    PositionDetails details;
    const data::Edition& shown = data.Tables();
    if (std::optional<Position> p = FindPosition(shown.positions, code)) details.position = std::move(*p);
    details.path = TreePath(shown.positions, code);
    for (const data::EditionInfo* other : data.Editions()) {
        if (!KeysLink(shown.Info(), *other)) continue;
        details.linked.push_back(other);
        // Linked editions are listed even without a code, but their tables are asked for just when
        // there is a code to look up.
        if (code.empty()) continue;
        const data::Edition* tables = data.EditionTables(other->fullId);
        if (!tables) continue;
        for (Counterpart& c : Counterparts(shown, *tables, code)) details.counterparts.push_back(std::move(c));
    }
    return details;
}

std::vector<Counterpart> CounterpartsIn(ClassificationData& data, std::string_view code, std::string_view id) {
    const data::Edition* other = data.EditionTables(id);
    if (!other) return {};
    return Counterparts(data.Tables(), *other, code);
}

std::string CounterpartsSearch(const data::EditionInfo& from, const data::EditionInfo& to, std::string_view code,
                               const std::vector<Counterpart>& counterparts) {
    if (counterparts.empty()) return {};
    code = WithoutPartMark(code);
    if (Leads(to, from) && !code.empty()) return std::string(code);
    // Shrinks to the beginning shared with each code in turn: 01.11.1 and 01.12.0 leave 01.1.
    // Codes such as 10.1 and 20.3 share nothing, so the first one is returned whole. shared is a
    // view into counterparts, hence the copy on return.
    std::string_view shared = counterparts.front().position.code;
    for (const Counterpart& c : counterparts) {
        const std::string_view other = c.position.code;
        std::size_t n = 0;
        while (n < shared.size() && n < other.size() && shared[n] == other[n]) ++n;
        shared = shared.substr(0, n);
    }
    while (!shared.empty() && shared.back() == '.') shared.remove_suffix(1);
    return std::string(shared.empty() ? std::string_view(counterparts.front().position.code) : shared);
}

} // namespace taksor::editions

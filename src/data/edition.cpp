#include "edition.h"

#include "data/manifest.h"

#include <algorithm>
#include <deque>
#include <mutex>

namespace taksor::data {

namespace {

// The built-in editions' descriptions, data/editions.ini as the build found it.
constexpr std::string_view kBuiltinManifest =
#include "builtin_manifest.inc"
    ;

// An edition's texts and the description that points into them; kept in a
// deque, whose elements never move.
struct Stored {
    EditionDescription d;
    std::string positionsFile, keyFile;
    EditionInfo info{};
};

std::mutex& PoolMutex() {
    static std::mutex m;
    return m;
}
std::deque<Stored>& Added() {
    static std::deque<Stored> pool;
    return pool;
}

const char* Optional(const EditionDescription& d, const char* name) {
    const auto it = d.values.find(name);
    return it == d.values.end() || it->second.empty() ? nullptr : it->second.c_str();
}

// Fills the description's edition from its values; throws ManifestError
// for a missing or wrong one.
void Make(Stored& s) {
    const EditionDescription& d = s.d;
    auto fail = [&](const std::string& why) -> void {
        throw ManifestError(d.file + ":" + std::to_string(d.line) + ": edition \"" + d.id + "\": " + why);
    };
    for (const char* name : {"name", "code caption", "key caption", "positions", "key", "key code column",
                             "key previous column"})
        if (d.Value(name).empty()) fail(std::string("\"") + name + "\" is missing");
    auto text = [&](const char* name) { return d.values.find(name)->second.c_str(); };
    auto orEmpty = [&](const char* name) {
        const char* v = Optional(d, name);
        return v ? v : "";
    };
    const std::string format = d.Value("format");
    if (!format.empty() && format != "taksor" && format != "columns")
        fail("\"format\" must be \"taksor\" or \"columns\"");
    EditionInfo& e = s.info;
    e.fullId = d.id.c_str();
    e.id = Optional(d, "alias") ? text("alias") : e.fullId;
    e.name = text("name");
    e.previousName = orEmpty("key to name");
    e.codeCaption = text("code caption");
    e.previousCaption = text("key caption");
    const auto positions = ListItems(d.Value("positions")), key = ListItems(d.Value("key"));
    if (positions.empty() || key.empty()) fail("no file named");
    s.positionsFile = positions.front();
    s.keyFile = key.front();
    e.positionsFile = s.positionsFile.c_str();
    e.keyFile = s.keyFile.c_str();
    e.positionsFiles = text("positions");
    e.keyFiles = text("key");
    e.byHeadings = format != "taksor";
    // The strict files name their key's columns as the table does.
    e.keyCodeField = e.byHeadings ? "code" : text("key code column");
    e.keyPreviousField = e.byHeadings ? "previous" : text("key previous column");
    e.keyCodeColumn = text("key code column");
    e.keyPreviousColumn = text("key previous column");
    e.keyNoteColumn = Optional(d, "key note column");
    e.keyNoteField = e.keyNoteColumn && e.byHeadings ? "note" : nullptr;
    if (e.keyNoteColumn && !e.byHeadings) fail("a strict key has no note column");
    e.keyOrigin = Optional(d, "key origin");
    e.keyNotice = Optional(d, "key notice");
    e.legalBasis = Optional(d, "legal basis");
    e.source = Optional(d, "source");
    e.classification = orEmpty("classification");
    const std::string year = d.Value("year");
    if (!year.empty()) {
        if (year.size() != 4 || !std::all_of(year.begin(), year.end(), [](char c) { return c >= '0' && c <= '9'; }))
            fail("\"year\" must be four digits");
        e.year = std::stoi(year);
    }
    e.previousId = orEmpty("key to");
    e.shapes = Optional(d, "shapes") ? text("shapes") : "dd dd.d dd.dd dd.dd.d dd.dd.dd dd.dd.dd.d";
    if (!e.byHeadings && d.Has("shapes")) fail("a strict edition has the PKWiU shapes");
    e.levelColumn = Optional(d, "level column");
    e.symbolColumn = Optional(d, "symbol column") ? text("symbol column") : "symbol";
    e.nameColumn = Optional(d, "name column") ? text("name column") : "desc";
    const std::string repeat = d.Value("positions repeat");
    if (!repeat.empty() && repeat != "yes" && repeat != "no") fail("\"positions repeat\" must be \"yes\" or \"no\"");
    e.positionsRepeat = repeat == "yes";
    e.skipSymbol = Optional(d, "skip symbol");
    e.levelColumns = Optional(d, "level columns");
    e.sectionPrefix = Optional(d, "section prefix");
    e.manifestText = d.text.c_str();
    // Every id and caption in ASCII: they name files and buttons.
    for (const char* t : {e.id, e.name, e.previousName, e.codeCaption, e.previousCaption})
        for (const char* c = t; *c; ++c)
            if (static_cast<unsigned char>(*c) >= 128) fail(std::string("\"") + t + "\" is not ASCII");
    const std::string_view shapes(e.shapes);
    if (shapes.empty() || shapes.size() > 200) fail("\"shapes\" must name one to a few shapes");
}

std::vector<const EditionInfo*> Parse(std::string_view manifest, const std::string& file, std::deque<Stored>& pool) {
    std::vector<EditionDescription> descriptions = ParseManifest(manifest, file, ManifestNames());
    std::vector<const EditionInfo*> made;
    std::deque<Stored> fresh;
    for (EditionDescription& d : descriptions) {
        fresh.emplace_back();
        fresh.back().d = std::move(d);
        Make(fresh.back());
    }
    for (Stored& s : fresh) {
        pool.push_back(std::move(s));
        // Moved: the texts are the pool's now.
        Make(pool.back());
        made.push_back(&pool.back().info);
    }
    return made;
}

struct Builtin {
    std::deque<Stored> pool;
    std::vector<EditionInfo> list;
    Builtin() {
        for (const EditionInfo* e : Parse(kBuiltinManifest, "editions.ini", pool)) list.push_back(*e);
    }
};

const Builtin& Builtins() {
    static const Builtin b;
    return b;
}

} // namespace

const std::vector<std::string>& ManifestNames() {
    static const std::vector<std::string> names = {
        "alias", "name", "classification", "year", "key to", "key to name", "code caption", "key caption",
        "format", "shapes", "positions", "level column", "symbol column", "name column", "positions repeat",
        "skip symbol", "level columns", "section prefix", "key", "key code column", "key previous column",
        "key note column", "key origin", "key notice", "legal basis", "source"};
    return names;
}

std::string_view BuiltinManifest() { return kBuiltinManifest; }

std::vector<const EditionInfo*> AddEditions(std::string_view manifest, const std::string& file) {
    std::lock_guard lock(PoolMutex());
    return Parse(manifest, file, Added());
}

std::span<const EditionInfo> KnownEditions() { return Builtins().list; }

const EditionInfo& DefaultEdition() { return Builtins().list.front(); }

const EditionInfo* FindEdition(std::string_view id) {
    {
        std::lock_guard lock(PoolMutex());
        const auto& added = Added();
        for (auto it = added.rbegin(); it != added.rend(); ++it)
            if (id == it->info.id || id == it->info.fullId) return &it->info;
    }
    for (const EditionInfo& e : Builtins().list)
        if (id == e.id || id == e.fullId) return &e;
    return nullptr;
}

std::string EditionIds(std::span<const EditionInfo* const> editions) {
    std::string ids;
    for (const EditionInfo* e : editions) ids += (ids.empty() ? "" : ", ") + std::string(e->fullId);
    return ids;
}

int SymbolShapeLevel(std::string_view shapes, std::string_view symbol) {
    int level = 0;
    std::size_t at = 0;
    while (at < shapes.size()) {
        while (at < shapes.size() && shapes[at] == ' ') ++at;
        std::size_t end = shapes.find(' ', at);
        if (end == std::string_view::npos) end = shapes.size();
        const std::string_view shape = shapes.substr(at, end - at);
        at = end;
        if (shape.empty()) continue;
        ++level;
        if (shape.size() != symbol.size()) continue;
        bool ok = true;
        for (std::size_t i = 0; i < shape.size() && ok; ++i) {
            const char c = symbol[i];
            ok = shape[i] == 'd' ? (c >= '0' && c <= '9') : shape[i] == 'A' ? (c >= 'A' && c <= 'Z') : c == shape[i];
        }
        if (ok) return level;
    }
    return 0;
}

std::string_view PairNote(std::string_view note, std::string_view previousCode) {
    if (!note.empty()) return note;
    if (PartPair(previousCode)) return kPartNote;
    return {};
}

std::vector<FieldDef> PositionFields() {
    return {{"id", FieldType::Integer, 0},
            {"parent", FieldType::Integer, 0},
            {"symbol", FieldType::String, 32},
            {"desc", FieldType::String, 8192},
            {"cn", FieldType::String, 2048}};
}

std::vector<FieldDef> KeyFields(const EditionInfo& edition) {
    std::vector<FieldDef> fields = {{edition.keyCodeField, FieldType::String, 16},
                                    {edition.keyPreviousField, FieldType::String, 16}};
    if (edition.keyNoteField) fields.push_back({edition.keyNoteField, FieldType::String, 8192});
    return fields;
}

std::string PositionsTableName(const EditionInfo& edition) { return std::string(edition.name) + " positions"; }

std::string KeyTableName(const EditionInfo& edition) {
    return std::string(edition.name) + " key to " + edition.previousName;
}

Edition::Edition(const EditionSource& source)
    : info_(source.info), positions(PositionsTableName(*info_), PositionFields(), kFilterCaseInsensitive),
      key(KeyTableName(*info_), KeyFields(*info_), kFilterCaseInsensitive), wordIndex(source.images.words) {
    // The images stay for the whole run: the tables read their texts there.
    positions.LoadFromImage(source.images.positions, Table::Storage::Borrow);
    key.LoadFromImage(source.images.key, Table::Storage::Borrow);
}

} // namespace taksor::data

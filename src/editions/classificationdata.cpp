/*
 * Keeps the editions in one list with an index to the one shown, and passes searches and tree
 * building on to that one's tables. An edition's tables are read on first use and then kept, so
 * references to them stay valid. FindRows works in steps: the main search fills the rows through a
 * sink, a code search then gets the chain blocks, and the further block comes last. Outside
 * Select, other editions are read under furtherMutex_, as are the FurtherSearch objects made,
 * because a search thread and the preparing thread can meet there.
 */
#include "editions/classificationdata.h"

#include "search/chain.h"
#include "search/further.h"

#include <algorithm>
#include <stdexcept>

namespace taksor::editions {

ClassificationData::ClassificationData(std::unique_ptr<data::Edition> edition) {
    if (!edition) throw std::invalid_argument("no edition");
    const data::EditionInfo* info = &edition->Info();
    held_.push_back({info, {}, std::move(edition), nullptr});
}

ClassificationData::ClassificationData(std::vector<data::EditionSource> editions,
                                       std::vector<std::unique_ptr<data::Edition>> tables) {
    if (editions.empty()) throw std::invalid_argument("no edition");
    // tables may be shorter than editions: with three editions and one table, the second and third
    // get null and are read later.
    for (std::size_t i = 0; i < editions.size(); ++i)
        held_.push_back({editions[i].info, editions[i].images, i < tables.size() ? std::move(tables[i]) : nullptr, nullptr});
}

ClassificationData::~ClassificationData() {
    // The preparing thread uses this object's mutex and held_, and destroying a std::thread that
    // is still joinable ends the program.
    if (preparing_.joinable()) preparing_.join();
}

std::vector<const data::EditionInfo*> ClassificationData::Editions() const {
    std::vector<const data::EditionInfo*> infos;
    for (const Held& h : held_) infos.push_back(h.info);
    return infos;
}

namespace {

// An edition's tables, read from its images when first asked for.
template <class Held>
data::Edition& Read(Held& h) {
    // A template because Held is a private type that a free function cannot name. When reading
    // throws, h.tables stays null, so the next call tries again.
    if (!h.tables) h.tables = std::make_unique<data::Edition>(data::EditionSource{h.info, h.images});
    return *h.tables;
}

} // namespace

bool ClassificationData::Select(std::string_view id) {
    for (std::size_t i = 0; i < held_.size(); ++i) {
        if (id != held_[i].info->id && id != held_[i].info->fullId) continue;
        // Read first: an edition whose images cannot be read is not shown.
        Read(held_[i]);
        current_ = i;
        Open();
        return true;
    }
    return false;
}

const data::Edition* ClassificationData::EditionTables(std::string_view id) {
    // A search on its thread may be reading the other editions' tables
    // in (WhatCouldHelp).
    const std::lock_guard lock(furtherMutex_);
    for (Held& h : held_)
        if (id == h.info->id || id == h.info->fullId) return &Read(h);
    return nullptr;
}

// Takes no lock itself: Further calls it while holding furtherMutex_, and one thread must not lock
// a std::mutex twice.
data::Edition& ClassificationData::Tables() { return Read(held_[current_]); }

void ClassificationData::Open() { Tables(); }

search::SearchResult ClassificationData::Search(const std::string& text, search::SearchSink& sink,
                                                const search::SearchOptions& options) {
    return search::RunSearch(Tables(), text, sink, options);
}

namespace {

class RowsSink : public search::SearchSink {
public:
    RowsSink(search::FoundRows& rows, const std::atomic<bool>* stop) : rows_(rows), stop_(stop) {}
    void BeginBlock(int) override {}
    void AddRow(int block, std::size_t row) override { rows_.Add(block, row); }
    void AlsoThroughKey(std::size_t index) override { rows_.MarkAlsoThroughKey(index); }
    bool Stopped() const override { return stop_ && stop_->load(std::memory_order_relaxed); }

private:
    search::FoundRows& rows_;
    const std::atomic<bool>* stop_;
};

} // namespace

search::SearchResult ClassificationData::FindRows(const std::string& text, search::FoundRows& rows,
                                                  const search::SearchOptions& options, const std::atomic<bool>* stop) {
    data::Edition& tables = Tables();
    // Has to come before the search, which adds to rows through the sink; whatever an earlier
    // search left is replaced.
    rows = search::FoundRows(tables, options.exactOnly);
    RowsSink sink(rows, stop);
    search::SearchResult result = search::RunSearch(tables, text, sink, options);
    if (!(stop && stop->load(std::memory_order_relaxed))) AddChainBlock(result, options, rows);
    // Only a search that gets a further block waits for its index.
    if (!options.exactOnly && result.ran && search::WantsFurtherBlock(result.text) &&
        !(stop && stop->load(std::memory_order_relaxed)))
        search::AddFurtherBlock(Further(), result, options, rows);
    return result;
}

std::vector<const data::Edition*> ClassificationData::Through() {
    std::vector<const data::Edition*> through;
    // Starts with the shown edition, so keys that lead round in a circle end the walk.
    std::vector<std::string_view> met{Info().fullId};
    const auto wasMet = [&met](std::string_view id) { return std::find(met.begin(), met.end(), id) != met.end(); };
    // Read as the other editions are for the suggestions, perhaps on the
    // search's thread.
    const std::lock_guard lock(furtherMutex_);
    for (std::string_view next = Info().previousId; !next.empty() && !wasMet(next);) {
        const auto h = std::find_if(held_.begin(), held_.end(), [next](const Held& h) { return next == h.info->fullId; });
        if (h == held_.end()) break;
        met.push_back(next);
        next = h->info->previousId;
        // The edition just found counts only when its own key leads on to one not met. If A leads
        // to B and B to C, which has no previousId, the result from A is B alone. C need not be
        // held for B to be added.
        if (next.empty() || wasMet(next)) break;
        through.push_back(&Read(*h));
    }
    return through;
}

void ClassificationData::AddChainBlock(search::SearchResult& result, const search::SearchOptions& options,
                                       search::FoundRows& rows) {
    if (options.exactOnly || !result.ran || !result.query.codeSearch) return;
    const std::vector<const data::Edition*> through = Through();
    if (through.empty()) return;
    if (const std::size_t added = search::AddChainBlocks(through, result, options, rows)) {
        result.count += static_cast<int>(added);
        result.message = search::CountMessage(result.count);
    }
}

const search::FurtherSearch& ClassificationData::Further() {
    // Waits while PrepareFurtherBlock is making the index. The reference returned outlasts the
    // lock, as a FurtherSearch once made is not replaced.
    const std::lock_guard lock(furtherMutex_);
    Held& held = held_[current_];
    if (!held.further) held.further = std::make_unique<search::FurtherSearch>(Tables());
    held.further->Index();
    return *held.further;
}

void ClassificationData::PrepareFurtherBlock() {
    // Assigning to a std::thread that is still joinable would end the program, so an earlier run
    // is waited for.
    if (preparing_.joinable()) preparing_.join();
    // The thread reads only the shown edition's descriptions, which no
    // search changes; it is joined before this object goes.
    Held& held = held_[current_];
    // Read here on the calling thread. The new thread does not look at current_, so a later Select
    // does not change which edition is indexed.
    data::Edition& tables = Tables();
    preparing_ = std::thread([this, &held, &tables] {
        const std::lock_guard lock(furtherMutex_);
        if (!held.further) held.further = std::make_unique<search::FurtherSearch>(tables);
        try {
            held.further->Index();
        } catch (const std::exception&) {
            // An index that cannot be read: the search that needs it meets
            // the same fault and reports it where faults are shown.
        }
    });
}

std::vector<search::Suggestion> ClassificationData::WhatCouldHelp(const std::string& text,
                                                                 const search::SearchOptions& options) {
    std::vector<search::OtherEdition> others;
    {
        // The block ends the lock before Further below takes the same mutex, which would otherwise
        // block this thread for good. The pointers in others stay valid, since held_ owns the
        // objects.
        const std::lock_guard lock(furtherMutex_);
        for (std::size_t i = 0; i < held_.size(); ++i) {
            Held& h = held_[i];
            if (i == current_ || !search::OffersEdition(Info(), *h.info, text)) continue;
            const data::Edition& tables = Read(h);
            if (!h.further) h.further = std::make_unique<search::FurtherSearch>(tables);
            others.push_back({&tables, h.further.get()});
        }
    }
    return search::WhatCouldHelp(Tables(), Further(), others, text, options);
}

void ClassificationData::FillTree(tree::ClassTree& tree) { tree::FillTree(Tables().positions, tree); }

} // namespace taksor::editions

// The classification the program shows: its one contact with the tables.
// It holds every edition the program was given and knows which one is
// shown; the window's parts and the command line search it and build the
// tree from it through here.
#pragma once

#include "data/edition.h"
#include "search/search.h"
#include "search/suggest.h"
#include "tree/classtree.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <string>
#include <string_view>
#include <vector>

namespace taksor::search { class FurtherSearch; }

namespace taksor::editions {

class ClassificationData {
public:
    // One edition, its tables already read.
    explicit ClassificationData(std::unique_ptr<data::Edition> edition);
    // The editions given (at least one), the first shown; the tables of
    // each may come already read (tables[i] for editions[i], else null or
    // missing). The others are read from their images the first time they
    // are shown; the images must outlive this object.
    ClassificationData(std::vector<data::EditionSource> editions, std::vector<std::unique_ptr<data::Edition>> tables);
    ~ClassificationData();

    // The editions held, in the order given.
    std::vector<const data::EditionInfo*> Editions() const;
    // The edition shown: what it is called and the captions of its results.
    const data::EditionInfo& Info() const { return *held_[current_].info; }

    // Makes the edition with this id the one shown, its tables read and
    // open; false, and nothing changes, for an id not held.
    bool Select(std::string_view id);

    // The tables of the edition held with this id (its id or its manifest
    // id), read from their images if that is not done yet; null for an id
    // not held. They stay while this object does.
    const data::Edition* EditionTables(std::string_view id);

    // Makes the shown edition's tables ready to be searched and read (reads
    // them from their images if that is not done yet).
    void Open();
    // Runs the search for a trimmed text (code page 1250) into the sink.
    search::SearchResult Search(const std::string& text, search::SearchSink& sink, const search::SearchOptions& options);
    // Runs the search for a trimmed text (code page 1250) into references
    // to the rows found, in the shown edition's tables.
    // A search may run on another thread while this one leaves the tables
    // alone; stop, when given, ends it early once it turns true. Without
    // options.exactOnly the further block of word forms follows the
    // rows (search/further.h), and after a code search the chain block
    // blocks (AddChainBlock).
    search::SearchResult FindRows(const std::string& text, search::FoundRows& rows, const search::SearchOptions& options,
                                  const std::atomic<bool>* stop = nullptr);
    // The editions held that the shown one's key leads to, key by key, as
    // far as each has a key that leads to an edition not met on the way,
    // their tables read: the chain's steps (PKWiU 2008 for PKWiU 2015).
    std::vector<const data::Edition*> Through();
    // Adds the chain blocks of a code search (search::AddChainBlocks) after
    // the rows, their rows in the result's count and message.
    void AddChainBlock(search::SearchResult& result, const search::SearchOptions& options, search::FoundRows& rows);
    // The shown edition's positions, for reading them by row number (see
    // tree::FillTreeFromAllRows); they stay while this object does.
    const data::Table& Positions() { return Tables().positions; }
    // Fills the tree with every position of the shown edition.
    void FillTree(tree::ClassTree& tree);
    // The shown edition's tables, read from their images if that is not
    // done yet.
    data::Edition& Tables();
    // Makes the index of the shown edition's description words for the
    // further block on a thread of its own, so that the first search finds
    // it made (a search that comes first waits for it).
    void PrepareFurtherBlock();
    // What could help a search for this trimmed text (code page 1250) that
    // found nothing at all in the shown edition (search::WhatCouldHelp),
    // looking also in the other editions held that search::OffersEdition
    // names (their tables read and their words indexed, if not yet).
    std::vector<search::Suggestion> WhatCouldHelp(const std::string& text, const search::SearchOptions& options);

private:
    struct Held {
        const data::EditionInfo* info;
        data::EditionImages images;
        std::unique_ptr<data::Edition> tables; // null until first needed
        std::unique_ptr<search::FurtherSearch> further; // made with the first search that wants it
    };
    // The further search of the shown edition, its index made.
    const search::FurtherSearch& Further();

    std::vector<Held> held_;
    std::mutex furtherMutex_; // over the Held::further of every edition
    std::thread preparing_;
    std::size_t current_ = 0;
};

} // namespace taksor::editions

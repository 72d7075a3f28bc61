// The classification the window shows: the window's one contact with the
// tables. Its parts search it and build the tree from it through here.
#pragma once

#include "data/edition.h"
#include "search/search.h"
#include "views/classtree.h"

#include <memory>
#include <string>

namespace taksor::window {

class ClassificationData {
public:
    explicit ClassificationData(std::unique_ptr<data::Edition> edition) : edition_(std::move(edition)) {}

    // What the edition is called and the captions of its results.
    const data::EditionInfo& Info() const { return edition_->Info(); }

    // Makes the tables ready to be searched and read.
    void Open() {
        edition_->positions.Open();
        edition_->key.Open();
    }
    // Runs the search for a trimmed text (code page 1250) into the sink.
    search::SearchResult Search(const std::string& text, search::SearchSink& sink, const search::SearchOptions& options) {
        return search::RunSearch(*edition_, text, sink, options);
    }
    // Fills the tree with every position of the classification.
    void FillTree(views::ClassTree& tree) { views::FillTree(edition_->positions, tree); }

private:
    std::unique_ptr<data::Edition> edition_;
};

} // namespace taksor::window

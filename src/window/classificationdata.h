// The classification the window shows: the window's one contact with the
// tables. Its parts search it and build the tree from it through here.
#pragma once

#include "data/builtin.h"
#include "search/search.h"
#include "views/classtree.h"

#include <memory>
#include <string>

namespace taksor::window {

class ClassificationData {
public:
    explicit ClassificationData(std::unique_ptr<data::BuiltinTables> tables) : tables_(std::move(tables)) {}

    // Makes the tables ready to be searched and read.
    void Open() {
        tables_->vt1.Open();
        tables_->vt2.Open();
    }
    // Runs the search for a trimmed text (code page 1250) into the sink.
    search::SearchResult Search(const std::string& text, search::SearchSink& sink, const search::SearchOptions& options) {
        return search::RunSearch(tables_->vt1, tables_->vt2, text, sink, options);
    }
    // Fills the tree with every position of the classification.
    void FillTree(views::ClassTree& tree) { views::FillTree(tables_->vt1, tree); }

private:
    std::unique_ptr<data::BuiltinTables> tables_;
};

} // namespace taksor::window

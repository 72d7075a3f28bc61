/*
 * Serves a report's lines by number. For a search, construction walks the found rows once and
 * notes where the blocks start, how many lines there are and how long the longest is. Line then
 * looks up its block in that index and formats the one header or row line asked for, so no row
 * text is kept.
 */
#include "reportlines.h"

#include "export/printers.h"
#include "search/chain.h"
#include "search/further.h"

#include <algorithm>

namespace taksor::window {

FixedReportLines::FixedReportLines(std::vector<std::string> lines) : lines_(std::move(lines)) {
    for (const std::string& l : lines_) maxLength_ = std::max(maxLength_, l.size());
}

// rows must not be null. header_ is built from rows_, which is declared before it and so set
// first; the parameter has been moved from by then.
SearchReportLines::SearchReportLines(const data::EditionInfo& edition, std::shared_ptr<const search::FoundRows> rows)
    : rows_(std::move(rows)), header_(exporting::ReportHeader(edition, rows_->Edition() ? rows_->Columns() : 0)) {
    const search::FoundRows& found = *rows_;
    if (found.Empty()) return;
    maxLength_ = std::max(header_.size(), exporting::ReportRule().size());
    // A previous code no longer than its padding needs no lookup to measure.
    const bool padded = found.PreviousCodeSize() <= data::SpecOf(data::Column::PreviousCode).reportWidth;
    for (std::size_t i = 0; i < found.Size(); ++i) {
        const int block = found.Block(i);
        // A change of block number opens a new entry. At the first row blocks_ is still empty,
        // which keeps Block(i - 1) from being asked for a row before 0.
        if (blocks_.empty() || found.Block(i - 1) != block) {
            blocks_.push_back({count_, i, block});
            if (const std::string caption = Caption(block); !caption.empty())
                maxLength_ = std::max(maxLength_, caption.size());
            count_ += exporting::ReportBlockHeadLines(block);
        }
        ++count_;
        maxLength_ = std::max(maxLength_, exporting::ReportLineLength(found.RowOf(i, !padded)));
    }
}

std::string SearchReportLines::Caption(int block) const {
    if (block == search::kFurtherBlock && rows_->Further()) return search::FurtherCaption(*rows_->Further());
    if (const search::ChainBlock* chain = search::IsChainBlock(block) ? rows_->Chain(block) : nullptr)
        return chain->Caption();
    return {};
}

void SearchReportLines::Line(std::size_t i, std::string& line) const {
    auto b = std::upper_bound(blocks_.begin(), blocks_.end(), i,
                              [](std::size_t l, const Block& block) { return l < block.firstLine; });
    const Block& block = *(b - 1);
    const std::size_t at = i - block.firstLine, head = exporting::ReportBlockHeadLines(block.block);
    if (at < head) {
        // The further and the chain block's caption stands where another
        // block's header does.
        const std::string caption = Caption(block.block);
        exporting::ReportBlockHeadLine(block.block, at, caption.empty() ? header_ : caption, line);
    } else {
        exporting::FormatReportLine(line, rows_->RowOf(block.firstRow + at - head));
    }
}

} // namespace taksor::window

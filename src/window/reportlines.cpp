#include "reportlines.h"

#include "export/printers.h"
#include "search/further.h"

#include <algorithm>

namespace taksor::window {

FixedReportLines::FixedReportLines(std::vector<std::string> lines) : lines_(std::move(lines)) {
    for (const std::string& l : lines_) maxLength_ = std::max(maxLength_, l.size());
}

SearchReportLines::SearchReportLines(const data::EditionInfo& edition, std::shared_ptr<const search::FoundRows> rows)
    : rows_(std::move(rows)), header_(exporting::ReportHeader(edition)) {
    const search::FoundRows& found = *rows_;
    if (found.Empty()) return;
    maxLength_ = std::max(header_.size(), exporting::ReportRule().size());
    // A previous code no longer than its padding needs no lookup to measure.
    const bool padded = found.PreviousCodeSize() <= 16;
    for (std::size_t i = 0; i < found.Size(); ++i) {
        const int block = found.Block(i);
        if (blocks_.empty() || found.Block(i - 1) != block) {
            // The printer's rule: an empty line before every block but block 0.
            const bool gap = block > 0;
            const bool further = block == search::kFurtherBlock && found.Further();
            blocks_.push_back({count_, i, gap, further});
            if (further) maxLength_ = std::max(maxLength_, search::FurtherCaption(*found.Further()).size());
            count_ += gap ? 3 : 2;
        }
        ++count_;
        // A line is its code and previous code, each padded (to 12 and 16),
        // a blank after each, and the description.
        const search::FoundRows::Texts t = found.TextsOf(i, !padded);
        const std::size_t length = std::max<std::size_t>(t.code.size(), 12) + 1 +
                                   std::max<std::size_t>(t.previousCode.size(), 16) + 1 + t.desc.size();
        maxLength_ = std::max(maxLength_, length);
    }
}

void SearchReportLines::Line(std::size_t i, std::string& line) const {
    auto b = std::upper_bound(blocks_.begin(), blocks_.end(), i,
                              [](std::size_t l, const Block& block) { return l < block.firstLine; });
    const Block& block = *(b - 1);
    std::size_t at = i - block.firstLine;
    if (block.gap) {
        if (at == 0) {
            line.clear();
            return;
        }
        --at;
    }
    if (at == 0) {
        line = block.further ? search::FurtherCaption(*rows_->Further()) : header_;
        return;
    }
    if (at == 1) {
        line = exporting::ReportRule();
        return;
    }
    const search::FoundRows::Texts t = rows_->TextsOf(block.firstRow + at - 2);
    exporting::FormatReportLine(line, t.code, t.previousCode, t.desc);
}

} // namespace taksor::window

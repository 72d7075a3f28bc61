#include "resultrow.h"

#include "edition.h"

namespace taksor::data {

std::string_view ColumnCaption(const EditionInfo& edition, Column column) {
    switch (column) {
    case Column::Code: return edition.codeCaption;
    case Column::PreviousCode: return edition.previousCaption;
    case Column::Description: return "grupowanie";
    case Column::Note: return "zakres";
    }
    return {};
}

bool HasNotes(const EditionInfo& edition) { return edition.byHeadings; }

bool KeepsFirstListing(const EditionInfo& edition) { return std::string_view(edition.id) == DefaultEdition().id; }

std::size_t ColumnCount(const EditionInfo& edition, bool exactOnly) {
    return HasNotes(edition) || (!exactOnly && !KeepsFirstListing(edition)) ? kColumnCount : kBaseColumnCount;
}

ResultRow CaptionRow(const EditionInfo& edition, std::size_t columns) {
    ResultRow row;
    row.columns = columns ? columns : ColumnCount(edition);
    for (std::size_t i = 0; i < row.columns; ++i) row[kColumns[i].column] = ColumnCaption(edition, kColumns[i].column);
    return row;
}

} // namespace taksor::data

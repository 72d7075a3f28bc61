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

std::size_t ColumnCount(const EditionInfo& edition) { return HasNotes(edition) ? kColumnCount : kBaseColumnCount; }

ResultRow CaptionRow(const EditionInfo& edition) {
    ResultRow row;
    row.columns = ColumnCount(edition);
    for (std::size_t i = 0; i < row.columns; ++i) row[kColumns[i].column] = ColumnCaption(edition, kColumns[i].column);
    return row;
}

} // namespace taksor::data

#include "resultrow.h"

#include "edition.h"

namespace taksor::data {

std::string_view ColumnCaption(const EditionInfo& edition, Column column) {
    switch (column) {
    case Column::Code: return edition.codeCaption;
    case Column::PreviousCode: return edition.previousCaption;
    case Column::Description: return "grupowanie";
    }
    return {};
}

ResultRow CaptionRow(const EditionInfo& edition) {
    ResultRow row;
    for (const ColumnSpec& c : kColumns) row[c.column] = ColumnCaption(edition, c.column);
    return row;
}

} // namespace taksor::data

// What the window tells about an edition: the hints over the results
// table's column headings and where the edition's key comes from.
#pragma once

#include "data/edition.h"
#include "data/resultrow.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace taksor::window {

// Where the key to the previous edition comes from, one short line.
QString KeyOrigin(const data::EditionInfo& edition);
// The hint over a column's heading in the results table, and those of
// every column in their order.
QString ColumnHint(const data::EditionInfo& edition, data::Column column);
QStringList ColumnHints(const data::EditionInfo& edition, std::size_t columns = 0);
// Every edition's name, legal basis, source and key, a paragraph each
// (plain text), as the about panel lists them.
QString EditionsDescription(const std::vector<const data::EditionInfo*>& editions);

} // namespace taksor::window

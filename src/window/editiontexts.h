// What the window tells about an edition: the hints over the results
// table's column headings and where the edition's key comes from.
#pragma once

#include "data/edition.h"

#include <QString>
#include <QStringList>

namespace taksor::window {

// Where the key to the previous edition comes from, one short line.
QString KeyOrigin(const data::EditionInfo& edition);
// The hints over the columns code, previous code, description.
QStringList ColumnHints(const data::EditionInfo& edition);

} // namespace taksor::window

/*
 * Turns an edition's record into the texts shown about it, leaving out the key's origin where the
 * record has none.
 */
#include "window/editiontexts.h"

#include <string_view>

namespace taksor::window {

QString KeyOrigin(const data::EditionInfo& edition) {
    return edition.keyOrigin ? QString::fromUtf8(edition.keyOrigin) : QString();
}

QStringList ColumnHints(const data::EditionInfo& edition) {
    QString previous = QString::fromLatin1(edition.previousName) + QString::fromUtf8(" — * oznacza odpowiedniość częściową");
    if (const QString origin = KeyOrigin(edition); !origin.isEmpty()) previous += QLatin1Char('\n') + origin;
    // The third entry is empty but keeps the list at one hint per column.
    return {QString::fromLatin1(edition.name), previous, QString()};
}

} // namespace taksor::window

#include "window/editiontexts.h"

#include <string_view>

namespace taksor::window {

QString KeyOrigin(const data::EditionInfo& edition) {
    // Both keys are worked out from Eurostat's tables of the European
    // classifications; the key to PKWiU 2008 is this program's own work.
    if (std::string_view(edition.id) == "2015")
        return QString::fromUtf8("klucz wyprowadzony z tabeli przejścia Eurostatu CPA 2008 – CPA 2.1, "
                                 "nie z klucza GUS; opis w README i w oknie „O programie”");
    if (std::string_view(edition.id) == "2008")
        return QString::fromUtf8("klucz wyprowadzony z tabeli przejścia Eurostatu CPA 2008 – CPA 2002");
    return {};
}

QStringList ColumnHints(const data::EditionInfo& edition) {
    QString previous = QString::fromLatin1(edition.previousName) + QString::fromUtf8(" — * oznacza odpowiedniość częściową");
    if (const QString origin = KeyOrigin(edition); !origin.isEmpty()) previous += QLatin1Char('\n') + origin;
    return {QString::fromLatin1(edition.name), previous, QString()};
}

} // namespace taksor::window

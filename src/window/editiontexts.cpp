/*
 * Composes the Polish texts about an edition from its EditionInfo: heading hints for the results
 * table and a longer description. KeyOrigin serves both, giving an empty string where the edition
 * has no origin, and the callers then leave that part out. Edition names are read as Latin-1,
 * legal basis, source and key origin as UTF-8.
 */
#include "window/editiontexts.h"

#include <string_view>

namespace taksor::window {

QString KeyOrigin(const data::EditionInfo& edition) {
    return edition.keyOrigin ? QString::fromUtf8(edition.keyOrigin) : QString();
}

QString ColumnHint(const data::EditionInfo& edition, data::Column column) {
    switch (column) {
    case data::Column::Code: return QString::fromLatin1(edition.name);
    case data::Column::PreviousCode: {
        QString hint = QString::fromLatin1(edition.previousName) + QString::fromUtf8(" — * oznacza odpowiedniość częściową");
        // The origin goes on a second line of the hint, and without one no empty line is left.
        if (const QString origin = KeyOrigin(edition); !origin.isEmpty()) hint += QLatin1Char('\n') + origin;
        return hint;
    }
    case data::Column::Description: return {};
    case data::Column::Note:
        return QString::fromUtf8("Zakres odpowiedniości według klucza %1 → %2")
            .arg(QString::fromLatin1(edition.name), QString::fromLatin1(edition.previousName));
    }
    return {};
}

QStringList ColumnHints(const data::EditionInfo& edition, std::size_t columns) {
    QStringList hints;
    // Zero stands for the edition's own number of columns. A number passed in must not exceed the
    // entries of kColumns, which is indexed by it.
    if (columns == 0) columns = data::ColumnCount(edition);
    for (std::size_t i = 0; i < columns; ++i) hints.push_back(ColumnHint(edition, data::kColumns[i].column));
    return hints;
}

QString EditionsDescription(const std::vector<const data::EditionInfo*>& editions) {
    QStringList paragraphs;
    for (const data::EditionInfo* e : editions) {
        QStringList lines{QString::fromLatin1(e->name)};
        if (e->legalBasis) lines << QString::fromUtf8("Podstawa prawna: %1").arg(QString::fromUtf8(e->legalBasis));
        if (e->source) lines << QString::fromUtf8("Źródło: %1").arg(QString::fromUtf8(e->source));
        // A null and an empty name both mean no key line. With a name but no origin the line ends
        // after the name, without the colon.
        if (e->previousName && *e->previousName) {
            const QString origin = KeyOrigin(*e);
            lines << QString::fromUtf8("Klucz do %1%2")
                         .arg(QString::fromLatin1(e->previousName), origin.isEmpty() ? QString() : ": " + origin);
        }
        paragraphs << lines.join(QLatin1Char('\n'));
    }
    return paragraphs.join(QStringLiteral("\n\n"));
}

} // namespace taksor::window

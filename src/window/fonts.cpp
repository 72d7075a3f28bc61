#include "fonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>

namespace taksor::window {
namespace {

// The first of the families that is installed, looked up once for each
// list. A font that asks for a family the system lacks goes through the
// font system's slow search for a substitute each time it is loaded;
// asking for an installed one skips that. Empty when none is installed.
QString InstalledFamily(const QStringList& families) {
    static QHash<QString, QString> chosen;
    const QString key = families.join(QLatin1Char(','));
    const auto known = chosen.constFind(key);
    if (known != chosen.cend()) return *known;
    const QStringList installed = QFontDatabase::families();
    QString found;
    for (const QString& family : families)
        if (installed.contains(family, Qt::CaseInsensitive)) {
            found = family;
            break;
        }
    chosen.insert(key, found);
    return found;
}

// The families named first where installed, else the closest of the kind.
QFont MakeFont(const QStringList& families, QFont::StyleHint hint, int pixelSize, bool bold = false) {
    QFont f;
    const QString installed = InstalledFamily(families);
    if (installed.isEmpty()) f.setFamilies(families);
    else f.setFamily(installed);
    f.setStyleHint(hint);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

} // namespace

QFont Tahoma(int px, bool bold) {
    return MakeFont({"Tahoma", "Verdana", "DejaVu Sans", "Liberation Sans"}, QFont::SansSerif, px, bold);
}
QFont Georgia(int px, bool bold) {
    return MakeFont({"Georgia", "Gelasio", "DejaVu Serif", "Liberation Serif"}, QFont::Serif, px, bold);
}
QFont CourierNew(int px) {
    return MakeFont({"Courier New", "Liberation Mono", "DejaVu Sans Mono"}, QFont::TypeWriter, px);
}

} // namespace taksor::window

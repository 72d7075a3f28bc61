/*
 * Turns the window's widget tree into text: each descendant is sorted by kind, matched to the part
 * that holds it, measured, and written as one line. Widgets that fail any of these steps are left
 * out. The geometry is read at the moment of the call.
 */
#include "layoutreport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QSplitter>
#include <QTextStream>

namespace taksor::window {
namespace {

const char* KindOf(const QWidget* w) {
    if (qobject_cast<const QAbstractButton*>(w)) return "button";
    if (qobject_cast<const QComboBox*>(w)) return "box";
    if (qobject_cast<const QAbstractItemView*>(w) && !qobject_cast<const QComboBox*>(w->parentWidget()))
        return "view";
    if (qobject_cast<const QSplitterHandle*>(w)) return "handle";
    if (qobject_cast<const QLabel*>(w)) return "label";
    return nullptr;
}

// The part of the window a widget belongs to: the child of the client area
// or of a splitter it lies in.
const QWidget* PartOf(const QWidget* w, const QWidget* client) {
    for (; w && w->parentWidget(); w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        // The walk goes upwards, so with nested splitters the innermost splitter's child is the
        // part.
        if (parent == client || (qobject_cast<const QSplitter*>(parent) && !qobject_cast<const QSplitterHandle*>(w)))
            return w;
    }
    // Reached by widgets outside the client area and any splitter, such as those in a status bar;
    // they get no line.
    return nullptr;
}

QString Name(const QWidget* w) { return w->objectName().isEmpty() ? QString("-") : w->objectName(); }

} // namespace

QString LayoutReport(const QWidget& window) {
    const auto* main = qobject_cast<const QMainWindow*>(&window);
    const QWidget* client = main ? main->centralWidget() : &window;
    QString report;
    QTextStream out(&report);
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        const char* kind = KindOf(w);
        // Visibility is asked relative to the window, so a window that is itself hidden still
        // reports its controls.
        if (!kind || !w->isVisibleTo(&window)) continue;
        const QWidget* part = qobject_cast<const QSplitterHandle*>(w) ? w : PartOf(w, client);
        if (!part) continue;
        const QRect whole(w->mapTo(&window, QPoint(0, 0)), w->size());
        QRect shown = whole;
        // Each parent below the window clips the rect: a control at x 10, 100 wide, in a parent
        // spanning 0 to 59 shows 50. With no overlap all four numbers are 0.
        for (const QWidget* a = w->parentWidget(); a && a != &window; a = a->parentWidget())
            shown &= QRect(a->mapTo(&window, QPoint(0, 0)), a->size());
        out << Name(part) << ' ' << Name(w) << ' ' << kind << ' ' << whole.x() << ' ' << whole.y() << ' '
            << whole.width() << ' ' << whole.height() << ' ' << shown.x() << ' ' << shown.y() << ' '
            << shown.width() << ' ' << shown.height() << '\n';
    }
    return report;
}

void WriteLayoutReportIfAsked(const QWidget& window) {
    const QString file = qEnvironmentVariable("TAKSOR_LAYOUT_REPORT");
    if (file.isEmpty()) return;
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    f.write(LayoutReport(window).toUtf8());
}

} // namespace taksor::window

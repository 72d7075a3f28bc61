// The about panel: a picture with the program's name, version, sources and
// links, shown over the window's centre until its OK button, Esc or a click
// outside it closes it.
#pragma once

#include "data/edition.h"
#include "window/errorguard.h"

#include <QFrame>

#include <functional>
#include <utility>
#include <vector>

class QLabel;

namespace taksor::window {

class AboutPanel : public QFrame {
    Q_OBJECT
public:
    // The panel lives inside host (the window's client area), hidden; a
    // link clicked is opened through open.
    AboutPanel(QWidget* host, std::function<void(const QString& address)> open, ErrorGuard guard);

    // Tells where the data of these editions and their keys come from: the
    // hint over "Pozycje:", and a line for each edition's key.
    void SetEditions(const std::vector<const data::EditionInfo*>& editions);
    // Every edition's name, legal basis, source and key, as the panel's
    // link "wydania i źródła…" lists them in a box of their own.
    QString EditionsText() const { return editionsText_; }
    // Shows the panel over the middle of a window of this outer size.
    void ShowCentred(QSize windowOuterSize);

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void Prepare();

    QLabel* picture_;
    QLabel* dataLabel_;
    QLabel* keyLine_;
    QString editionsText_;
    std::vector<std::pair<QLabel*, QString>> links_; // their texts, given when prepared
    bool prepared_ = false;
};

} // namespace taksor::window

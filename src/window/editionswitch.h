// The edition switch: one checkable button per edition of the
// classification shown ("2015" | "2008", the newest first), one of them
// pressed; with a single edition there is nothing to switch and the control
// stays hidden. When the window holds editions of more than one
// classification (PKWiU and PKD), the classification switch, a second
// control the window places in its status line, has one button per
// classification: a click shows the edition of that classification shown
// last, at first its newest.
#pragma once

#include "data/edition.h"

#include <QWidget>

#include <string>
#include <tuple>
#include <vector>

class QAbstractButton;
class QButtonGroup;

namespace taksor::window {

class EditionSwitch : public QWidget {
    Q_OBJECT
public:
    explicit EditionSwitch(QWidget* parent);

    // One button per edition; shown only for two or more.
    void SetEditions(const std::vector<const data::EditionInfo*>& editions);
    // Presses the button of this edition without telling anyone.
    void ShowCurrent(const std::string& id);
    // The id of the edition whose button is pressed.
    std::string Current() const;
    // The button of an edition, or null.
    QAbstractButton* Button(const std::string& id) const;
    // Every button, in their order (those of the other classifications
    // hidden).
    std::vector<QWidget*> Buttons() const;
    // The classification switch, hidden with one classification.
    QWidget* Classifications() const { return classes_; }
    // Its buttons, in their order.
    std::vector<QWidget*> ClassificationButtons() const;

signals:
    // The user pressed the button of another edition.
    void editionChosen(const std::string& id);

private:
    struct Held {
        std::string id;
        std::string classification;
        QAbstractButton* button;
    };
    void ShowClassification(const std::string& classification);

    QButtonGroup* group_;
    std::vector<Held> buttons_;
    QWidget* classes_;
    QButtonGroup* classGroup_;
    // Each classification's button and the edition it shows (the one shown
    // last in it, at first its newest).
    std::vector<std::tuple<std::string, QAbstractButton*, std::string>> classButtons_;
};

} // namespace taksor::window

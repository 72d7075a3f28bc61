// The edition switch: one checkable button per edition the window holds
// ("2015" | "2008", the newest first), one of them pressed. With a single
// edition there is nothing to switch and the control stays hidden.
#pragma once

#include "data/edition.h"

#include <QWidget>

#include <string>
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
    // Every button, in their order.
    std::vector<QWidget*> Buttons() const;

signals:
    // The user pressed the button of another edition.
    void editionChosen(const std::string& id);

private:
    QButtonGroup* group_;
    std::vector<std::pair<std::string, QAbstractButton*>> buttons_;
};

} // namespace taksor::window

// The application's top-level windows seen as forms of the placement memory.
#pragma once

#include "settings/FormStatesINI.h"

#include <QSize>

class QWidget;

#include <memory>
#include <vector>

namespace taksor::app {

// Owns adapters over the current top-level windows (main windows and
// dialogs). A window takes itself out with the dynamic property Tag = 227;
// a fixed-size one sets the property BorderStyle (1 or 3).
// Corrects a window restored before its frame was known, once it is.
void FixOuterSize(QWidget* window);

class QtForms {
public:
    explicit QtForms(QSize screen);
    ~QtForms();
    settings::FormSource Source();

private:
    QSize screen_;
    std::vector<std::unique_ptr<settings::Form>> forms_;
};

} // namespace taksor::app

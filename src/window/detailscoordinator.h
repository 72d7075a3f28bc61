// Keeps the details pane under the result pages: made when first asked
// for, shown and hidden through one checkable action (Ctrl+D, the results
// table's menu item, the pane's close button), and showing the details of
// the results table's focused row while shown. The window gives it the
// splitter the pane goes into and how to find the focused row's details.
#pragma once

#include "editions/counterparts.h"
#include "window/errorguard.h"

#include <QObject>

#include <functional>
#include <string>

class QAction;
class QWidget;

namespace taksor::window {

class DetailsPane;
class ShareSplitter;

class DetailsCoordinator : public QObject {
public:
    struct Links {
        std::function<std::string()> focusedCode;                              // empty: no row in focus
        std::function<editions::PositionDetails(const std::string&)> detailsOf; // in the edition shown
        std::function<void(DetailsPane&)> made;                                // once the pane is made
    };
    // The action belongs to the window, whose shortcut it is; the pane,
    // once made, goes under the pages in the splitter.
    DetailsCoordinator(QWidget& window, ShareSplitter& splitter, ErrorGuard guard, Links links);

    // The pane, made (hidden) if not made yet.
    DetailsPane& Pane();
    // The pane if made, else null.
    DetailsPane* Made() const { return pane_; }
    // Checked while the pane is shown; its toggling shows or hides it.
    QAction& Action() const { return *action_; }

    void Show(bool shown);
    bool Shown() const;
    // Shows the details of the focused row, or the pane's hint with none;
    // nothing while the pane is hidden.
    void ShowFocused();

private:
    ShareSplitter& splitter_;
    ErrorGuard guard_;
    Links links_;
    QAction* action_;
    DetailsPane* pane_ = nullptr;
};

} // namespace taksor::window

// The column on the right: the whole classification as a tree, with the
// buttons that collapse it, expand it, export it and open the about panel.
#pragma once

#include "tree/classtree.h"
#include "window/backgroundjob.h"
#include "window/errorguard.h"

#include <QFrame>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QHBoxLayout;

namespace taksor::views { class TreeControl; }

namespace taksor::editions { class ClassificationData; }

namespace taksor::window {

using editions::ClassificationData;

class ClassificationTreePanel : public QFrame {
    Q_OBJECT
public:
    ClassificationTreePanel(QWidget* parent, const QIcon& exportIcon, ErrorGuard guard);

    views::TreeControl& View() const { return *view_; }
    const tree::ClassTree& Nodes() const { return nodes_; }

    ~ClassificationTreePanel() override;

    // Fills the tree with the whole classification, all of it closed, and
    // then runs done. A classification of BackgroundFrom() rows or more is
    // read on a thread of its own while the window goes on: the tree stays
    // empty until it is shown whole, and done runs then (inside the guard);
    // a smaller one is read at once. Clear, a new Build or the panel's end
    // stops a build under way (its done does not run).
    void Build(ClassificationData& data, std::function<void()> done = {});
    bool Building() const;
    std::size_t BackgroundFrom() const;
    void SetBackgroundFrom(std::size_t rows);
    void Clear();
    // Opens the tree at the node of this symbol, focused and selected (the
    // other branches collapsed first when asked); a symbol not in the tree
    // changes nothing.
    void Locate(const std::string& symbol, bool collapseOthers);
    void ExpandAll();
    void CollapseAll();
    // The lines of a tree export: the nodes in sight.
    std::vector<std::string> Lines() const;

    // The focused node's code and its line as a tree export writes it;
    // empty with none.
    std::string FocusedCode() const;
    std::string FocusedLine() const;
    // Where the focused node stands, in the view's viewport.
    QRect FocusedRect() const;

    // Places a control at the end of the row of buttons, this far after the
    // last (the edition switch).
    void AddToButtonRow(QWidget* control, int gap);
    QAbstractButton* ExportButton() const { return exportButton_; }
    // The panel's buttons in the order Tab reaches them (the tree follows).
    const std::vector<QWidget*>& Buttons() const { return tabChain_; }

signals:
    void aboutRequested();

private:
    void StopBuilding();

    ErrorGuard guard_;
    tree::ClassTree nodes_;
    BackgroundJob job_; // the build under way, if any
    QHBoxLayout* buttonRow_;
    views::TreeControl* view_;
    QAbstractButton* exportButton_ = nullptr;
    std::vector<QWidget*> tabChain_;
};

} // namespace taksor::window

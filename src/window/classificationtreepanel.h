// The column on the right: the whole classification as a tree, with the
// buttons that collapse it, expand it, export it and open the about panel.
#pragma once

#include "views/classtree.h"
#include "window/errorguard.h"

#include <QFrame>

#include <string>
#include <vector>

class QAbstractButton;

namespace taksor::views { class TreeControl; }

namespace taksor::window {

class ClassificationData;

class ClassificationTreePanel : public QFrame {
    Q_OBJECT
public:
    ClassificationTreePanel(QWidget* parent, const QIcon& exportIcon, ErrorGuard guard);

    views::TreeControl& View() const { return *view_; }
    const views::ClassTree& Nodes() const { return nodes_; }

    // Fills the tree with the whole classification, all of it closed.
    void Build(ClassificationData& data);
    void Clear();
    // Opens the tree at the node of this symbol, focused and selected (the
    // other branches collapsed first when asked); a symbol not in the tree
    // changes nothing.
    void Locate(const std::string& symbol, bool collapseOthers);
    void ExpandAll();
    void CollapseAll();
    // The lines of a tree export: the nodes in sight.
    std::vector<std::string> Lines() const;

    QAbstractButton* ExportButton() const { return exportButton_; }

signals:
    void aboutRequested();

private:
    views::ClassTree nodes_;
    views::TreeControl* view_;
    QAbstractButton* exportButton_ = nullptr;
};

} // namespace taksor::window

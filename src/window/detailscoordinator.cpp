/*
 * Keeps a checkable action and the details pane in step. The action's toggling, the pane's close
 * signal and outside calls all lead to Show, which then has ShowFocused fill the pane through the
 * links. Both signal paths run in the error guard.
 */
#include "detailscoordinator.h"

#include "window/detailspane.h"
#include "window/sharesplitter.h"

#include <QAction>
#include <QSignalBlocker>
#include <QWidget>

#include <utility>

namespace taksor::window {

DetailsCoordinator::DetailsCoordinator(QWidget& window, ShareSplitter& splitter, ErrorGuard guard, Links links)
    : QObject(&window), splitter_(splitter), guard_(std::move(guard)), links_(std::move(links)) {
    action_ = new QAction(QString::fromUtf8("Szczegóły pozycji"), &window);
    action_->setObjectName("DetailsPaneAction");
    action_->setCheckable(true);
    action_->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_D));
    action_->setShortcutContext(Qt::WindowShortcut);
    window.addAction(action_);
    connect(action_, &QAction::toggled, this, [this](bool on) { guard_.Run([&] { Show(on); }); });
}

DetailsPane& DetailsCoordinator::Pane() {
    if (pane_) return *pane_;
    pane_ = new DetailsPane(&splitter_);
    // An explicit hide keeps the pane hidden when its parent is shown later; a merely new child
    // would appear with it.
    pane_->hide();
    splitter_.addWidget(pane_);
    connect(pane_, &DetailsPane::closeRequested, this, guard_.Slot([this] { Show(false); }));
    if (links_.made) links_.made(*pane_);
    return *pane_;
}

void DetailsCoordinator::Show(bool shown) {
    if (action_->isChecked() != shown) {
        // Unblocked, setChecked would emit toggled and enter Show a second time.
        const QSignalBlocker quiet(action_);
        action_->setChecked(shown);
    }
    // Hiding a pane not made yet ends here, so none is built just to be hidden.
    if (shown == Shown()) return;
    Pane().setVisible(shown);
    if (!shown) return;
    splitter_.SetShare(splitter_.Share());
    ShowFocused();
}

// isHidden, not isVisible: the pane counts as shown even while its window is off the screen.
bool DetailsCoordinator::Shown() const { return pane_ && !pane_->isHidden(); }

void DetailsCoordinator::ShowFocused() {
    if (!Shown()) return;
    const std::string code = links_.focusedCode();
    if (code.empty()) pane_->ShowHint();
    else pane_->ShowDetails(links_.detailsOf(code));
}

} // namespace taksor::window

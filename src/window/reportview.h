// The text report's view: a fixed-width page of lines drawn only where they
// are in sight, from lines made when asked for (ReportLines), so that a
// report of any length costs the same to show. Lines are selected whole:
// a click puts the caret on a line, Shift with a click or a caret key and a
// drag with the mouse select the lines from where the selection began;
// Ctrl+A selects all and Ctrl+C copies the selected lines, as do the items
// of its context menu (a text editor's, in the toolkit's language). A key
// that would change the text asks for an editor (editRequested).
#pragma once

#include "window/reportlines.h"

#include <QAbstractScrollArea>

#include <memory>

class QKeyEvent;

namespace taksor::window {

class ReportView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ReportView(QWidget* parent = nullptr);

    // Shows these lines, the caret on the first one, nothing selected.
    void SetLines(std::shared_ptr<const ReportLines> lines);
    const ReportLines& Lines() const { return *lines_; }

    // Where the caret is (a line), and the other end of the selection: the
    // lines between the two, both included, are selected when they differ.
    std::size_t Caret() const { return caret_; }
    std::size_t Anchor() const { return anchor_; }
    bool HasSelection() const { return selecting_; }
    // Selects the lines from anchor to caret (both included).
    void Select(std::size_t anchor, std::size_t caret);
    void MoveCaretToStart();
    // The selected lines joined by "\n"; empty with none selected.
    QString SelectedText() const;
    void Copy() const;
    void SelectAll();
    // The first line in sight.
    std::size_t TopLine() const;
    int LineHeight() const;

signals:
    // A key that would change the text; the receiver makes the report
    // editable and hands the key on.
    void editRequested(QKeyEvent* e);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void UpdateScrollBars();
    void MoveCaret(std::size_t line, bool extend);
    void EnsureCaretVisible();
    std::size_t LineAt(int y) const;
    int VisibleLines() const;
    int CharWidth() const;

    std::shared_ptr<const ReportLines> lines_;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
    bool selecting_ = false;
    bool scrollBarsStale_ = false;
    mutable std::string line_; // reused from line to line while painting
};

} // namespace taksor::window

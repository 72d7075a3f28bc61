/*
 * Shows report lines in a scrolling view where whole lines are selected by keyboard or mouse. The
 * vertical scroll bar's value is the index of the top line, the horizontal one's is in pixels, and
 * painting, hit testing and caret movement all rely on that. Keys and mouse set caret_, anchor_
 * and selecting_ through MoveCaret and Select; painting and copying read them back. The view never
 * changes its text: a key that would do so is handed out through editRequested.
 */
#include "reportview.h"

#include "window/text.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace taksor::window {
namespace {

// Between the frame and the text, as a plain text editor leaves it.
constexpr int kMargin = 4;

// True for a key that would alter the text in an editable control: the editing shortcuts, the
// listed keys, or a printable character.
bool ChangesText(const QKeyEvent* e) {
    if (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Undo) ||
        e->matches(QKeySequence::Redo))
        return true;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
        return true;
    default:
        break;
    }
    // Ctrl and Alt together still count as typing, since Windows reports AltGr that way and Polish
    // letters such as ą are typed with it. Ctrl or Alt alone makes a command, not text.
    const auto mods = e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (mods != Qt::NoModifier && mods != (Qt::ControlModifier | Qt::AltModifier)) return false;
    const QString text = e->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

} // namespace

// An empty report stands in until SetLines is called, so the other methods use lines_ without a
// null check; SetLines must not be given null either.
ReportView::ReportView(QWidget* parent) : QAbstractScrollArea(parent), lines_(std::make_shared<FixedReportLines>(std::vector<std::string>())) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

// The caret and anchor go back to 0 with the new lines, since indexes from a longer report could
// lie past the end of this one.
void ReportView::SetLines(std::shared_ptr<const ReportLines> lines) {
    lines_ = std::move(lines);
    caret_ = anchor_ = 0;
    selecting_ = false;
    UpdateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

// At least 1, because VisibleLines and LineAt divide by it.
int ReportView::LineHeight() const { return std::max(1, fontMetrics().lineSpacing()); }
int ReportView::CharWidth() const { return std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('M'))); }

// Counts whole lines, so one cut off at the bottom is left out: a viewport 410 pixels high with
// lines of 20 gives (410 - 4) / 20 = 20.
int ReportView::VisibleLines() const { return std::max(1, (viewport()->height() - kMargin) / LineHeight()); }

std::size_t ReportView::TopLine() const { return static_cast<std::size_t>(verticalScrollBar()->value()); }

void ReportView::UpdateScrollBars() {
    // A report out of sight (its page hidden, the window not yet shown)
    // sets its scroll bars when it is shown: the window's start then does
    // not open the report's font.
    if (!isVisible()) {
        scrollBarsStale_ = true;
        return;
    }
    scrollBarsStale_ = false;
    const int count = static_cast<int>(lines_->Count());
    const int visible = VisibleLines();
    // With 100 lines and 20 visible the range is 0 to 80; at 80 the last line stands at the
    // bottom.
    verticalScrollBar()->setRange(0, std::max(0, count - visible));
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);
    // Taking M's width for each character is exact for a fixed-pitch font. A longest line of 80
    // characters at 8 pixels needs 8 + 640 = 648 pixels.
    const int width = 2 * kMargin + static_cast<int>(lines_->MaxLength()) * CharWidth();
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(CharWidth());
}

void ReportView::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    UpdateScrollBars();
}

// Qt already counts the widget as visible when this event arrives, so the postponed update now
// goes through.
void ReportView::showEvent(QShowEvent* e) {
    QAbstractScrollArea::showEvent(e);
    if (scrollBarsStale_) UpdateScrollBars();
}

void ReportView::changeEvent(QEvent* e) {
    QAbstractScrollArea::changeEvent(e);
    // Both ranges are worked out from the font's measures.
    if (e->type() == QEvent::FontChange) UpdateScrollBars();
}

void ReportView::paintEvent(QPaintEvent* e) {
    QPainter painter(viewport());
    const int height = LineHeight();
    const int x = kMargin - horizontalScrollBar()->value();
    const std::size_t top = TopLine();
    const std::size_t count = lines_->Count();
    const std::size_t low = std::min(anchor_, caret_), high = std::max(anchor_, caret_);
    const QPalette& pal = palette();
    const int ascent = fontMetrics().ascent();
    const QRect area = e->rect();
    // Starts at the top line and stops at the first one below the area to repaint, so the cost
    // follows the height of the view and not the size of the report.
    for (std::size_t i = top; i < count; ++i) {
        const int y = kMargin + static_cast<int>(i - top) * height;
        if (y > area.bottom()) break;
        if (y + height < area.top()) continue;
        const bool selected = selecting_ && i >= low && i <= high;
        // The highlight covers the full width and must be painted before the text, which would
        // otherwise be hidden under it.
        if (selected) painter.fillRect(QRect(0, y, viewport()->width(), height), pal.brush(QPalette::Highlight));
        lines_->Line(i, line_);
        painter.setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter.drawText(x, y + ascent, Qs(line_));
        // The caret is a bar one pixel wide at the start of its line, shown only while the view
        // has the focus.
        if (i == caret_ && hasFocus()) painter.fillRect(QRect(x, y, 1, height), pal.color(QPalette::Text));
    }
}

std::size_t ReportView::LineAt(int y) const {
    const int row = (y - kMargin) / LineHeight();
    // Division rounds towards zero, so a y just above the text would give row 0; -1 names the line
    // above the top one instead, which lets a drag upwards scroll. The sum is signed because it
    // can be -1 at the top of the report, before the clamp makes it 0.
    const long long line = static_cast<long long>(TopLine()) + (y < kMargin ? -1 : row);
    const long long last = static_cast<long long>(lines_->Count()) - 1;
    return static_cast<std::size_t>(std::clamp<long long>(line, 0, std::max(0LL, last)));
}

void ReportView::EnsureCaretVisible() {
    const std::size_t top = TopLine();
    const std::size_t visible = static_cast<std::size_t>(VisibleLines());
    if (caret_ < top) verticalScrollBar()->setValue(static_cast<int>(caret_));
    else if (caret_ >= top + visible) verticalScrollBar()->setValue(static_cast<int>(caret_ + 1 - visible));
}

void ReportView::MoveCaret(std::size_t line, bool extend) {
    if (!extend) anchor_ = line;
    caret_ = line;
    selecting_ = extend && anchor_ != caret_;
    EnsureCaretVisible();
    viewport()->update();
}

void ReportView::Select(std::size_t anchor, std::size_t caret) {
    const std::size_t count = lines_->Count();
    // Without this, count - 1 would wrap round to a huge index.
    if (count == 0) return;
    anchor_ = std::min(anchor, count - 1);
    caret_ = std::min(caret, count - 1);
    selecting_ = true;
    EnsureCaretVisible();
    viewport()->update();
}

void ReportView::MoveCaretToStart() {
    caret_ = anchor_ = 0;
    selecting_ = false;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

// Both end lines are included. Line feeds go between lines and not after the last, so one selected
// line yields just its text.
QString ReportView::SelectedText() const {
    if (!selecting_ || lines_->Count() == 0) return {};
    const std::size_t low = std::min(anchor_, caret_), high = std::max(anchor_, caret_);
    std::string text, line;
    for (std::size_t i = low; i <= high; ++i) {
        lines_->Line(i, line);
        text += line;
        if (i < high) text += '\n';
    }
    return Qs(text);
}

void ReportView::Copy() const {
    const QString text = SelectedText();
    // With nothing selected the clipboard keeps what it holds.
    if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
}

void ReportView::SelectAll() {
    if (lines_->Count() > 0) Select(0, lines_->Count() - 1);
}

void ReportView::contextMenuEvent(QContextMenuEvent* e) {
    // The items and texts of a read-only text editor's menu.
    QMenu menu(this);
    // The context and source text are Qt's own, so the toolkit's translation supplies the wording;
    // they must match Qt's strings exactly, ampersand included.
    QAction* copy = menu.addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"), this, [this] { Copy(); });
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(selecting_);
    menu.addSeparator();
    QAction* all = menu.addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"), this,
                                  [this] { SelectAll(); });
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(lines_->Count() > 0);
    // exec returns once the menu has closed, so the menu can live on the stack.
    menu.exec(e->globalPos());
}

void ReportView::keyPressEvent(QKeyEvent* e) {
    const std::size_t count = lines_->Count();
    const std::size_t last = count == 0 ? 0 : count - 1;
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const std::size_t page = static_cast<std::size_t>(VisibleLines());
    if (e->matches(QKeySequence::Copy)) {
        Copy();
        return e->accept();
    }
    if (e->matches(QKeySequence::SelectAll)) {
        SelectAll();
        return e->accept();
    }
    if (ChangesText(e)) {
        // Qt owns the event and it ends with this delivery, so a receiver must use it during the
        // call and not keep the pointer.
        emit editRequested(e);
        return e->accept();
    }
    QScrollBar* sideways = horizontalScrollBar();
    switch (e->key()) {
    case Qt::Key_Up: MoveCaret(caret_ > 0 ? caret_ - 1 : 0, shift); break;
    case Qt::Key_Down: MoveCaret(std::min(caret_ + 1, last), shift); break;
    case Qt::Key_PageUp: MoveCaret(caret_ > page ? caret_ - page : 0, shift); break;
    case Qt::Key_PageDown: MoveCaret(std::min(caret_ + page, last), shift); break;
    case Qt::Key_Home:
        // Home returns to the left edge with or without Ctrl, while Ctrl+End leaves the sideways
        // position alone.
        if (ctrl) MoveCaret(0, shift);
        sideways->setValue(0);
        break;
    case Qt::Key_End:
        if (ctrl) MoveCaret(last, shift);
        else sideways->setValue(sideways->maximum());
        break;
    case Qt::Key_Left: sideways->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Right: sideways->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    default: return QAbstractScrollArea::keyPressEvent(e);
    }
    // Navigation keys are accepted even when nothing could move, so Up on the first line is not
    // passed on to the parent.
    e->accept();
}

void ReportView::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || lines_->Count() == 0) return QAbstractScrollArea::mousePressEvent(e);
    // Shift extends from the existing anchor; a plain press sets a new one, from which a drag then
    // selects.
    MoveCaret(LineAt(e->position().toPoint().y()), e->modifiers() & Qt::ShiftModifier);
}

void ReportView::mouseMoveEvent(QMouseEvent* e) {
    if (!(e->buttons() & Qt::LeftButton) || lines_->Count() == 0) return QAbstractScrollArea::mouseMoveEvent(e);
    // Beyond the top or the bottom, the lines scroll in one at a time.
    MoveCaret(LineAt(e->position().toPoint().y()), true);
}

void ReportView::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || lines_->Count() == 0) return QAbstractScrollArea::mouseDoubleClickEvent(e);
    const std::size_t line = LineAt(e->position().toPoint().y());
    // Selects the one line under the pointer, with anchor and caret both on it.
    Select(line, line);
}

void ReportView::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    // Repaints because the caret bar depends on the focus.
    viewport()->update();
}

void ReportView::focusOutEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusOutEvent(e);
    viewport()->update();
}

} // namespace taksor::window

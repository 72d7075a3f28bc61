// The details pane under the results: for the row in focus, its code and
// whole description, its place in the tree (each ancestor's code and
// description) and its counterparts in the other editions through the
// keys, each with its description and the notes of the key's pairs; a
// short hint when no row is in focus. The window works the details out
// (editions::DetailsOf) and hands them over.
#pragma once

#include "editions/counterparts.h"

#include <QFrame>

class QTextBrowser;
class QToolButton;

namespace taksor::window {

class DetailsPane : public QFrame {
    Q_OBJECT
public:
    explicit DetailsPane(QWidget* parent);

    // Shows the details of a position; one whose code is empty shows the hint.
    void ShowDetails(const editions::PositionDetails& details);
    // Shows the hint of a pane with no row in focus.
    void ShowHint();
    // The text shown, as plain text (lines ended by "\n").
    QString Text() const;
    QTextBrowser& View() const { return *view_; }
    QToolButton& CloseButton() const { return *close_; }

    // The hint shown with no row in focus.
    static QString Hint();

signals:
    // The pane's close button was pressed.
    void closeRequested();

private:
    QTextBrowser* view_;
    QToolButton* close_;
};

// The pane's text for the details, as HTML: the lines Text() gives.
QString DetailsHtml(const editions::PositionDetails& details);

} // namespace taksor::window

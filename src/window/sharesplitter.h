// The window's body splitter: its last part (the tree panel) keeps its
// share of the width when the window grows or shrinks, and a drag of the
// handle sets a new share. Laid out from top to bottom, the same with the
// height (the details pane under the results); a hidden part leaves the
// other the whole splitter.
#pragma once

#include <QSplitter>

namespace taksor::window {

// The width of the last of two parts for a splitter this wide: its share
// of the width, rounded, leaving each part at least a pixel.
int LastPartWidth(int width, int handleWidth, double share);

class ShareSplitter : public QSplitter {
    Q_OBJECT
public:
    // share: of the last part, between 0 and 1.
    ShareSplitter(QWidget* parent, double share, Qt::Orientation orientation = Qt::Horizontal);

    double Share() const { return share_; }
    // Sets the share and lays the parts out by it.
    void SetShare(double share);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Apply();
    int Length() const;

    double share_;
};

} // namespace taksor::window

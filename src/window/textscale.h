// The size of the texts the user reads in the window (the results table,
// the report and the tree), which Ctrl++, Ctrl+- and Ctrl+0 change: a
// percentage of the size they were designed at, in steps.
#pragma once

#include <QPointer>
#include <QFont>

#include <vector>

class QWidget;

namespace taksor::window {

inline constexpr int kDesignTextScale = 100;
inline constexpr int kTextScales[] = {70, 80, 90, 100, 110, 125, 150, 175, 200};

// The next step up or down from a percentage (the nearest step beyond it
// for one between steps); the largest and the smallest stay as they are.
int LargerTextScale(int percent);
int SmallerTextScale(int percent);
// A percentage read from the settings file, brought to the nearest step
// (the design size for none).
int TextScaleStep(int percent);

// Gives the widgets their design fonts at a percentage. Each widget's font
// when first seen here is its design font; widgets gone meanwhile are left
// out.
class TextScaler {
public:
    void Add(QWidget* widget);
    void Apply(int percent);
    int Percent() const { return percent_; }
    // A size in pixels at the percentage applied (a row's height).
    int Scaled(int designPixels) const;

private:
    struct Widget {
        QPointer<QWidget> widget;
        QFont design;
    };
    std::vector<Widget> widgets_;
    int percent_ = kDesignTextScale;
};

} // namespace taksor::window

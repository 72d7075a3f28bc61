// The window's status line: the last search's count after the time taken.
#pragma once

#include "common/elapsed.h"

#include <QString>

#include <string>

class QLabel;
class QMainWindow;
class QStatusBar;

namespace taksor::window {

class StatusLine {
public:
    // Makes the status bar and gives it to the window.
    explicit StatusLine(QMainWindow& window);

    // Combines the text with the one shown (see CombineStatus) and shows it.
    void Set(const std::string& cp1250Text, StatusMode mode);
    // The text shown.
    QString Text() const;

private:
    QStatusBar* bar_;
    QLabel* text_;
    std::string status_; // code page 1250
};

} // namespace taksor::window

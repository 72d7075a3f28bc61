#include "statusline.h"

#include "common/elapsed.h"
#include "window/fonts.h"
#include "window/text.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

namespace taksor::window {

StatusLine::StatusLine(QMainWindow& window) {
    bar_ = new QStatusBar(&window);
    bar_->setObjectName("StatusBar");
    bar_->setFixedHeight(31);
    bar_->setSizeGripEnabled(true);
    text_ = new QLabel(bar_);
    text_->setFont(Tahoma(16));
    // A long text is cut at the line's end; it never widens the window.
    text_->setMinimumWidth(1);
    bar_->addWidget(text_, 1);
    window.setStatusBar(bar_);
}

void StatusLine::Set(const std::string& cp1250Text, StatusMode mode) {
    status_ = CombineStatus(status_, cp1250Text, mode);
    text_->setText(Qs(status_));
}

QString StatusLine::Text() const { return text_->text(); }

} // namespace taksor::window

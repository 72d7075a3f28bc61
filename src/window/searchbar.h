// The band at the top of the window: the prompt, the search box with the
// history of searches that found something, and the search button (the
// window's default button).
#pragma once

#include <QFrame>
#include <QStringList>

#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;

namespace taksor::window {

class SearchBar : public QFrame {
    Q_OBJECT
public:
    explicit SearchBar(QWidget* parent);

    QString Text() const;
    void SetText(const QString& text);
    // Trims the box's text (characters of code 32 or less at either end),
    // puts the trimmed text back in the box and returns it.
    QString TakeTrimmedText();
    void AddToHistory(const QString& text);
    QStringList History() const;
    // Selects the box's text, so that the next one typed replaces it.
    void SelectText();
    // Puts the keyboard focus in the box, its text selected.
    void FocusBox();
    bool BoxHasFocus() const;
    // Presses the search button as Enter does; false (nothing done) while
    // it is disabled.
    bool PressSearch();
    // The box and the button, in the order Tab reaches them.
    std::vector<QWidget*> TabChain() const;
    // Marks in the box the options that change every search while they are
    // on, each with a small mark and a hint; a click on one asks for them.
    void ShowOptions(bool ignoreDiacritics, bool eachWord);
    // The marks shown, in the box's order from the right.
    std::vector<QAction*> OptionMarks() const;

signals:
    // The button was pressed (a click, or Enter in the box).
    void searchRequested();
    // A click on the options' mark.
    void optionsRequested();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QLabel* prompt_;
    QComboBox* box_;
    QPushButton* button_;
    std::vector<QAction*> optionMarks_;
};

} // namespace taksor::window

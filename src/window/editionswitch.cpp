/*
 * Builds two rows of exclusive buttons, one for editions and one for classifications, from a
 * single list. SetEditions makes both rows anew, and ShowCurrent then presses the right buttons
 * and reveals the editions of one classification. A click only emits editionChosen with an id; the
 * edition itself is changed by the listener. ShowCurrent also records the id under its
 * classification, which is how a later click there finds the edition shown last.
 */
#include "editionswitch.h"

#include "window/focusbutton.h"
#include "window/fonts.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

#include <algorithm>

namespace taksor::window {
namespace {

constexpr int kButtonWidth = 40;
constexpr int kButtonHeight = 28;
// The classification switch sits in the status line: its buttons fit it.
constexpr int kClassWidth = 52;
constexpr int kClassHeight = 22;

} // namespace

EditionSwitch::EditionSwitch(QWidget* parent)
    : QWidget(parent), group_(new QButtonGroup(this)), classes_(new QWidget), classGroup_(new QButtonGroup(this)) {
    setObjectName("EditionSwitch");
    group_->setExclusive(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    hide();
    // Owned by whichever widget the window puts it in; deleted with this
    // switch when it was put nowhere.
    classes_->setObjectName("ClassificationSwitch");
    classGroup_->setExclusive(true);
    auto* classLayout = new QHBoxLayout(classes_);
    classLayout->setContentsMargins(0, 0, 0, 0);
    classLayout->setSpacing(0);
    classes_->hide();
    // The lambda holds the pointer itself, as the switch's members are gone when destroyed is
    // emitted. With classes_ as the context object, the connection ends if its owner deletes it
    // first.
    connect(this, &QObject::destroyed, classes_, [classes = classes_] {
        if (!classes->parent()) delete classes;
    });
}

void EditionSwitch::SetEditions(const std::vector<const data::EditionInfo*>& editions) {
    // A deleted button leaves its group and layout by itself, so only the list has to be cleared.
    for (const Held& h : buttons_) delete h.button;
    buttons_.clear();
    // By classification, in the order given (the default edition's first),
    // and in each the newest edition first.
    std::vector<std::string_view> classes;
    for (const data::EditionInfo* e : editions)
        if (std::find(classes.begin(), classes.end(), e->classification) == classes.end())
            classes.push_back(e->classification);
    // The place of an edition's classification in the list above, the first sort key.
    auto group = [&](const data::EditionInfo* e) {
        return std::find(classes.begin(), classes.end(), e->classification) - classes.begin();
    };
    std::vector<const data::EditionInfo*> order = editions;
    // Given PKWiU 2008, PKD 2007 and PKWiU 2015, the order becomes PKWiU 2015, PKWiU 2008, PKD
    // 2007. Within one year the greater id comes first.
    std::stable_sort(order.begin(), order.end(), [&](const data::EditionInfo* a, const data::EditionInfo* b) {
        if (group(a) != group(b)) return group(a) < group(b);
        return a->year != b->year ? a->year > b->year : std::string_view(a->id) > std::string_view(b->id);
    });
    for (const data::EditionInfo* e : order) {
        auto* b = new FocusToolButton(this);
        b->setObjectName(QStringLiteral("EditionButton%1").arg(QLatin1String(e->id)));
        b->setText(QString::fromLatin1(e->codeCaption));
        b->setToolTip(QString::fromLatin1(e->name));
        b->setAccessibleName(QString::fromLatin1(e->name));
        b->setCheckable(true);
        b->setFont(Tahoma(11));
        b->setFixedSize(kButtonWidth, kButtonHeight);
        group_->addButton(b);
        layout()->addWidget(b);
        const std::string id = e->id;
        // Connected to clicked, not toggled, so that setChecked in ShowCurrent emits nothing.
        connect(b, &QToolButton::clicked, this, [this, id] { emit editionChosen(id); });
        buttons_.push_back({id, std::string(e->classification), b});
    }
    for (auto& [name, button, id] : classButtons_) delete button;
    classButtons_.clear();
    for (std::string_view c : classes) {
        // The order has the newest edition first in each classification, so the first match is the
        // newest. There is a match for each, since the classifications were collected from these
        // same editions.
        const auto first = std::find_if(order.begin(), order.end(),
                                        [&](const data::EditionInfo* e) { return e->classification == c; });
        auto* b = new FocusToolButton(classes_);
        b->setObjectName(QStringLiteral("ClassificationButton%1").arg(QLatin1String(c.data(), static_cast<int>(c.size()))));
        b->setText(QString::fromLatin1(c.data(), static_cast<int>(c.size())));
        b->setToolTip(QStringLiteral("Klasyfikacja %1").arg(QLatin1String(c.data(), static_cast<int>(c.size()))));
        b->setCheckable(true);
        b->setFont(Tahoma(11));
        b->setFixedSize(kClassWidth, kClassHeight);
        classGroup_->addButton(b);
        classes_->layout()->addWidget(b);
        const std::string name(c);
        // The id is looked up at the click, not captured, because ShowCurrent may have changed it
        // since.
        connect(b, &QToolButton::clicked, this, [this, name] {
            for (const auto& [n, button, id] : classButtons_)
                if (n == name) emit editionChosen(id);
        });
        classButtons_.emplace_back(name, b, (*first)->id);
    }
    // The buttons stand without gaps or margins, so two classifications take 2 * 52 = 104 px.
    classes_->setFixedSize(kClassWidth * static_cast<int>(classes.size()), kClassHeight);
    // The row should have a parent by now: a widget without one opens as a window of its own when
    // made visible.
    classes_->setVisible(classes.size() > 1);
    // Reveals the first classification's editions but presses none of them; Current() stays empty
    // until ShowCurrent.
    ShowClassification(order.empty() ? std::string() : std::string(order.front()->classification));
}

// Leaves visible only the buttons of this classification and fits the width to them: two take 80
// px. The hidden ones stay in the group and keep their state.
void EditionSwitch::ShowClassification(const std::string& classification) {
    int shown = 0;
    for (const Held& h : buttons_) {
        const bool in = h.classification == classification;
        h.button->setVisible(in);
        shown += in;
    }
    // In an exclusive group the pressed button ignores setChecked(false); it is released when the
    // matching one is pressed.
    for (const auto& [name, button, id] : classButtons_) button->setChecked(name == classification);
    setFixedSize(kButtonWidth * shown, kButtonHeight);
    setVisible(shown > 1);
}

// An id with no button changes nothing.
void EditionSwitch::ShowCurrent(const std::string& id) {
    for (const Held& h : buttons_) {
        if (h.id != id) continue;
        ShowClassification(h.classification);
        // One group holds the editions of all classifications, so this also releases a pressed
        // button that is now hidden.
        h.button->setChecked(true);
        for (auto& [name, button, shown] : classButtons_)
            if (name == h.classification) shown = id;
    }
}

std::string EditionSwitch::Current() const {
    for (const Held& h : buttons_)
        if (h.button->isChecked()) return h.id;
    return {};
}

QAbstractButton* EditionSwitch::Button(const std::string& id) const {
    for (const Held& h : buttons_)
        if (h.id == id) return h.button;
    return nullptr;
}

std::vector<QWidget*> EditionSwitch::Buttons() const {
    std::vector<QWidget*> buttons;
    for (const Held& h : buttons_) buttons.push_back(h.button);
    return buttons;
}

std::vector<QWidget*> EditionSwitch::ClassificationButtons() const {
    std::vector<QWidget*> buttons;
    for (const auto& [name, button, id] : classButtons_) buttons.push_back(button);
    return buttons;
}

} // namespace taksor::window

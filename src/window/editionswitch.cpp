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

} // namespace

EditionSwitch::EditionSwitch(QWidget* parent) : QWidget(parent), group_(new QButtonGroup(this)) {
    setObjectName("EditionSwitch");
    group_->setExclusive(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    hide();
}

void EditionSwitch::SetEditions(const std::vector<const data::EditionInfo*>& editions) {
    for (auto& [id, button] : buttons_) delete button;
    buttons_.clear();
    // By classification, in the order given (the default edition's first),
    // and in each the newest edition first.
    std::vector<std::string_view> classes;
    for (const data::EditionInfo* e : editions)
        if (std::find(classes.begin(), classes.end(), e->classification) == classes.end())
            classes.push_back(e->classification);
    auto group = [&](const data::EditionInfo* e) {
        return std::find(classes.begin(), classes.end(), e->classification) - classes.begin();
    };
    std::vector<const data::EditionInfo*> order = editions;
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
        connect(b, &QToolButton::clicked, this, [this, id] { emit editionChosen(id); });
        buttons_.emplace_back(id, b);
    }
    setFixedSize(kButtonWidth * static_cast<int>(order.size()), kButtonHeight);
    setVisible(order.size() > 1);
}

void EditionSwitch::ShowCurrent(const std::string& id) {
    if (QAbstractButton* b = Button(id)) b->setChecked(true);
}

std::string EditionSwitch::Current() const {
    for (const auto& [id, button] : buttons_)
        if (button->isChecked()) return id;
    return {};
}

QAbstractButton* EditionSwitch::Button(const std::string& id) const {
    for (const auto& [bid, button] : buttons_)
        if (bid == id) return button;
    return nullptr;
}

std::vector<QWidget*> EditionSwitch::Buttons() const {
    std::vector<QWidget*> buttons;
    for (const auto& [id, button] : buttons_) buttons.push_back(button);
    return buttons;
}

} // namespace taksor::window

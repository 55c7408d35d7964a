// Option buttons over non-exclusive QRadioButtons, the group rule kept by option_group.
#include "ui/option_button.h"

#include "ui/text_box.h"

namespace app::ui {

option_button::option_button(option_group& group, const std::string& caption, QWidget* parent)
    : control<QRadioButton>(QString::fromStdString(caption), parent), group_(group)
{
    setAutoExclusive(false);
    setFocusPolicy(Qt::StrongFocus);
}

void option_button::set_Value(bool selected)
{
    if (!selected) {
        setChecked(false);
        return;
    }
    if (isChecked()) return;
    for (option_button* other : group_.buttons_) {
        if (other != this) other->setChecked(false);
    }
    setChecked(true);
    if (may_raise()) emit Click(Index);
}

void option_button::nextCheckState()
{
    commit_pending_entry(this);  // chosen by a key while a box keeps the focus
    set_Value(true);
}

option_button* option_group::add(const std::string& caption, QWidget* parent)
{
    auto* button = new option_button(*this, caption, parent);
    button->Index = size();
    buttons_.push_back(button);
    return button;
}

int option_group::selected() const
{
    for (const option_button* button : buttons_) {
        if (button->isChecked()) return button->Index;
    }
    return -1;
}

}  // namespace app::ui

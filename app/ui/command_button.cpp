// Command button over QPushButton.
#include "ui/command_button.h"

#include "ui/text_box.h"

namespace app::ui {

command_button::command_button(const std::string& caption, QWidget* parent, int index)
    : control<QPushButton>(QString::fromStdString(caption), parent)
{
    Index = index;
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, [this] {
        if (!may_raise()) return;
        // Pressed without taking the focus (by a dialog's Enter or Esc): the entry typed is committed first.
        const bool was_visible = isVisible();
        commit_pending_entry(this);
        if (isEnabled() && isVisible() == was_visible) emit Click(Index);
    });
}

}  // namespace app::ui

// Command button over QPushButton.
#include "ui/command_button.h"

namespace app::ui {

command_button::command_button(const std::string& caption, QWidget* parent, int index)
    : control<QPushButton>(QString::fromStdString(caption), parent)
{
    Index = index;
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, [this] {
        if (may_raise()) emit Click(Index);
    });
}

}  // namespace app::ui

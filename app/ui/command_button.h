// Command button: Caption, colours and Click. It takes the focus when clicked, so a text box that had it commits
// (LostFocus) before the button's Click runs; pressed without the focus, it commits the focused box's entry first.
#pragma once

#include <QPushButton>
#include <string>

#include "ui/control.h"

namespace app::ui {

class command_button : public control<QPushButton> {
    Q_OBJECT

public:
    explicit command_button(const std::string& caption, QWidget* parent = nullptr, int index = -1);

    std::string Caption() const { return text().toStdString(); }
    void set_Caption(const std::string& caption) { setText(QString::fromStdString(caption)); }

signals:
    void Click(int index);
};

}  // namespace app::ui

// Command button: Caption, colours and Click. It takes the focus when clicked, so a text box that had it commits
// (LostFocus) before the button's Click runs; pressed without the focus, it commits the focused box's entry first.
// A colour of its own (not the system button face) fills the button flat, without the style's shading; its
// caption, enabled or disabled, keeps a contrast of at least 4.5 : 1 against the button's colour.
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

    void set_BackColor(std::uint32_t color_word);

signals:
    void Click(int index);

private:
    void set_readable_captions();
};

}  // namespace app::ui

// Command button over QPushButton.
#include "ui/command_button.h"

#include "logic/caption_contrast.h"
#include "ui/text_box.h"

namespace app::ui {

namespace {

// Bridges Qt's color to the rgb_color type that readable_captions takes, and back again below.
rgb_color rgb_of(const QColor& c)
{
    return {c.red(), c.green(), c.blue()};
}

QColor qcolor_of(rgb_color c)
{
    return QColor(c.red, c.green, c.blue);
}

}  // namespace

command_button::command_button(const std::string& caption, QWidget* parent, int index)
    : control<QPushButton>(QString::fromStdString(caption), parent)
{
    Index = index;
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, [this] {
        // Nothing is emitted when may_raise refuses.
        if (!may_raise()) return;
        // Pressed without taking the focus (by a dialog's Enter or Esc): the entry typed is committed first.
        if (commit_pending_entry(this)) emit Click(Index);
    });
    // Caption colors are set for the initial palette, before any back color is given.
    set_readable_captions();
}

void command_button::set_BackColor(std::uint32_t color_word)
{
    control::set_BackColor(color_word);
    // A back color word with bit 31 clear is the button's own color, so the button is drawn flat
    // with its background filled. The captions are recomputed because the button color may have
    // changed.
    const bool own_color = (color_word & 0x80000000u) == 0;
    setFlat(own_color);
    setAutoFillBackground(own_color);
    set_readable_captions();
}

void command_button::set_readable_captions()
{
    QPalette p = palette();
    // Each color group takes its caption from its own button color. The disabled group gets the
    // disabled caption, and the others get the enabled one.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const caption_colors captions = readable_captions(rgb_of(p.color(group, QPalette::Button)));
        p.setColor(group, QPalette::ButtonText,
                   qcolor_of(group == QPalette::Disabled ? captions.disabled : captions.enabled));
    }
    setPalette(p);
}

}  // namespace app::ui

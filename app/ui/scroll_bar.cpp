// Vertical scroll bar over QScrollBar without tracking.
#include "ui/scroll_bar.h"

#include "ui/text_box.h"

namespace app::ui {

scroll_bar::scroll_bar(QWidget* parent, int index) : control<QScrollBar>(Qt::Vertical, parent)
{
    Index = index;
    setTracking(false);
    // The bar takes no focus: a step, page or drag by the user commits the entry typed into the focused box first.
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int) {
        if (may_raise()) commit_pending_entry(this);
    });
    connect(this, &QScrollBar::valueChanged, this, [this](int) {
        if (may_raise()) emit Change(Index);
    });
}

}  // namespace app::ui

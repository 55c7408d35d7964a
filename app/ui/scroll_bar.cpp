// Vertical scroll bar over QScrollBar without tracking.
#include "ui/scroll_bar.h"

namespace app::ui {

scroll_bar::scroll_bar(QWidget* parent, int index) : control<QScrollBar>(Qt::Vertical, parent)
{
    Index = index;
    setTracking(false);
    connect(this, &QScrollBar::valueChanged, this, [this](int) {
        if (may_raise()) emit Change(Index);
    });
}

}  // namespace app::ui

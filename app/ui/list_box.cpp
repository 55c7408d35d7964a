// Drop-down list over a non-editable QComboBox. Click is this class's own signal, raised from `activated` (the
// user) and from set_ListIndex (the program); QComboBox's own index signals, which fire while entries are added,
// are not used.
#include "ui/list_box.h"

#include <QWheelEvent>

namespace app::ui {

list_box::list_box(QWidget* parent, int index) : control<QComboBox>(parent)
{
    Index = index;
    setEditable(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QComboBox::activated, this, [this](int) {
        if (may_raise()) emit Click(Index);
    });
}

void list_box::AddItem(const std::string& entry)
{
    const bool was_empty = count() == 0;
    addItem(QString::fromStdString(entry));
    if (was_empty) setCurrentIndex(-1);  // QComboBox selects the first entry added
}

void list_box::Clear()
{
    clear();
}

std::string list_box::List(int position) const
{
    return itemText(position).toStdString();
}

void list_box::set_ListIndex(int position)
{
    if (position < -1 || position >= count() || position == currentIndex()) return;
    setCurrentIndex(position);
    if (may_raise()) emit Click(Index);
}

std::string list_box::Text() const
{
    return currentIndex() < 0 ? std::string() : currentText().toStdString();
}

void list_box::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

}  // namespace app::ui

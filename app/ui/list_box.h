// Drop-down list: entries, ListIndex (-1 for none) and Click. A user's pick raises Click even when it repeats the
// current entry; the program raises it by setting ListIndex to a different position, inside that statement.
#pragma once

#include <QComboBox>
#include <string>

#include "ui/control.h"

namespace app::ui {

class list_box : public control<QComboBox> {
    Q_OBJECT

public:
    explicit list_box(QWidget* parent = nullptr, int index = -1);

    // Adds an entry at the end. Never raises Click and never selects: a new list has ListIndex -1.
    void AddItem(const std::string& entry);
    void Clear();
    int ListCount() const { return count(); }
    std::string List(int position) const;

    int ListIndex() const { return currentIndex(); }
    // Raises Click when the position changes. A position outside -1 .. ListCount() - 1 changes nothing.
    void set_ListIndex(int position);
    // The text of the selected entry, empty when none is selected.
    std::string Text() const;

signals:
    void Click(int index);

protected:
    // An unfocused list ignores the wheel, which scrolls the page instead of changing the entry.
    void wheelEvent(QWheelEvent* event) override;
};

}  // namespace app::ui

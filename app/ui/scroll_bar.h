// Vertical scroll bar: Value, Min, Max, SmallChange, LargeChange and Change. Change follows a new value (a step,
// a page, a released thumb, or the program setting Value), not a thumb that is still being dragged.
#pragma once

#include <QScrollBar>

#include "ui/control.h"

namespace app::ui {

class scroll_bar : public control<QScrollBar> {
    Q_OBJECT

public:
    explicit scroll_bar(QWidget* parent = nullptr, int index = -1);

    int Value() const { return value(); }
    void set_Value(int v) { setValue(v); }
    int Min() const { return minimum(); }
    void set_Min(int v) { setMinimum(v); }
    int Max() const { return maximum(); }
    void set_Max(int v) { setMaximum(v); }
    int SmallChange() const { return singleStep(); }
    void set_SmallChange(int v) { setSingleStep(v); }
    int LargeChange() const { return pageStep(); }
    void set_LargeChange(int v) { setPageStep(v); }

signals:
    void Change(int index);
};

}  // namespace app::ui

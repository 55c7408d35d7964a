// Spin button: a pair of arrows beside a text box, a control of its own. Value is a whole number within Min and
// Max, step 1. Bound to a buddy box, a step starts from the number in the box (its own Value when the box holds
// no number), writes the new value into the box as decimal text and then raises Change; unbound, a step only
// changes Value and raises Change, and the handler writes the box. At a limit a step does nothing.
#pragma once

#include <QToolButton>
#include <QWidget>

#include "ui/control.h"

namespace app::ui {

class text_box;

class spin_button : public control<QWidget> {
    Q_OBJECT

public:
    explicit spin_button(QWidget* parent = nullptr, int index = -1);

    int Value() const { return value_; }
    // Clamped to Min .. Max. When the value changes, a bound spin writes its box, then Change is raised.
    void set_Value(int value);
    int Min() const { return min_; }
    void set_Min(int value);  // keeps Value within the range silently
    int Max() const { return max_; }
    void set_Max(int value);  // keeps Value within the range silently

    // Binds the spin to box (null unbinds); the box is kept in step from then on.
    void set_buddy(text_box* box) { buddy_ = box; }
    text_box* buddy() const { return buddy_; }

    // What a click on the up or down arrow does. The arrows take no focus, so the entry typed into the focused box
    // is committed first, as if the focus had moved to the spin; a spin that this commit hides or disables does
    // not step.
    void step_up() { user_step(+1); }
    void step_down() { user_step(-1); }

    QToolButton* up_arrow() const { return up_; }
    QToolButton* down_arrow() const { return down_; }

signals:
    void Change(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void user_step(int delta);
    void step(int delta);
    int clamped(long long value) const;

    QToolButton* up_;
    QToolButton* down_;
    int value_ = 0;
    int min_ = 0;
    int max_ = 10;
    text_box* buddy_ = nullptr;
};

// The whole number a box's text stands for: a decimal number with a '.' whatever the locale, blanks around it
// allowed, rounded to the nearest whole number with halves to even and limited to the int range. False when the
// text is not a number.
bool whole_number_of(const std::string& text, long long& value);

}  // namespace app::ui

// Option buttons and their groups. An option's Click runs when it becomes selected, by the user or the program,
// and not when it is selected again; selecting one clears the others of its group, which raises nothing.
#pragma once

#include <QRadioButton>
#include <string>
#include <vector>

#include "ui/control.h"

namespace app::ui {

class option_group;

class option_button : public control<QRadioButton> {
    Q_OBJECT

public:
    option_button(option_group& group, const std::string& caption, QWidget* parent = nullptr);

    std::string Caption() const { return text().toStdString(); }
    void set_Caption(const std::string& caption) { setText(QString::fromStdString(caption)); }

    bool Value() const { return isChecked(); }
    // true selects this option (clearing the others, then raising Click when it was not selected already);
    // false clears it and raises nothing.
    void set_Value(bool selected);

signals:
    void Click(int index);

protected:
    // A click on a selected option keeps it selected (Qt would clear a non-exclusive radio button).
    void nextCheckState() override;

private:
    option_group& group_;
};

// An array of option buttons, indexed by element from 0. Qt's exclusive button groups refuse to clear their
// checked button, so the group keeps the rule itself.
class option_group {
public:
    option_group() = default;
    option_group(const option_group&) = delete;
    option_group& operator=(const option_group&) = delete;

    // Creates element size() of the group as a child of parent.
    option_button* add(const std::string& caption, QWidget* parent);
    option_button* operator[](int index) const { return buttons_.at(static_cast<std::size_t>(index)); }
    int size() const { return static_cast<int>(buttons_.size()); }
    // The selected element, -1 when none.
    int selected() const;

private:
    friend class option_button;
    std::vector<option_button*> buttons_;
};

}  // namespace app::ui

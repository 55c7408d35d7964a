// Text box: Text, MaxLength (0 for no limit), an optional mask character, and the events Change (every change of
// the text, also by the program), LostFocus, KeyPress (character code, 13 for Enter) and KeyDown (key code and
// shift state), each carrying the element index.
//
// LostFocus is where the program commits an entry, and every entry typed is committed before anything else
// happens to it: when the focus moves to another control; when the user acts through a control that takes no
// focus (a spin's arrows, a page change by keys), which calls commit_pending_entry first; and when the box is
// hidden while it has the focus (its row, page or link is taken away). A hidden box then hands the focus to its
// window, never on to the next box in the tab order, where the next keys would land in a box the user never chose.
#pragma once

#include <QLineEdit>
#include <string>

#include "ui/control.h"

namespace app::ui {

// Key codes carried by KeyDown.
namespace key_code {
constexpr int back = 8;
constexpr int tab = 9;
constexpr int enter = 13;
constexpr int escape = 27;
constexpr int left = 37;
constexpr int up = 38;
constexpr int right = 39;
constexpr int down = 40;
constexpr int del = 46;
}  // namespace key_code

// Shift state bits carried by KeyDown.
namespace shift_state {
constexpr int shift = 1;
constexpr int ctrl = 2;
constexpr int alt = 4;
}  // namespace shift_state

class text_box : public control<QLineEdit> {
    Q_OBJECT

public:
    explicit text_box(QWidget* parent = nullptr, int index = -1);

    std::string Text() const;
    // Raises Change when the text differs from the current one.
    void set_Text(const std::string& text);

    int MaxLength() const { return max_length_; }
    // Characters that can be typed; 0 means no limit. Text longer than the limit is cut.
    void set_MaxLength(int length);

    // Shows every character as '*'.
    void set_masked();

    // Whether the user has edited the text since the program last wrote it or it was last committed.
    bool has_pending_entry() const { return isModified(); }
    // Raises LostFocus, as a move of the focus does; not again while its own commit runs.
    void commit_entry();

signals:
    void Change(int index);
    void LostFocus(int index);
    void KeyPress(int index, int char_code);
    void KeyDown(int index, int key, int shift);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int max_length_ = 0;
    bool committing_ = false;
};

// Commits the entry typed into the focused text box of control's window, exactly as a move of the focus to control
// would, before control acts on a click or key that leaves the focus where it was. Nothing happens when no entry
// is pending, so a box whose text the program wrote is never committed again. Returns whether control may still
// act: the commit neither removed, hid nor disabled it.
bool commit_pending_entry(QWidget* control);

// The key code of a Qt key (letters and digits keep their ASCII codes); 0 for keys without one.
int key_code_of(int qt_key);

}  // namespace app::ui

// Text box: Text, MaxLength (0 for no limit), an optional mask character, and the events Change (every change of
// the text, also by the program), LostFocus, KeyPress (character code, 13 for Enter) and KeyDown (key code and
// shift state), each carrying the element index.
//
// LostFocus is where the program commits an entry, and every entry typed is committed before anything else
// happens to it: when the focus moves to another control; when the user acts through a control that takes no
// focus (a spin's arrows, a page change by keys), which calls commit_pending_entry first; and when the box is
// hidden while it has the focus (its row, page or link is taken away); when its window is closed; and before any
// modal window opens. A hidden box then hands the focus to its window, never on to the next box in the tab order,
// where the next keys would land in a box the user never chose.
//
// MaxLength holds only the user's own edits (typing, pasting, dropping): the text the program writes is shown
// whole, however long, so that the box shows what the record holds and a visit commits that whole text. An edit
// of such a text is taken where the user made it, as in a text that fits.
#pragma once

#include <QLineEdit>
#include <QString>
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
    // Characters that can be typed, counted in UTF-16 units as QString counts them; 0 means no limit. What the
    // user inserts (typing, pasting by keys, menu or middle click, dropping, an input method's text) replaces the
    // selection, or goes in at the cursor, up to its first line break (CR or LF) and with as much of that as fits:
    // nothing once the rest of the text is at or over the limit, and never half of a surrogate pair. Every
    // character counts, whatever its kind (format, private-use, outside the basic plane). Deleting, undo and redo
    // are free. The text the program writes is never cut.
    void set_MaxLength(int length);

    // Shows every character as '*'.
    void set_masked();

    // Whether the user has edited the text since the program last wrote it or it was last committed.
    bool has_pending_entry() const { return isModified(); }
    // Raises LostFocus, as a move of the focus does; not again while its own commit runs.
    void commit_entry();

    // Whether the box may be committed from outside now: an entry is pending, and none of its own events is being
    // handled (a handler that opens a message box on Enter commits by itself).
    bool may_commit_from_outside() const;

signals:
    void Change(int index);
    void LostFocus(int index);
    void KeyPress(int index, int char_code);
    void KeyDown(int index, int key, int shift);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The other ways Qt inserts text, each held to the limit.
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Characters an insertion may add where `replaced` characters of the text make way for it.
    qsizetype room(qsizetype replaced) const;
    // What of inserted goes in where `replaced` characters of the text make way for it: the text before its first
    // line break, cut to the room without splitting a surrogate pair.
    QString insertable(const QString& inserted, qsizetype replaced) const;
    // Inserts kept (what insertable() gave) in place of the selection, or at the cursor, keeping Qt's undo history.
    void insert_cut(const QString& kept);
    // Qt's own test of a key that types text into a line edit.
    static bool types_text(const QKeyEvent* event);
    // Takes over a key whose text would not go in whole: a character typed or a paste. False leaves the key to Qt.
    bool insert_cut_by_key(QKeyEvent* event);
    void paste_by_menu();
    // Qt's own limit: MaxLength while the text the program writes fits it, a bound for any insertion Qt makes;
    // none while that text is longer, where only the box's own cut holds.
    void set_qt_limit(qsizetype text_length);

    int max_length_ = 0;
    bool committing_ = false;
    int own_events_ = 0;  // depth of the box's own handlers being raised
};

// Commits the entry typed into the focused text box of control's window, exactly as a move of the focus to control
// would, before control acts on a click or key that leaves the focus where it was. Nothing happens when no entry
// is pending, so a box whose text the program wrote is never committed again. Returns whether control may still
// act: the commit neither removed, hid nor disabled it.
bool commit_pending_entry(QWidget* control);

// Commits the entry pending in the focused text box of every open window, as a move of the focus would; called
// before a modal window opens, which takes the focus without a LostFocus. A box raising one of its own events is
// left to its handler, and nothing is committed while such a commit runs, so a message box that a commit opens
// commits nothing again.
void commit_pending_entries();

// The key code of a Qt key (letters and digits keep their ASCII codes); 0 for keys without one.
int key_code_of(int qt_key);

}  // namespace app::ui

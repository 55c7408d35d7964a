// Text box events over QLineEdit. The entry is committed in focusOutEvent, not on editingFinished, and only for
// a real move of the focus inside the window: a popup or context menu, another window becoming active (a modal
// dialog opening), or the box being disabled raise no LostFocus. A box hidden while it has the focus commits in
// hideEvent, which Qt delivers before it moves the focus on.
#include "ui/text_box.h"

#include <QFocusEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QPointer>

namespace app::ui {

text_box::text_box(QWidget* parent, int index) : control<QLineEdit>(parent)
{
    Index = index;
    set_MaxLength(0);
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (may_raise()) emit Change(Index);
    });
}

std::string text_box::Text() const
{
    return text().toStdString();
}

void text_box::set_Text(const std::string& text)
{
    const QString value = QString::fromStdString(text);
    if (value != this->text()) setText(value);  // textChanged raises Change
    setModified(false);  // what the program writes is no entry of the user's, even when the text stays the same
}

void text_box::set_MaxLength(int length)
{
    max_length_ = length > 0 ? length : 0;
    // Qt's limit of 0 would forbid any typing.
    setMaxLength(max_length_ > 0 ? max_length_ : 32767);
}

void text_box::set_masked()
{
    setEchoMode(QLineEdit::Password);
    setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
}

void text_box::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    switch (event->reason()) {
        case Qt::PopupFocusReason:
        case Qt::ActiveWindowFocusReason:
        case Qt::MenuBarFocusReason:
            return;
        default:
            break;
    }
    if (!isEnabled() || !isVisible()) return;
    commit_entry();
}

void text_box::commit_entry()
{
    if (committing_ || !may_raise()) return;
    QPointer<text_box> self(this);
    committing_ = true;
    emit LostFocus(Index);
    if (self == nullptr) return;
    committing_ = false;
    setModified(false);
}

void text_box::hideEvent(QHideEvent* event)
{
    QLineEdit::hideEvent(event);
    QWidget* w = window();
    // Only a box that the program hides inside a window that stays open is being left; a window that closes or
    // is minimised takes its boxes along.
    if (event->spontaneous() || w->focusWidget() != this || !w->isVisible() || !may_raise()) return;
    QPointer<text_box> self(this);
    if (isEnabled() && has_pending_entry()) commit_entry();
    if (self != nullptr && w->focusWidget() == this) w->setFocus(Qt::OtherFocusReason);
}

bool commit_pending_entry(QWidget* control)
{
    auto* box = qobject_cast<text_box*>(control->window()->focusWidget());
    if (box == nullptr || box == control || !box->has_pending_entry()) return true;
    if (!box->isEnabled() || !box->isVisible()) return true;
    const QPointer<QWidget> self(control);
    const bool was_visible = control->isVisible();
    box->commit_entry();
    return self != nullptr && control->isVisible() == was_visible && control->isEnabled();
}

void text_box::keyPressEvent(QKeyEvent* event)
{
    if (!may_raise()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QPointer<text_box> self(this);
    const Qt::KeyboardModifiers mods = event->modifiers();
    const int shift = (mods & Qt::ShiftModifier ? shift_state::shift : 0) |
                      (mods & Qt::ControlModifier ? shift_state::ctrl : 0) |
                      (mods & Qt::AltModifier ? shift_state::alt : 0);
    const int key = key_code_of(event->key());
    if (key != 0) emit KeyDown(Index, key, shift);
    if (self == nullptr) return;

    int char_code = 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        char_code = 13;
    } else if (event->key() == Qt::Key_Escape) {
        char_code = 27;
    } else if (event->key() == Qt::Key_Backspace) {
        char_code = 8;
    } else if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
        char_code = event->text().at(0).unicode();
    }
    if (char_code != 0) emit KeyPress(Index, char_code);
    if (self == nullptr) return;
    // The key still reaches the box (Enter goes on to a dialog's default button).
    QLineEdit::keyPressEvent(event);
}

int key_code_of(int qt_key)
{
    if ((qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) || (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9)) return qt_key;
    if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24) return 112 + (qt_key - Qt::Key_F1);
    switch (qt_key) {
        case Qt::Key_Backspace:
            return key_code::back;
        case Qt::Key_Tab:
            return key_code::tab;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return key_code::enter;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Alt:
            return 18;
        case Qt::Key_Escape:
            return key_code::escape;
        case Qt::Key_Space:
            return 32;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_End:
            return 35;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_Left:
            return key_code::left;
        case Qt::Key_Up:
            return key_code::up;
        case Qt::Key_Right:
            return key_code::right;
        case Qt::Key_Down:
            return key_code::down;
        case Qt::Key_Insert:
            return 45;
        case Qt::Key_Delete:
            return key_code::del;
        case Qt::Key_Period:
            return 190;
        case Qt::Key_Minus:
            return 189;
        default:
            return 0;
    }
}

}  // namespace app::ui

// Text box events over QLineEdit. The entry is committed in focusOutEvent, not on editingFinished, and only for
// a real move of the focus inside the window: a popup or context menu, another window becoming active (a modal
// dialog opening), or the box being disabled raise no LostFocus. A box hidden while it has the focus commits in
// hideEvent, which Qt delivers before it moves the focus on.
//
// The typing limit is a validator rather than Qt's maximum length, which would also cut the text the program
// writes. Qt asks the validator after every edit, however it was made (keys, paste by keys or menu, middle click,
// drop, undo), and takes the text it returns; it also asks when the program writes through set_Text, which the
// validator lets through.
#include "ui/text_box.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QValidator>
#include <algorithm>

namespace app::ui {

namespace {

// Holds a counter up while a scope runs; the counter's box may be gone by the end.
class depth_scope {
public:
    depth_scope(QObject* owner, int& depth) : owner_(owner), depth_(depth) { ++depth_; }
    depth_scope(const depth_scope&) = delete;
    depth_scope& operator=(const depth_scope&) = delete;
    ~depth_scope()
    {
        if (owner_ != nullptr) --depth_;
    }

private:
    QPointer<QObject> owner_;
    int& depth_;
};

// The Qt default, for a box without a limit.
constexpr qsizetype qt_default_max_length = 32767;

}  // namespace

class text_box::length_limit : public QValidator {
public:
    explicit length_limit(text_box* box) : QValidator(box), box_(box) {}

    State validate(QString& input, int& pos) const override
    {
        return box_->limit_edit(input, pos) ? Acceptable : Invalid;
    }

private:
    text_box* box_;
};

text_box::text_box(QWidget* parent, int index) : control<QLineEdit>(parent)
{
    Index = index;
    setValidator(new length_limit(this));
    set_MaxLength(0);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        remember_shown(text);
        if (!may_raise()) return;
        depth_scope raising(this, own_events_);
        emit Change(Index);
    });
    // Qt forgets its undo history, and with it the edit, when it takes a text the validator cut.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (cut_) setModified(true);
        cut_ = false;
    });
}

bool text_box::limit_edit(QString& edited, int& cursor)
{
    const qsizetype limit = max_length_;
    const QString& before = shown_;
    if (limit == 0 || writing_ > 0 || edited.size() <= limit) return true;
    // An edit that does not lengthen an over-long text (a deletion from it) is the user's to make, and undo and
    // redo may go back to any text shown since the program wrote it.
    if (edited.size() <= before.size() || over_long_shown_.contains(edited)) return true;

    // The edit replaced before[prefix, before.size() - suffix) by edited[prefix, edited.size() - suffix).
    const qsizetype shorter = std::min(before.size(), edited.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == edited[prefix]) ++prefix;
    qsizetype suffix = 0;
    while (prefix + suffix < shorter && before[before.size() - 1 - suffix] == edited[edited.size() - 1 - suffix])
        ++suffix;
    const qsizetype removed = before.size() - prefix - suffix;
    const QString inserted = edited.mid(prefix, edited.size() - prefix - suffix);
    const qsizetype room = std::max<qsizetype>(0, limit - (before.size() - removed));
    if (room == 0 && removed == 0) return false;  // Qt takes the edit back, its undo history intact
    const QString kept = inserted.left(room);
    edited = before.left(prefix) + kept + before.right(suffix);
    cursor = static_cast<int>(prefix + kept.size());
    cut_ = true;
    return true;
}

void text_box::set_qt_limit(qsizetype text_length)
{
    const qsizetype wanted =
        max_length_ > 0 && text_length <= max_length_ ? max_length_ : std::max(qt_default_max_length, text_length);
    if (wanted == maxLength()) return;
    // Setting Qt's limit writes the text again; it is the program's text, not the user's.
    const depth_scope writing(this, writing_);
    setMaxLength(static_cast<int>(wanted));
}

void text_box::remember_shown(const QString& text)
{
    shown_ = text;
    if (max_length_ > 0 && text.size() > max_length_ && !over_long_shown_.contains(text)) over_long_shown_.append(text);
}

std::string text_box::Text() const
{
    return text().toStdString();
}

void text_box::set_Text(const std::string& text)
{
    const QString value = QString::fromStdString(text);
    QPointer<text_box> self(this);
    {
        const depth_scope writing(this, writing_);
        // Qt's limit grows before a longer text and shrinks after a shorter one, so that it never cuts either.
        if (value.size() > maxLength()) set_qt_limit(value.size());
        if (value != this->text()) setText(value);  // textChanged raises Change
        if (self == nullptr) return;
        set_qt_limit(value.size());
    }
    over_long_shown_.clear();
    remember_shown(this->text());
    setModified(false);  // what the program writes is no entry of the user's, even when the text stays the same
}

void text_box::set_MaxLength(int length)
{
    max_length_ = length > 0 ? length : 0;
    set_qt_limit(text().size());
}

bool text_box::may_commit_from_outside() const
{
    return has_pending_entry() && isEnabled() && isVisible() && !committing_ && own_events_ == 0;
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
    {
        depth_scope raising(this, own_events_);
        emit LostFocus(Index);
    }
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
    if (key != 0) {
        depth_scope raising(this, own_events_);
        emit KeyDown(Index, key, shift);
    }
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
    if (char_code != 0) {
        depth_scope raising(this, own_events_);
        emit KeyPress(Index, char_code);
    }
    if (self == nullptr) return;
    // The key still reaches the box (Enter goes on to a dialog's default button).
    QLineEdit::keyPressEvent(event);
}

void commit_pending_entries()
{
    static int running = 0;
    if (running > 0) return;
    const depth_scope commit(qApp, running);
    QList<QPointer<text_box>> boxes;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        if (auto* box = qobject_cast<text_box*>(w->focusWidget())) boxes.append(box);
    }
    for (const QPointer<text_box>& box : boxes) {
        if (box != nullptr && box->may_commit_from_outside()) box->commit_entry();
    }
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

// Text box events over QLineEdit. The entry is committed in focusOutEvent, not on editingFinished, and only for
// a real move of the focus inside the window: a popup or context menu, another window becoming active (a modal
// dialog opening), or the box being disabled raise no LostFocus. A box hidden while it has the focus commits in
// hideEvent, which Qt delivers before it moves the focus on.
//
// The typing limit and the line break are applied where Qt inserts text, before it does, rather than through Qt's
// maximum length, which would also cut the text the program writes (and can split a surrogate pair), and rather
// than by comparing the text before and after an edit, which cannot tell where characters shared by the old and
// the inserted text belong. An insertion that goes in whole is left to Qt; one that does not goes in cut, through
// QLineEdit::insert, which replaces the selection and keeps the undo history.
#include "ui/text_box.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QList>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <algorithm>
#include <limits>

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

text_box::text_box(QWidget* parent, int index) : control<QLineEdit>(parent)
{
    Index = index;
    set_MaxLength(0);
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!may_raise()) return;
        depth_scope raising(this, own_events_);
        emit Change(Index);
    });
}

qsizetype text_box::room(qsizetype replaced) const
{
    if (max_length_ == 0) return std::numeric_limits<qsizetype>::max();
    return std::max<qsizetype>(0, max_length_ - (text().size() - replaced));
}

QString text_box::insertable(const QString& inserted, qsizetype replaced) const
{
    qsizetype end = 0;
    while (end < inserted.size() && inserted[end] != u'\r' && inserted[end] != u'\n') ++end;
    end = std::min(end, room(replaced));
    if (end > 0 && end < inserted.size() && inserted[end - 1].isHighSurrogate() && inserted[end].isLowSurrogate())
        --end;
    return inserted.left(end);
}

void text_box::insert_cut(const QString& kept)
{
    // Qt reports a change, raising Change, for an empty insertion even where nothing changes.
    if (kept.isEmpty() && !hasSelectedText()) return;
    insert(kept);
}

bool text_box::types_text(const QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty()) return false;
    const QChar c = text.front();
    // A format character (ZWJ, ZWNJ, a direction mark) types even under Ctrl+Shift, which some systems use to
    // enter it.
    if (c.category() == QChar::Other_Format) return true;
    // Ctrl and Ctrl+Shift are commands; AltGr comes as Ctrl+Alt and types.
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier)) return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse ||
           (c.isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate());
}

bool text_box::insert_cut_by_key(QKeyEvent* event)
{
    if (isReadOnly()) return false;
    QString inserted;
    if (event->matches(QKeySequence::Paste)) {
        // As in Qt: Ctrl+Shift+Insert, where it pastes at all (X11), pastes the selection.
        const bool selection =
            event->key() == Qt::Key_Insert && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
        inserted = QGuiApplication::clipboard()->text(selection ? QClipboard::Selection : QClipboard::Clipboard);
    } else if (types_text(event)) {
        inserted = event->text();
    } else {
        return false;
    }
    const QString kept = insertable(inserted, selectionLength());
    if (kept.size() == inserted.size()) return false;
    insert_cut(kept);
    event->accept();
    return true;
}

void text_box::paste_by_menu()
{
    const QString inserted = QGuiApplication::clipboard()->text();
    const QString kept = insertable(inserted, selectionLength());
    if (kept.size() == inserted.size()) {
        paste();
    } else {
        insert_cut(kept);
    }
}

void text_box::inputMethodEvent(QInputMethodEvent* event)
{
    // The committed text replaces the selection and then the event's replacement range.
    const QString committed = event->commitString();
    const QString kept = insertable(committed, selectionLength() + event->replacementLength());
    if (kept.size() == committed.size() || isReadOnly()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent cut(event->preeditString(), event->attributes());
    cut.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&cut);
    event->setAccepted(cut.isAccepted());
}

void text_box::dropEvent(QDropEvent* event)
{
    // A drop goes in at the point of the drop, the selection staying where it was.
    const QString dropped = event->mimeData()->text();
    const QString cut_text = insertable(dropped, 0);
    if (cut_text.size() == dropped.size() || isReadOnly()) {
        QLineEdit::dropEvent(event);
        return;
    }
    if (cut_text.isEmpty()) {
        // Nothing would go in: the drop is refused.
        event->ignore();
        return;
    }
    QMimeData kept;
    kept.setText(cut_text);
    QDropEvent cut(event->position(), event->possibleActions(), &kept, event->buttons(), event->modifiers());
    cut.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&cut);
    event->setDropAction(cut.dropAction());
    event->setAccepted(cut.isAccepted());
}

void text_box::mouseReleaseEvent(QMouseEvent* event)
{
    // Where the platform has a selection clipboard, a middle click pastes it at the cursor that the press placed.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()) {
        const QString inserted = clipboard->text(QClipboard::Selection);
        const QString kept = insertable(inserted, 0);
        if (kept.size() != inserted.size()) {
            deselect();
            insert_cut(kept);
            event->accept();
            return;
        }
    }
    QLineEdit::mouseReleaseEvent(event);
}

void text_box::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    // Qt names the menu's Paste with QLineEdit's own "&Paste" and the entry's shortcut; its only connection to the
    // box is the paste.
    for (QAction* action : menu->actions()) {
        if (!action->text().startsWith(QLineEdit::tr("&Paste"))) continue;
        disconnect(action, nullptr, this, nullptr);
        connect(action, &QAction::triggered, this, &text_box::paste_by_menu);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void text_box::set_qt_limit(qsizetype text_length)
{
    const qsizetype wanted =
        max_length_ > 0 && text_length <= max_length_ ? max_length_ : std::max(qt_default_max_length, text_length);
    if (wanted != maxLength()) setMaxLength(static_cast<int>(wanted));
}

std::string text_box::Text() const
{
    return text().toStdString();
}

void text_box::set_Text(const std::string& text)
{
    const QString value = QString::fromStdString(text);
    QPointer<text_box> self(this);
    // Qt's limit grows before a longer text and shrinks after a shorter one, so that it never cuts either.
    if (value.size() > maxLength()) set_qt_limit(value.size());
    if (value != this->text()) setText(value);  // textChanged raises Change
    if (self == nullptr) return;
    set_qt_limit(value.size());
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
    if (!insert_cut_by_key(event)) QLineEdit::keyPressEvent(event);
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

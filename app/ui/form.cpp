// Window kinds over QWidget and QDialog.
#include "ui/form.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "ui/command_button.h"
#include "ui/text_box.h"

namespace app::ui {

form::form(QWidget* parent) : control<QWidget>(parent, Qt::Window) {}

form::~form()
{
    begin_teardown();
}

void form::closeEvent(QCloseEvent* event)
{
    bool cancel = false;
    if (may_raise()) {
        // A close asked for by the window manager (its close box, Alt+F4) takes no focus: the entry typed is
        // committed first, as a move of the focus would, so that QueryUnload and its questions see it.
        commit_pending_entry(this);
        emit QueryUnload(cancel);
    }
    if (cancel) {
        event->ignore();
        return;
    }
    event->accept();
    emit Unloaded();
}

dialog_form::dialog_form(QWidget* parent) : control<QDialog>(parent) {}

dialog_form::~dialog_form()
{
    begin_teardown();
}

void dialog_form::set_default_button(command_button* button)
{
    button->setDefault(true);
}

void dialog_form::closeEvent(QCloseEvent* event)
{
    bool cancel = false;
    if (may_raise()) emit QueryUnload(cancel);
    if (cancel) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);  // hides the dialog
    if (event->isAccepted()) emit Unloaded();
}

void dialog_form::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // QDialog would reject (hide) without running the cancel button's handler.
        if (cancel_button_ != nullptr && cancel_button_->isEnabled()) cancel_button_->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace app::ui

// Windows: the main window kind (form) and the dialog kind (dialog_form, with a default button pressed by Enter
// and a cancel button pressed by Esc). Both have a Caption, hide without losing their controls' values, and
// raise QueryUnload before they close, which may cancel; a form commits the entry pending in its focused box
// first. Show them modally or modeless through the platform.
#pragma once

#include <QDialog>
#include <QWidget>
#include <string>

#include "ui/control.h"

namespace app::ui {

class command_button;

class form : public control<QWidget> {
    Q_OBJECT

public:
    explicit form(QWidget* parent = nullptr);
    ~form() override;

    std::string Caption() const { return windowTitle().toStdString(); }
    void set_Caption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }
    // Hides the window; it keeps its controls and their values.
    void Hide() { hide(); }
    // Closes the window unless a QueryUnload handler cancels; returns whether it closed.
    bool Unload() { return close(); }

signals:
    // Raised before the window closes, whatever closes it; a handler sets cancel to keep it open.
    void QueryUnload(bool& cancel);
    // Raised once the window has closed.
    void Unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Derived windows call this first in their destructors, so that no event reaches a handler while their
    // members are being destroyed.
    void begin_teardown() { mark_teardown(this); }
};

class dialog_form : public control<QDialog> {
    Q_OBJECT

public:
    explicit dialog_form(QWidget* parent = nullptr);
    ~dialog_form() override;

    std::string Caption() const { return windowTitle().toStdString(); }
    void set_Caption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }
    void Hide() { hide(); }
    bool Unload() { return close(); }

    // Enter presses the default button (unless another button has the focus); Esc presses the cancel button.
    void set_default_button(command_button* button);
    void set_cancel_button(command_button* button) { cancel_button_ = button; }

signals:
    void QueryUnload(bool& cancel);
    void Unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void begin_teardown() { mark_teardown(this); }

private:
    command_button* cancel_button_ = nullptr;
};

}  // namespace app::ui

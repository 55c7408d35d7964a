// The control kinds without events: label, frame and picture box.
#pragma once

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <string>

#include "ui/control.h"

namespace app::ui {

class label : public control<QLabel> {
public:
    explicit label(const std::string& caption, QWidget* parent = nullptr, int index = -1)
        : control<QLabel>(QString::fromStdString(caption), parent)
    {
        Index = index;
    }
    std::string Caption() const { return text().toStdString(); }
    void set_Caption(const std::string& caption) { setText(QString::fromStdString(caption)); }
};

// A captioned container; its children are placed in twips from its top left corner.
class frame : public control<QGroupBox> {
public:
    explicit frame(const std::string& caption, QWidget* parent = nullptr, int index = -1)
        : control<QGroupBox>(QString::fromStdString(caption), parent)
    {
        Index = index;
    }
    std::string Caption() const { return title().toStdString(); }
    void set_Caption(const std::string& caption) { setTitle(QString::fromStdString(caption)); }
};

// A plain container. Its Top may be set far outside its parent (the channel table panel scrolls that way).
class picture_box : public control<QFrame> {
public:
    explicit picture_box(QWidget* parent = nullptr, int index = -1) : control<QFrame>(parent) { Index = index; }
};

// Hides a panel while many of its children are shown or hidden, and shows it again at the end of the scope:
// toggling a hundred children one by one on a visible panel is slow on a real X server.
class hidden_while_updating {
public:
    explicit hidden_while_updating(QWidget* panel) : panel_(panel), was_visible_(!panel->isHidden())
    {
        if (was_visible_) panel_->hide();
    }
    ~hidden_while_updating()
    {
        if (was_visible_) panel_->show();
    }
    hidden_while_updating(const hidden_while_updating&) = delete;
    hidden_while_updating& operator=(const hidden_while_updating&) = delete;

private:
    QWidget* panel_;
    bool was_visible_;
};

}  // namespace app::ui

// Tab control: pages with captions, Tab (the page shown, from 0) and Click, raised on every page change by the
// user or the program with the page shown before. Pages are added silently. The entry typed into a box on the
// page being left is committed before the page changes, by a click on a tab or by keys.
#pragma once

#include <QTabWidget>
#include <string>

#include "ui/control.h"

namespace app::ui {

class tab_control : public control<QTabWidget> {
    Q_OBJECT

public:
    explicit tab_control(QWidget* parent = nullptr, int index = -1);

    // Adds a page; raises nothing, even for the first page.
    void add_page(QWidget* page, const std::string& caption);
    std::string TabCaption(int tab) const { return tabText(tab).toStdString(); }

    int Tab() const { return currentIndex(); }
    // Raises Click when the page changes. A page outside the control changes nothing.
    void set_Tab(int tab);

signals:
    void Click(int previous_tab);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool adding_ = false;
    int shown_ = -1;
};

}  // namespace app::ui

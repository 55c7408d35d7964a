// Tab control over QTabWidget; Click follows currentChanged except while pages are added.
#include "ui/tab_control.h"

#include <QKeyEvent>
#include <QTabBar>

#include "ui/text_box.h"

namespace app::ui {

tab_control::tab_control(QWidget* parent, int index) : control<QTabWidget>(parent)
{
    Index = index;
    // A click on a tab takes the focus before the page changes, so a box on the page being left commits
    // (LostFocus) first; once its page is hidden the box would lose the focus without committing.
    tabBar()->setFocusPolicy(Qt::StrongFocus);
    connect(this, &QTabWidget::currentChanged, this, [this](int tab) {
        const int previous = shown_;
        shown_ = tab;
        if (!adding_ && may_raise()) emit Click(previous);
    });
}

void tab_control::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+Tab and Ctrl+Shift+Tab from a box on a page reach the tab control, which turns the page while the box
    // still has the focus. (A page hidden any other way commits through the box's own hide rule.)
    const bool turns_page = (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
                            (event->modifiers() & Qt::ControlModifier) != 0;
    if (turns_page && may_raise()) commit_pending_entry(this);
    QTabWidget::keyPressEvent(event);
}

void tab_control::add_page(QWidget* page, const std::string& caption)
{
    adding_ = true;
    addTab(page, QString::fromStdString(caption));
    adding_ = false;
    shown_ = currentIndex();
}

void tab_control::set_Tab(int tab)
{
    if (tab < 0 || tab >= count()) return;
    setCurrentIndex(tab);
}

}  // namespace app::ui

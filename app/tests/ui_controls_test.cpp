// Event rules of the window layer's controls, driven through real Qt events where a user would act.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <clocale>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui_test_support.h"
#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/list_box.h"
#include "ui/option_button.h"
#include "ui/scripted_platform.h"
#include "ui/scroll_bar.h"
#include "ui/spin_button.h"
#include "ui/static_controls.h"
#include "ui/tab_control.h"
#include "ui/text_box.h"
#include "ui/twips.h"

namespace app::ui {
namespace {

// A window with two text boxes, a button and a list, for focus tests.
struct focus_window {
    // Builds every control as a child of the form through a vertical layout, so each one gets an
    // area that real mouse clicks can reach. Qt's parent ownership means destroying window through
    // the unique_ptr also destroys the layout and all four controls. The second argument of each
    // text_box is the index its events report, which is why the log reads "LostFocus0". Only
    // first's LostFocus and the button's Click are logged, so tests can read the order of a commit
    // against a click.
    focus_window()
    {
        window = std::make_unique<form>();
        auto* layout = new QVBoxLayout(window.get());
        first = new text_box(window.get(), 0);
        second = new text_box(window.get(), 1);
        button = new command_button("Go", window.get());
        list = new list_box(window.get());
        list->AddItem("a");
        list->AddItem("b");
        for (QWidget* w : std::initializer_list<QWidget*>{first, second, button, list}) layout->addWidget(w);
        QObject::connect(first, &text_box::LostFocus,
                         [this](int index) { log.push_back("LostFocus" + std::to_string(index)); });
        QObject::connect(button, &command_button::Click, [this](int) { log.push_back("Click"); });
    }
    std::unique_ptr<form> window;
    // Non-owning pointers into window's children, valid only while window lives.
    text_box* first;
    text_box* second;
    command_button* button;
    list_box* list;
    // Filled by the handlers connected in the constructor, in the order the events arrive.
    std::vector<std::string> log;
};

TEST(list_box_test, entries_are_added_without_selection_or_click)
{
    list_box list;
    int clicks = 0;
    QObject::connect(&list, &list_box::Click, [&] { ++clicks; });
    // Adding entries must neither select one nor raise Click: ListIndex stays -1, meaning nothing
    // is selected, and Text stays empty.
    list.AddItem("OFF");
    list.AddItem("ON");
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.Text(), "");
    EXPECT_EQ(clicks, 0);
}

TEST(list_box_test, program_set_list_index_clicks_only_on_a_change_inside_the_statement)
{
    // One program assignment per row: start is the index set before the handler is connected,
    // set_to is the assignment under test, clicks and index_after are the expected outcome.
    struct row {
        const char* name;
        int start;
        int set_to;
        int clicks;
        int index_after;
    };
    // With three entries the legal indexes are 0 to 2. "outside the list" assigns 3, so the index
    // stays at 1 and no Click is raised. "to none" assigns -1, which clears the selection and does
    // raise Click.
    const row rows[] = {
        {"from none to first", -1, 0, 1, 0}, {"to another position", 0, 2, 1, 2}, {"to the same position", 1, 1, 0, 1},
        {"outside the list", 1, 3, 0, 1},    {"to none", 1, -1, 1, -1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // The 4 is the index that Click reports, checked below as element.
        list_box list(nullptr, 4);
        for (const char* e : {"15", "30", "60"}) list.AddItem(e);
        // Set before the handler is connected, so any Click this raises is not counted.
        list.set_ListIndex(r.start);
        int clicks = 0;
        // -2 can never be a ListIndex, not even -1 for no selection, so it shows whether the
        // handler ran at all.
        int index_seen_in_handler = -2;
        int element = -1;
        QObject::connect(&list, &list_box::Click, [&](int index) {
            ++clicks;
            element = index;
            // Read inside the handler to prove that the new index is already stored when Click
            // runs.
            index_seen_in_handler = list.ListIndex();
        });
        list.set_ListIndex(r.set_to);
        // The handler has run before the statement after the assignment.
        EXPECT_EQ(clicks, r.clicks);
        EXPECT_EQ(list.ListIndex(), r.index_after);
        if (r.clicks > 0) {
            EXPECT_EQ(element, 4);
            EXPECT_EQ(index_seen_in_handler, r.set_to);
        }
    }
}

TEST(list_box_test, user_pick_clicks_even_when_repeating_the_entry)
{
    list_box list;
    list.AddItem("OFF");
    list.AddItem("ON");
    list.set_ListIndex(1);
    // Real key events need a shown, active window; the helper reports failure instead of waiting
    // forever.
    ASSERT_TRUE(test::show_and_activate(list));
    list.setFocus();
    int clicks = 0;
    QObject::connect(&list, &list_box::Click, [&] { ++clicks; });

    // The popup opens asynchronously, so the view is polled for up to 2000 ms before keys are sent
    // to it.
    list.showPopup();
    QAbstractItemView* view = list.view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }, 2000));
    QTest::keyClick(view, Qt::Key_Return);  // the current entry, "ON", picked again
    // Unlike set_ListIndex, which ignores an assignment to the same position, a user's pick clicks
    // even when it repeats the current entry.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(list.ListIndex(), 1);

    // Sent to the closed list with the focus on it, Up moves the selection from 1 to 0 and counts
    // as a pick.
    QTest::keyClick(&list, Qt::Key_Up);  // a keyboard pick of another entry
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(list.ListIndex(), 0);
}

TEST(list_box_test, wheel_over_an_unfocused_list_changes_nothing)
{
    focus_window w;
    w.list->set_ListIndex(0);
    ASSERT_TRUE(test::show_and_activate(*w.window));
    w.first->setFocus();
    int clicks = 0;
    QObject::connect(w.list, &list_box::Click, [&] { ++clicks; });
    // The wheel event takes the position in the list's own coordinates and again in global
    // coordinates.
    const QPointF centre = QPointF(w.list->rect().center());
    // An angle delta of -120 is one notch of a standard wheel turned down; there is no pixel delta
    // and no button or modifier.
    QWheelEvent down(centre, w.list->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    // sendEvent delivers synchronously, so the checks below see the list's final state.
    QApplication::sendEvent(w.list, &down);
    // The focus is in first, so the list ignores the wheel: the index stays 0 and no Click is
    // raised.
    EXPECT_EQ(w.list->ListIndex(), 0);
    EXPECT_EQ(clicks, 0);
}

TEST(option_button_test, selection_clicks_once_and_clears_the_group)
{
    QWidget parent;
    option_group group;
    // add creates one button per caption, and its position in the group is the index its Click
    // reports.
    for (const char* c : {"None", "Freq Error", "IF Conversion"}) group.add(c, &parent);
    std::vector<int> clicks;
    for (int i = 0; i < group.size(); ++i)
        QObject::connect(group[i], &option_button::Click, [&](int index) { clicks.push_back(index); });

    // Selecting 2 after 0 clears 0 without raising a Click for the cleared button, so only 0 and 2
    // are recorded.
    group[0]->set_Value(true);
    group[2]->set_Value(true);
    group[2]->set_Value(true);  // already selected: no Click
    EXPECT_EQ(clicks, (std::vector<int>{0, 2}));
    EXPECT_FALSE(group[0]->Value());
    EXPECT_TRUE(group[2]->Value());
    EXPECT_EQ(group.selected(), 2);

    group[2]->set_Value(false);  // the program may clear the selected option; nothing is raised
    // -1 is the group's value when no option is selected.
    EXPECT_EQ(group.selected(), -1);
    EXPECT_EQ(clicks.size(), 2u);
}

TEST(option_button_test, user_clicks_select_and_a_second_click_keeps_the_selection)
{
    QWidget parent;
    auto* layout = new QVBoxLayout(&parent);
    option_group group;
    layout->addWidget(group.add("Downlink(Forward)", &parent));
    layout->addWidget(group.add("Uplink(Reverse)", &parent));
    // setChecked is plain Qt and runs before the handlers are connected, so this setup raises
    // nothing that is counted.
    group[1]->setChecked(true);
    ASSERT_TRUE(test::show_and_activate(parent));
    std::vector<int> clicks;
    for (int i = 0; i < group.size(); ++i)
        QObject::connect(group[i], &option_button::Click, [&](int index) { clicks.push_back(index); });

    // Clicking the option that is already selected leaves it selected and raises no Click.
    QTest::mouseClick(group[1], Qt::LeftButton);
    EXPECT_TRUE(group[1]->Value());
    EXPECT_TRUE(clicks.empty());

    QTest::mouseClick(group[0], Qt::LeftButton);
    // The second click on an option that is already selected neither clears it nor raises another
    // Click.
    QTest::mouseClick(group[0], Qt::LeftButton);
    EXPECT_TRUE(group[0]->Value());
    EXPECT_FALSE(group[1]->Value());
    EXPECT_EQ(clicks, (std::vector<int>{0}));
}

TEST(tab_control_test, every_page_change_clicks_and_adding_pages_does_not)
{
    tab_control tabs;
    std::vector<int> previous;
    // Click carries the page being left: going from 0 to 2 records 0, and the user's move from 2
    // to 1 records 2.
    QObject::connect(&tabs, &tab_control::Click, [&](int p) { previous.push_back(p); });
    for (const char* c : {"General Settings for Uplink", "Uplink Settings", "Common System Settings"})
        tabs.add_page(new QWidget, c);
    // add_page raises no Click, and the first page added becomes current.
    EXPECT_TRUE(previous.empty());
    EXPECT_EQ(tabs.Tab(), 0);

    tabs.set_Tab(2);
    tabs.set_Tab(2);  // no change
    // Only the first assignment changes the page. Repeating 2 and asking for a page past the third
    // are both ignored.
    tabs.set_Tab(7);  // no such page
    EXPECT_EQ(previous, (std::vector<int>{0}));

    ASSERT_TRUE(test::show_and_activate(tabs));
    QTabBar* bar = tabs.tabBar();
    // The click lands at the centre of the second tab's rectangle, as a user's mouse would.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
    EXPECT_EQ(tabs.Tab(), 1);
    EXPECT_EQ(previous, (std::vector<int>{0, 2}));
}

TEST(tab_control_test, a_click_on_a_tab_commits_the_box_on_the_page_it_leaves)
{
    // The page change hides the focused box, and a hidden box raises no LostFocus: the tab has to take the focus
    // first, as a command button does, or the typed entry would never be committed.
    tab_control tabs;
    // The box sits on the page directly, outside any layout, so it is resized by hand to give it
    // an area.
    auto* first_page = new QWidget;
    auto* box = new text_box(first_page, 1);
    box->resize(200, 30);
    tabs.add_page(first_page, "General Settings for Uplink");
    tabs.add_page(new QWidget, "Uplink Settings");
    std::vector<std::string> log;
    QObject::connect(box, &text_box::LostFocus, [&](int index) { log.push_back("LostFocus" + std::to_string(index)); });
    // Tab() is logged inside the handler, so "Click1" shows the new page is already current when
    // Click runs.
    QObject::connect(&tabs, &tab_control::Click, [&] { log.push_back("Click" + std::to_string(tabs.Tab())); });

    tabs.resize(400, 200);
    ASSERT_TRUE(test::show_and_activate(tabs));
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());
    // The typed text is an entry that has not yet been committed.
    QTest::keyClicks(box, "12");
    QTabBar* bar = tabs.tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
    EXPECT_EQ(tabs.Tab(), 1);
    // The commit comes before the page's Click.
    EXPECT_EQ(log, (std::vector<std::string>{"LostFocus1", "Click1"}));
}

TEST(text_box_test, change_follows_every_change_of_the_text)
{
    // 3 is the index that every Change reports.
    text_box box(nullptr, 3);
    std::vector<int> changes;
    QObject::connect(&box, &text_box::Change, [&](int index) { changes.push_back(index); });
    box.set_Text("51");
    box.set_Text("51");  // the same text: no change
    box.set_Text("");
    // Three assignments, but the repeat of "51" changes nothing, so only two Changes are raised.
    EXPECT_EQ(changes, (std::vector<int>{3, 3}));

    ASSERT_TRUE(test::show_and_activate(box));
    QTest::keyClicks(&box, "ab");
    // Each typed character is a change of its own, so "ab" adds two to the two already counted.
    EXPECT_EQ(changes.size(), 4u);
    EXPECT_EQ(box.Text(), "ab");
}

TEST(text_box_test, max_length_limits_typing_and_zero_means_no_limit)
{
    struct row {
        int max_length;
        const char* typed;
        const char* kept;
    };
    // 0 lifts the limit, 3 cuts ten typed characters to three, and 6 keeps a six-character entry
    // whole because it fits exactly.
    const row rows[] = {{0, "1234567890", "1234567890"}, {3, "1234567890", "123"}, {6, "7fffff", "7fffff"}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.max_length);
        text_box box;
        box.set_MaxLength(r.max_length);
        // The limit reads back as it was set, 0 included.
        EXPECT_EQ(box.MaxLength(), r.max_length);
        ASSERT_TRUE(test::show_and_activate(box));
        QTest::keyClicks(&box, r.typed);
        EXPECT_EQ(box.Text(), r.kept);
    }
}

// Opens box's context menu, as a right click does, and triggers its entry whose text starts with entry (such as
// "&Paste").
void pick_from_context_menu(QWidget& box, const QString& entry)
{
    // A right-click style request at (2, 2) inside the box, given in local and in global
    // coordinates.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), box.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&box, &event);
    // The helper relies on the menu still being open as the active popup once sendEvent returns;
    // if there is none, ASSERT_NE leaves the helper.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions()) {
        // startsWith lets text after the name, such as a shortcut, still match. Every matching
        // entry is triggered.
        if (action->text().startsWith(entry)) action->trigger();
    }
    // Closed explicitly so no popup is left open for the next row.
    menu->close();
}

TEST(text_box_test, program_text_is_shown_whole_and_only_the_users_edits_are_held_to_the_limit)
{
    // Builds an edit that presses each key with its modifiers in turn.
    const auto keys = [](std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> list) {
        // The initializer_list's storage lasts only for the call that builds it, so the presses
        // are copied into a vector that the returned edit owns.
        return [presses = std::vector(list)](text_box& b) {
            for (const auto& [key, modifiers] : presses) QTest::keyClick(&b, key, modifiers);
        };
    };
    // Capturing the pointer works because every caller passes a string literal, whose storage is
    // static.
    const auto type = [](const char* text) { return [text](text_box& b) { QTest::keyClicks(&b, text); }; };
    // One key event per character, its text the whole character, as a keyboard or an input tool sends a
    // character that has no key of its own.
    const auto type_each = [](const QString& text) {
        return [text](text_box& b) {
            for (qsizetype i = 0; i < text.size(); ++i) {
                // A high surrogate is sent together with the unit after it as one two-unit text; a
                // high surrogate at the very end goes alone.
                const qsizetype units = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
                // Key_unknown makes the event carry only text, with no key of its own.
                QTest::sendKeyEvent(QTest::Click, &b, Qt::Key_unknown, text.mid(i, units), Qt::NoModifier);
                // Skips the second unit of a pair that has already been sent.
                i += units - 1;
            }
        };
    };
    const auto paste = [](const QString& text) {
        return [text](text_box& b) {
            // Puts the text on the system clipboard so that Ctrl+V pastes it.
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(&b, Qt::Key_V, Qt::ControlModifier);
        };
    };
    const auto menu_paste = [](const QString& text) {
        return [text](text_box& b) {
            QGuiApplication::clipboard()->setText(text);
            // QLineEdit's own translation of the entry's name, so the match still holds under a
            // translated menu.
            pick_from_context_menu(b, QLineEdit::tr("&Paste"));
        };
    };
    const auto drop_at_end = [](const QString& text) {
        return [text](text_box& b) {
            QMimeData data;
            data.setText(text);
            // Two pixels from the right edge, so the drop lands after the last character.
            const QPointF end(b.width() - 2, b.height() / 2.0);
            // The enter event comes before the drop, as it does in a real drag.
            QDragEnterEvent enter(end.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&b, &enter);
            QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&b, &drop);
        };
    };
    // Text that an input method commits, as it does for a key typed through it.
    const auto commit = [](const QString& text) {
        return [text](text_box& b) {
            // An event with no preedit text and only a commit string, which inserts the text at
            // once.
            QInputMethodEvent event;
            event.setCommitString(text);
            QApplication::sendEvent(&b, &event);
        };
    };
    const auto none = Qt::NoModifier;
    const auto shift = Qt::ShiftModifier;
    const auto ctrl = Qt::ControlModifier;
    const QString zero_width_space = QStringLiteral("\u200B");  // a format character
    const QString private_use = QStringLiteral("\uE000");
    const QString bold_nine = QStringLiteral("\U0001D7D7");  // outside the basic plane: two UTF-16 units
    struct row {
        const char* name;
        int max_length;
        QString written;  // by the program, before the edits; the cursor then stands at its end
        std::vector<std::function<void(text_box&)>> edits;
        QString shown;
        // Expected has_pending_entry. In the rows below it is true exactly when the edits leave a
        // text other than the one the program wrote.
        bool pending;
    };
    // Worked case "a paste over part of an over-long text": the limit is 6 and "12345678" has
    // "3456" selected. The paste removes the selection, leaving four characters and room for two,
    // so "ab" of "abcdef" goes in, giving "12ab78". The limit counts UTF-16 units: "1FF" under a
    // limit of 6 leaves three units, so the first two-unit nine fits and the second does not.
    const row rows[] = {
        {"an over-long text written", 3, "123456", {}, "123456", false},
        {"typing at the end of it", 3, "123456", {type("7")}, "123456", false},
        {"typing over all of it", 3, "123456", {keys({{Qt::Key_A, ctrl}}), type("98765")}, "987", true},
        {"deleting from it", 3, "123456", {keys({{Qt::Key_Backspace, none}})}, "12345", true},
        {"typing after deleting from it", 3, "123456", {keys({{Qt::Key_Backspace, none}}), type("9")}, "12345", true},
        {"undoing the deletion", 3, "123456", {keys({{Qt::Key_Backspace, none}, {Qt::Key_Z, ctrl}})}, "123456", false},
        {"undoing, then typing",
         3,
         "123456",
         {keys({{Qt::Key_Backspace, none}, {Qt::Key_Z, ctrl}}), type("9")},
         "123456",
         false},
        // The selection goes; the four characters left leave no room for the 9.
        {"typing over part of it",
         3,
         "123456",
         {keys({{Qt::Key_Home, none}, {Qt::Key_Right, none}, {Qt::Key_Right, shift}, {Qt::Key_Right, shift}}),
          type("9")},
         "1456",
         true},
        {"a paste within the limit", 3, "1", {paste("abcdef")}, "1ab", true},
        {"undoing the cut paste", 3, "1", {paste("abcdef"), keys({{Qt::Key_Z, ctrl}})}, "1", false},
        {"a paste at the end of an over-long text", 3, "123456", {paste("ab")}, "123456", false},
        {"a paste over part of an over-long text",
         6,
         "12345678",
         {keys({{Qt::Key_Home, none},
                {Qt::Key_Right, none},
                {Qt::Key_Right, none},
                {Qt::Key_Right, shift},
                {Qt::Key_Right, shift},
                {Qt::Key_Right, shift},
                {Qt::Key_Right, shift}}),
          paste("abcdef")},
         "12ab78",
         true},
        {"a paste from the context menu", 3, "1", {menu_paste("abcdef")}, "1ab", true},
        {"a paste from the context menu over all of an over-long text",
         3,
         "123456",
         {keys({{Qt::Key_A, ctrl}}), menu_paste("1234560")},
         "123",
         true},
        {"a drop at the end", 3, "1", {drop_at_end("abcdef")}, "1ab", true},
        {"a drop at the end of an over-long text", 3, "123456", {drop_at_end("ab")}, "123456", false},
        {"an input method's text", 3, "1", {commit("abcdef")}, "1ab", true},
        {"an input method's text over all of an over-long text",
         3,
         "123456",
         {keys({{Qt::Key_A, ctrl}}), commit("1234567")},
         "123",
         true},
        {"no limit", 0, "", {type("12345678901234567890")}, "12345678901234567890", true},
        // A one-line box takes what is inserted up to its first line break, then cuts that to the limit.
        {"a paste ending in LF", 3, "", {paste("6\n")}, "6", true},
        {"a paste ending in CR LF", 3, "", {paste("6\r\n")}, "6", true},
        {"a paste with a line break in the middle", 3, "", {paste("3\n7")}, "3", true},
        {"a paste with a lone CR in the middle", 3, "", {paste("3\r7")}, "3", true},
        {"a paste that starts with a line break", 3, "1", {paste("\n7")}, "1", false},
        {"a paste whose first line is over the limit", 3, "", {paste("12345\n6")}, "123", true},
        {"a paste of lines into a box without a limit", 0, "", {paste("12\n34")}, "12", true},
        {"a paste of a line over all of an over-long text",
         3,
         "123456",
         {keys({{Qt::Key_A, ctrl}}), paste("6\n")},
         "6",
         true},
        {"a paste of a line from the context menu", 3, "1", {menu_paste("6\r\n7")}, "16", true},
        {"a drop of lines", 3, "1", {drop_at_end("6\n7")}, "16", true},
        {"a drop that starts with a line break", 3, "1", {drop_at_end("\r\n7")}, "1", false},
        {"an input method's text with a line break", 3, "1", {commit("6\n7")}, "16", true},
        // Every character counts against the limit, whatever its kind; a pair of UTF-16 units goes in whole or
        // not at all.
        {"a format character typed at the limit", 3, "123", {type_each(zero_width_space)}, "123", false},
        {"format characters typed one short of it",
         3,
         "12",
         {type_each(zero_width_space + zero_width_space)},
         "12" + zero_width_space,
         true},
        {"a format character typed at the end of an over-long text",
         2,
         "1000",
         {type_each(zero_width_space)},
         "1000",
         false},
        {"a private-use character typed at the limit", 3, "123", {type_each(private_use)}, "123", false},
        {"private-use characters typed one short of it",
         3,
         "12",
         {type_each(private_use + private_use)},
         "12" + private_use,
         true},
        {"a private-use character typed at the end of an over-long text",
         2,
         "1000",
         {type_each(private_use)},
         "1000",
         false},
        {"a two-unit character typed at the limit", 3, "123", {type_each(bold_nine)}, "123", false},
        {"a two-unit character typed one short of it", 3, "12", {type_each(bold_nine)}, "12", false},
        {"two-unit characters typed with three units of room",
         6,
         "1FF",
         {type_each(bold_nine + bold_nine)},
         "1FF" + bold_nine,
         true},
        {"a two-unit character typed at the end of an over-long text",
         2,
         "12345",
         {type_each(bold_nine)},
         "12345",
         false},
        {"a paste that would end in half a pair", 3, "1", {paste("2" + bold_nine)}, "12", true},
        {"a paste of characters of every kind over an over-long text",
         3,
         "12345",
         {keys({{Qt::Key_A, ctrl}}), paste(zero_width_space + private_use + bold_nine)},
         zero_width_space + private_use,
         true},
        {"a drop that would end in half a pair",
         3,
         "1",
         {drop_at_end(private_use + bold_nine)},
         "1" + private_use,
         true},
        {"an input method's text that would end in half a pair",
         4,
         "1",
         {commit(bold_nine + bold_nine)},
         "1" + bold_nine,
         true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // A fresh box per row, so no text, undo history or pending state carries over.
        text_box box;
        box.set_MaxLength(r.max_length);
        ASSERT_TRUE(test::show_and_activate(box));
        // set_Text takes UTF-8; the written strings are all basic-plane text.
        box.set_Text(r.written.toStdString());
        // Program text is kept whole even when it is longer than the limit.
        EXPECT_EQ(box.text(), r.written);
        // The edits run in order on the same box.
        for (const auto& edit : r.edits) edit(box);
        // Compared unit by unit: half a pair would not survive a conversion to UTF-8.
        EXPECT_EQ(box.text().toStdU16String(), r.shown.toStdU16String());
        EXPECT_EQ(box.has_pending_entry(), r.pending);
        // The limit reads back unchanged even where the text now exceeds it.
        EXPECT_EQ(box.MaxLength(), r.max_length);
    }

    // A limit set on a box that already holds a longer text leaves the text whole.
    text_box box;
    box.set_Text("123456");
    box.set_MaxLength(2);
    EXPECT_EQ(box.Text(), "123456");
}

TEST(text_box_test, masked_box_shows_asterisks_and_keeps_the_text)
{
    text_box box;
    box.set_masked();
    box.set_Text("123456");
    // displayText is QLineEdit's shown text: one asterisk for each of the six characters, while
    // Text still returns the real digits.
    EXPECT_EQ(box.displayText(), QStringLiteral("******"));
    EXPECT_EQ(box.Text(), "123456");
}

TEST(text_box_test, key_press_and_key_down_carry_codes_before_the_key_reaches_the_box)
{
    text_box box(nullptr, 1);
    ASSERT_TRUE(test::show_and_activate(box));
    std::vector<std::string> log;
    // KeyDown carries the box's index, the key's code and the shift state.
    QObject::connect(&box, &text_box::KeyDown, [&](int index, int key, int shift) {
        log.push_back("down " + std::to_string(index) + " " + std::to_string(key) + " " + std::to_string(shift));
    });
    QObject::connect(&box, &text_box::KeyPress, [&](int index, int code) {
        // The box's text is logged at KeyPress time, to show whether the key has reached the box
        // yet.
        log.push_back("press " + std::to_string(index) + " " + std::to_string(code) + " text=" + box.Text());
    });
    QTest::keyClick(&box, Qt::Key_A, Qt::NoModifier);
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClick(&box, Qt::Key_Left);
    QTest::keyClick(&box, Qt::Key_Right, Qt::ShiftModifier);
    // "a" raises a KeyDown with 65 and a KeyPress with 97 while the text is still empty. Return's
    // KeyPress already sees "a", so each character is inserted only after its KeyPress. Left and
    // Right raise KeyDown alone, and Shift+Right is preceded by the Shift key's own KeyDown.
    const std::vector<std::string> expected = {
        "down 1 65 0", "press 1 97 text=", "down 1 13 0", "press 1 13 text=a", "down 1 37 0",
        "down 1 16 1",  // the Shift key itself
        "down 1 39 1",
    };
    EXPECT_EQ(log, expected);
    // Return and the arrows leave the text as typed.
    EXPECT_EQ(box.Text(), "a");
}

TEST(text_box_test, lost_focus_only_for_a_real_move_of_the_focus)
{
    focus_window w;
    ASSERT_TRUE(test::show_and_activate(*w.window));

    // Another box takes the focus.
    w.first->setFocus();
    // Clicking the second box moves the focus, so first commits once.
    QTest::mouseClick(w.second, Qt::LeftButton);
    EXPECT_EQ(w.log, (std::vector<std::string>{"LostFocus0"}));

    // A button takes the focus on click, so the box commits before the button's Click.
    w.log.clear();
    w.first->setFocus();
    QTest::mouseClick(w.button, Qt::LeftButton);
    EXPECT_EQ(w.log, (std::vector<std::string>{"LostFocus0", "Click"}));

    // Disabled, or hidden with nothing typed, while focused: no commit. A hidden box hands the focus to its window
    // rather than on to the next box.
    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "hidden" : "disabled");
        w.log.clear();
        // Both are restored at the start of each pass, since the pass before disabled or hid the
        // box.
        w.first->set_Enabled(true);
        w.first->set_Visible(true);
        w.first->setFocus();
        ASSERT_TRUE(w.first->hasFocus());
        if (hide) {
            w.first->set_Visible(false);
        } else {
            w.first->set_Enabled(false);
        }
        // The box loses the focus, yet no LostFocus is raised.
        EXPECT_FALSE(w.first->hasFocus());
        EXPECT_TRUE(w.log.empty());
        if (hide) {
            EXPECT_EQ(w.window->focusWidget(), w.window.get());
        }
    }
    // Restored so the sections below start from a usable box.
    w.first->set_Enabled(true);
    w.first->set_Visible(true);

    // A modal dialog opening takes the focus away from the window: no commit.
    w.log.clear();
    w.first->setFocus();
    // Parented to the main window, so its modal run takes activation away from it.
    dialog_form dialog(w.window.get());
    // Owned by the dialog through its parent.
    auto* inside = new text_box(&dialog);
    dialog.resize(100, 40);
    // A zero-delay timer runs once the modal loop has started. It waits for the dialog to become
    // active, moves the focus inside it, then hides it; the test relies on that hiding to end
    // exec.
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        inside->setFocus();
        dialog.hide();
    });
    dialog.exec();
    EXPECT_TRUE(w.log.empty());
    // The dialog took activation, so the window is activated again before the next section.
    ASSERT_TRUE(test::show_and_activate(*w.window));

    // A context menu popping up: no commit.
    w.log.clear();
    w.first->setFocus();
    // If the context menu runs a loop of its own, sendEvent would not return until it closed; the
    // timer closes the active popup after 50 ms either way.
    QTimer::singleShot(50, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    // A keyboard-style menu request at (5, 5) inside the first box.
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(5, 5), w.first->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(w.first, &menu);
    EXPECT_TRUE(w.log.empty());
}

// A window whose controls act without taking the focus from the box being typed into.
struct acting_window {
    acting_window()
    {
        // window is built by its default member initializer before the constructor body runs, so
        // window.get() is already valid here.
        auto* layout = new QVBoxLayout(window.get());
        tabs = new tab_control(window.get());
        auto* page = new QWidget;
        // The box lives on the first page outside any layout, so it is sized by hand.
        box = new text_box(page, 0);
        box->resize(120, 24);
        tabs->add_page(page, "first");
        tabs->add_page(new QWidget, "second");
        // The spin reports index 1 and can step up to 100.
        spin = new spin_button(window.get(), 1);
        spin->set_Max(100);
        // A minimum size gives the arrows an area that a mouse click can hit.
        spin->setMinimumSize(16, 24);
        bar = new scroll_bar(window.get());
        bar->setMinimumHeight(80);
        for (QWidget* w : std::initializer_list<QWidget*>{tabs, spin, bar}) layout->addWidget(w);
        // The box's text is logged at commit time, so an entry typed as "12" shows as "LostFocus
        // 12".
        QObject::connect(box, &text_box::LostFocus, [this] { log.push_back("LostFocus " + box->Text()); });
        QObject::connect(spin, &spin_button::Change, [this] { log.push_back("spin"); });
        QObject::connect(tabs, &tab_control::Click, [this] { log.push_back("page"); });
        QObject::connect(bar, &scroll_bar::Change, [this] { log.push_back("scroll"); });
    }
    std::unique_ptr<form> window = std::make_unique<form>();
    tab_control* tabs;
    text_box* box;
    spin_button* spin;
    scroll_bar* bar;
    std::vector<std::string> log;
};

TEST(text_box_test, actions_that_leave_the_focus_in_the_box_commit_its_entry_first)
{
    const struct {
        const char* name;
        std::function<void(acting_window&)> act;
        const char* action;
    } rows[] = {
        {"spin arrow", [](acting_window& a) { QTest::mouseClick(a.spin->up_arrow(), Qt::LeftButton); }, "spin"},
        {"Ctrl+Tab", [](acting_window& a) { QTest::keyClick(a.box, Qt::Key_Tab, Qt::ControlModifier); }, "page"},
        {"scroll bar", [](acting_window& a) { a.bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); }, "scroll"},
        {"page changed by the program", [](acting_window& a) { a.tabs->set_Tab(1); }, "page"},
    };
    // A fresh window per row, since some actions change the page.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        acting_window a;
        ASSERT_TRUE(test::show_and_activate(*a.window));
        a.box->setFocus();
        ASSERT_TRUE(a.box->hasFocus());
        QTest::keyClicks(a.box, "12");
        r.act(a);
        // Each action commits the typed entry before its own event.
        EXPECT_EQ(a.log, (std::vector<std::string>{"LostFocus 12", r.action}));

        // Text the program wrote is no entry: the next action commits nothing.
        if (a.tabs->Tab() != 0) continue;
        a.log.clear();
        // Written by the program, so nothing is pending afterwards.
        a.box->set_Text("7");
        r.act(a);
        EXPECT_EQ(a.log, (std::vector<std::string>{r.action}));
    }
}

TEST(text_box_test, a_spin_that_the_commit_hides_does_not_step)
{
    acting_window a;
    // Connected after the window's own LostFocus handler, so Qt runs the logging handler first and
    // then hides the spin.
    QObject::connect(a.box, &text_box::LostFocus, [&a] { a.spin->set_Visible(false); });
    ASSERT_TRUE(test::show_and_activate(*a.window));
    a.box->setFocus();
    QTest::keyClicks(a.box, "1");
    QTest::mouseClick(a.spin->up_arrow(), Qt::LeftButton);
    EXPECT_EQ(a.log, (std::vector<std::string>{"LostFocus 1"}));
    // The spin was hidden before it could step, so its value stays 0 and no "spin" is logged.
    EXPECT_EQ(a.spin->Value(), 0);
}

TEST(text_box_test, no_event_reaches_a_handler_while_its_window_is_destroyed)
{
    bool handler_ran = false;
    {
        auto window = std::make_unique<form>();
        auto* layout = new QVBoxLayout(window.get());
        auto* box = new text_box(window.get());
        auto* other = new text_box(window.get());
        layout->addWidget(box);
        layout->addWidget(other);
        QObject::connect(box, &text_box::LostFocus, [&] { handler_ran = true; });
        QObject::connect(box, &text_box::Change, [&] { handler_ran = true; });
        ASSERT_TRUE(test::show_and_activate(*window));
        box->setFocus();
        ASSERT_TRUE(box->hasFocus());
    }
    // Neither the focus loss nor any text change during destruction reaches a handler.
    EXPECT_FALSE(handler_ran);
}

TEST(spin_button_test, steps_from_the_box_or_its_own_value_within_its_limits)
{
    struct row {
        const char* name;
        bool bound;
        const char* box_text;  // bound spins start from it
        int value;
        int min;
        int max;
        int delta;
        int value_after;
        const char* box_after;  // unchanged for an unbound spin
        int changes;
    };
    // "a fraction is rounded to even" reads "2.5" as 2 and steps to 3. "no number in the box"
    // falls back to the spin's own 7 and steps to 8. "a box above the limit" reads 300, clamps it
    // to 255 and stays there, but 255 differs from the old 7, so one Change is raised. Unbound
    // spins step their own value and never touch the box.
    const row rows[] = {
        {"bound, up from the box", true, "12", 5, 0, 149, +1, 13, "13", 1},
        {"bound, down from the box", true, "12", 5, 0, 149, -1, 11, "11", 1},
        {"bound, at the upper limit", true, "149", 149, 0, 149, +1, 149, "149", 0},
        {"bound, at the lower limit", true, "0", 0, 0, 149, -1, 0, "0", 0},
        {"bound, a box above the limit is brought in", true, "300", 7, 0, 255, +1, 255, "255", 1},
        {"bound, a fraction is rounded to even", true, "2.5", 9, 0, 255, +1, 3, "3", 1},
        {"bound, no number in the box", true, "abc", 7, 0, 255, +1, 8, "8", 1},
        {"unbound, up", false, "-10.25", -10, -60, 0, +1, -9, "-10.25", 1},
        {"unbound, at the upper limit", false, "0.00", 0, -60, 0, +1, 0, "0.00", 0},
        {"unbound, at the lower limit", false, "-60.00", -60, -60, 0, -1, -60, "-60.00", 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        text_box box;
        // 2 is the index that every Change reports.
        spin_button spin(nullptr, 2);
        spin.set_Min(r.min);
        spin.set_Max(r.max);
        // Set before the box is bound, so this assignment does not overwrite box_text.
        spin.set_Value(r.value);
        box.set_Text(r.box_text);
        if (r.bound) spin.set_buddy(&box);
        int changes = 0;
        std::string box_in_handler;
        QObject::connect(&spin, &spin_button::Change, [&](int index) {
            EXPECT_EQ(index, 2);
            ++changes;
            // Records the box's text from inside the handler, to check the order of writing and
            // Change.
            box_in_handler = box.Text();
        });
        if (r.delta > 0) {
            spin.step_up();
        } else {
            spin.step_down();
        }
        // Each row makes a single step, up or down depending on the sign of delta.
        EXPECT_EQ(spin.Value(), r.value_after);
        EXPECT_EQ(box.Text(), r.box_after);
        EXPECT_EQ(changes, r.changes);
        // A bound spin has written its box before Change runs.
        if (r.changes > 0 && r.bound) {
            EXPECT_EQ(box_in_handler, r.box_after);
        }
    }
}

TEST(spin_button_test, arrows_step_and_program_value_raises_change_only_on_a_change)
{
    text_box box;
    spin_button spin;
    spin.set_Min(5);
    spin.set_Max(100);
    spin.set_Value(51);
    box.set_Text("51");
    // Bound last, so the setup writes nothing to the box that would be logged.
    spin.set_buddy(&box);
    std::vector<std::string> seen;
    QObject::connect(&spin, &spin_button::Change, [&] { seen.push_back(box.Text()); });

    ASSERT_TRUE(test::show_and_activate(spin));
    // Resized after showing, so both arrows have an area that clicks can hit.
    spin.resize(16, 24);
    QTest::mouseClick(spin.up_arrow(), Qt::LeftButton);
    QTest::mouseClick(spin.down_arrow(), Qt::LeftButton);
    QTest::mouseClick(spin.down_arrow(), Qt::LeftButton);
    // Each arrow click writes the box before Change reads it: 51 goes up to 52, then down to 51
    // and 50.
    EXPECT_EQ(seen, (std::vector<std::string>{"52", "51", "50"}));

    seen.clear();
    spin.set_Value(50);   // unchanged
    spin.set_Value(70);   // the box is written first
    spin.set_Value(500);  // clamped to Max
    EXPECT_EQ(seen, (std::vector<std::string>{"70", "100"}));
    // 500 is clamped to the Max of 100, and that new value is what the box shows.
    EXPECT_EQ(spin.Value(), 100);

    spin.set_Max(60);  // narrowing the range keeps Value inside it without an event
    EXPECT_EQ(spin.Value(), 60);
    EXPECT_EQ(seen.size(), 2u);
}

TEST(scroll_bar_test, change_follows_a_new_value_not_a_thumb_being_dragged)
{
    scroll_bar bar(nullptr, 0);
    bar.set_Min(0);
    bar.set_Max(27000);
    // LargeChange is the page step and SmallChange the single step.
    bar.set_LargeChange(2700);
    bar.set_SmallChange(270);
    std::vector<int> values;
    QObject::connect(&bar, &scroll_bar::Change, [&] { values.push_back(bar.Value()); });
    bar.set_Value(100);
    // A page step adds 2700 to 100, giving 2800.
    bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
    bar.setSliderDown(true);
    // While the thumb is held down, moving it raises no Change.
    bar.setSliderPosition(9000);  // dragging
    EXPECT_EQ(values, (std::vector<int>{100, 2800}));
    bar.setSliderDown(false);  // released
    // Releasing the thumb raises Change with the value it was dragged to.
    EXPECT_EQ(values, (std::vector<int>{100, 2800, 9000}));
}

TEST(whole_number_test, reads_decimal_numbers_only)
{
    struct row {
        const char* text;
        bool is_number;
        long long value;
    };
    // Surrounding spaces are accepted and halves round to even, so 2.5 reads as 2 and 3.5 as 4.
    // Exponents are read, and values past the int range clamp to its ends. Empty text, trailing
    // letters, hexadecimal, inf and nan are not numbers.
    const row rows[] = {
        {"12", true, 12},
        {" -4 ", true, -4},
        {"2.5", true, 2},
        {"3.5", true, 4},
        {"1e3", true, 1000},
        {"1e30", true, 2147483647},
        {"-1e30", true, -2147483648LL},
        {"", false, 0},
        {"abc", false, 0},
        {"12a", false, 0},
        {"0x1F", false, 0},
        {"inf", false, 0},
        {"nan", false, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        // value is compared only for rows that are numbers.
        long long value = 0;
        EXPECT_EQ(whole_number_of(r.text, value), r.is_number);
        if (r.is_number) {
            EXPECT_EQ(value, r.value);
        }
    }
}

TEST(whole_number_test, a_decimal_comma_locale_changes_nothing)
{
    // The toolkit takes the locale from the environment, so a user's locale may use a decimal comma.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    bool set = false;
    // The || stops at the first locale name the system accepts.
    for (const char* l : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
        set = set || std::setlocale(LC_ALL, l) != nullptr;
    if (!set) GTEST_SKIP() << "no locale with a decimal comma installed";
    struct row {
        const char* text;
        bool is_number;
        long long value;
    };
    // Under a decimal comma the point is still the separator, and "3,5" is not a number.
    const row rows[] = {{"3.5", true, 4}, {"-10.25", true, -10}, {"1.5e1", true, 15}, {"3,5", false, 0}};
    // Failures are collected so the assertion is made only after the locale is restored below.
    std::vector<std::string> failures;
    for (const row& r : rows) {
        long long value = 0;
        const bool is_number = whole_number_of(r.text, value);
        if (is_number != r.is_number || (is_number && value != r.value)) failures.push_back(r.text);
    }
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_TRUE(failures.empty()) << "misread: " << ::testing::PrintToString(failures);
}

TEST(geometry_test, twips_follow_fifteen_per_pixel_and_accept_large_and_negative_tops)
{
    ASSERT_DOUBLE_EQ(twips_per_pixel(), 15.0);  // the offscreen screen has 96 DPI
    QWidget parent;
    picture_box panel(&parent, 1);
    // 360 times 152 is 54720 twips, which at 15 twips per pixel is 3648 pixels.
    panel.set_Top(360 * 152);
    EXPECT_EQ(panel.Top(), 54720);
    EXPECT_EQ(panel.y(), 3648);
    // A negative top of -3000 twips reads back unchanged.
    panel.set_Top(-2 * 1500);
    EXPECT_EQ(panel.Top(), -3000);
    // 735 twips is 49 pixels, and the width reads back in twips as set.
    panel.set_Width(735);
    EXPECT_EQ(panel.Width(), 735);
}

TEST(geometry_test, colour_words_and_visibility_are_kept)
{
    QWidget parent;
    command_button button("OFF", &parent, 3);
    // The value reads back as the same word, while the palette gets the matching colour.
    button.set_BackColor(color_green);
    EXPECT_EQ(button.BackColor(), color_green);
    EXPECT_EQ(button.palette().color(QPalette::Button), QColor(0, 255, 0));
    button.set_BackColor(0x000000FF);  // red, in 0x00BBGGRR
    EXPECT_EQ(button.palette().color(QPalette::Button), QColor(255, 0, 0));
    // The button-face word gives the application palette's own button colour instead of a fixed
    // RGB.
    button.set_BackColor(color_button_face);
    EXPECT_EQ(button.palette().color(QPalette::Button), QApplication::palette().color(QPalette::Button));

    // Hidden controls keep what they hold.
    label caption("X", &parent);
    // Hidden first, so the caption is set on a control that cannot be seen.
    caption.set_Visible(false);
    caption.set_Caption("Y");
    EXPECT_FALSE(caption.Visible());
    EXPECT_EQ(caption.Caption(), "Y");
}

TEST(hidden_while_updating_test, panel_is_hidden_during_the_scope_and_shown_after)
{
    QWidget parent;
    picture_box panel(&parent);
    // The parent is shown so that isVisible reflects the panel's own state.
    parent.show();
    {
        hidden_while_updating guard(&panel);
        EXPECT_FALSE(panel.isVisible());
    }
    EXPECT_TRUE(panel.isVisible());
    panel.hide();
    {
        hidden_while_updating guard(&panel);
    }
    EXPECT_FALSE(panel.isVisible());  // a panel that was hidden stays hidden
}

TEST(form_test, query_unload_may_cancel_a_close)
{
    form window;
    bool refuse = true;
    int unloaded = 0;
    // cancel is passed by reference, so the handler decides whether the close goes ahead.
    QObject::connect(&window, &form::QueryUnload, [&](bool& cancel) { cancel = refuse; });
    QObject::connect(&window, &form::Unloaded, [&] { ++unloaded; });
    window.show();
    // Refused: Unload returns false and the window stays visible.
    EXPECT_FALSE(window.Unload());
    EXPECT_TRUE(window.isVisible());
    refuse = false;
    EXPECT_TRUE(window.Unload());
    EXPECT_FALSE(window.isVisible());
    // Unloaded is raised only for the close that went through.
    EXPECT_EQ(unloaded, 1);
}

// A main window whose box logs each commit with the number of things the platform had shown by then.
struct committing_window {
    committing_window()
    {
        // window is already built by its member initializer, as in acting_window.
        auto* layout = new QVBoxLayout(window.get());
        box = new text_box(window.get(), 0);
        layout->addWidget(box);
        // A second box, so the window has somewhere else the focus could go.
        layout->addWidget(new text_box(window.get(), 1));
        QObject::connect(box, &text_box::LostFocus, [this] {
            // "after 0 shown" shows the commit came before the platform recorded any window it was
            // asked to show.
            log.push_back("LostFocus " + box->Text() + " after " + std::to_string(platform.shown.size()) + " shown");
        });
        QObject::connect(window.get(), &form::QueryUnload, [this](bool& cancel) {
            log.push_back("QueryUnload");
            // Every close is refused, so the window survives the act for the second round.
            cancel = true;
        });
    }
    // Declared before window, so it is destroyed after it and outlives the LostFocus handler that
    // reads it.
    scripted_platform platform;
    std::unique_ptr<form> window = std::make_unique<form>();
    text_box* box;
    std::vector<std::string> log;
};

TEST(form_test, a_close_or_a_modal_window_commits_the_pending_entry_first)
{
    const struct {
        const char* name;
        std::function<void(committing_window&)> act;
        const char* after;  // what the act itself logs
    } rows[] = {
        {"file dialog",
         [](committing_window& w) {
             file_dialog_state dialog;
             w.platform.show_file_dialog(dialog, file_dialog_kind::save);
         },
         nullptr},
        {"critical message", [](committing_window& w) { w.platform.critical_message("Error", "Load Settings"); },
         nullptr},
        {"OK/Cancel message", [](committing_window& w) { w.platform.ok_cancel_message("Sure?"); }, nullptr},
        {"modal window",
         [](committing_window& w) {
             dialog_form dialog;
             w.platform.show_modal(dialog);
         },
         nullptr},
        {"close asked for by the window manager",
         [](committing_window& w) {
             QCloseEvent close;
             QApplication::sendEvent(w.window.get(), &close);
         },
         "QueryUnload"},
        {"QWidget::close", [](committing_window& w) { w.window->close(); }, "QueryUnload"},
    };
    // A fresh window per row, with "12" typed and pending before each act.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        committing_window w;
        ASSERT_TRUE(test::show_and_activate(*w.window));
        w.box->setFocus();
        QTest::keyClicks(w.box, "12");
        r.act(w);
        std::vector<std::string> expected = {"LostFocus 12 after 0 shown"};
        if (r.after != nullptr) expected.push_back(r.after);
        EXPECT_EQ(w.log, expected);
        // The commit does not move the focus away from the box.
        EXPECT_TRUE(w.box->hasFocus()) << "the focus stays where it was";

        // Committed once: the next window finds nothing pending.
        w.log.clear();
        // The same act again finds nothing pending, so only what the act itself logs appears.
        r.act(w);
        EXPECT_EQ(w.log, r.after != nullptr ? std::vector<std::string>{r.after} : std::vector<std::string>{});
    }
}

TEST(form_test, a_message_box_opened_by_a_commit_or_an_enter_handler_commits_nothing_more)
{
    committing_window w;
    // The commit handler opens a message box of its own while the commit is running.
    QObject::connect(w.box, &text_box::LostFocus, [&w] { w.platform.critical_message("Out of range", "Box"); });
    ASSERT_TRUE(test::show_and_activate(*w.window));
    w.box->setFocus();
    QTest::keyClicks(w.box, "12");
    dialog_form dialog;
    w.platform.show_modal(dialog);
    // Only one commit, even though two windows are shown.
    EXPECT_EQ(w.log, (std::vector<std::string>{"LostFocus 12 after 0 shown"}));
    const auto shown = w.platform.shown;
    // The commit's message box is recorded first, then the modal window that started the commit.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].what, scripted_platform::kind::critical_message);
    EXPECT_EQ(shown[1].what, scripted_platform::kind::modal_window);

    // Enter's handler commits by itself; the message box it opens leaves the box to it.
    w.log.clear();
    w.platform.shown.clear();
    // 13 is the code KeyPress carries for Return, as the key test above shows.
    QObject::connect(w.box, &text_box::KeyPress, [&w](int, int key) {
        if (key == 13) w.platform.critical_message("Entered", "Box");
    });
    QTest::keyClicks(w.box, "3");
    QTest::keyClick(w.box, Qt::Key_Return);
    // The message box opened by Enter's handler commits nothing, so no LostFocus is logged.
    EXPECT_TRUE(w.log.empty());
    // Only that one message box is shown.
    EXPECT_EQ(w.platform.shown.size(), 1u);
}

TEST(form_test, enter_presses_the_default_button_and_esc_the_cancel_button)
{
    dialog_form dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* box = new text_box(&dialog);
    auto* ok = new command_button("OK", &dialog);
    auto* cancel = new command_button("Cancel", &dialog);
    for (QWidget* w : std::initializer_list<QWidget*>{box, ok, cancel}) layout->addWidget(w);
    // Return pressed while the box has the focus clicks ok, and Escape clicks cancel.
    dialog.set_default_button(ok);
    dialog.set_cancel_button(cancel);
    std::vector<std::string> log;
    QObject::connect(ok, &command_button::Click, [&] { log.push_back("OK"); });
    QObject::connect(cancel, &command_button::Click, [&] { log.push_back("Cancel"); });
    QObject::connect(box, &text_box::LostFocus, [&] { log.push_back("LostFocus " + box->Text()); });

    ASSERT_TRUE(test::show_and_activate(dialog));
    box->setFocus();
    // The buttons are pressed while the box keeps the focus: the entry typed is committed first, once.
    QTest::keyClicks(box, "x");
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Escape);
    // "x" is committed only before OK; by the time Escape is pressed nothing is pending.
    EXPECT_EQ(log, (std::vector<std::string>{"LostFocus x", "OK", "Cancel"}));
    EXPECT_TRUE(dialog.isVisible());  // hiding is the handlers' business
}

}  // namespace
}  // namespace app::ui

TORVEX_GUI_TEST_MAIN()

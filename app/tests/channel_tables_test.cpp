// The channel tables driven through the real window by control name and element index: the start-up state of
// cells, lists and spins, the cell editors (typing, Enter, focus loss, spin steps, list picks), the conflict
// marks, the channel groups with the active-row list, the whole-table refresh and the link choice.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QImage>
#include <QPalette>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "forms/form1.h"
#include "gui_test_support.h"
#include "logic/caption_contrast.h"
#include "ui/scripted_platform.h"

namespace app {
namespace {

using test::find_control;

// Each test points the scripted platform's program and current folders at a new, empty temporary
// folder. It then loads the window, resets settings and controls, and shows the window. The
// members are declared so that the window is built last, after the platform and state it takes by
// reference, and is destroyed first.
class channel_tables_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If no temporary folder could be made, the test stops before the window reads or writes
        // any files.
        ASSERT_TRUE(folder.isValid());
        platform.program_folder_override = folder.path().toStdString();
        platform.current_folder_override = folder.path().toStdString();
        window.Form_Load();
        window.Init_Settings_And_Controls();
        // Focus changes, key clicks and mouse clicks need a shown, active window, so the test
        // stops if the window cannot be activated.
        ASSERT_TRUE(test::show_and_activate(window));
    }

    dl_section_rec& dl() { return state.settings_rec.downlink; }
    ul_section_rec& ul() { return state.settings_rec.uplink; }

    // Finds a control by object name and element index. A missing control is recorded as a failure
    // with its name and index, and null is returned.
    template <class T>
    T* control(const char* name, int index = -1)
    {
        T* w = find_control<T>(window, name, index);
        EXPECT_NE(w, nullptr) << name << "(" << index << ")";
        return w;
    }
    ui::text_box* box(const char* name, int index) { return control<ui::text_box>(name, index); }
    ui::list_box* list(const char* name, int index) { return control<ui::list_box>(name, index); }
    ui::spin_button* spin(const char* name, int index) { return control<ui::spin_button>(name, index); }
    ui::command_button* button(const char* name, int index) { return control<ui::command_button>(name, index); }

    // Clicks a link option and the page of that link's tab control, as a user does.
    void open_page(int link, int tab)
    {
        QTest::mouseClick(control<ui::option_button>("Link_Selection_Option", link), Qt::LeftButton);
        // Clicks the centre of the tab's rectangle on the bar of the chosen link's tab control.
        QTabBar* bar = (link == 0 ? window.Downlink_Tab : window.Uplink_Tab)->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        // Stops the test unless the click really changed the page.
        ASSERT_EQ((link == 0 ? window.Downlink_Tab : window.Uplink_Tab)->Tab(), tab);
    }

    // Types text over a box's content, then presses Enter or moves the focus away.
    void type(ui::text_box* b, const std::string& text, bool enter)
    {
        // Typing goes only into a box a user could reach; otherwise the test stops and names the
        // box.
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString() << "(" << b->Index << ")";
        b->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(b->hasFocus());
        // Ctrl+A selects the whole content, so the typed text replaces it instead of being
        // inserted into it.
        QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(b, QString::fromStdString(text));
        if (enter) {
            QTest::keyClick(b, Qt::Key_Return);
        } else {
            // Moving the focus to Make_AWG_Command is the focus-loss path: the box commits without
            // Enter.
            window.Make_AWG_Command->setFocus(Qt::MouseFocusReason);
        }
    }

    // Opens a list and picks the entry at position, as a user does with the pointer or the keys.
    void pick(ui::list_box* l, int position)
    {
        ASSERT_TRUE(l->isVisible() && l->isEnabled()) << l->objectName().toStdString() << "(" << l->Index << ")";
        // Opens the popup and waits up to 5 s for it to appear. It then sets the current entry and
        // presses Return, and waits until the popup has closed, so later checks see the state
        // after the pick.
        l->showPopup();
        QAbstractItemView* view = l->view();
        ASSERT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); }, 5000));
        view->setCurrentIndex(view->model()->index(position, 0));
        QTest::keyClick(view, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([view] { return !view->isVisible(); }, 5000));
    }

    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    // Spin steps are real clicks on the spin's arrow widgets.
    void step_up(ui::spin_button* s) { click(s->up_arrow()); }
    void step_down(ui::spin_button* s) { click(s->down_arrow()); }

    std::vector<int> listed_dl() const
    {
        const dl_section_rec& d = state.settings_rec.downlink;
        // total_multiples is clamped to 0..153 here (0..8 for the uplink), so a broken total in
        // the unsound-settings cases never reads outside channel_index.
        return std::vector<int>(d.channel_index, d.channel_index + std::clamp<int>(d.total_multiples, 0, 153));
    }
    std::vector<int> listed_ul() const
    {
        const ul_section_rec& u = state.settings_rec.uplink;
        return std::vector<int>(u.channel_index, u.channel_index + std::clamp<int>(u.total_multiples, 0, 8));
    }

    // Switches a downlink group on with a count typed into its box.
    void switch_on_dl(int group, int count)
    {
        click(button("CH_STAT_DL", group));
        // A count is typed only above 1; for a count of 1 the click alone is used, and the group
        // keeps the count it already holds.
        if (count > 1) type(box("CH_MULTI_DL", group), std::to_string(count), true);
    }

    // The whole-table refresh of a link whose settings were replaced, as the settings commands run it.
    void refresh(int link, int old_total)
    {
        // current_link is set first, and the calls then run in the order that the settings
        // commands use. Only the downlink has its conflict marks rechecked.
        state.current_link = static_cast<int16_t>(link);
        // The old total and the new total tell the index column which lines to show or hide.
        window.Set_Index_Column_Count(old_total, link == 0 ? dl().total_multiples : ul().total_multiples);
        window.Hide_All_Rows(link);
        window.Place_Active_Rows(link);
        window.Display_All_Rows(link);
        window.Display_Channel_Status(link);
        window.Show_On_Rows(link);
        if (link == 0) window.Check_Orthogonality();
    }

    QTemporaryDir folder;
    ui::scripted_platform platform;
    program_state state;
    Form1 window{platform, state};
};

// ---- Start-up ----

TEST_F(channel_tables_test, start_up_state_matches_the_defaults)
{
    // These are the program_state start values; loading the window leaves them as they are.
    EXPECT_EQ(state.output_destination, 1);
    EXPECT_EQ(state.ip_or_host_selector, 1);
    EXPECT_TRUE(state.host_name.empty());
    EXPECT_FALSE(state.quit_flag);
    // Only the P-CPICH is listed at start-up on the downlink, and one row on the uplink.
    EXPECT_EQ(dl().total_multiples, 1);
    EXPECT_EQ(ul().total_multiples, 1);

    // Ranges of the spins by span of rows; for example, code spins of rows 9 to 24 run 0 to 15.
    const struct {
        const char* name;
        int first, last, min, max;
    } spins[] = {
        {"CH_NO_UD_DL", 3, 4, 0, 255},      {"CH_NO_UD_DL", 5, 8, 0, 127},     {"CH_NO_UD_DL", 9, 24, 0, 15},
        {"CH_NO_UD_DL", 25, 152, 0, 255},   {"CH_TIMING_UD_DL", 3, 4, 0, 149}, {"CH_TIMING_UD_DL", 25, 152, 0, 149},
        {"CH_POWER_UD_DL", 0, 152, -60, 0}, {"CH_SEED_UD_DL", 2, 3, 1, 511},   {"CH_SEED_UD_DL", 5, 152, 1, 511},
        {"CH_POWER_UL_UD", 0, 2, -60, 0},   {"CH_SEED_UL_UD", 2, 7, 1, 511},
    };
    for (const auto& s : spins) {
        for (int row = s.first; row <= s.last; ++row) {
            SCOPED_TRACE(std::string(s.name) + "(" + std::to_string(row) + ")");
            ui::spin_button* sp = spin(s.name, row);
            ASSERT_NE(sp, nullptr);
            EXPECT_EQ(sp->Min(), s.min);
            EXPECT_EQ(sp->Max(), s.max);
        }
    }
    for (int row = 0; row < 153; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(box("CH_INDEX_DL", row)->Text(), std::to_string(row));
        EXPECT_FALSE(box("CH_INDEX_DL", row)->isEnabled());
        EXPECT_EQ(box("CH_INDEX_DL", row)->Visible(), row == 0);
        EXPECT_EQ(box("CH_POWER_DL", row)->MaxLength(), 0);
        // Only rows 3, 4 and 25 onward have an enabled timing cell, and each has a three-character
        // limit.
        const bool timing = row == 3 || row == 4 || row >= 25;
        EXPECT_EQ(box("CH_TIMING_DL", row)->isEnabled(), timing);
        if (timing) {
            EXPECT_EQ(box("CH_TIMING_DL", row)->MaxLength(), 3);
        }
        if (row >= 3) {
            EXPECT_EQ(box("CH_NO_DL", row)->MaxLength(), 3);
        }
        // find_control is used directly because not every row has a seed cell; a row without one
        // is passed over without a failure.
        if (auto* seed = find_control<ui::text_box>(window, "CH_SEED_DL", row)) {
            EXPECT_EQ(seed->MaxLength(), 6);
            EXPECT_FALSE(seed->Visible()) << "no seed cell shown before a row with a PN pattern is in use";
            EXPECT_FALSE(spin("CH_SEED_UD_DL", row)->Visible());
        }
        EXPECT_FALSE(control<ui::label>("CH_WARN_DL", row)->Visible());
        // Only the P-CPICH line is shown.
        EXPECT_EQ(control<ui::label>("CH_TYPE_DL", row)->Visible(), row == 0);
    }
    EXPECT_EQ(list("CH_RATE_DL", 3)->Text(), "15");
    EXPECT_EQ(list("CH_RATE_DL", 25)->Text(), "15");
    EXPECT_EQ(list("CH_DATA_DL", 9)->Text(), "PN9");
    EXPECT_EQ(list("CH_MODU_HS_PDSCH", 9)->Text(), "QPSK");
    EXPECT_EQ(list("CH_RATE_DPDCH", 2)->Text(), "15");
    EXPECT_EQ(box("CH_NO_UL", 2)->Text(), "64");
    EXPECT_EQ(window.TestModel->ListIndex(), 0);

    // An ON button carries BackColor 0x00FF00, and every OFF button carries 0x8000000F.
    EXPECT_EQ(button("CH_STAT_DL", 0)->Caption(), "ON");
    EXPECT_EQ(button("CH_STAT_DL", 0)->BackColor(), 0x00FF00u);
    for (int g = 1; g < 8; ++g) {
        EXPECT_EQ(button("CH_STAT_DL", g)->Caption(), "OFF");
        EXPECT_EQ(button("CH_STAT_DL", g)->BackColor(), 0x8000000Fu);
        EXPECT_FALSE(box("CH_MULTI_DL", g)->Visible());
    }
    // The DPCCH's button is disabled from the start.
    EXPECT_FALSE(button("CH_STAT_UL", 0)->isEnabled()) << "the DPCCH is always on";
    // Box 8 of CH_MULTI_DL shows how many rows are listed, not the count of a group.
    EXPECT_EQ(box("CH_MULTI_DL", 8)->Text(), "1");
    // Downlink count boxes take three characters and uplink count boxes one.
    EXPECT_EQ(box("CH_MULTI_DL", 7)->MaxLength(), 3);
    EXPECT_EQ(box("CH_MULTI_UL", 2)->MaxLength(), 1);
}

// ---- Colours ----

// An ON button is one flat pure green, drawn without the style's shading, and every button's caption keeps a
// contrast of at least 4.5 : 1 against the button, enabled and disabled (the DPCCH's "ON" is disabled).
TEST_F(channel_tables_test, on_buttons_are_flat_green_and_every_caption_reads)
{
    // Switching the DPCH group on and the P-CPICH off gives an enabled ON button and an enabled
    // OFF button on the downlink. The uplink's disabled DPCCH "ON" and its OFF HS-DPCCH are
    // checked as well.
    open_page(0, 1);
    click(button("CH_STAT_DL", 7));
    click(button("CH_STAT_DL", 0));  // P-CPICH off
    const QColor green(0, 255, 0);
    // Converts a QColor into the rgb_color that contrast_ratio takes.
    const auto rgb = [](const QColor& c) { return rgb_color{c.red(), c.green(), c.blue()}; };
    const struct {
        const char* name;
        int group;
        bool on;
        bool enabled;
    } status[] = {
        {"CH_STAT_DL", 7, true, true},
        {"CH_STAT_DL", 0, false, true},
        {"CH_STAT_UL", 0, true, false},
        {"CH_STAT_UL", 1, false, true},
    };
    for (const auto& c : status) {
        SCOPED_TRACE(std::string(c.name) + "(" + std::to_string(c.group) + ")");
        ui::command_button* b = button(c.name, c.group);
        EXPECT_EQ(b->Caption(), c.on ? "ON" : "OFF");
        EXPECT_EQ(b->isEnabled(), c.enabled);
        // Only an ON button is flat and fills its own background; OFF buttons keep the style's
        // look.
        EXPECT_EQ(b->isFlat(), c.on);
        EXPECT_EQ(b->autoFillBackground(), c.on);
        if (!c.on) continue;
        // The Button colour is pure green in the Active, Inactive and Disabled groups, so the
        // disabled DPCCH "ON" stays green too.
        for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            EXPECT_EQ(b->palette().color(g, QPalette::Button), green);
        }
        // Drawn: the button's top and bottom rows are the same green, with no shading between them.
        const QImage image = b->grab().toImage();
        for (const int y : {2, image.height() / 2, image.height() - 3}) {
            EXPECT_EQ(image.pixelColor(3, y), green) << "row " << y;
        }
    }

    open_page(1, 1);
    click(button("CH_STAT_UL", 2));
    int buttons = 0;
    // Checks every command button in the window, in all three colour groups, against the minimum
    // caption contrast.
    for (ui::command_button* b : window.findChildren<ui::command_button*>()) {
        SCOPED_TRACE(b->objectName().toStdString() + "(" + std::to_string(b->Index) + ") " + b->Caption());
        ++buttons;
        for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            const QPalette& p = b->palette();
            EXPECT_GE(contrast_ratio(rgb(p.color(g, QPalette::ButtonText)), rgb(p.color(g, QPalette::Button))),
                      min_caption_contrast)
                << "colour group " << g;
        }
    }
    // More than 20 buttons must be found, so that an empty search cannot pass unnoticed.
    EXPECT_GT(buttons, 20);
}

// ---- Cell editors ----

TEST_F(channel_tables_test, downlink_power_cell_clamps_rounds_and_keeps_its_fraction)
{
    open_page(0, 1);
    ui::text_box* cell = box("CH_POWER_DL", 0);
    // Each case is typed in turn, with Enter or focus loss. Traces: "-75" clamps to −60 and "3"
    // clamps to 0. "-10.125" is stored unrounded and shown as floor(−1012.5 + 0.5) / 100 = −10.12.
    // "-0.006" shows as floor(−0.6 + 0.5) = −1 hundredth. "1e999" is +infinity, clamped to 0, and
    // "-1e300" is clamped to −60.
    const struct {
        const char* typed;
        bool enter;
        double stored;
        const char* shown;
    } cases[] = {
        {"-75", true, -60.0, "-60.00"},    {"3", false, 0.0, "0.00"},          {"-10.125", true, -10.125, "-10.12"},
        {"abc", false, -10.125, "-10.12"}, {"-0.004", true, -0.004, "0.00"},   {"-0.006", false, -0.006, "-0.01"},
        {"1e999", true, 0.0, "0.00"},      {"-1e300", false, -60.0, "-60.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        type(cell, c.typed, c.enter);
        EXPECT_DOUBLE_EQ(dl().channel[0].power, c.stored);
        EXPECT_EQ(cell->Text(), c.shown);
    }

    // A spin step moves by one dB and keeps the fraction; Enter sets the spin to the whole part.
    ui::spin_button* s = spin("CH_POWER_UD_DL", 0);
    // The spin takes the whole part toward zero, so −10.25 gives −10. A step down gives −11 +
    // (−0.25) = −11.25, and two steps up give −9.25.
    type(cell, "-10.25", true);
    EXPECT_EQ(s->Value(), -10);
    step_down(s);
    EXPECT_DOUBLE_EQ(dl().channel[0].power, -11.25);
    EXPECT_EQ(cell->Text(), "-11.25");
    step_up(s);
    step_up(s);
    EXPECT_DOUBLE_EQ(dl().channel[0].power, -9.25);
    // The whole part of −0.25 is 0, not −1, so a step down lands on −1 + (−0.25) = −1.25.
    type(cell, "-0.25", true);
    EXPECT_EQ(s->Value(), 0);
    step_down(s);
    EXPECT_DOUBLE_EQ(dl().channel[0].power, -1.25);
}

TEST_F(channel_tables_test, uplink_dpdch1_power_is_every_dpdch_power)
{
    open_page(1, 1);
    // Both the DPDCH group and the HS-DPCCH are switched on.
    click(button("CH_STAT_UL", 2));
    click(button("CH_STAT_UL", 1));
    // A power typed for DPDCH1 (row 2) goes into every DPDCH row 2 to 7 and every one of their
    // boxes.
    type(box("CH_POWER_UL", 2), "-3", true);
    for (int row = 2; row < 8; ++row) {
        SCOPED_TRACE(row);
        EXPECT_DOUBLE_EQ(ul().channel[row].power, -3.0);
        EXPECT_EQ(box("CH_POWER_UL", row)->Text(), "-3.00");
    }
    // The HS-DPCCH's power is its own: the DPCCH stays at 0 and the DPDCH rows stay at −3.
    type(box("CH_POWER_UL", 1), "-7.5", false);
    EXPECT_DOUBLE_EQ(ul().channel[1].power, -7.5);
    EXPECT_DOUBLE_EQ(ul().channel[0].power, 0.0);
    EXPECT_DOUBLE_EQ(ul().channel[2].power, -3.0);
    // DPDCH2's box is disabled; the DPDCH powers are only edited through DPDCH1.
    EXPECT_FALSE(box("CH_POWER_UL", 3)->isEnabled());
    // A spin step on DPDCH1 also reaches row 7: −3 + 1 = −2.
    step_up(spin("CH_POWER_UL_UD", 2));
    EXPECT_DOUBLE_EQ(ul().channel[7].power, -2.0);
}

TEST_F(channel_tables_test, code_number_timing_and_rate_cells)
{
    open_page(0, 1);
    switch_on_dl(6, 2);  // HS-PDSCH rows 9 and 10
    switch_on_dl(4, 1);  // PICH
    switch_on_dl(7, 1);  // DPCH row 25

    ui::text_box* code = box("CH_NO_DL", 10);
    const struct {
        const char* typed;
        int stored;
    } hs_pdsch[] = {{"300", 15}, {"-4", 0}, {"2.5", 2}, {"3.5", 4}, {"x", 4}};
    for (const auto& c : hs_pdsch) {
        SCOPED_TRACE(c.typed);
        type(code, c.typed, true);
        EXPECT_EQ(dl().channel[10].no, c.stored);
        EXPECT_EQ(code->Text(), std::to_string(c.stored));
    }
    // Row 4's code runs 0 to 255, so "999" committed on focus loss becomes 255.
    type(box("CH_NO_DL", 4), "999", false);
    EXPECT_EQ(dl().channel[4].no, 255);
    type(box("CH_NO_DL", 4), "1234", false);  // at most 3 characters reach the cell
    EXPECT_EQ(dl().channel[4].no, 123);

    const struct {
        const char* typed;
        int stored;
    } timings[] = {{"150", 149}, {"-1", 0}, {"12", 12}};
    for (const auto& c : timings) {
        SCOPED_TRACE(c.typed);
        type(box("CH_TIMING_DL", 25), c.typed, false);
        EXPECT_EQ(dl().channel[25].timing, c.stored);
    }
    step_up(spin("CH_TIMING_UD_DL", 25));
    EXPECT_EQ(dl().channel[25].timing, 13);
    EXPECT_EQ(box("CH_TIMING_DL", 25)->Text(), "13");

    // "960" lowers a larger code to 3; "7.5" afterwards keeps it.
    type(box("CH_NO_DL", 25), "100", true);
    // List position 7 is rate code 8, whose largest code number is 3. The stored 100 drops to 3,
    // and the spin's Max follows.
    pick(list("CH_RATE_DL", 25), 7);
    EXPECT_EQ(dl().channel[25].rate, 8);
    EXPECT_EQ(dl().channel[25].no, 3);
    EXPECT_EQ(box("CH_NO_DL", 25)->Text(), "3");
    EXPECT_EQ(spin("CH_NO_UD_DL", 25)->Max(), 3);
    // Rate code 1 raises the spin's Max to 511 but leaves the code at 3, and a spin step then
    // gives 4.
    pick(list("CH_RATE_DL", 25), 0);
    EXPECT_EQ(dl().channel[25].rate, 1);
    EXPECT_EQ(dl().channel[25].no, 3);
    EXPECT_EQ(spin("CH_NO_UD_DL", 25)->Max(), 511);
    step_up(spin("CH_NO_UD_DL", 25));
    EXPECT_EQ(dl().channel[25].no, 4);
    EXPECT_EQ(box("CH_NO_DL", 25)->Text(), "4");
}

TEST_F(channel_tables_test, seed_cells_follow_the_data_pattern)
{
    open_page(0, 1);
    switch_on_dl(7, 1);
    ui::text_box* seed = box("CH_SEED_DL", 25);
    EXPECT_TRUE(seed->Visible());
    const struct {
        const char* typed;
        int32_t stored;
        const char* shown;
    } pn9[] = {{"FFF", 511, "1FF"}, {"0", 1, "1"}, {"1G", 1, "1"}, {"a", 10, "A"}, {"", 10, "A"}};
    for (const auto& c : pn9) {
        SCOPED_TRACE(c.typed);
        type(seed, c.typed, false);
        EXPECT_EQ(dl().channel[25].seed, c.stored);
        EXPECT_EQ(seed->Text(), c.shown);
    }
    EXPECT_EQ(spin("CH_SEED_UD_DL", 25)->Max(), 511);

    pick(list("CH_DATA_DL", 25), 4);  // PN23
    // Under PN23, 7FFFFF = 2^23 − 1 = 8388607 is the largest seed, and the spin takes the same
    // value.
    type(seed, "7fffff", true);
    EXPECT_EQ(dl().channel[25].seed, 8388607);
    EXPECT_EQ(seed->Text(), "7FFFFF");
    EXPECT_EQ(spin("CH_SEED_UD_DL", 25)->Value(), 8388607);

    pick(list("CH_DATA_DL", 25), 6);  // ALL1 hides the pair and keeps the seed
    EXPECT_EQ(dl().channel[25].data, 7);
    EXPECT_FALSE(seed->Visible());
    EXPECT_FALSE(spin("CH_SEED_UD_DL", 25)->Visible());
    EXPECT_EQ(dl().channel[25].seed, 8388607);

    // Back to PN15, the stored 8388607 is checked again and clamped to 2^15 − 1 = 32767.
    pick(list("CH_DATA_DL", 25), 1);  // PN15 shows the pair and checks the seed again
    EXPECT_TRUE(seed->Visible());
    EXPECT_EQ(dl().channel[25].seed, 32767);
    EXPECT_EQ(seed->Text(), "7FFF");
    EXPECT_EQ(spin("CH_SEED_UD_DL", 25)->Max(), 32767);
    step_down(spin("CH_SEED_UD_DL", 25));
    EXPECT_EQ(dl().channel[25].seed, 32766);
    EXPECT_EQ(seed->Text(), "7FFE");

    // A row not in use only stores its pattern.
    const int32_t seed26 = dl().channel[26].seed;
    // Row 26 is not in use, so its list is set directly instead of through pick, which requires a
    // visible list. The new data code is stored, but the seed and its hidden box are left alone.
    list("CH_DATA_DL", 26)->set_ListIndex(2);
    EXPECT_EQ(dl().channel[26].data, 3);
    EXPECT_EQ(dl().channel[26].seed, seed26);
    EXPECT_FALSE(box("CH_SEED_DL", 26)->Visible());

    open_page(1, 1);
    click(button("CH_STAT_UL", 2));
    // The uplink DPDCH also starts under PN9, so "FFFF" clamps to 511.
    type(box("CH_SEED_UL", 2), "FFFF", true);
    EXPECT_EQ(ul().channel[2].seed, 511);
    EXPECT_EQ(box("CH_SEED_UL", 2)->Text(), "1FF");
    pick(list("CH_DATA_UL", 2), 5);
    EXPECT_FALSE(box("CH_SEED_UL", 2)->Visible());
}

TEST_F(channel_tables_test, modulation_and_dpdch1_rate)
{
    open_page(0, 1);
    switch_on_dl(6, 1);
    // List position 1 stores modulation code 2.
    pick(list("CH_MODU_HS_PDSCH", 9), 1);
    EXPECT_EQ(dl().channel[9].mod, 2);

    open_page(1, 1);
    click(button("CH_STAT_UL", 2));
    // Position p stores rate code p + 2 and the code number codes[p]; for example, position 3
    // gives rate 5 and code 8.
    const int16_t codes[] = {64, 32, 16, 8, 4, 2, 1};
    for (int p : {6, 0, 3}) {
        SCOPED_TRACE(p);
        pick(list("CH_RATE_DPDCH", 2), p);
        EXPECT_EQ(ul().channel[2].rate, p + 2);
        EXPECT_EQ(ul().channel[2].no, codes[p]);
        EXPECT_EQ(box("CH_NO_UL", 2)->Text(), std::to_string(codes[p]));
    }
}

// ---- Code conflicts ----

TEST_F(channel_tables_test, conflict_marks_follow_codes_and_rows)
{
    open_page(0, 1);
    // A row is marked when its warning label is visible.
    auto mark = [&](int row) { return control<ui::label>("CH_WARN_DL", row)->Visible(); };
    switch_on_dl(5, 1);  // HS-SCCH code 0 at SF 128 lies above the P-CPICH's code 0 at SF 256
    EXPECT_EQ(dl().channel[0].orth, 2);
    EXPECT_EQ(dl().channel[5].orth, 2);
    EXPECT_TRUE(mark(0));
    EXPECT_TRUE(mark(5));
    EXPECT_EQ(control<ui::label>("CH_WARN_DL", 5)->Caption(), "X");

    // SF 128 code 1 covers SF 256 codes 2 and 3, so the P-CPICH's code 0 no longer conflicts and
    // both marks clear.
    type(box("CH_NO_DL", 5), "1", true);
    EXPECT_FALSE(mark(0));
    EXPECT_FALSE(mark(5));

    switch_on_dl(1, 1);               // the SCH never takes part
    switch_on_dl(7, 1);               // DPCH at SF 256 code 0, the P-CPICH's
    // At SF 4 the range is k = 64 codes, 0 to 63, which covers the P-CPICH's code 0.
    pick(list("CH_RATE_DL", 25), 7);  // SF 4 code 0: above every SF 256 code 0 to 63
    EXPECT_TRUE(mark(0));
    EXPECT_TRUE(mark(25));
    EXPECT_FALSE(mark(1));
    EXPECT_EQ(dl().channel[1].orth, 1);
    // From SF 4 to SF 128, k = 32, so code 0 covers codes 0 to 31, including 1.
    EXPECT_TRUE(mark(5)) << "HS-SCCH SF 128 code 1 lies below SF 4 code 0";

    click(button("CH_STAT_DL", 7));  // the DPCH off: its mark goes with its line, the others clear
    EXPECT_FALSE(mark(25));
    EXPECT_FALSE(mark(0));
    EXPECT_FALSE(mark(5));
}

// ---- Channel groups ----

TEST_F(channel_tables_test, downlink_group_sequence_keeps_list_and_layout)
{
    open_page(0, 1);
    // Three DPCH rows follow the P-CPICH in the list, and box 8 shows the four listed rows.
    switch_on_dl(7, 3);
    EXPECT_EQ(listed_dl(), (std::vector<int>{0, 25, 26, 27}));
    EXPECT_EQ(box("CH_MULTI_DL", 8)->Text(), "4");
    // The SCH is inserted at its place in row order, not appended at the end.
    click(button("CH_STAT_DL", 1));
    EXPECT_EQ(listed_dl(), (std::vector<int>{0, 1, 25, 26, 27}));
    // Removing the P-CPICH moves the later entries down one place, and the place it vacated at the
    // end goes back to −1.
    click(button("CH_STAT_DL", 0));
    EXPECT_EQ(listed_dl(), (std::vector<int>{1, 25, 26, 27}));
    EXPECT_EQ(dl().channel_index[4], -1);
    EXPECT_EQ(dl().total_multiples, 4);
    EXPECT_EQ(button("CH_STAT_DL", 0)->Caption(), "OFF");
    EXPECT_EQ(button("CH_STAT_DL", 0)->BackColor(), 0x8000000Fu);
    EXPECT_EQ(button("CH_STAT_DL", 7)->BackColor(), 0x00FF00u);

    // The layout: SCH at slot 0 over the hidden P-CPICH line, DPCH rows 25-27 at slots 1-3.
    EXPECT_FALSE(box("CH_POWER_DL", 0)->Visible());
    // Each slot is 360 twips down; the hidden P-CPICH line still sits at slot 0 under the SCH.
    EXPECT_EQ(box("CH_POWER_DL", 0)->Top(), 0);
    EXPECT_EQ(box("CH_POWER_DL", 1)->Top(), 0);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(box("CH_POWER_DL", 25 + k)->Top(), 360 * (k + 1));
        EXPECT_EQ(list("CH_RATE_DL", 25 + k)->Top(), 360 * (k + 1));
        EXPECT_EQ(spin("CH_SEED_UD_DL", 25 + k)->Top(), 360 * (k + 1));
        EXPECT_TRUE(box("CH_POWER_DL", 25 + k)->Visible());
    }
    for (int i = 0; i < 153; ++i) EXPECT_EQ(box("CH_INDEX_DL", i)->Visible(), i < 4) << i;

    // Count entries.
    ui::text_box* count = box("CH_MULTI_DL", 7);
    const struct {
        const char* typed;
        int rows;
    } counts[] = {{"5", 5}, {"2", 2}, {"5", 5}, {"200", 128}, {"0", 1}, {"2.5", 2}, {"abc", 2}};
    for (const auto& c : counts) {
        SCOPED_TRACE(c.typed);
        type(count, c.typed, std::string(c.typed) != "2");
        EXPECT_EQ(dl().channel_type[7].multiples, c.rows);
        EXPECT_EQ(count->Text(), std::to_string(c.rows));
        std::vector<int> expected{1};
        for (int r = 0; r < c.rows; ++r) expected.push_back(25 + r);
        EXPECT_EQ(listed_dl(), expected);
        EXPECT_EQ(box("CH_MULTI_DL", 8)->Text(), std::to_string(1 + c.rows));
        // The group's last row is shown and the row after it is hidden, so the shown lines end
        // exactly at the count.
        EXPECT_TRUE(box("CH_POWER_DL", 24 + c.rows)->Visible());
        if (25 + c.rows < 153) {
            EXPECT_FALSE(box("CH_POWER_DL", 25 + c.rows)->Visible());
        }
    }
    // Element 6 of UpDown1 steps the DPCH group's count from 2 to 3.
    step_up(spin("UpDown1", 6));
    EXPECT_EQ(dl().channel_type[7].multiples, 3);
    EXPECT_EQ(listed_dl(), (std::vector<int>{1, 25, 26, 27}));

    // Rows keep their settings while off.
    type(box("CH_POWER_DL", 27), "-5", true);
    type(count, "1", true);
    type(count, "3", true);
    EXPECT_DOUBLE_EQ(dl().channel[27].power, -5.0);
    EXPECT_EQ(box("CH_POWER_DL", 27)->Text(), "-5.00");
}

TEST_F(channel_tables_test, every_downlink_group_at_its_largest_count_fills_the_table)
{
    open_page(0, 1);
    // Groups are switched on out of order and groups 5 to 7 are given counts beyond their limits.
    // The list still ends up as all 153 rows in ascending order, with row k at slot k.
    const int order[] = {7, 3, 6, 1, 5, 2, 4};
    for (int g : order) {
        click(button("CH_STAT_DL", g));
        if (g >= 5) type(box("CH_MULTI_DL", g), "999", true);
    }
    std::vector<int> all(153);
    for (int i = 0; i < 153; ++i) all[i] = i;
    EXPECT_EQ(listed_dl(), all);
    EXPECT_EQ(box("CH_MULTI_DL", 8)->Text(), "153");
    for (int row = 0; row < 153; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(box("CH_POWER_DL", row)->Top(), 360 * row);
        EXPECT_TRUE(box("CH_POWER_DL", row)->Visible());
        EXPECT_TRUE(box("CH_INDEX_DL", row)->Visible());
    }
}

TEST_F(channel_tables_test, uplink_dpdch_count_locks_the_rate_and_sets_the_hs_dpcch_code)
{
    open_page(1, 1);
    click(button("CH_STAT_UL", 2));
    // DPDCH1's power is set first, so DPDCH2 can be seen taking it later.
    type(box("CH_POWER_UL", 2), "-4", true);
    // With one DPDCH, the HS-DPCCH uses code 64 on Q.
    EXPECT_EQ(box("CH_NO_UL", 1)->Text(), "64");
    EXPECT_EQ(box("CH_IQ_UL", 1)->Text(), "Q");
    ui::list_box* rate = list("CH_RATE_DPDCH", 2);
    EXPECT_TRUE(rate->isEnabled());

    // Element 119 of UpDown1 steps the DPDCH count to 2. That locks DPDCH1 at rate code 8 ("960")
    // with code 1 and disables its list, and moves the HS-DPCCH to code 1 on I.
    step_up(spin("UpDown1", 119));  // two DPDCH
    EXPECT_EQ(ul().channel_type[2].multiples, 2);
    EXPECT_EQ(box("CH_MULTI_UL", 2)->Text(), "2");
    EXPECT_EQ(ul().channel[2].rate, 8);
    EXPECT_EQ(ul().channel[2].no, 1);
    EXPECT_EQ(rate->Text(), "960");
    EXPECT_FALSE(rate->isEnabled());
    EXPECT_EQ(ul().channel[1].no, 1);
    EXPECT_EQ(ul().channel[1].iq, 1);
    EXPECT_EQ(box("CH_NO_UL", 1)->Text(), "1");
    EXPECT_EQ(box("CH_IQ_UL", 1)->Text(), "I");
    EXPECT_DOUBLE_EQ(ul().channel[3].power, -4.0);
    EXPECT_EQ(box("CH_POWER_UL", 3)->Text(), "-4.00");

    // With three DPDCH, the HS-DPCCH moves to code 32 on Q.
    type(box("CH_MULTI_UL", 2), "3", true);
    EXPECT_EQ(box("CH_NO_UL", 1)->Text(), "32");
    EXPECT_EQ(box("CH_IQ_UL", 1)->Text(), "Q");

    // HS-DPCCH on with three DPDCH: the list becomes 0, 1, 2, 3, 4 and the DPDCH lines move down one slot.
    click(button("CH_STAT_UL", 1));
    EXPECT_EQ(listed_ul(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(box("CH_NO_UL", 1)->Text(), "32");
    // With the HS-DPCCH listed, DPDCH1 moves one 360-twip slot down from 1200, and box 3 shows the
    // total of 5.
    EXPECT_EQ(box("CH_POWER_UL", 2)->Top(), 1560);
    EXPECT_EQ(box("CH_POWER_UL", 3)->Top(), 1920);
    EXPECT_EQ(box("CH_MULTI_UL", 3)->Text(), "5");

    // Back to one DPDCH, the rate list is enabled again but the rate stays at code 8.
    type(box("CH_MULTI_UL", 2), "1", false);
    EXPECT_TRUE(rate->isEnabled());
    EXPECT_EQ(ul().channel[2].rate, 8) << "DPDCH1 stays at 960 ksps";
    EXPECT_EQ(box("CH_NO_UL", 1)->Text(), "64");
    EXPECT_EQ(box("CH_IQ_UL", 1)->Text(), "Q");

    type(box("CH_MULTI_UL", 2), "x", true);
    EXPECT_EQ(box("CH_MULTI_UL", 2)->Text(), "1");
    // With the DPDCH group off, only the DPCCH and HS-DPCCH stay listed, and the HS-DPCCH takes
    // code 33 on Q.
    click(button("CH_STAT_UL", 2));
    EXPECT_EQ(ul().channel[1].no, 33);
    EXPECT_EQ(box("CH_IQ_UL", 1)->Text(), "Q");
    EXPECT_EQ(listed_ul(), (std::vector<int>{0, 1}));
    click(button("CH_STAT_UL", 0));
    EXPECT_EQ(listed_ul(), (std::vector<int>{0, 1})) << "the DPCCH button does nothing";
}

// ---- Refresh ----

TEST_F(channel_tables_test, refresh_shows_exactly_the_settings)
{
    // P-CPICH off, SCH and three DPCH on; HS-PDSCH off with 16 kept.
    dl().channel_type[0].state = settings::state_off;
    // The record is written directly, bypassing the editors; the refresh must then show exactly
    // what was written.
    dl().channel_type[1].state = settings::state_on;
    dl().channel_type[6] = {settings::state_off, 16};
    dl().channel_type[7] = {settings::state_on, 3};
    const std::vector<int16_t> rows = {1, 25, 26, 27};
    std::fill(std::begin(dl().channel_index), std::end(dl().channel_index), int16_t{-1});
    std::copy(rows.begin(), rows.end(), dl().channel_index);
    for (auto& r : dl().channel) r.stat = settings::state_off;
    for (int16_t r : rows) dl().channel[r].stat = settings::state_on;
    dl().total_multiples = 4;
    // The checks below show which value each field reads back as.
    dl().channel[26] = {-12.7, 8, 3, 100, 7, 5, 0x1234, 1, 1, 2};
    dl().channel[27].data = 7;

    // The previous settings left a larger code number in row 26's cell: the refresh keeps the stored 100.
    box("CH_NO_DL", 26)->set_Text("200");
    refresh(0, 1);

    EXPECT_EQ(box("CH_POWER_DL", 1)->Top(), 0);
    EXPECT_FALSE(box("CH_POWER_DL", 0)->Visible());
    for (int k = 0; k < 3; ++k) EXPECT_EQ(box("CH_POWER_DL", 25 + k)->Top(), 360 * (k + 1));
    for (int i = 0; i < 153; ++i) EXPECT_EQ(box("CH_INDEX_DL", i)->Visible(), i < 4) << i;
    // An OFF group keeps its count of 16 in its box, and both the box and the spin are hidden.
    EXPECT_EQ(box("CH_MULTI_DL", 6)->Text(), "16");
    EXPECT_FALSE(box("CH_MULTI_DL", 6)->Visible());
    EXPECT_FALSE(spin("UpDown1", 5)->Visible());
    EXPECT_EQ(button("CH_STAT_DL", 6)->Caption(), "OFF");
    EXPECT_EQ(box("CH_MULTI_DL", 8)->Text(), "4");

    EXPECT_EQ(dl().channel[26].no, 100);
    EXPECT_EQ(box("CH_NO_DL", 26)->Text(), "100");
    EXPECT_EQ(list("CH_RATE_DL", 26)->Text(), "30");
    // The code spin's Max follows the row's rate, and the power spin takes the whole part of −12.7
    // toward zero, −12.
    EXPECT_EQ(spin("CH_NO_UD_DL", 26)->Max(), 127);
    EXPECT_EQ(box("CH_POWER_DL", 26)->Text(), "-12.70");
    EXPECT_EQ(spin("CH_POWER_UD_DL", 26)->Value(), -12);
    EXPECT_EQ(box("CH_TIMING_DL", 26)->Text(), "7");
    EXPECT_EQ(list("CH_DATA_DL", 26)->Text(), "PN23");
    EXPECT_EQ(box("CH_SEED_DL", 26)->Text(), "1234");
    EXPECT_TRUE(box("CH_SEED_DL", 26)->Visible());
    EXPECT_EQ(spin("CH_SEED_UD_DL", 26)->Max(), 8388607);
    EXPECT_FALSE(box("CH_SEED_DL", 27)->Visible()) << "ALL1 has no seed";

    // Index column runs.
    state.current_link = 0;
    window.Set_Index_Column_Count(4, 10);
    for (int i = 0; i < 153; ++i) EXPECT_EQ(box("CH_INDEX_DL", i)->Visible(), i < 10) << i;
    window.Set_Index_Column_Count(3, 3);
    for (int i = 0; i < 153; ++i) EXPECT_EQ(box("CH_INDEX_DL", i)->Visible(), i < 10) << i;
    window.Set_Index_Column_Count(10, 3);
    for (int i = 0; i < 153; ++i) EXPECT_EQ(box("CH_INDEX_DL", i)->Visible(), i < 3) << i;

    // Uplink: HS-DPCCH off and two DPDCH, then HS-DPCCH on.
    ul().channel_type[2] = {settings::state_on, 2};
    ul().channel_index[1] = 2;
    ul().channel_index[2] = 3;
    ul().total_multiples = 3;
    refresh(1, 1);
    // Without the HS-DPCCH, DPDCH1's line is at 1200. With it listed, the line is at 1560, one
    // slot lower.
    EXPECT_EQ(box("CH_POWER_UL", 2)->Top(), 1200);
    EXPECT_EQ(box("CH_POWER_UL", 3)->Top(), 1560);
    EXPECT_TRUE(box("CH_POWER_UL", 3)->Visible());
    EXPECT_FALSE(box("CH_POWER_UL", 4)->Visible());
    ul().channel_type[1].state = settings::state_on;
    const int16_t with_hs[] = {0, 1, 2, 3};
    std::copy(std::begin(with_hs), std::end(with_hs), ul().channel_index);
    ul().total_multiples = 4;
    refresh(1, 3);
    EXPECT_EQ(box("CH_POWER_UL", 2)->Top(), 1560);
    EXPECT_EQ(box("CH_POWER_UL", 3)->Top(), 1920);
    EXPECT_EQ(box("CH_MULTI_UL", 3)->Text(), "4");
    for (int i = 0; i < 8; ++i) EXPECT_EQ(box("CH_INDEX_UL", i)->Visible(), i < 4) << i;
}

TEST_F(channel_tables_test, echoes_of_a_refresh_change_nothing)
{
    // A busy downlink and uplink with every field away from its default.
    open_page(0, 1);
    // Switches on every downlink group: 20 DPCH rows, 3 rows each for groups 5 and 6, and 1 row
    // for the others.
    for (int g = 1; g < 8; ++g) switch_on_dl(g, g == 7 ? 20 : g >= 5 ? 3 : 1);
    for (int row : {3, 25, 30}) pick(list("CH_RATE_DL", row), 3);
    for (int row : {2, 5, 9, 25}) pick(list("CH_DATA_DL", row), 2);
    type(box("CH_SEED_DL", 25), "ABCD", true);
    type(box("CH_POWER_DL", 30), "-33.333", true);
    type(box("CH_NO_DL", 30), "17", true);
    open_page(1, 1);
    click(button("CH_STAT_UL", 2));
    type(box("CH_MULTI_UL", 2), "4", true);
    type(box("CH_POWER_UL", 2), "-2.5", true);
    pick(list("CH_DATA_UL", 3), 6);

    // Refreshing both links and resetting the HS-DPCCH code fill every control from the record.
    // The handlers those control changes set off must leave the record byte for byte the same.
    const settings_rec before = state.settings_rec;
    refresh(0, dl().total_multiples);
    refresh(1, ul().total_multiples);
    window.Set_HS_DPCCH_Code(2);
    EXPECT_EQ(std::memcmp(&before, &state.settings_rec, sizeof before), 0) << "a refresh changed the record";
    // Enter on an unchanged cell stores and shows the same.
    open_page(0, 1);
    // Re-entering the same texts stores the same values: −33.333 stays unrounded while the box
    // shows "-33.33".
    type(box("CH_POWER_DL", 30), "-33.333", true);
    type(box("CH_SEED_DL", 25), "ABCD", true);
    EXPECT_EQ(std::memcmp(&before, &state.settings_rec, sizeof before), 0) << "an Enter echo changed the record";
    EXPECT_EQ(box("CH_POWER_DL", 30)->Text(), "-33.33");
}

// ---- Unsound settings ----

TEST_F(channel_tables_test, unsound_settings_stay_inside_the_tables)
{
    // Each case breaks the DPCH group's count, row 25's rate or data code, or the active-row list
    // and its total. It then refreshes the table and checks that the window still works inside its
    // tables.
    const struct {
        const char* name;
        int16_t rate, data, total;
        std::vector<int16_t> list;
        int16_t dpch_multiples;
    } cases[] = {
        {"rate code 0", 0, 1, 2, {0, 25}, 1},
        {"rate code 9", 9, 1, 2, {0, 25}, 1},
        {"data code 0", 2, 0, 2, {0, 25}, 1},
        {"data code 8", 2, 8, 2, {0, 25}, 1},
        {"rows outside the table", 2, 1, 4, {0, 25, 400, -3}, 1},
        {"total beyond the list", 2, 1, 3000, {0, 25}, 1},
        {"negative total", 2, 1, -7, {0, 25}, 1},
        {"multiples beyond the group", 2, 1, 2, {0, 25}, 500},
        {"negative multiples", 2, 1, 2, {0, 25}, -5},
    };
    open_page(0, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings are reset before each case, so one case's damage does not carry into the
        // next.
        window.Init_Settings_And_Controls();
        refresh(0, dl().total_multiples);
        const int previous_max = spin("CH_SEED_UD_DL", 25)->Max();
        dl().channel_type[7] = {settings::state_on, c.dpch_multiples};
        dl().channel[25].rate = c.rate;
        dl().channel[25].data = c.data;
        std::fill(std::begin(dl().channel_index), std::end(dl().channel_index), int16_t{-1});
        std::copy(c.list.begin(), c.list.end(), dl().channel_index);
        dl().total_multiples = c.total;
        refresh(0, 1);
        // Data codes 0 and 8 have no seed range, so the seed spin keeps its previous Max.
        if (c.data == 0 || c.data == 8) {
            EXPECT_EQ(spin("CH_SEED_UD_DL", 25)->Max(), previous_max);
        }
        // Rate codes 0 and 9 have no list entry and no spreading factor, so row 25 takes no part
        // in the conflict check.
        if (c.rate == 0 || c.rate == 9) {
            EXPECT_EQ(list("CH_RATE_DL", 25)->ListIndex(), -1) << "no entry shown for a rate code without one";
            EXPECT_EQ(dl().channel[25].orth, 1) << "a rate code without a spreading factor cannot conflict";
        }
        // The window still works: a code entry, a count change and the group off and on again.
        if (box("CH_NO_DL", 25)->isVisible()) type(box("CH_NO_DL", 25), "7", true);
        click(button("CH_STAT_DL", 7));
        click(button("CH_STAT_DL", 7));
        type(box("CH_MULTI_DL", 7), "3", true);
        EXPECT_GE(dl().total_multiples, 0);
        EXPECT_LE(dl().total_multiples, 153);
        // After the edits, every place from the total to the end of the list must be −1.
        for (int p = std::max<int>(dl().total_multiples, 0); p < 153; ++p) ASSERT_EQ(dl().channel_index[p], -1) << p;
    }

    // A count beyond its group never reaches the next group's rows.
    window.Init_Settings_And_Controls();
    refresh(0, dl().total_multiples);
    // A stored count of 300 in group 5 adds only that group's rows, 5 to 8, never row 9.
    dl().channel_type[5] = {settings::state_off, 300};
    click(button("CH_STAT_DL", 5));
    EXPECT_EQ(listed_dl(), (std::vector<int>{0, 5, 6, 7, 8}));
    type(box("CH_MULTI_DL", 5), "2", true);
    EXPECT_EQ(listed_dl(), (std::vector<int>{0, 5, 6}));
    window.Make_AWG_Command->setFocus(Qt::MouseFocusReason);  // the count box commits before the count is broken
    // A negative count set while the group is on changes nothing when the group is switched off,
    // and no row from 9 onward turns on.
    dl().channel_type[5].multiples = -40;
    click(button("CH_STAT_DL", 5));
    EXPECT_EQ(listed_dl(), (std::vector<int>{0, 5, 6})) << "nothing to remove for a negative count";
    for (int row = 9; row < 153; ++row) ASSERT_NE(dl().channel[row].stat, settings::state_on) << row;
}

// ---- Link choice and scrolling ----

TEST_F(channel_tables_test, link_choice_shows_the_link_and_makes_it_current)
{
    auto* downlink = control<ui::option_button>("Link_Selection_Option", 0);
    auto* uplink = control<ui::option_button>("Link_Selection_Option", 1);
    // The option shows only its link's tab and sets both current_link and active_link.
    click(downlink);
    EXPECT_TRUE(window.Downlink_Tab->Visible());
    EXPECT_FALSE(window.Uplink_Tab->Visible());
    EXPECT_EQ(state.current_link, 0);
    EXPECT_EQ(state.active_link, 0);
    click(uplink);
    EXPECT_FALSE(window.Downlink_Tab->Visible());
    EXPECT_TRUE(window.Uplink_Tab->Visible());
    EXPECT_EQ(state.current_link, 1);
    EXPECT_EQ(state.active_link, 1);
}

TEST_F(channel_tables_test, scroll_bar_moves_the_downlink_panel)
{
    open_page(0, 1);
    // Value 1500 moves the panel up 2 × 1500 = 3000 twips.
    window.VScroll1->set_Max(30000);
    window.VScroll1->set_Value(1500);
    EXPECT_EQ(window.Picture1[1]->Top(), -3000);
    // PageDown raises the value by the bar's large change.
    QTest::keyClick(window.VScroll1, Qt::Key_PageDown);
    EXPECT_GT(window.VScroll1->Value(), 1500);
    // Twips go to whole pixels: within one pixel (15 twips at 96 DPI).
    EXPECT_NEAR(window.Picture1[1]->Top(), -2 * window.VScroll1->Value(), 15);
}

}  // namespace
}  // namespace app

TORVEX_GUI_TEST_MAIN()

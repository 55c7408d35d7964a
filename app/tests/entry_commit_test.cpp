// Every entry typed into a box is committed before anything else happens to it, whichever way the user goes on:
// the focus moving on, a spin's arrows (which take no focus), a page changed by keys, the link choice, a command,
// or a count spin that hides the box's row. Afterwards the record holds the committed value and the box shows it.
// Driven through the real, started main window with keys and clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "file_contents.h"
#include "logic/generation_request.h"
#include "program_run.h"

namespace app {
namespace {

using test::program_folder;
using test::program_run;

// The downlink tables keep the four DPCH in use in rows 25 to 28 once dl_table is set up, so one
// down step of this count hides last_dpch_row.
constexpr int dl_dpch_spin = 6;     // UpDown1 element of the downlink DPCH count
constexpr int ul_dpdch_spin = 119;  // UpDown1 element of the uplink DPDCH count
constexpr int last_dpch_row = 28;   // the fourth DPCH
// Seed test rows map row r to DPDCH r-1, so this sixth DPDCH is visible only while the uplink
// count is six.
constexpr int dpdch6_row = 7;

// The ways of leaving a box after typing into it.
enum class leave {
    tab_key,               // Tab moves the focus on
    click_box,             // a click into another box
    // Its expected value is the stepped one, not the committed one: the marker box typed "1000"
    // ends at 1001.
    own_spin,              // the box's own spin (bound: it steps from the committed value)
    row_spin,              // another spin of the same table row
    other_spin,            // a spin of another control on the page
    count_spin_hides_row,  // the down arrow of the group's count spin hides the row, the up arrow brings it back
    ctrl_tab,              // the next page by keys
    link_option,           // the other link chosen
    command_button,        // "Save Settings", its dialog cancelled
};

// Where a box lives and what the window needs before it can be typed into.
enum class scene {
    dl_general,  // downlink general page
    dl_markers,  // downlink general page, marker 1 "Positive"
    dl_table,    // downlink channel page after test model 1 with the DPCH count lowered to 4
    ul_table,    // uplink channel page with six DPDCH
};

using box_of = std::function<ui::text_box*(Form1&)>;
using spin_of = std::function<ui::spin_button*(Form1&)>;

// One kind of box under test, given as functions of the window so each case can find its widgets
// again after start() builds a new one.
struct box_kind {
    const char* name;
    scene where;
    box_of box;
    const char* typed;
    // Reads the record field behind the box as a double, so one comparison serves number, code and
    // seed fields alike.
    std::function<double(const settings_rec&)> stored;
    // Expected after every way but own_spin; it differs from typed wherever the commit changes the
    // entry, e.g. "40.5" is stored as 40 and "fff" as 511, shown "1FF".
    double committed;
    const char* committed_text;
    // NaN where own_spin is null; that case is then skipped, so the NaN is never compared.
    double stepped;  // after the own spin's up arrow
    const char* stepped_text;
    // The box clicked for leave::click_box; every kind supplies one.
    box_of elsewhere;
    spin_of own_spin;  // null where the box has no bound spin
    // Null where the row has no other spin; the test then skips leave::row_spin for this kind.
    spin_of row_spin;
    // Every kind supplies one, so leave::other_spin always runs.
    spin_of other_spin;
    spin_of count_spin;  // null where no count spin hides the box
};

// Built afresh on each call; the lambdas hold only indices, so they resolve to the widgets of
// whichever window is running when called.
std::vector<box_kind> box_kinds()
{
    const box_of dl_pcpich_power = [](Form1& f) { return f.CH_POWER_DL[0]; };
    const spin_of dl_pcpich_power_spin = [](Form1& f) { return f.CH_POWER_UD_DL[0]; };
    const spin_of dl_count = [](Form1& f) { return f.UpDown1[dl_dpch_spin]; };
    const box_of filter_length = [](Form1& f) { return f.Filter_Length_Text[0]; };
    const spin_of filter_length_spin = [](Form1& f) { return f.Filter_Length_UpDown[0]; };
    // Returns a reference into the record passed in, so each stored lambda reads the live row 28.
    const auto dl_row = [](const settings_rec& s) -> const dl_channel_setting& {
        return s.downlink.channel[last_dpch_row];
    };
    // Fills stepped where a kind has no own spin; NaN equals nothing, so a stray comparison would
    // fail.
    const double none = std::nan("");
    // Each entry lists the box_kind fields in declaration order. The uplink seed cell is the only
    // uplink kind that a count spin can hide.
    return {
        {"general-page number box", scene::dl_general, [](Form1& f) { return f.Over_Sample_Text[0]; }, "10",
         [](const settings_rec& s) { return s.general[0].over_sample; }, 10, "10", 11, "11", filter_length,
         [](Form1& f) { return f.Oversample_UpDown[0]; }, nullptr, filter_length_spin, nullptr},
        {"marker box", scene::dl_markers, [](Form1& f) { return f.Marker1_Start_Text[0]; }, "1000",
         [](const settings_rec& s) { return s.general[0].marker1_st; }, 1000, "1000", 1001, "1001", filter_length,
         [](Form1& f) { return f.Marker1_Start_UpDown[0]; }, nullptr, filter_length_spin, nullptr},
        {"downlink power cell", scene::dl_table, [](Form1& f) { return f.CH_POWER_DL[last_dpch_row]; }, "-75",
         [dl_row](const settings_rec& s) { return dl_row(s).power; }, -60, "-60.00", none, nullptr, dl_pcpich_power,
         nullptr, [](Form1& f) { return f.CH_TIMING_UD_DL[last_dpch_row]; }, dl_pcpich_power_spin, dl_count},
        {"downlink code cell", scene::dl_table, [](Form1& f) { return f.CH_NO_DL[last_dpch_row]; }, "40.5",
         [dl_row](const settings_rec& s) { return dl_row(s).no; }, 40, "40", 41, "41", dl_pcpich_power,
         [](Form1& f) { return f.CH_NO_UD_DL[last_dpch_row]; },
         [](Form1& f) { return f.CH_POWER_UD_DL[last_dpch_row]; }, dl_pcpich_power_spin, dl_count},
        {"downlink timing cell", scene::dl_table, [](Form1& f) { return f.CH_TIMING_DL[last_dpch_row]; }, "-1",
         [dl_row](const settings_rec& s) { return dl_row(s).timing; }, 0, "0", 1, "1", dl_pcpich_power,
         [](Form1& f) { return f.CH_TIMING_UD_DL[last_dpch_row]; },
         [](Form1& f) { return f.CH_POWER_UD_DL[last_dpch_row]; }, dl_pcpich_power_spin, dl_count},
        {"downlink seed cell", scene::dl_table, [](Form1& f) { return f.CH_SEED_DL[last_dpch_row]; }, "fff",
         [dl_row](const settings_rec& s) { return dl_row(s).seed; }, 511, "1FF", none, nullptr, dl_pcpich_power,
         nullptr, [](Form1& f) { return f.CH_POWER_UD_DL[last_dpch_row]; }, dl_pcpich_power_spin, dl_count},
        {"count box", scene::dl_table, [](Form1& f) { return f.CH_MULTI_DL[7]; }, "2.5",
         [](const settings_rec& s) { return s.downlink.channel_type[7].multiples; }, 2, "2", 3, "3", dl_pcpich_power,
         dl_count, nullptr, dl_pcpich_power_spin, nullptr},
        {"scrambling-code box", scene::dl_table, [](Form1& f) { return f.DL_Scrambling_Code_DEC_Text; }, "-5",
         [](const settings_rec& s) { return s.downlink.scrambling_no; }, 0, "0", 1, "1", dl_pcpich_power,
         [](Form1& f) { return f.DL_Scrambling_Code_UpDown[3]; }, nullptr, dl_pcpich_power_spin, nullptr},
        {"uplink power cell", scene::ul_table, [](Form1& f) { return f.CH_POWER_UL[2]; }, "3",
         [](const settings_rec& s) { return s.uplink.channel[dpdch6_row].power; }, 0, "0.00", none, nullptr,
         [](Form1& f) { return f.CH_POWER_UL[0]; }, nullptr, [](Form1& f) { return f.CH_SEED_UL_UD[2]; },
         [](Form1& f) { return f.CH_POWER_UL_UD[0]; }, nullptr},
        {"uplink seed cell", scene::ul_table, [](Form1& f) { return f.CH_SEED_UL[dpdch6_row]; }, "7f",
         [](const settings_rec& s) { return s.uplink.channel[dpdch6_row].seed; }, 127, "7F", none, nullptr,
         [](Form1& f) { return f.CH_POWER_UL[0]; }, nullptr, nullptr, [](Form1& f) { return f.CH_POWER_UL_UD[0]; },
         [](Form1& f) { return f.UpDown1[ul_dpdch_spin]; }},
    };
}

// Each case restarts the program through start(), so no entry, page or record change leaks from
// one case into the next.
class entry_commit_test : public ::testing::Test {
protected:
    // Gives single-scenario tests a started window; the looping tests call start() again for every
    // case.
    void SetUp() override { start(); }

    void start()
    {
        // Destroys the old run and its window before the new one is built on the same folder_.
        run_.reset();
        run_ = std::make_unique<program_run>(folder_);
        // A fatal failure here returns only from start(); the caller's own checks then report the
        // rest.
        ASSERT_TRUE(test::show_and_activate(window()));
    }

    // References taken from here belong to the current run only, which is why the loops fetch f
    // again after each start().
    Form1& window() { return *run_->window; }
    // Returns a reference to the live record, so a reference kept from it, like d below, sees
    // later changes.
    const settings_rec& record() { return run_->state.settings_rec; }

    // Clicking only visible, enabled widgets keeps a case from passing through a control the user
    // could not reach; the object name tells which one failed.
    static void click(QWidget* w)
    {
        ASSERT_TRUE(w->isVisible() && w->isEnabled()) << w->objectName().toStdString();
        QTest::mouseClick(w, Qt::LeftButton);
    }
    // Clicks the arrow widget itself rather than setting a value, so the commit has to happen
    // through the same path as a user's click.
    static void step_up(ui::spin_button* spin) { click(spin->up_arrow()); }
    static void step_down(ui::spin_button* spin) { click(spin->down_arrow()); }

    // link 0 is the downlink and 1 the uplink; the link option is clicked first because it decides
    // which tab control is shown.
    void show_page(int link, int tab)
    {
        click(window().Link_Selection_Option[link]);
        ui::tab_control* tabs = link == 0 ? window().Downlink_Tab : window().Uplink_Tab;
        program_run::click_tab(tabs, tab);
        ASSERT_EQ(tabs->Tab(), tab);
    }

    void set_up(scene where)
    {
        Form1& f = window();
        switch (where) {
            case scene::dl_general:
                show_page(0, 0);
                break;
            case scene::dl_markers:
                show_page(0, 0);
                // Choosing item 1 must store 2 in marker1_sw, as the assert checks, before the
                // marker boxes are used.
                program_run::choose_by_keys(f.Marker1_Combo[0], 1);
                ASSERT_EQ(record().general[0].marker1_sw, 2);
                break;
            case scene::dl_table:
                show_page(0, 1);
                // Test model 1 fills the DPCH rows; lowering the count in CH_MULTI_DL[7] to 4
                // leaves rows 25 to 28 in use, ending at last_dpch_row.
                program_run::choose_by_keys(f.TestModel, 0);  // test model 1, 16 DPCH
                click(f.SetTestModel);
                program_run::type_and_enter(f.CH_MULTI_DL[7], "4");
                ASSERT_EQ(record().downlink.channel_type[7].multiples, 4);
                break;
            case scene::ul_table:
                show_page(1, 1);
                // The type-2 status box is clicked before its count is set to 6, so rows up to
                // dpdch6_row are shown.
                click(f.CH_STAT_UL[2]);
                program_run::type_and_enter(f.CH_MULTI_UL[2], "6");
                ASSERT_EQ(record().uplink.channel_type[2].multiples, 6);
                break;
        }
    }

    // The box that has the focus, if a box has it.
    ui::text_box* focused_box() { return qobject_cast<ui::text_box*>(window().focusWidget()); }

    // Declared before run_, so it is destroyed after the run; files written by one case stay until
    // the test ends.
    program_folder folder_;
    std::unique_ptr<program_run> run_;
};

TEST_F(entry_commit_test, every_way_of_leaving_commits_the_entry_and_the_box_shows_the_record)
{
    // The names only label failures through SCOPED_TRACE.
    const struct {
        leave way;
        const char* name;
    } ways[] = {
        {leave::tab_key, "Tab"},
        {leave::click_box, "click into another box"},
        {leave::own_spin, "own spin"},
        {leave::row_spin, "spin of the same row"},
        {leave::other_spin, "spin of another control"},
        {leave::count_spin_hides_row, "count spin hides the row"},
        {leave::ctrl_tab, "Ctrl+Tab"},
        {leave::link_option, "link option"},
        {leave::command_button, "command button"},
    };
    for (const box_kind& kind : box_kinds()) {
        for (const auto& [way, way_name] : ways) {
            // Skips ways whose spin is null, since calling an empty std::function throws; the
            // general-page number box, having neither a row nor a count spin, runs 7 of the 9
            // ways.
            const bool applies = (way != leave::own_spin || kind.own_spin) &&
                                 (way != leave::row_spin || kind.row_spin) &&
                                 (way != leave::count_spin_hides_row || kind.count_spin);
            if (!applies) continue;
            SCOPED_TRACE(std::string(kind.name) + ", " + way_name);
            // A fresh program per pair, so the entry left by one way cannot be the value another
            // way is checked against.
            start();
            set_up(kind.where);
            Form1& f = window();
            ui::text_box* box = kind.box(f);
            // Leaves the typed text pending in the box; what the way of leaving does next must
            // commit it.
            program_run::type_over(box, kind.typed);

            double expected = kind.committed;
            std::string expected_text = kind.committed_text;
            switch (way) {
                case leave::tab_key:
                    QTest::keyClick(box, Qt::Key_Tab);
                    break;
                case leave::click_box:
                    click(kind.elsewhere(f));
                    break;
                case leave::own_spin:
                    step_up(kind.own_spin(f));
                    expected = kind.stepped;
                    expected_text = kind.stepped_text;
                    break;
                case leave::row_spin:
                    step_up(kind.row_spin(f));
                    break;
                case leave::other_spin:
                    step_up(kind.other_spin(f));
                    break;
                case leave::count_spin_hides_row:
                    // The count spin hides the row; the record must hold the value already while
                    // the box is hidden, so a commit made only when the row reappears would fail.
                    step_down(kind.count_spin(f));
                    EXPECT_FALSE(box->isVisible());
                    EXPECT_EQ(kind.stored(record()), expected);
                    EXPECT_EQ(focused_box(), nullptr) << "the focus went on to another box";
                    // Stepping back up shows the row again; the checks after the switch then prove
                    // the box shows the committed text rather than the typed one.
                    step_up(kind.count_spin(f));
                    EXPECT_TRUE(box->isVisible());
                    EXPECT_EQ(focused_box(), nullptr) << "the focus went on to another box";
                    break;
                case leave::ctrl_tab: {
                    // The uplink table scene uses the uplink tabs; every other scene is on the
                    // downlink side.
                    ui::tab_control* tabs = kind.where == scene::ul_table ? f.Uplink_Tab : f.Downlink_Tab;
                    const int page = tabs->Tab();
                    QTest::keyClick(box, Qt::Key_Tab, Qt::ControlModifier);
                    // The page must advance by exactly one, so the key went to the tab control and
                    // not into the box.
                    EXPECT_EQ(tabs->Tab(), page + 1);
                    break;
                }
                case leave::link_option:
                    // Chooses the opposite link: option 0 from the uplink table, option 1
                    // otherwise, which hides the box with its page.
                    click(f.Link_Selection_Option[kind.where == scene::ul_table ? 0 : 1]);
                    EXPECT_FALSE(box->isVisible());
                    break;
                case leave::command_button:
                    // Set before the click so the dialog returns cancelled and no file is written;
                    // one shown dialog proves the command actually ran.
                    run_->platform.cancel_file_dialog();
                    click(f.Save_Settings_Command);
                    EXPECT_EQ(run_->platform.shown.size(), 1u) << "the command ran";
                    break;
            }
            // Common to all ways: the record holds the expected value and the box shows its
            // formatted text.
            EXPECT_EQ(kind.stored(record()), expected);
            EXPECT_EQ(box->Text(), expected_text);
        }
    }
}

// Both directions of page change by keys must commit the oversampling before the page goes.
TEST_F(entry_commit_test, oversampling_left_by_a_page_change_by_keys_reaches_the_floating_file)
{
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } page_keys[] = {
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
    };
    for (const auto& k : page_keys) {
        SCOPED_TRACE(k.name);
        start();
        show_page(0, 0);
        Form1& f = window();
        program_run::type_over(f.Over_Sample_Text[0], "10");
        QTest::keyClick(f.Over_Sample_Text[0], k.key, k.modifiers);
        // Either direction leaves page 0, so any change shows the keys turned the page.
        EXPECT_NE(f.Downlink_Tab->Tab(), 0) << "the page changed";
        EXPECT_EQ(record().general[0].over_sample, 10);
        // The data size follows the committed oversampling: 10 times chips_per_frame.
        EXPECT_EQ(record().downlink.data_num, 10 * settings::chips_per_frame);
        EXPECT_EQ(f.Over_Sample_Text[0]->Text(), "10");
        // These captions come from the committed value, showing that the commit also ran its
        // follow-up updates.
        EXPECT_EQ(f.Sample_Freq_Label->Caption(), "38.40MHz");
        EXPECT_EQ(f.DataSize_Label->Caption(), "384,000Points");

        const std::string path = folder_.file("dl.csv");
        run_->platform.answer_file_dialog(path);
        click(f.Make_Floating_Command);
        const std::string text = test::read_file(path);
        // One newline per sample point, so the line count checks that the generator used the
        // committed oversampling.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10 * settings::chips_per_frame);
    }
}

// The file dialog must commit the pending entry even when no click has moved the focus.
TEST_F(entry_commit_test, a_file_dialog_opened_over_a_typed_entry_sees_it_committed)
{
    const struct {
        const char* name;
        std::function<ui::text_box*(Form1&)> box;
        const char* typed;
        std::function<ui::command_button*(Form1&)> command;
        const char* file;
        std::function<void(const std::string&)> check;
    } rows[] = {
        {"Make Floating File with a typed Over Sample", [](Form1& f) { return f.Over_Sample_Text[0]; }, "10",
         [](Form1& f) { return f.Make_Floating_Command; }, "dl.csv",
         [](const std::string& path) {
             const std::string text = test::read_file(path);
             EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10 * settings::chips_per_frame);
         }},
        {"Save Settings with a typed Filter Length", [](Form1& f) { return f.Filter_Length_Text[0]; }, "70",
         [](Form1& f) { return f.Save_Settings_Command; }, "saved.dcf",
         [](const std::string& path) {
             // Zero-initialised so only what load_Config writes can make the check pass.
             settings_rec saved{};
             int16_t tab = 0;
             // Reads the saved file back; a return of 0 is required before its fields are checked.
             ASSERT_EQ(test::file_library().load_Config(path.c_str(), &saved, 0, &tab), 0);
             EXPECT_EQ(saved.general[0].filter_len, 70);
         }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        start();
        show_page(0, 0);
        Form1& f = window();
        ui::text_box* box = r.box(f);
        program_run::type_over(box, r.typed);
        const std::string path = folder_.file(r.file);
        run_->platform.answer_file_dialog(path);
        // The command raised without the click that would take the focus: the dialog itself commits the entry.
        ui::command_button* command = r.command(f);
        // Emitting the signal with the button's own index skips the focus change a mouse click
        // would cause.
        emit command->Click(command->Index);
        ASSERT_EQ(run_->platform.shown.size(), 1u);
        // Both typed values are already in committed form, so the text stays as typed while the
        // pending state must be gone.
        EXPECT_EQ(box->Text(), r.typed);
        EXPECT_FALSE(box->has_pending_entry());
        r.check(path);
    }
}

// The red marks agree with the record: a row is marked exactly when it is in use and its code conflicts.
void expect_marks_follow_the_record(Form1& f, const dl_section_rec& d)
{
    for (int row = 0; row < settings::dl_row_count; ++row) {
        // Orth 2 marks a conflicting code; a row out of use must stay unmarked even when its orth
        // is 2.
        const bool marked = d.channel[row].stat == settings::state_on && d.channel[row].orth == 2;
        EXPECT_EQ(f.CH_WARN_DL[row]->isVisible(), marked) << "row " << row;
    }
}

// Typing the first DPCH's code into the last DPCH makes a duplicate, which must be committed
// before the count spin hides that row.
TEST_F(entry_commit_test, conflicting_code_left_by_the_count_spin_is_stored_marked_and_shown)
{
    set_up(scene::dl_table);
    Form1& f = window();
    const dl_section_rec& d = record().downlink;
    // Row 25 is the first of the four DPCH left in use by set_up.
    const int first_dpch_code = d.channel[25].no;
    ui::text_box* code = f.CH_NO_DL[last_dpch_row];
    program_run::type_over(code, std::to_string(first_dpch_code));

    // Count 4 to 3 hides row 28 while its entry is still pending.
    step_down(f.UpDown1[dl_dpch_spin]);
    EXPECT_EQ(d.channel[last_dpch_row].no, first_dpch_code) << "committed before the row went away";
    EXPECT_FALSE(code->isVisible());
    EXPECT_EQ(focused_box(), nullptr);
    expect_marks_follow_the_record(f, d);
    // With row 28 out of use, its duplicate code no longer counts as a conflict.
    EXPECT_EQ(Has_Orthogonality_Conflict(d), 0) << "the conflicting row is out of use";

    // Count 3 to 4 brings row 28 back holding the committed duplicate, so the conflict and both
    // marks return.
    step_up(f.UpDown1[dl_dpch_spin]);
    EXPECT_EQ(d.channel_type[7].multiples, 4);
    EXPECT_EQ(d.channel[last_dpch_row].no, first_dpch_code);
    EXPECT_EQ(code->Text(), std::to_string(first_dpch_code));
    EXPECT_EQ(focused_box(), nullptr) << "the focus went on to another cell";
    EXPECT_EQ(Has_Orthogonality_Conflict(d), 1);
    EXPECT_TRUE(f.CH_WARN_DL[25]->isVisible());
    EXPECT_TRUE(f.CH_WARN_DL[last_dpch_row]->isVisible());
    expect_marks_follow_the_record(f, d);

    // The waveform commands see the same record: they refuse it.
    run_->platform.answer_file_dialog(folder_.file("dl.csv"));
    // The conflict makes the command refuse with exactly one message instead of writing a file.
    click(f.Make_Floating_Command);
    ASSERT_EQ(run_->messages_shown().size(), 1u);
}

TEST_F(entry_commit_test, dpdch_seeds_left_by_the_count_spin_come_back_as_committed)
{
    // The uplink table scene starts with six DPDCH, rows 2 to 7.
    set_up(scene::ul_table);
    Form1& f = window();
    ui::spin_button* count = f.UpDown1[ul_dpdch_spin];
    for (int row = 3; row <= dpdch6_row; ++row) {
        SCOPED_TRACE("DPDCH" + std::to_string(row - 1));
        const std::string typed = std::to_string(40 + row);  // read as hexadecimal: 0x43 to 0x47
        ui::text_box* cell = f.CH_SEED_UL[row];
        program_run::type_over(cell, typed);
        // For row 7 one step goes from 6 to 5; for row 3 five steps go from 6 to 1, so the count
        // ends at row - 2.
        const int steps = dpdch6_row + 1 - row;  // from six DPDCH down to the ones before this row
        for (int i = 0; i < steps; ++i) step_down(count);
        EXPECT_EQ(record().uplink.channel_type[2].multiples, row - 2);
        EXPECT_FALSE(cell->isVisible());
        EXPECT_EQ(focused_box(), nullptr);
        // Back to six DPDCH, so the next row starts from the same count.
        for (int i = 0; i < steps; ++i) step_up(count);
        EXPECT_EQ(record().uplink.channel_type[2].multiples, 6);
        EXPECT_TRUE(cell->isVisible());
        // The seed stored before the row was hidden must still be in the record once it is shown
        // again.
        EXPECT_EQ(record().uplink.channel[row].seed, std::stoi(typed, nullptr, 16));
        EXPECT_EQ(cell->Text(), typed);
        EXPECT_EQ(focused_box(), nullptr);
    }
}

}  // namespace
}  // namespace app

TORVEX_GUI_TEST_MAIN()

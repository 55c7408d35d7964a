// Every box with a typing limit shows the whole text the program writes into it, however long: a settings file
// edited by hand may hold longer values than a box lets the user type, and the box must still show what the record
// holds. Typing and pasting are held to the limit, and a visit without typing commits what the whole text gives.
// Driven through the started main window: the long values arrive by "Load Settings" of such a file, answered
// through the scripted platform.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "logic/test_model_preset.h"
#include "program_run.h"
#include "test_models.h"

namespace app {
namespace {

using test::default_settings;
using test::program_folder;
using test::program_run;

using box_of = std::function<ui::text_box*(Form1&)>;

constexpr int first_dpch_row = 25;
constexpr int dpdch1_row = 2;
constexpr int general_page = 0;
constexpr int channel_page = 1;
constexpr int system_page = 2;

// What a visit commits after each edit of a box's long text (see over_long_edits).
struct over_long_commits {
    double leading = 0;   // Ctrl+A, a paste that starts with the long text
    double trailing = 0;  // Ctrl+A, a paste that ends with it
    double part = 0;      // a paste over all but the first character, ending as the long text does
    double retyped = 0;   // End, BackSpace, the deleted character typed again
};

over_long_commits after_edits(double leading, double trailing, double part, double retyped)
{
    return {leading, trailing, part, retyped};
}

// A box with a limit, and how a value longer than the limit reaches it.
struct limited_box {
    const char* name;
    int link;
    int page;  // of the link's tab control, where the box sits
    box_of box;
    int max_length;
    // Makes the record of the loaded settings file (downlink test model 1, uplink defaults) hold the long value.
    std::function<void(settings_rec&)> long_value = nullptr;
    const char* long_text = nullptr;  // what the box shows after the load; null where nothing longer is shown
    std::function<double(const program_state&)> stored = nullptr;
    double committed = 0;  // after a visit: the whole text committed, with the box's own clamps
    const char* committed_text = nullptr;
    box_of elsewhere = nullptr;         // a box on the same page, clicked to leave the box
    const char* sample_rate = nullptr;  // the sample-rate label after the visit, where the box decides it
    over_long_commits edits_committed = {};
};

// The downlink with test model 1 applied, so that DPCH rows are in use.
settings_rec test_model_1()
{
    settings_rec rec = default_settings();
    settings::test_model_table presets{};
    settings::Set_Test_Model_Table_TM1(presets);
    copy_test_model(rec.downlink, presets[0]);
    rec.downlink.total_multiples = presets[0].count;
    return rec;
}

std::vector<limited_box> limited_boxes()
{
    const box_of dl_over_sample = [](Form1& f) { return f.Over_Sample_Text[0]; };
    const box_of ul_over_sample = [](Form1& f) { return f.Over_Sample_Text[1]; };
    const box_of dl_filter_length = [](Form1& f) { return f.Filter_Length_Text[0]; };
    const box_of ul_filter_length = [](Form1& f) { return f.Filter_Length_Text[1]; };
    const box_of dl_power = [](Form1& f) { return f.CH_POWER_DL[0]; };
    const box_of ul_power = [](Form1& f) { return f.CH_POWER_UL[0]; };
    const auto dl = [](const program_state& s) -> const dl_section_rec& { return s.settings_rec.downlink; };
    const auto ul = [](const program_state& s) -> const ul_section_rec& { return s.settings_rec.uplink; };
    return {
        {"downlink Over Sample", 0, general_page, [](Form1& f) { return f.Over_Sample_Text[0]; }, 2,
         [](settings_rec& r) { r.general[0].over_sample = 1000; }, "1000",
         [](const program_state& s) { return s.settings_rec.general[0].over_sample; }, 50, "50", dl_filter_length,
         "192.00MHz", after_edits(10, 21, 13, 50)},
        {"uplink Over Sample", 1, general_page, [](Form1& f) { return f.Over_Sample_Text[1]; }, 2,
         [](settings_rec& r) { r.general[1].over_sample = 100; }, "100",
         [](const program_state& s) { return s.settings_rec.general[1].over_sample; }, 50, "50", ul_filter_length,
         nullptr, after_edits(10, 21, 13, 10)},
        {"downlink Filter Length", 0, general_page, [](Form1& f) { return f.Filter_Length_Text[0]; }, 3,
         [](settings_rec& r) { r.general[0].filter_len = 1000; }, "1000",
         [](const program_state& s) { return s.settings_rec.general[0].filter_len; }, 100, "100", dl_over_sample,
         nullptr, after_edits(100, 100, 100, 100)},
        {"uplink Filter Length", 1, general_page, [](Form1& f) { return f.Filter_Length_Text[1]; }, 3,
         [](settings_rec& r) { r.general[1].filter_len = 5000; }, "5000",
         [](const program_state& s) { return s.settings_rec.general[1].filter_len; }, 100, "100", ul_over_sample,
         nullptr, after_edits(100, 100, 100, 100)},
        {"downlink scrambling code, DEC", 0, channel_page, [](Form1& f) { return f.DL_Scrambling_Code_DEC_Text; }, 6,
         [](settings_rec& r) { r.downlink.scrambling_no = 1'048'575; }, "1048575",
         [dl](const program_state& s) { return dl(s).scrambling_no; }, 262'142, "262142", dl_power, nullptr,
         after_edits(104'857, 210'485, 130'485, 104'857)},
        {"downlink scrambling code, HEX", 0, channel_page, [](Form1& f) { return f.DL_Scrambling_Code_HEX_Text; }, 5,
         [](settings_rec& r) { r.downlink.scrambling_no = 99'999'999; }, "5F5E0FF",
         [dl](const program_state& s) { return dl(s).scrambling_no; }, 262'142, "3FFFE", dl_power, nullptr,
         after_edits(262'142, 155'486, 262'142, 262'142)},
        {"downlink scrambling code, quotient by 16", 0, channel_page,
         [](Form1& f) { return f.DL_Scrambling_Code_DEC16_Text[0]; }, 5,
         [](settings_rec& r) { r.downlink.scrambling_no = 99'999'999; }, "6249999",
         [dl](const program_state& s) { return dl(s).scrambling_no; }, 262'142, "16383", dl_power, nullptr,
         after_edits(262'142, 262'142, 262'142, 262'142)},
        // The remainder by 16 never takes more than two characters.
        {"downlink scrambling code, offset", 0, channel_page,
         [](Form1& f) { return f.DL_Scrambling_Code_DEC16_Text[1]; }, 2},
        {"uplink scrambling code, HEX", 1, channel_page, [](Form1& f) { return f.SC_UL[0]; }, 6,
         [](settings_rec& r) { r.uplink.scrambling_no = 99'999'999; }, "5F5E0FF",
         [ul](const program_state& s) { return ul(s).scrambling_no; }, 16'777'215, "FFFFFF", ul_power, nullptr,
         after_edits(6'249'999, 2'487'776, 5'502'432, 6'249'999)},
        {"uplink scrambling code, DEC", 1, channel_page, [](Form1& f) { return f.SC_UL[1]; }, 8,
         [](settings_rec& r) { r.uplink.scrambling_no = 999'999'999; }, "999999999",
         [ul](const program_state& s) { return ul(s).scrambling_no; }, 16'777'215, "16777215", ul_power, nullptr,
         after_edits(16'777'215, 16'777'215, 16'777'215, 16'777'215)},
        {"HS-SCCH count", 0, channel_page, [](Form1& f) { return f.CH_MULTI_DL[5]; }, 1,
         [](settings_rec& r) {
             r.downlink.channel_type[5] = {2, 40};
         },
         "40", [dl](const program_state& s) { return dl(s).channel_type[5].multiples; }, 4, "4", dl_power, nullptr,
         after_edits(4, 2, 4, 4)},
        {"HS-PDSCH count", 0, channel_page, [](Form1& f) { return f.CH_MULTI_DL[6]; }, 2,
         [](settings_rec& r) {
             r.downlink.channel_type[6] = {2, 160};
         },
         "160", [dl](const program_state& s) { return dl(s).channel_type[6].multiples; }, 16, "16", dl_power, nullptr,
         after_edits(16, 16, 13, 16)},
        {"DPCH count", 0, channel_page, [](Form1& f) { return f.CH_MULTI_DL[7]; }, 3,
         [](settings_rec& r) { r.downlink.channel_type[7].multiples = 1000; }, "1000",
         [dl](const program_state& s) { return dl(s).channel_type[7].multiples; }, 128, "128", dl_power, nullptr,
         after_edits(100, 128, 128, 100)},
        {"uplink DPDCH count", 1, channel_page, [](Form1& f) { return f.CH_MULTI_UL[2]; }, 1,
         [](settings_rec& r) {
             r.uplink.channel_type[2] = {2, 10};
         },
         "10", [ul](const program_state& s) { return ul(s).channel_type[2].multiples; }, 6, "6", ul_power, nullptr,
         after_edits(1, 2, 1, 1)},
        {"downlink timing cell", 0, channel_page, [](Form1& f) { return f.CH_TIMING_DL[first_dpch_row]; }, 3,
         [](settings_rec& r) { r.downlink.channel[first_dpch_row].timing = -31073; }, "-31073",
         [dl](const program_state& s) { return dl(s).channel[first_dpch_row].timing; }, 0, "0", dl_power, nullptr,
         after_edits(0, -31'073, 0, 0)},  // "2-3", no number, leaves the stored value
        // The program shows these only within their ranges, which their limits hold.
        {"downlink code cell", 0, channel_page, [](Form1& f) { return f.CH_NO_DL[first_dpch_row]; }, 3},
        {"downlink seed cell", 0, channel_page, [](Form1& f) { return f.CH_SEED_DL[first_dpch_row]; }, 6},
        {"uplink seed cell", 1, channel_page, [](Form1& f) { return f.CH_SEED_UL[dpdch1_row]; }, 6,
         [](settings_rec& r) {
             r.uplink.channel_type[2] = {2, 1};
         }},
        {"first address octet, downlink page", 0, system_page, [](Form1& f) { return f.IP_ADDRESS1[0]; }, 3},
        {"fourth address octet, uplink page", 1, system_page, [](Form1& f) { return f.IP_ADDRESS4[1]; }, 3},
    };
}

class typing_limit_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(test::file_library().save_Config, nullptr) << "libQUIMBEL.so missing beside the test";
        ASSERT_TRUE(files_.isValid());
    }

    static void click(QWidget* w)
    {
        ASSERT_TRUE(w->isVisible() && w->isEnabled()) << w->objectName().toStdString();
        QTest::mouseClick(w, Qt::LeftButton);
    }

    // Starts the program with the box's page shown.
    std::unique_ptr<program_run> start(const limited_box& b)
    {
        program_folder& folder = *folders_.emplace_back(std::make_unique<program_folder>());
        auto run = std::make_unique<program_run>(folder);
        EXPECT_TRUE(test::show_and_activate(*run->window));
        click(run->window->Link_Selection_Option[b.link]);
        ui::tab_control* tabs = b.link == 0 ? run->window->Downlink_Tab : run->window->Uplink_Tab;
        program_run::click_tab(tabs, b.page);
        EXPECT_EQ(tabs->Tab(), b.page);
        return run;
    }

    // "Load Settings" of a file whose record is rec, answered through the stand-in.
    void load(program_run& run, const limited_box& b, const settings_rec& rec)
    {
        const std::string path = files_.filePath(b.link == 0 ? "long.dcf" : "long.ucf").toStdString();
        ASSERT_EQ(test::file_library().save_Config(path.c_str(), &rec, static_cast<int16_t>(b.link),
                                                   static_cast<int16_t>(b.page)),
                  0);
        run.platform.answer_file_dialog(path);
        click(run.window->Load_Settings_Command);
        ASSERT_TRUE(run.messages_shown().empty());
    }

    QTemporaryDir files_;
    std::vector<std::unique_ptr<program_folder>> folders_;
};

TEST_F(typing_limit_test, program_text_is_whole_typing_and_pasting_stop_at_the_limit_and_a_visit_commits_it_all)
{
    const QString digits = QStringLiteral("1234567890123");
    for (const limited_box& b : limited_boxes()) {
        SCOPED_TRACE(b.name);
        std::unique_ptr<program_run> run = start(b);
        Form1& f = *run->window;
        ui::text_box* box = b.box(f);
        ASSERT_EQ(box->MaxLength(), b.max_length);

        settings_rec rec = test_model_1();
        if (b.long_value) b.long_value(rec);
        load(*run, b, rec);
        if (b.long_text != nullptr) {
            EXPECT_EQ(box->Text(), b.long_text) << "the box shows the record";

            // A visit without typing.
            click(box);
            click(b.elsewhere(f));
            EXPECT_EQ(b.stored(run->state), b.committed);
            EXPECT_EQ(box->Text(), b.committed_text);
            if (b.sample_rate != nullptr) {
                EXPECT_EQ(f.Sample_Freq_Label->Caption(), b.sample_rate);
            }
        }

        program_run::type_over(box, digits.toStdString());
        EXPECT_EQ(box->Text(), digits.left(b.max_length).toStdString()) << "typing stops at the limit";

        QGuiApplication::clipboard()->setText(QStringLiteral("9876543210987"));
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->Text(), std::string("9876543210987").substr(0, b.max_length)) << "a paste is cut at the limit";
    }
}

// Edits of the focused box by keys and the clipboard.
void press(ui::text_box* box, std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys)
{
    for (const auto& [key, modifiers] : keys) QTest::keyClick(box, key, modifiers);
}

void paste(ui::text_box* box, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

void paste_over_all(ui::text_box* box, const QString& text)
{
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    paste(box, text);
}

// An edit of a box's long text, made by keys and the clipboard, and what the box then shows: the selection goes,
// and what fits of the inserted text goes in at the cursor. The pasted texts share characters with the long text
// at one end or the other, which must stay where the user put them.
struct over_long_edit {
    const char* name;
    std::function<void(ui::text_box*, const QString& long_text)> edit;
    std::function<QString(const QString& long_text, int max_length)> shown;
    double over_long_commits::*committed;  // null: what a visit without typing commits
};

std::vector<over_long_edit> over_long_edits()
{
    return {
        {"a paste over all that starts with the long text",
         [](ui::text_box* box, const QString& old) { paste_over_all(box, old + "1"); },
         [](const QString& old, int max_length) { return (old + "1").left(max_length); }, &over_long_commits::leading},
        {"a paste over all that ends with the long text",
         [](ui::text_box* box, const QString& old) { paste_over_all(box, "2" + old); },
         [](const QString& old, int max_length) { return ("2" + old).left(max_length); }, &over_long_commits::trailing},
        {"a paste over all but the first character, ending as the long text does",
         [](ui::text_box* box, const QString& old) {
             press(box,
                   {{Qt::Key_Home, Qt::NoModifier}, {Qt::Key_Right, Qt::NoModifier}, {Qt::Key_End, Qt::ShiftModifier}});
             paste(box, "3" + old.mid(1));
         },
         [](const QString& old, int max_length) { return old.left(1) + ("3" + old.mid(1)).left(max_length - 1); },
         &over_long_commits::part},
        {"the last character deleted and typed again",
         [](ui::text_box* box, const QString& old) {
             press(box, {{Qt::Key_End, Qt::NoModifier}, {Qt::Key_Backspace, Qt::NoModifier}});
             QTest::keyClicks(box, old.right(1));
         },
         [](const QString& old, int) { return old.chopped(1); }, &over_long_commits::retyped},
        {"a paste cut to the limit, undone",
         [](ui::text_box* box, const QString&) {
             const QString pasted = QStringLiteral("123456789");
             paste_over_all(box, pasted);
             EXPECT_EQ(box->Text(), pasted.left(box->MaxLength()).toStdString());
             QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
         },
         [](const QString& old, int) { return old; }, nullptr},
    };
}

TEST_F(typing_limit_test, an_edit_of_a_long_program_text_is_made_where_the_user_made_it_and_a_visit_commits_it)
{
    for (const limited_box& b : limited_boxes()) {
        if (b.long_text == nullptr) continue;
        SCOPED_TRACE(b.name);
        std::unique_ptr<program_run> run = start(b);
        Form1& f = *run->window;
        ui::text_box* box = b.box(f);
        settings_rec rec = test_model_1();
        b.long_value(rec);
        const QString long_text = QString::fromLatin1(b.long_text);
        for (const over_long_edit& e : over_long_edits()) {
            SCOPED_TRACE(e.name);
            load(*run, b, rec);
            ASSERT_EQ(box->Text(), b.long_text);
            click(box);
            e.edit(box, long_text);
            EXPECT_EQ(box->Text(), e.shown(long_text, b.max_length).toStdString());

            // The visit ends with Tab.
            QTest::keyClick(box, Qt::Key_Tab);
            ASSERT_FALSE(box->hasFocus());
            EXPECT_EQ(b.stored(run->state), e.committed == nullptr ? b.committed : b.edits_committed.*e.committed);
        }
    }
}

// The edits of a long text that users reported, with what each then shows elsewhere.
TEST_F(typing_limit_test, reported_edits_of_a_long_text_keep_what_was_typed_or_pasted_cut_to_the_limit)
{
    const auto paste_all = [](const char* text) {
        return [text](ui::text_box* box) { paste_over_all(box, QString::fromLatin1(text)); };
    };
    const auto retype = [](const char* text) {
        return [text](ui::text_box* box) {
            press(box, {{Qt::Key_End, Qt::NoModifier}, {Qt::Key_Backspace, Qt::NoModifier}});
            QTest::keyClicks(box, text);
        };
    };
    const auto paste_all_and = [](const char* text, std::initializer_list<Qt::Key> ctrl_keys) {
        return [text, keys = std::vector(ctrl_keys)](ui::text_box* box) {
            paste_over_all(box, QString::fromLatin1(text));
            for (Qt::Key key : keys) QTest::keyClick(box, key, Qt::ControlModifier);
        };
    };
    const auto over_sample = [](settings_rec& r) { r.general[0].over_sample = 1000; };
    const auto scrambling_code = [](settings_rec& r) { r.downlink.scrambling_no = 99'999'999; };
    const auto sample_rate = [](Form1& f) { return f.Sample_Freq_Label->Caption(); };
    const auto hex = [](Form1& f) { return f.DL_Scrambling_Code_HEX_Text->Text(); };
    struct row {
        const char* box;  // as named in limited_boxes()
        std::function<void(settings_rec&)> long_value;
        const char* long_text;
        std::function<void(ui::text_box*)> edit;
        const char* shown;
        double committed;
        std::function<std::string(Form1&)> echo;  // where the committed value shows again
        const char* echoed;
    };
    const row rows[] = {
        {"downlink Over Sample", over_sample, "1000", paste_all("234560"), "23", 23, sample_rate, "88.32MHz"},
        {"downlink Over Sample", over_sample, "1000", paste_all("10000"), "10", 10, sample_rate, "38.40MHz"},
        {"downlink Over Sample", over_sample, "1000", retype("05"), "100", 50, sample_rate, "192.00MHz"},
        {"downlink Over Sample", over_sample, "1000", paste_all_and("123456", {Qt::Key_Z}), "1000", 50, sample_rate,
         "192.00MHz"},
        {"downlink Over Sample", over_sample, "1000", paste_all_and("123456", {Qt::Key_Z, Qt::Key_Y}), "12", 12,
         sample_rate, "46.08MHz"},
        {"downlink scrambling code, DEC", scrambling_code, "99999999", paste_all("123456789"), "123456", 123'456, hex,
         "1E240"},
        {"downlink scrambling code, DEC", scrambling_code, "99999999", paste_all("999999991"), "999999", 262'142, hex,
         "3FFFE"},
        {"downlink scrambling code, DEC", scrambling_code, "99999999", paste_all("12345678"), "123456", 123'456, hex,
         "1E240"},
        {"downlink scrambling code, DEC", scrambling_code, "99999999", retype("9"), "9999999", 262'142, hex, "3FFFE"},
        {"downlink scrambling code, DEC", scrambling_code, "99999999", paste_all_and("123456", {Qt::Key_Z}), "99999999",
         262'142, hex, "3FFFE"},
    };
    const std::vector<limited_box> boxes = limited_boxes();
    for (const row& r : rows) {
        const auto b = std::find_if(boxes.begin(), boxes.end(),
                                    [&](const limited_box& l) { return l.name == std::string(r.box); });
        ASSERT_NE(b, boxes.end()) << r.box;
        SCOPED_TRACE(std::string(r.box) + ", showing " + r.long_text + ", then " + r.shown);
        std::unique_ptr<program_run> run = start(*b);
        Form1& f = *run->window;
        ui::text_box* box = b->box(f);
        settings_rec rec = test_model_1();
        r.long_value(rec);
        load(*run, *b, rec);
        ASSERT_EQ(box->Text(), r.long_text);

        click(box);
        r.edit(box);
        EXPECT_EQ(box->Text(), r.shown);
        QTest::keyClick(box, Qt::Key_Tab);
        ASSERT_FALSE(box->hasFocus());
        EXPECT_EQ(b->stored(run->state), r.committed);
        EXPECT_EQ(r.echo(f), r.echoed);
    }
}

// A whole line copied from an editor or a terminal brings its line end along: the box takes the line up to its
// break, shows it, a visit commits it, and "Save Settings" saves it.
TEST_F(typing_limit_test, a_pasted_line_goes_in_up_to_its_line_break_and_a_visit_commits_and_saves_it)
{
    using stored_in = std::function<double(const settings_rec&)>;
    const stored_in over_sample = [](const settings_rec& r) { return r.general[0].over_sample; };
    const stored_in filter_length = [](const settings_rec& r) { return r.general[0].filter_len; };
    const stored_in seed = [](const settings_rec& r) { return r.downlink.channel[first_dpch_row].seed; };
    const stored_in code = [](const settings_rec& r) { return r.downlink.channel[first_dpch_row].no; };
    const stored_in dpch_count = [](const settings_rec& r) { return r.downlink.channel_type[7].multiples; };
    struct row {
        const char* box;  // as named in limited_boxes()
        const char* pasted;
        const char* shown;
        stored_in stored;
        double committed;            // as the box's own rules take what it shows
        const char* committed_text;  // what the box shows after the visit
    };
    const row rows[] = {
        {"downlink Over Sample", "6\n", "6", over_sample, 6, "6"},
        {"downlink Over Sample", "6\r\n", "6", over_sample, 6, "6"},
        {"downlink Over Sample", "3\n7", "3", over_sample, 4, "4"},  // 4 is the least over-sampling
        {"downlink Filter Length", "60\n", "60", filter_length, 60, "60"},
        {"downlink seed cell", "1ff\n", "1ff", seed, 0x1ff, "1FF"},
        {"downlink code cell", "100\r\n", "100", code, 100, "100"},
        {"DPCH count", "8\n", "8", dpch_count, 8, "8"},
    };
    const std::vector<limited_box> boxes = limited_boxes();
    for (const row& r : rows) {
        const auto b = std::find_if(boxes.begin(), boxes.end(),
                                    [&](const limited_box& l) { return l.name == std::string(r.box); });
        ASSERT_NE(b, boxes.end()) << r.box;
        const QString pasted = QString::fromLatin1(r.pasted);
        SCOPED_TRACE(std::string(r.box) + ", pasting " +
                     QString(pasted).replace('\r', "<CR>").replace('\n', "<LF>").toStdString());
        std::unique_ptr<program_run> run = start(*b);
        Form1& f = *run->window;
        ui::text_box* box = b->box(f);
        load(*run, *b, test_model_1());
        ASSERT_NE(r.stored(run->state.settings_rec), r.committed);

        click(box);
        paste_over_all(box, pasted);
        EXPECT_EQ(box->Text(), r.shown);
        QTest::keyClick(box, Qt::Key_Tab);
        ASSERT_FALSE(box->hasFocus());
        EXPECT_EQ(r.stored(run->state.settings_rec), r.committed);
        EXPECT_EQ(box->Text(), r.committed_text);

        const std::string saved = files_.filePath("saved.dcf").toStdString();
        run->platform.answer_file_dialog(saved);
        click(f.Save_Settings_Command);
        ASSERT_TRUE(run->messages_shown().empty());
        settings_rec read = default_settings();
        int16_t page = -1;
        ASSERT_EQ(test::file_library().load_Config(saved.c_str(), &read, 0, &page), 0);
        EXPECT_EQ(r.stored(read), r.committed);
    }
}

}  // namespace
}  // namespace app

TORVEX_GUI_TEST_MAIN()

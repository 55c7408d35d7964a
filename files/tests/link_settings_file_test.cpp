/*
 * Tests the link settings file through save_Config and load_Config, where one link of a
 * settings_rec (general[1] with the uplink section for link 1, general[0] with the downlink for
 * link 0) is written as one key:value line per field between a magic first line and an ACTIVE_TAB
 * line. distinct_settings fills every field with its own value, same_link compares one link byte
 * for byte, and fields_of lists a link's fields by type so edge tests can set them all at once.
 * load_text and load_and_round_trip give hand-made text to the reader in a preset record, so a
 * test sees which fields and outputs a load left alone. The tests expect 0 on success, 3 for bad
 * data or an unknown tab, 4 for a wrong first line, 5 for a missing file, folder, pipe or device,
 * and 6 when the writer refuses a value and keeps the old file.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "quimbel.h"
#include "settings_rec.h"
#include "test_folder.h"

namespace {

using files_test::read_file;
using files_test::split_lines;
using files_test::test_folder;
using files_test::write_file;

// Every field of both links set to a value of its own, away from any default.
settings_rec distinct_settings() {
    // Starts from a zeroed record and a counter that every assignment advances, so no two fields
    // share a value and a field read into the wrong place shows up.
    settings_rec s{};
    int next = 3;
    for (link_general_rec& g : s.general) {
        // For general[0] the counter is 3 here: freq_error becomes -92.123456789 and if_conversion
        // 1/3, and the counter moves on to 4.
        g.freq_error = -95.123456789 + next;
        g.if_conversion = 1.0 / (next++);
        // Each 16-bit field gets the counter times -7, so general[0] gets -28, -35, ... -77 for
        // counters 4 to 11.
        for (int16_t* f : {&g.filter_type, &g.filter_len, &g.over_sample, &g.signal_length, &g.iq_inverse,
                           &g.freq_offset_type, &g.marker1_sw, &g.marker2_sw}) {
            *f = static_cast<int16_t>(next++ * -7);
        }
        g.marker1_st = 7'680'000 + next++;
        g.marker1_hi = -2'000'000'000 + next++;
        // The same INT32_MAX in both links, the largest value a 32-bit field can carry.
        g.marker2_st = 2'147'483'647;
        g.marker2_hi = next++;
    }
    // Generic lambda because the uplink and downlink sections are different types with the same
    // head fields; it shares and advances the counter.
    auto fill_section = [&](auto& sec) {
        sec.sample_rate = 3.84e6 * (next++);
        sec.scrambling_no = 16'777'215 - next++;
        sec.data_num = 960'000 + next++;
        sec.total_multiples = static_cast<int16_t>(next++);
        // The counter is positive, so the modulo keeps each index in -150 to 149.
        for (auto& i : sec.channel_index) i = static_cast<int16_t>(next++ % 300 - 150);
        for (auto& t : sec.channel_type) {
            t.state = static_cast<int16_t>(next++);
            t.multiples = static_cast<int16_t>(-next++);
        }
    };
    fill_section(s.uplink);
    fill_section(s.downlink);
    for (ul_channel_setting& c : s.uplink.channel) {
        // Steps of a seventh give repeating binary fractions that the text form must still bring
        // back bit for bit.
        c.power = -60.0 + next++ / 7.0;
        for (int16_t* f : {&c.type, &c.rate, &c.no, &c.iq, &c.data, &c.stat}) *f = static_cast<int16_t>(next++);
        c.seed = 8'388'607 - next++;
    }
    for (dl_channel_setting& c : s.downlink.channel) {
        // Downlink powers differ from -3 only from the ninth decimal on, so the saved decimals
        // must keep those digits apart.
        c.power = -3.0 - next++ * 1e-9;
        for (int16_t* f : {&c.type, &c.rate, &c.no, &c.timing, &c.data, &c.mod, &c.orth, &c.stat}) {
            *f = static_cast<int16_t>(next++ % 30000);
        }
        c.seed = -(next++);
    }
    // Negative zero: same_link compares bytes, so it fails if the sign is lost on the way through
    // the file.
    s.downlink.channel[8].power = -0.0;
    return s;
}

bool same_link(const settings_rec& a, const settings_rec& b, int link) {
    // memcmp rather than ==, so -0.0 and 0.0 differ and every bit of each double must come back.
    if (std::memcmp(&a.general[link], &b.general[link], sizeof a.general[link]) != 0) return false;
    return link == 1 ? std::memcmp(&a.uplink, &b.uplink, sizeof a.uplink) == 0
                     : std::memcmp(&a.downlink, &b.downlink, sizeof a.downlink) == 0;
}

bool same_other_link(const settings_rec& a, const settings_rec& b, int link) { return same_link(a, b, 1 - link); }

TEST(LinkSettingsFile, RoundTripGivesBackEveryField) {
    test_folder dir;
    const settings_rec saved = distinct_settings();
    for (int16_t link : {int16_t{0}, int16_t{1}}) {
        for (int16_t tab : {int16_t{0}, int16_t{1}, int16_t{2}}) {
            SCOPED_TRACE(testing::Message() << "link " << link << " tab " << tab);
            ASSERT_EQ(save_Config(dir.file("s.cfg").c_str(), &saved, link, tab), 0);
            settings_rec loaded{};
            // Starts at -1 so a load that never sets the page fails the check.
            int16_t page = -1;
            ASSERT_EQ(load_Config(dir.file("s.cfg").c_str(), &loaded, link, &page), 0);
            EXPECT_EQ(page, tab);
            EXPECT_TRUE(same_link(saved, loaded, link));
            // loaded started zeroed, so the link not named in the call must still be all zero.
            EXPECT_TRUE(same_other_link(settings_rec{}, loaded, link));  // the other link is not touched
        }
    }
}

TEST(LinkSettingsFile, LinesInFileOrder) {
    test_folder dir;
    settings_rec s = distinct_settings();
    // Recognisable values in fields whose lines are checked below.
    s.uplink.channel[0].power = -3.0;
    s.uplink.channel[0].seed = 511;
    s.uplink.sample_rate = 96e6;
    s.general[1].marker1_hi = -7;
    s.downlink.channel_index[152] = -1;
    s.downlink.channel[152].stat = 2;
    // Link 1 with tab 2 gives SYSTEM_SETTINGS and link 0 with tab 1 gives LINK_SETTINGS, as the
    // rows below expect.
    ASSERT_EQ(save_Config(dir.file("u.ucf").c_str(), &s, 1, 2), 0);
    ASSERT_EQ(save_Config(dir.file("d.dcf").c_str(), &s, 0, 1), 0);
    const std::string up_text = read_file(dir.file("u.ucf"));
    const std::string down_text = read_file(dir.file("d.dcf"));
    EXPECT_EQ(up_text.find('\r'), std::string::npos);
    EXPECT_EQ(up_text.back(), '\n');
    const auto up = split_lines(up_text);
    const auto down = split_lines(down_text);
    // 98 = magic 1 + general 14 + section head 4 + channel_index 8 + channel_type 6 (3 entries) +
    // 8 rows of 8 lines + tab 1.
    ASSERT_EQ(up.size(), 98u);
    // 1719 = 1 + 14 + 4 + 153 channel_index + 16 channel_type (8 entries) + 153 rows of 10 lines +
    // tab 1.
    ASSERT_EQ(down.size(), 1719u);

    // number counts from 1, as an editor shows the file.
    struct row { const std::vector<std::string>* lines; size_t number; std::string text; };
    const row rows[] = {
        {&up, 1, "3GPP_Uplink_Configuration_File"},
        {&up, 12, "marker1_hi:-7"},
        {&up, 16, "sample_rate:96000000.00000000000000000000000000000000"},
        {&up, 34, "channel[0]_power:-3.00000000000000000000000000000000"},
        {&up, 40, "channel[0]_seed:511"},
        {&up, 98, "ACTIVE_TAB:SYSTEM_SETTINGS"},
        {&down, 1, "3GPP_Downlink_Configuration_File"},
        {&down, 172, "channel_index[152]:-1"},
        {&down, 1718, "channel[152]_stat:2"},
        {&down, 1719, "ACTIVE_TAB:LINK_SETTINGS"},
    };
    for (const row& r : rows) EXPECT_EQ((*r.lines)[r.number - 1], r.text) << "line " << r.number;

    // Keys in file order: the general block, the section head, then per-row groups.
    const char* up_keys[] = {"freq_error", "if_conversion", "filter_type", "filter_len", "over_sample",
                             "signal_length", "iq_inverse", "freq_offset_type", "marker1_sw", "marker1_st",
                             "marker1_hi", "marker2_sw", "marker2_st", "marker2_hi", "sample_rate",
                             "scrambling_no", "data_num", "total_multiples", "channel_index[0]"};
    // n + 1 skips the magic line; only the text before the colon is compared.
    for (size_t n = 0; n < std::size(up_keys); ++n) EXPECT_EQ(up[n + 1].substr(0, up[n + 1].find(':')), up_keys[n]);
    const char* row_keys[] = {"channel[3]_power", "channel[3]_type", "channel[3]_rate", "channel[3]_no",
                              "channel[3]_iq", "channel[3]_data", "channel[3]_seed", "channel[3]_stat"};
    // Uplink rows start at index 33 with 8 lines each, so row 3 starts at 33 + 24 = 57.
    for (size_t n = 0; n < 8; ++n) EXPECT_EQ(up[57 + n].substr(0, up[57 + n].find(':')), row_keys[n]);
    // Index 27 follows the eight channel_index lines at 19 to 26.
    EXPECT_EQ(up[27].substr(0, up[27].find(':')), "channel_type[0]_state");
    // A downlink row has 10 lines, with seed between data and mod rather than in the record's
    // member order.
    const char* dl_row_keys[] = {"_power", "_type", "_rate", "_no", "_timing", "_data", "_seed", "_mod", "_orth",
                                 "_stat"};
    for (size_t n = 0; n < 10; ++n) {
        // Downlink rows start at index 188, so row 100 starts at 1188.
        const std::string& line = down[188 + 10 * 100 + n];
        EXPECT_EQ(line.substr(0, line.find(':')), std::string("channel[100]") + dl_row_keys[n]);
    }
    // The 153 channel_index lines take indexes 19 to 171, so channel_type runs from 172 to 187.
    EXPECT_EQ(down[172].substr(0, down[172].find(':')), "channel_type[0]_state");
    EXPECT_EQ(down[187].substr(0, down[187].find(':')), "channel_type[7]_multiples");
}

TEST(LinkSettingsFile, UnknownTabCodeLeavesTheTabLineOut) {
    test_folder dir;
    const settings_rec s = distinct_settings();
    for (int16_t link : {int16_t{0}, int16_t{1}}) {
        for (int16_t tab : {int16_t{3}, int16_t{5}, int16_t{-1}}) {
            // Result 3, yet the file is still written, only without its tab line: 97 or 1718
            // lines.
            ASSERT_EQ(save_Config(dir.file("t.cfg").c_str(), &s, link, tab), 3);
            EXPECT_EQ(split_lines(read_file(dir.file("t.cfg"))).size(), link == 1 ? 97u : 1718u);
            settings_rec loaded{};
            // Preset to 9 to show that a file without a tab line loads with page 0.
            int16_t page = 9;
            EXPECT_EQ(load_Config(dir.file("t.cfg").c_str(), &loaded, link, &page), 0);
            EXPECT_EQ(page, 0);
            EXPECT_TRUE(same_link(s, loaded, link));
        }
    }
}

// Loads text as the file of link into a copy of `before`; returns the result, the record and the page.
struct load_outcome { int32_t result; settings_rec rec; int16_t page; };
// Preset result -1 and page -7, with the record copied from before, so whatever the load does not
// write keeps its preset.
load_outcome load_text(const test_folder& dir, const std::string& text, int16_t link, const settings_rec& before) {
    write_file(dir.file("in.cfg"), text);
    load_outcome o{-1, before, -7};
    o.result = load_Config(dir.file("in.cfg").c_str(), &o.rec, link, &o.page);
    return o;
}

TEST(LinkSettingsFile, ReaderGoesByPositionAndConvertsLikeTheFormat) {
    test_folder dir;
    const settings_rec s = distinct_settings();
    ASSERT_EQ(save_Config(dir.file("u.ucf").c_str(), &s, 1, 1), 0);
    auto lines = split_lines(read_file(dir.file("u.ucf")));
    // The key is wrong, yet 0.25 lands in if_conversion: the reader places values by line
    // position, not by key.
    lines[2] = "misspelt-key:0.25";      // the if_conversion line
    // Cut to 16 bits: 70000 - 65536 = 4464.
    lines[3] = "filter_type:70000";       // cut to 16 bits
    lines[4] = "filter_len:abc";          // not a number
    lines[5] = "over_sample:  -12xyz";    // leading blanks, trailing text
    // Expected to saturate at INT32_MAX rather than wrap.
    lines[11] = "marker1_hi:99999999999"; // beyond 32 bits
    lines[15] = "sample_rate: 1.5e3";
    // Doubles take the longest leading decimal number only: no hexadecimal, infinity or NaN text.
    lines[1] = "freq_error:0x1p3";
    lines[33] = "channel[0]_power:nan";
    lines[41] = "channel[1]_power:-INF";
    // An exponent without digits is dropped, giving -0.5; likewise "7.e2x" gives 700.
    lines[49] = "channel[2]_power:-.5e+";
    lines[57] = "channel[3]_power:7.e2x";
    std::string text;
    // Every line ends in CR LF here, and the reader must still take each value.
    for (const std::string& l : lines) text += l + "\r\n";  // CR LF reads as LF
    const load_outcome o = load_text(dir, text, 1, settings_rec{});
    ASSERT_EQ(o.result, 0);
    EXPECT_EQ(o.page, 1);
    EXPECT_EQ(o.rec.general[1].if_conversion, 0.25);
    EXPECT_EQ(o.rec.general[1].filter_type, 4464);
    EXPECT_EQ(o.rec.general[1].filter_len, 0);
    EXPECT_EQ(o.rec.general[1].over_sample, -12);
    EXPECT_EQ(o.rec.general[1].marker1_hi, 2147483647);
    EXPECT_EQ(o.rec.uplink.sample_rate, 1500.0);
    // The record started zeroed, so 0 here means the text gave no number.
    EXPECT_EQ(o.rec.general[1].freq_error, 0.0);
    EXPECT_EQ(o.rec.uplink.channel[0].power, 0.0);
    EXPECT_EQ(o.rec.uplink.channel[1].power, 0.0);
    EXPECT_EQ(o.rec.uplink.channel[2].power, -0.5);
    EXPECT_EQ(o.rec.uplink.channel[3].power, 700.0);
    // The last row's seed shows that reading went on to the end.
    EXPECT_EQ(o.rec.uplink.channel[7].seed, s.uplink.channel[7].seed);
}

TEST(LinkSettingsFile, ReaderResults) {
    test_folder dir;
    const settings_rec s = distinct_settings();
    ASSERT_EQ(save_Config(dir.file("u.ucf").c_str(), &s, 1, 0), 0);
    ASSERT_EQ(save_Config(dir.file("d.dcf").c_str(), &s, 0, 2), 0);
    const std::string up = read_file(dir.file("u.ucf"));
    const std::string down = read_file(dir.file("d.dcf"));
    // Everything before the tab line, to be followed by the tab variants below.
    const std::string up_fields = up.substr(0, up.rfind("ACTIVE_TAB"));
    const settings_rec before{};

    // loaded tells whether the link must equal s (fields read) or before (nothing stored).
    struct row { const char* name; std::string text; int16_t link; int32_t result; int16_t page; bool loaded; };
    // A wrong first line gives 4 with nothing stored and the page left alone. Without a final LF
    // the last character is cut as if it were the LF: LINK_SETTINGSX gives page 1, while
    // LINK_SETTINGS becomes an unknown word (3). The tab key itself is not checked.
    const row rows[] = {
        {"downlink file as uplink", down, 1, 4, -7, false},
        {"uplink file as downlink", up, 0, 4, -7, false},
        {"magic in lower case", "3gpp" + up.substr(4), 1, 4, -7, false},
        {"magic without its LF", "3GPP_Uplink_Configuration_File", 1, 4, -7, false},
        {"empty file", "", 1, 4, -7, false},
        {"no tab line", up_fields, 1, 0, 0, true},
        {"tab line without colon", up_fields + "ACTIVE_TAB\n", 1, 0, 0, true},
        {"tab word without LF", up_fields + "ACTIVE_TAB:LINK_SETTINGS", 1, 3, -7, true},
        {"tab word cut to the LF", up_fields + "ACTIVE_TAB:LINK_SETTINGSX", 1, 0, 1, true},
        {"tab word in lower case", up_fields + "ACTIVE_TAB:link_settings\n", 1, 3, -7, true},
        {"empty tab word", up_fields + "ACTIVE_TAB:", 1, 3, -7, true},
        {"other tab key", up_fields + "ANYTHING:SYSTEM_SETTINGS\n", 1, 0, 2, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const load_outcome o = load_text(dir, r.text, r.link, before);
        EXPECT_EQ(o.result, r.result);
        EXPECT_EQ(o.page, r.page);
        EXPECT_EQ(same_link(o.rec, r.loaded ? s : before, r.link), true);
    }
    // Null record and page: a file that cannot be opened is expected to give 5 before either
    // pointer is used.
    EXPECT_EQ(load_Config(dir.file("missing.ucf").c_str(), nullptr, 1, nullptr), 5);
    settings_rec rec{};
    int16_t page = -7;
    EXPECT_EQ(load_Config(dir.path().c_str(), &rec, 1, &page), 5);  // a folder
    // Neither a pipe nor a device is a settings file: refused at once, never waited on.
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0666), 0);
    for (const std::string& input : {dir.file("pipe"), std::string("/dev/null"), std::string("/dev/zero")}) {
        SCOPED_TRACE(input);
        // The block runs in a child; alarm(10) ends it with a signal if the load blocks (opening a
        // FIFO with no writer waits; /dev/zero never ends), so a wait fails the exit-code check
        // instead of hanging the run.
        EXPECT_EXIT(
            {
                alarm(10);
                _exit(load_Config(input.c_str(), &rec, 1, &page));
            },
            testing::ExitedWithCode(5), "");
    }
}

TEST(LinkSettingsFile, FailuresKeepWhatWasReadAndNothingAfter) {
    test_folder dir;
    const settings_rec s = distinct_settings();
    ASSERT_EQ(save_Config(dir.file("d.dcf").c_str(), &s, 0, 0), 0);
    auto lines = split_lines(read_file(dir.file("d.dcf")));
    // Distinct powers in rows 60 and 61 show which one the load overwrote and which it kept.
    const settings_rec before = [] {
        settings_rec b{};
        b.downlink.channel[60].power = 42.0;
        b.downlink.channel[61].power = 43.0;
        return b;
    }();
    // Cut after the power line of row 60 (line 189 + 600) or break that line's colon.
    const size_t row60 = 189 + 600 - 1;
    std::string cut, broken;
    // Built before the type line is broken, so cut holds only saved lines.
    for (size_t n = 0; n <= row60; ++n) cut += lines[n] + "\n";
    // An '=' instead of the colon on the line after row 60's power.
    lines[row60 + 1] = "channel[60]_type=5";
    for (const std::string& l : lines) broken += l + "\n";
    for (const std::string* text : {&cut, &broken}) {
        const load_outcome o = load_text(dir, *text, 0, before);
        // Both give 3, the page untouched because the tab line was never reached, every field up
        // to row 60's power stored, and none after it: its type stays 0 and row 61 keeps 43.
        EXPECT_EQ(o.result, 3);
        EXPECT_EQ(o.page, -7);
        EXPECT_EQ(o.rec.general[0].marker2_hi, s.general[0].marker2_hi);
        EXPECT_EQ(o.rec.downlink.channel[59].stat, s.downlink.channel[59].stat);
        EXPECT_EQ(o.rec.downlink.channel[60].power, s.downlink.channel[60].power);
        EXPECT_EQ(o.rec.downlink.channel[60].type, 0);
        EXPECT_EQ(o.rec.downlink.channel[61].power, 43.0);
    }
}

TEST(LinkSettingsFile, NumbersIgnoreTheProgramsLocale) {
    // The window toolkit sets the locale from the environment; a decimal comma must not reach the file.
    const char* comma_locales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE"};
    bool set = false;
    // Short-circuits at the first locale that is installed.
    for (const char* l : comma_locales) set = set || std::setlocale(LC_ALL, l) != nullptr;
    if (!set) GTEST_SKIP() << "no locale with a decimal comma installed";
    test_folder dir;
    settings_rec s = distinct_settings();
    s.uplink.channel[0].power = -3.5;
    const int32_t saved = save_Config(dir.file("u.ucf").c_str(), &s, 1, 0);
    settings_rec loaded{};
    int16_t page = -1;
    const int32_t read = load_Config(dir.file("u.ucf").c_str(), &loaded, 1, &page);
    // Restored before the assertions, since a failing ASSERT returns at once and would leave the
    // comma locale for later tests.
    std::setlocale(LC_ALL, "C");
    ASSERT_EQ(saved, 0);
    ASSERT_EQ(read, 0);
    EXPECT_EQ(split_lines(read_file(dir.file("u.ucf")))[33], "channel[0]_power:-3.50000000000000000000000000000000");
    EXPECT_TRUE(same_link(s, loaded, 1));
}

// Pointers to every field of one link that its file holds, by kind.
struct link_fields {
    std::vector<double*> reals;
    std::vector<int16_t*> int16s;
    std::vector<int32_t*> int32s;
};

// reals come in the order their lines appear in the file (two general doubles, sample_rate, then
// each row's power), which EveryFieldAtItsEdges relies on; the integer lists follow no file order
// and are only assigned in bulk.
link_fields fields_of(settings_rec& s, int link) {
    link_fields f;
    link_general_rec& g = s.general[link];
    f.reals = {&g.freq_error, &g.if_conversion};
    f.int16s = {&g.filter_type, &g.filter_len, &g.over_sample, &g.signal_length, &g.iq_inverse,
                &g.freq_offset_type, &g.marker1_sw, &g.marker2_sw};
    f.int32s = {&g.marker1_st, &g.marker1_hi, &g.marker2_st, &g.marker2_hi};
    const auto section = [&](auto& sec) {
        f.reals.push_back(&sec.sample_rate);
        f.int32s.push_back(&sec.scrambling_no);
        f.int32s.push_back(&sec.data_num);
        f.int16s.push_back(&sec.total_multiples);
        for (auto& i : sec.channel_index) f.int16s.push_back(&i);
        for (auto& t : sec.channel_type) {
            f.int16s.push_back(&t.state);
            f.int16s.push_back(&t.multiples);
        }
        for (auto& c : sec.channel) {
            f.reals.push_back(&c.power);
            f.int32s.push_back(&c.seed);
        }
    };
    // Uplink rows add six 16-bit fields, downlink rows eight.
    if (link == 1) {
        section(s.uplink);
        for (ul_channel_setting& c : s.uplink.channel) {
            for (int16_t* x : {&c.type, &c.rate, &c.no, &c.iq, &c.data, &c.stat}) f.int16s.push_back(x);
        }
    } else {
        section(s.downlink);
        for (dl_channel_setting& c : s.downlink.channel) {
            for (int16_t* x : {&c.type, &c.rate, &c.no, &c.timing, &c.data, &c.mod, &c.orth, &c.stat}) {
                f.int16s.push_back(x);
            }
        }
    }
    return f;
}

TEST(LinkSettingsFile, EdgeValuesComeBackExactlyOrAreRefused) {
    // Every field of the link at once. A value comes back bit for bit (save -> load -> save gives the same
    // bytes), or the writer refuses the file with 6 and leaves the old one: a line must fit the reader's
    // 255-character piece ("channel[152]_power:" leaves 235 characters for the number) and its 32 decimals must
    // tell the double from its neighbours.
    constexpr double inf = std::numeric_limits<double>::infinity();
    // One value for every double, every 16-bit and every 32-bit field of the link, and the save
    // result expected.
    struct row { const char* name; double real; int16_t int16; int32_t int32; int32_t result; };
    // 1e201 prints 202 digits, a point and 32 decimals: 235 characters, which with
    // "channel[152]_power:" and the LF make 255. The smallest normal and subnormal print as
    // all-zero decimals, losing their digits, so they are refused.
    const row rows[] = {
        {"largest integers", 0.1, INT16_MAX, INT32_MAX, 0},
        {"smallest integers, negative zero", -0.0, INT16_MIN, INT32_MIN, 0},
        {"largest double whose line fits", 1e201, -1, -1, 0},
        {"most negative double whose line fits", -1e200, 1, 1, 0},
        {"17 digits within the 32 decimals", -1.2345678901234567e-15, 0, 0, 0},
        {"line over the piece", 1e250, 0, 0, 6},
        {"largest double", std::numeric_limits<double>::max(), 0, 0, 6},
        {"most negative double", std::numeric_limits<double>::lowest(), 0, 0, 6},
        {"infinity", inf, 0, 0, 6},
        {"minus infinity", -inf, 0, 0, 6},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), 0, 0, 6},
        {"digits below the 32nd decimal", 1.2345678901234567e-20, 0, 0, 6},
        {"smallest normal double", std::numeric_limits<double>::min(), 0, 0, 6},
        {"smallest subnormal double", -std::numeric_limits<double>::denorm_min(), 0, 0, 6},
    };
    test_folder dir;
    const std::string path = dir.file("s.cfg");
    for (const row& r : rows) {
        for (int16_t link : {int16_t{0}, int16_t{1}}) {
            SCOPED_TRACE(testing::Message() << r.name << ", link " << link);
            settings_rec s = distinct_settings();
            link_fields f = fields_of(s, link);
            for (double* x : f.reals) *x = r.real;
            for (int16_t* x : f.int16s) *x = r.int16;
            for (int32_t* x : f.int32s) *x = r.int32;
            // Fresh old contents each pass, so a refused save must show as an unchanged file.
            write_file(path, "the user's old file");
            ASSERT_EQ(save_Config(path.c_str(), &s, link, 2), r.result);
            if (r.result != 0) {
                EXPECT_EQ(read_file(path), "the user's old file");
                continue;
            }
            const std::string first = read_file(path);
            settings_rec loaded{};
            int16_t page = -1;
            ASSERT_EQ(load_Config(path.c_str(), &loaded, link, &page), 0);
            EXPECT_TRUE(same_link(s, loaded, link));  // bit for bit: the sign of a zero too
            // Saving what was loaded, with the page read back, must give the same bytes.
            ASSERT_EQ(save_Config(path.c_str(), &loaded, link, page), 0);
            EXPECT_EQ(read_file(path), first);
        }
    }
    // The refused saves left no other file in the folder.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"s.cfg"});
}

TEST(LinkSettingsFile, EveryDoubleFieldIsCheckedBeforeWriting) {
    // Infinity, NaN, a line over the piece, and a value whose digits all lie below the 32nd
    // decimal.
    const double bad[] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 1e250,
                          1e-300};
    test_folder dir;
    const std::string path = dir.file("s.cfg");
    for (int16_t link : {int16_t{0}, int16_t{1}}) {
        // Only the count is used, so a zeroed throwaway record serves.
        const size_t count = fields_of(*std::make_unique<settings_rec>(), link).reals.size();
        // 11 = two general doubles + sample_rate + 8 powers; 156 = 2 + 1 + 153.
        EXPECT_EQ(count, link == 1 ? 11u : 156u);
        // Each double field alone gets a bad value, cycling through the four: field 2,
        // sample_rate, gets 1e250.
        for (size_t k = 0; k < count; ++k) {
            settings_rec s = distinct_settings();
            *fields_of(s, link).reals[k] = bad[k % std::size(bad)];
            write_file(path, "old");
            EXPECT_EQ(save_Config(path.c_str(), &s, link, 0), 6) << "link " << link << ", double field " << k;
        }
        // The last refused save also left the file as it was.
        EXPECT_EQ(read_file(path), "old");
    }
}

// Loads text with link into a copy of before. When it loads, saves what was read and loads that file again: the
// second load must give back the same fields, and a third save the same bytes.
load_outcome load_and_round_trip(const test_folder& dir, const std::string& text, int16_t link,
                                 const settings_rec& before) {
    const load_outcome o = load_text(dir, text, link, before);
    // A failed load is returned as it is, without the round trip.
    if (o.result != 0) return o;
    const std::string path = dir.file("again.cfg");
    EXPECT_EQ(save_Config(path.c_str(), &o.rec, link, o.page), 0) << "what loads can be saved";
    const std::string first = read_file(path);
    // The second load starts from a zeroed record, so every field comes from the saved file.
    const load_outcome again = load_text(dir, first, link, settings_rec{});
    EXPECT_EQ(again.result, 0);
    EXPECT_TRUE(same_link(again.rec, o.rec, link)) << "and reads back unchanged";
    EXPECT_EQ(save_Config(path.c_str(), &again.rec, link, again.page), 0);
    EXPECT_EQ(read_file(path), first);
    return o;
}

TEST(LinkSettingsFile, NumberTheWriterWouldRefuseIsBadData) {
    // The text on the sample_rate line; the lines before it are the saved ones.
    constexpr double untouched = 12345.0;
    struct row { const char* name; std::string text; int32_t result; double stored; };
    // Each number the writer could not write gives 3 with sample_rate kept; underflow becomes 0
    // and loads, and extra digits round to the nearest double.
    const row rows[] = {
        {"overflow", "1e400", 3, untouched},
        {"negative overflow", "-1e400", 3, untouched},
        {"just beyond the largest double", "1.8e308", 3, untouched},
        {"240 digits: a line over the piece", std::string(240, '9'), 3, untouched},
        {"largest double", "1.7976931348623157e308", 3, untouched},
        {"digits below the 32nd decimal", "1.2345678901234567e-20", 3, untouched},
        {"subnormal", "4.9e-324", 3, untouched},
        {"underflow to zero", "1e-400", 0, 0.0},
        {"more digits than a double holds", "0.1000000000000000055511151231257827021181583404541015625", 0, 0.1},
        {"ordinary", "96e6", 0, 96e6},
    };
    test_folder dir;
    const settings_rec s = distinct_settings();
    ASSERT_EQ(save_Config(dir.file("u.ucf").c_str(), &s, 1, 1), 0);
    const auto lines = split_lines(read_file(dir.file("u.ucf")));
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        std::string text;
        // Index 15 is the sample_rate line.
        for (size_t n = 0; n < lines.size(); ++n) text += (n == 15 ? "sample_rate:" + r.text : lines[n]) + "\n";
        settings_rec before{};
        before.uplink.sample_rate = untouched;
        const load_outcome o = load_and_round_trip(dir, text, 1, before);
        EXPECT_EQ(o.result, r.result);
        // Page -7 on failure shows that reading stopped before the tab line.
        EXPECT_EQ(o.page, r.result == 0 ? 1 : -7);
        EXPECT_EQ(o.rec.uplink.sample_rate, r.stored);
        EXPECT_EQ(o.rec.general[1].marker2_hi, s.general[1].marker2_hi);  // the line before it
        // before is zeroed, so 0 here shows that reading stopped at sample_rate.
        EXPECT_EQ(o.rec.uplink.scrambling_no, r.result == 0 ? s.uplink.scrambling_no : 0);  // the line after it
    }
}

TEST(LinkSettingsFile, EveryFieldAtItsEdgesLoadsAndSavesBackOrIsRefused) {
    // Reader and writer agree on one set of values: a field's text loads (and then saves and reads back
    // unchanged) exactly when the writer can write the value it gives, else the load gives 3 with that field
    // kept. A double's fixed line has room for 255 characters: its key, ':', the integer digits, the point, 32
    // decimals and the LF, so the largest number that fits depends on the key.
    constexpr double kept_value = 12345.0;
    test_folder dir;
    for (int16_t link : {int16_t{0}, int16_t{1}}) {
        const settings_rec s = distinct_settings();
        ASSERT_EQ(save_Config(dir.file("s.cfg").c_str(), &s, link, 2), 0);
        const std::vector<std::string> lines = split_lines(read_file(dir.file("s.cfg")));
        // The field lines (all but the first and the tab line) with the integer digits a double's line has room
        // for, or -1 for an integer field.
        std::vector<int> room(lines.size(), -1);
        // Skips the magic and tab lines; a double line's integer room is 255 less key and colon,
        // point and 32 decimals (33) and LF: "sample_rate:" leaves 255 - 12 - 33 - 1 = 209,
        // "channel[152]_power:" 202.
        for (size_t n = 1; n + 1 < lines.size(); ++n) {
            const size_t colon = lines[n].find(':');
            // Only double lines hold a point after the colon.
            if (lines[n].find('.', colon) != std::string::npos) room[n] = static_cast<int>(255 - (colon + 1) - 33 - 1);
        }
        // The file with the value of line n replaced by value(n), or kept where that is empty.
        const auto file_with = [&](const std::function<std::string(size_t)>& value) {
            std::string text = lines[0] + '\n';
            for (size_t n = 1; n < lines.size(); ++n) {
                // The tab line is never replaced.
                const std::string v = n + 1 < lines.size() ? value(n) : std::string();
                // Keeps the key and its colon and puts the new value after them.
                text += (v.empty() ? lines[n] : lines[n].substr(0, lines[n].find(':') + 1) + v) + '\n';
            }
            return text;
        };
        settings_rec before{};
        // Doubles preset to 12345 so a kept field is told from one read.
        for (double* x : fields_of(before, link).reals) *x = kept_value;

        // Every field at once at an edge that loads: each double as the text gives it, each integer cut to its
        // width or saturated, and all of it saved and read back unchanged.
        struct edge { const char* name; std::function<std::string(int)> real; const char* integer; };
        // "5e" + (r - 1) has exactly r integer digits, and "-5e" + (r - 2) fills the same r
        // characters with a sign: for room 209, 5e208 and -5e207. The 17 digits of
        // -1.2345678901234567e-16 end at the 32nd decimal.
        const edge loading[] = {
            {"largest fitting doubles, largest integers", [](int r) { return "5e" + std::to_string(r - 1); },
             "2147483647"},
            {"most negative fitting doubles, smallest integers", [](int r) { return "-5e" + std::to_string(r - 2); },
             "-2147483648"},
            {"17 digits within the 32 decimals, 16 bits cut", [](int) { return "-1.2345678901234567e-16"; }, "70000"},
            {"negative zero, saturated", [](int) { return "-0"; }, "99999999999"},
            {"underflow to zero, no number", [](int) { return "1e-400"; }, "abc"},
        };
        for (const edge& e : loading) {
            SCOPED_TRACE(testing::Message() << "link " << link << ", " << e.name);
            load_outcome o = load_and_round_trip(
                dir, file_with([&](size_t n) { return room[n] < 0 ? std::string(e.integer) : e.real(room[n]); }), link,
                before);
            ASSERT_EQ(o.result, 0);
            // reals are in file order, so k walks them alongside the double lines.
            const std::vector<double*> reals = fields_of(o.rec, link).reals;
            size_t k = 0;
            for (size_t n = 1; n + 1 < lines.size(); ++n) {
                if (room[n] < 0) continue;
                // Each accepted double must equal what strtod gives for its text.
                EXPECT_EQ(*reals[k++], std::strtod(e.real(room[n]).c_str(), nullptr)) << lines[n];
            }
        }

        // Every double on its own one step beyond its edges, and beyond a double's range or precision: 3, with
        // that field kept.
        const char* refused[] = {"1.2345678901234567e-17", "4.9e-324", "1e400", "1.7976931348623157e308"};
        // k counts double lines and picks the matching field in reals.
        size_t k = 0;
        for (size_t changed = 1; changed + 1 < lines.size(); ++changed) {
            if (room[changed] < 0) continue;
            // 5e(room) has one integer digit too many and -5e(room - 1) one character too many;
            // the third text cycles through the refused values.
            for (const std::string& text : {"5e" + std::to_string(room[changed]),
                                            "-5e" + std::to_string(room[changed] - 1),
                                            std::string(refused[k % std::size(refused)])}) {
                SCOPED_TRACE(testing::Message() << "link " << link << ", line " << changed + 1 << " " << text);
                load_outcome o = load_text(
                    dir, file_with([&](size_t n) { return n == changed ? text : std::string(); }), link, before);
                EXPECT_EQ(o.result, 3);
                EXPECT_EQ(*fields_of(o.rec, link).reals[k], kept_value);
            }
            ++k;
        }
        // room marked exactly the double lines of the link.
        EXPECT_EQ(k, fields_of(before, link).reals.size());
    }
}

}  // namespace

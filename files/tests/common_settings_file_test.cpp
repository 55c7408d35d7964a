/*
 * Checks the writer and the reader of the common settings file against each other and against
 * fixed texts. The file is a magic first line followed by six key:value lines in a fixed order: IP
 * address, host name, output, addressing, link, folder. Each test writes a file into a fresh
 * test_folder, either through save_Common_Config or as raw text through load_text. It then reads
 * the file back through load, whose outputs start as markers so a test can tell which ones the
 * reader filled. The word codes seen here are output 1 Local PC and 2 Remote Instrument,
 * addressing 1 IP and 2 HOSTNAME, and link 0 DOWNLINK and 1 UPLINK.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "quimbel.h"
#include "test_folder.h"

namespace {

using files_test::read_file;
using files_test::test_folder;
using files_test::write_file;

// The reader returns 4 when the first line differs from this, LF included; a CR before the LF is
// accepted, as the CR LF row of ReaderResults shows.
constexpr const char* magic = "3GPP_TORVEX_Common_Configuration_File\n";

// The reader's outputs, primed with markers that show which ones it wrote.
struct common_out {
    char host[256];
    char ip[256];
    char folder[256];
    // -9 lies outside every range the writer accepts for the three codes, so a field still at -9
    // after load was never written by the reader.
    int16_t output = -9, addressing = -9, link = -9;
    // Stays -1 only until load stores the reader's return value.
    int32_t result = -1;
    common_out() {
        std::strcpy(host, "untouched host");
        std::strcpy(ip, "untouched ip");
        std::strcpy(folder, "untouched folder");
    }
};

// Passes the three buffers and the addresses of the three code fields, so anything the reader
// leaves alone keeps its marker from the constructor.
common_out load(const std::string& path) {
    common_out o;
    o.result = load_Common_Config(path.c_str(), o.host, o.ip, &o.output, &o.addressing, &o.link, o.folder);
    return o;
}

// Every call overwrites the same in.cmn, so all rows of a table can share one folder.
common_out load_text(const test_folder& dir, const std::string& text) {
    write_file(dir.file("in.cmn"), text);
    return load(dir.file("in.cmn"));
}

TEST(CommonSettingsFile, WritesSevenLinesAndReadsThemBack) {
    test_folder dir;
    ASSERT_EQ(save_Common_Config(dir.file("default.cmn").c_str(), "instrument-7", "192.168.0.10", 1, 2, 1,
                                 "C:\\data"),
              0);
    // The bytes must match exactly: seven LF-ended lines, the IP address before the host name
    // although the call takes the host first, and the codes 1, 2, 1 spelled as words.
    EXPECT_EQ(read_file(dir.file("default.cmn")), std::string(magic) +
                                                      "IP Address:192.168.0.10\n"
                                                      "Host Name:instrument-7\n"
                                                      "Output:Local PC\n"
                                                      "IP_HOSTNAME:HOSTNAME\n"
                                                      "ACTIVE_LINK:UPLINK\n"
                                                      "CURRENT_PATH:C:\\data\n");
    const common_out o = load(dir.file("default.cmn"));
    EXPECT_EQ(o.result, 0);
    EXPECT_STREQ(o.host, "instrument-7");
    EXPECT_STREQ(o.ip, "192.168.0.10");
    EXPECT_EQ(o.output, 1);
    EXPECT_EQ(o.addressing, 2);
    EXPECT_EQ(o.link, 1);
    EXPECT_STREQ(o.folder, "C:\\data");  // split at the first colon only

    // An empty host and an empty IP address come back as empty strings, and a folder with a blank
    // survives whole; the codes 2, 1, 0 cover the other word of each pair.
    ASSERT_EQ(save_Common_Config(dir.file("b.cmn").c_str(), "", "", 2, 1, 0, "/home/user/wave forms"), 0);
    const common_out b = load(dir.file("b.cmn"));
    EXPECT_EQ(b.result, 0);
    EXPECT_STREQ(b.host, "");
    EXPECT_EQ(b.output, 2);
    EXPECT_EQ(b.addressing, 1);
    EXPECT_EQ(b.link, 0);
    EXPECT_STREQ(b.folder, "/home/user/wave forms");
}

TEST(CommonSettingsFile, WriterStopsAtTheFirstCodeOutOfRange) {
    struct row { int16_t output, addressing, link; size_t lines; };
    // The rows give the valid ranges: output 1 to 2, addressing 1 to 2, link 0 to 1. A code out of
    // range returns 3 and keeps the lines already written. A bad output stops after the host line
    // (3 lines), a bad addressing after the output line (4), and a bad link after the addressing
    // line (5).
    const row rows[] = {{3, 1, 0, 3}, {0, 1, 0, 3}, {1, 0, 0, 4}, {2, 3, 1, 4}, {1, 1, 2, 5}, {1, 2, -1, 5}};
    test_folder dir;
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.output << " " << r.addressing << " " << r.link);
        ASSERT_EQ(save_Common_Config(dir.file("c.cmn").c_str(), "h", "1.2.3.4", r.output, r.addressing, r.link, "f"),
                  3);
        const std::string text = read_file(dir.file("c.cmn"));
        // Counting the LFs and checking the last byte together show that no half-written line
        // follows the last complete one.
        EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')), r.lines);
        EXPECT_EQ(text.back(), '\n');
    }
    // Reading the three-line file back delivers the address and the name, then fails.
    ASSERT_EQ(save_Common_Config(dir.file("c.cmn").c_str(), "h", "1.2.3.4", 3, 1, 0, "f"), 3);
    // The reader stops at the missing output line with 3, after filling the IP address and host
    // name but before writing any code.
    const common_out o = load(dir.file("c.cmn"));
    EXPECT_EQ(o.result, 3);
    EXPECT_STREQ(o.ip, "1.2.3.4");
    EXPECT_STREQ(o.host, "h");
    EXPECT_EQ(o.output, -9);
}

// All rows share head, so the IP address and host name are delivered even when the result is 3;
// only the three codes and the folder vary.
TEST(CommonSettingsFile, ReaderResults) {
    const std::string head = std::string(magic) + "IP Address:10.1.2.3\nHost Name: spaced\n";
    struct row {
        const char* name;
        std::string text;
        int32_t result;
        int16_t output, addressing, link;
        const char* folder;
    };
    // The rows trace the reader's rules. A file that ends after the addressing line, or whose link
    // line has no colon, succeeds with link 0 and no folder. Once a link word is read, a folder
    // line must follow. Words are compared case by case and each needs its colon. Keys are not
    // compared, and a CR before an LF is dropped.
    const row rows[] = {
        {"complete", head + "Output:Remote Instrument\nIP_HOSTNAME:IP\nACTIVE_LINK:DOWNLINK\nCURRENT_PATH:/w\n", 0, 2,
         1, 0, "/w"},
        {"five lines", head + "Output:Local PC\nIP_HOSTNAME:IP\n", 0, 1, 1, 0, "untouched folder"},
        {"link line without colon", head + "Output:Local PC\nIP_HOSTNAME:IP\nACTIVE_LINK\n", 0, 1, 1, 0,
         "untouched folder"},
        {"six lines", head + "Output:Local PC\nIP_HOSTNAME:HOSTNAME\nACTIVE_LINK:UPLINK\n", 3, 1, 2, 1,
         "untouched folder"},
        {"last line without LF", head + "Output:Local PC\nIP_HOSTNAME:IP\nACTIVE_LINK:UPLINK\nCURRENT_PATH:/data",
         0, 1, 1, 1, "/dat"},
        {"CR LF line ends", std::string("3GPP_TORVEX_Common_Configuration_File\r\nIP Address:10.1.2.3\r\n"
                                        "Host Name: spaced\r\nOutput:Local PC\r\nIP_HOSTNAME:IP\r\n"
                                        "ACTIVE_LINK:UPLINK\r\nCURRENT_PATH:/w\r\n"),
         0, 1, 1, 1, "/w"},
        {"unknown output word", head + "Output:local pc\n", 3, -9, -9, -9, "untouched folder"},
        {"output without colon", head + "Output Local PC\n", 3, -9, -9, -9, "untouched folder"},
        {"unknown addressing word", head + "Output:Local PC\nIP_HOSTNAME:DNS\n", 3, 1, -9, -9, "untouched folder"},
        {"missing addressing", head + "Output:Local PC\n", 3, 1, -9, -9, "untouched folder"},
        {"unknown link word", head + "Output:Local PC\nIP_HOSTNAME:IP\nACTIVE_LINK:BOTH\n", 3, 1, 1, -9,
         "untouched folder"},
        // A link line longer than a piece is no missing link line, whatever its first piece holds.
        {"link line of 300 characters without colon",
         head + "Output:Local PC\nIP_HOSTNAME:IP\n" + std::string(300, 'A') + "\nCURRENT_PATH:/w\n", 3, 1, 1, -9,
         "untouched folder"},
        {"link line with its colon beyond the first piece",
         head + "Output:Local PC\nIP_HOSTNAME:IP\nACTIVE_LINK" + std::string(300, ' ') + ":UPLINK\nCURRENT_PATH:/w\n",
         3, 1, 1, -9, "untouched folder"},
        {"keys are not compared", std::string(magic) + "a:10.1.2.3\nb: spaced\nc:Local PC\nd:IP\ne:UPLINK\nf:/x\n", 0,
         1, 1, 1, "/x"},
    };
    test_folder dir;
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const common_out o = load_text(dir, r.text);
        EXPECT_EQ(o.result, r.result);
        EXPECT_STREQ(o.ip, "10.1.2.3");
        EXPECT_STREQ(o.host, " spaced");  // the blank after the colon is kept
        EXPECT_EQ(o.output, r.output);
        EXPECT_EQ(o.addressing, r.addressing);
        EXPECT_EQ(o.link, r.link);
        EXPECT_STREQ(o.folder, r.folder);
    }
}

// Failures of the file as a whole give 1 for an empty file and 4 for a first line that is not the
// magic line. They give 3 when the magic line is there but the data lines run out, and 5 when the
// path cannot be read as a settings file.
TEST(CommonSettingsFile, FileLevelFailures) {
    test_folder dir;
    struct row { const char* name; std::string text; int32_t result; };
    const row rows[] = {
        {"empty file", "", 1},
        {"wrong magic", "3GPP_TORVEX_Common_Configuration_Filx\nIP Address:1\n", 4},
        {"magic without LF", "3GPP_TORVEX_Common_Configuration_File", 4},
        {"magic only", magic, 3},
        {"host line missing", std::string(magic) + "IP Address:1.1.1.1\n", 3},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(load_text(dir, r.text).result, r.result);
    }
    // A missing file and a folder both give 5.
    EXPECT_EQ(load(dir.file("missing.cmn")).result, 5);
    EXPECT_EQ(load(dir.path()).result, 5);
    // Neither a pipe nor a device is a settings file: refused at once, never waited on.
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0666), 0);
    for (const std::string& input : {dir.file("pipe"), std::string("/dev/null"), std::string("/dev/zero")}) {
        SCOPED_TRACE(input);
        EXPECT_EXIT(
            {
                alarm(10);
                _exit(load(input).result);
            },
            testing::ExitedWithCode(5), "");
    }
}

TEST(CommonSettingsFile, WriterRefusesWhatItsReaderWouldNotGiveBack) {
    // A line, LF included, fits the reader's 255-character piece: 243 characters for the IP address, 244 for
    // the host name, 241 for the folder. A value that would not come back whole refuses the file with 6 and
    // leaves the old one as it was.
    struct row { const char* name; std::string ip, host, folder; int32_t result; };
    const std::string dns_name = std::string(63, 'a') + "." + std::string(63, 'b') + "." + std::string(63, 'c') + "." +
                                 std::string(61, 'd');  // 253 characters, the longest DNS name
    // The longest DNS name, at 253 characters, exceeds the 244 allowed for a host name, so a legal
    // DNS name can still be refused. Apart from length, an LF or CR anywhere in a value also
    // refuses the file.
    const row rows[] = {
        {"longest IP address text", std::string(243, '1'), "h", "f", 0},
        {"longest host name", "i", std::string(244, 'h'), "f", 0},
        {"longest folder", "i", "h", "/" + std::string(240, 'f'), 0},
        {"empty values", "", "", "", 0},
        {"IP address text one longer", std::string(244, '1'), "h", "f", 6},
        {"host name one longer", "i", std::string(245, 'h'), "f", 6},
        {"longest DNS name", "i", dns_name, "f", 6},
        {"folder one longer", "i", "h", "/" + std::string(241, 'f'), 6},
        {"folder of 300 characters", "i", "h", std::string(300, 'f'), 6},
        {"host name with a line end", "i", "in\nstrument", "f", 6},
        {"folder ending in CR", "i", "h", "/data\r", 6},
        {"IP address text with a CR", "10.0\r.0.1", "h", "f", 6},
    };
    test_folder dir;
    const std::string path = dir.file("default.cmn");
    // Rewritten before each row, so each refused save is checked against these exact bytes.
    const std::string old_file = std::string(magic) + "IP Address:1.2.3.4\nHost Name:old\n";
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        write_file(path, old_file);
        // The codes 2, 2, 1 are all in range, so only the text values decide between 0 and 6.
        ASSERT_EQ(save_Common_Config(path.c_str(), r.host.c_str(), r.ip.c_str(), 2, 2, 1, r.folder.c_str()), r.result);
        if (r.result != 0) {
            EXPECT_EQ(read_file(path), old_file);
            continue;
        }
        const std::string first = read_file(path);
        const common_out o = load(path);
        ASSERT_EQ(o.result, 0);
        EXPECT_EQ(o.ip, r.ip);
        EXPECT_EQ(o.host, r.host);
        EXPECT_EQ(o.folder, r.folder);
        EXPECT_EQ(o.link, 1);
        // What was read saves to the same bytes.
        ASSERT_EQ(save_Common_Config(path.c_str(), o.host, o.ip, o.output, o.addressing, o.link, o.folder), 0);
        EXPECT_EQ(read_file(path), first);
    }
    // Neither accepted nor refused saves leave any other file behind in the folder.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"default.cmn"});
}

TEST(CommonSettingsFile, ReaderRefusesEveryTextValueTheWriterRefuses)
{
    // Files made by hand, as an editor or another tool leaves them. A text value the writer would refuse reads as
    // bad data (3) and is not delivered; one the reader delivers saves again. A key in the file is not compared,
    // so a short one leaves more room on the line than the writer's own key gives the value.
    enum position { ip, host, folder };
    struct row {
        const char* name;
        position at;
        std::string key, value, line_end;
        bool refused;
    };
    // The limits apply to the value, not to the line. Under the key h:, a 244-character host name
    // is delivered and 245 is refused. On a CR LF folder line the CR does not count: 13 + 241 + 2
    // bytes read back, while 242 characters are refused.
    const row rows[] = {
        {"host name with a lone CR", host, "Host Name:", "in\rstrument", "\n", true},
        {"host name ending in CR before a CR LF line end", host, "Host Name:", "instrument\r", "\r\n", true},
        {"IP address text with a lone CR", ip, "IP Address:", "10.0\r.0.1", "\n", true},
        {"folder with a lone CR", folder, "CURRENT_PATH:", "/da\rta", "\n", true},
        {"folder ending in CR on a last line without LF", folder, "CURRENT_PATH:", "/data\r", "x", true},
        {"host name of 245 characters under a short key", host, "h:", std::string(245, 'h'), "\n", true},
        {"IP address text of 244 characters under a short key", ip, "i:", std::string(244, '1'), "\n", true},
        {"folder of 242 characters under a short key", folder, "p:", std::string(242, 'f'), "\n", true},
        // Lines longer than a piece: the first piece alone would give the value cut short, and the rest of the
        // line would be read as the next line.
        {"folder of 241 characters", folder, "CURRENT_PATH:", "/" + std::string(240, 'f'), "\n", false},
        {"folder of 241 characters on a CR LF line", folder, "CURRENT_PATH:", std::string(241, 'f'), "\r\n", false},
        {"folder of 242 characters", folder, "CURRENT_PATH:", "/" + std::string(241, 'f'), "\n", true},
        {"folder of 242 characters on a CR LF line", folder, "CURRENT_PATH:", std::string(242, 'f'), "\r\n", true},
        {"folder of 300 characters", folder, "CURRENT_PATH:", std::string(300, 'f'), "\n", true},
        {"folder of 600 characters", folder, "CURRENT_PATH:", std::string(600, 'f'), "\n", true},
        {"IP address text of 244 characters", ip, "IP Address:", std::string(244, '1'), "\n", true},
        {"host name of 245 characters", host, "Host Name:", std::string(245, 'h'), "\n", true},
        {"host name of 300 characters", host, "Host Name:", std::string(300, 'h'), "\n", true},
        {"host name of 244 characters under a short key", host, "h:", std::string(244, 'h'), "\n", false},
        {"host name with blanks and a tab", host, "Host Name:", " in\tst ", "\n", false},
        {"host name on a CR LF line", host, "Host Name:", "instrument", "\r\n", false},
    };
    test_folder dir;
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Builds one data line: the row's own position gets its key, value and line end, and every
        // other position gets the standard key, a fixed value and LF. The folder line is last, so
        // a line end of x leaves the file without a final LF. As the last-line-without-LF row of
        // ReaderResults shows, the reader then drops the final character, the x, and sees /data
        // followed by CR.
        const auto line = [&](position p, const char* key, const char* value) {
            return p == r.at ? r.key + r.value + r.line_end : std::string(key) + value + "\n";
        };
        const common_out o = load_text(
            dir, std::string(magic) + line(ip, "IP Address:", "10.1.2.3") + line(host, "Host Name:", "h") +
                     "Output:Local PC\nIP_HOSTNAME:IP\nACTIVE_LINK:UPLINK\n" + line(folder, "CURRENT_PATH:", "/f"));
        // Ordered as the position enumerators, so delivered[r.at] is the value under test.
        const char* delivered[] = {o.ip, o.host, o.folder};
        const std::string ip_value = r.at == ip ? r.value : "10.1.2.3";
        const std::string host_value = r.at == host ? r.value : "h";
        const std::string folder_value = r.at == folder ? r.value : "/f";
        // The writer gets the same three values, so its verdict can be set against the reader's.
        const int32_t written = save_Common_Config(dir.file("out.cmn").c_str(), host_value.c_str(), ip_value.c_str(), 1,
                                                   1, 1, folder_value.c_str());
        if (r.refused) {
            EXPECT_EQ(o.result, 3);
            // rfind at position 0 tests for a prefix: the buffer still holds its marker.
            EXPECT_EQ(std::string(delivered[r.at]).rfind("untouched", 0), 0u) << "nothing is delivered";
            EXPECT_EQ(written, 6) << "the writer refuses the same value";
            continue;
        }
        ASSERT_EQ(o.result, 0);
        EXPECT_EQ(delivered[r.at], r.value);
        EXPECT_EQ(written, 0);
        // Values the reader delivered, fed back with the codes it read, must be accepted by the
        // writer.
        EXPECT_EQ(
            save_Common_Config(dir.file("out.cmn").c_str(), o.host, o.ip, o.output, o.addressing, o.link, o.folder), 0)
            << "what was read saves again";
    }
}

}  // namespace

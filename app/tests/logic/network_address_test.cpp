// The octet commits, the dotted address, the cut of the look-ups' texts and the instrument's share path.
#include "logic/network_address.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/instrument_share.h"

namespace app {
namespace {

TEST(network_address, octet_commits_round_half_to_even_clamp_to_0_255_and_keep_the_stored_octet_for_non_numbers)
{
    struct row {
        const char* text;
        std::int16_t expected;
    };
    // Stored octet 42.
    const row rows[] = {
        {"300", 255}, {"-5", 0},    {"abc", 42}, {"12.5", 12}, {"13.5", 14}, {"", 42},    {" 7 ", 7},
        {"255", 255}, {"256", 255}, {"0", 0},    {"1e2", 100}, {"12.", 12},  {"1,5", 42}, {"-0.4", 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        // Apart from surrounding blanks, the text must be a single number, unlike ip_octets_of. So
        // "1,5" keeps the stored 42, while "1e2" and "12." read as 100 and 12. Values round half
        // to even and clamp to 0..255.
        EXPECT_EQ(commit_octet(r.text, 42), r.expected);
    }
}

TEST(network_address, dotted_address_has_no_leading_zeros_and_only_all_zero_octets_are_unspecified)
{
    EXPECT_EQ(dotted_address({10, 0, 0, 7}), "10.0.0.7");
    EXPECT_EQ(dotted_address({192, 168, 1, 255}), "192.168.1.255");
    EXPECT_EQ(dotted_address({0, 0, 0, 0}), "0.0.0.0");
    EXPECT_TRUE(is_unspecified_address({0, 0, 0, 0}));
    EXPECT_FALSE(is_unspecified_address({0, 0, 0, 1}));
    EXPECT_FALSE(is_unspecified_address({255, 0, 0, 0}));
}

TEST(network_address, TrimNull_cuts_at_the_first_zero_character)
{
    // The string is built with an explicit length so it really holds bytes after the embedded
    // zero; a bare literal would stop at the zero.
    EXPECT_EQ(TrimNull(std::string("host\0rest", 9)), "host");
    EXPECT_EQ(TrimNull(std::string("\0x", 2)), "");
    EXPECT_EQ(TrimNull("no zero"), "no zero");
    EXPECT_EQ(TrimNull(""), "");
}

TEST(instrument_share, share_path_round_trip_and_refusals)
{
    // The share path is the UNC form \\server\waveform, with each backslash doubled in the
    // literal.
    EXPECT_EQ(waveform_share_path("10.0.0.7"), "\\\\10.0.0.7\\waveform");
    const auto parsed = parse_share_path(waveform_share_path("Q4920-lab"));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->server, "Q4920-lab");
    EXPECT_EQ(parsed->share, "waveform");
    // The parsed parts are rejoined with forward slashes, the form in which mount sources are
    // written.
    EXPECT_EQ(mount_source_of(*parsed), "//Q4920-lab/waveform");

    // Typed host names end up in the path: none of these may name a share.
    const char* refused[] = {"",
                             "\\\\",
                             "\\\\host",
                             "\\\\host\\",
                             "\\\\\\waveform",
                             "\\\\a\\b\\waveform",
                             "\\\\a/b\\waveform",
                             "\\\\..\\waveform\\..",
                             "\\\\ \\waveform",
                             "//host/waveform",
                             "\\host\\waveform"};
    // The refused paths cover a missing or empty server or share, a server that is blank, holds a
    // slash or is "..", more than two parts, and prefixes other than exactly two backslashes.
    for (const char* path : refused) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(parse_share_path(path).has_value());
    }
}

TEST(instrument_share, mount_table_finds_the_share_itself_among_smb_mounts_without_regard_to_case)
{
    const share_name share{"Instrument", "waveform"};
    struct row {
        const char* why;
        const char* table;
        const char* expected;  // nullptr: not found
    };
    const row rows[] = {
        {"cifs mount", "//instrument/waveform /mnt/q cifs rw 0 0\n", "/mnt/q"},
        {"names in other case", "//INSTRUMENT/WaveForm /mnt/q cifs rw 0 0\n", "/mnt/q"},
        {"smb3 type and trailing slash", "//instrument/waveform/ /mnt/q smb3 rw 0 0\n", "/mnt/q"},
        {"blank in the mount point", "//instrument/waveform /mnt/my\\040share cifs rw 0 0\n", "/mnt/my share"},
        {"tab separated, no line end", "//instrument/waveform\t/mnt/q\tcifs\trw\t0\t0", "/mnt/q"},
        {"the later of two mounts", "//instrument/waveform /a cifs rw 0 0\n//instrument/waveform /b cifs rw 0 0\n",
         "/b"},
        {"not an SMB file system", "//instrument/waveform /mnt/q nfs rw 0 0\n", nullptr},
        {"a folder inside the share", "//instrument/waveform/sub /mnt/q cifs rw 0 0\n", nullptr},
        {"another share", "//instrument/data /mnt/q cifs rw 0 0\n", nullptr},
        {"another server", "//instrument2/waveform /mnt/q cifs rw 0 0\n", nullptr},
        {"short line", "//instrument/waveform /mnt/q\n", nullptr},
        {"empty table", "", nullptr},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        // Lines split on blanks or tabs into source, mount point and type. Only cifs and smb3
        // mounts of exactly //server/share match, names compare without case and a trailing slash
        // is dropped. \040 decodes to a blank, a later match replaces an earlier one, and a line
        // with only source and mount point is skipped.
        const auto found = mount_point_in_table(r.table, share);
        if (r.expected == nullptr) {
            // The streamed message is evaluated only when the expectation fails, which is exactly
            // when found holds a mount point to print.
            EXPECT_FALSE(found.has_value()) << *found;
        } else {
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(*found, r.expected);
        }
    }
}

TEST(instrument_share, gvfs_entry_matches_server_and_share_in_any_order_and_case)
{
    const share_name share{"10.0.0.7", "Waveform"};
    EXPECT_EQ(gvfs_entry_for({"smb-share:server=10.0.0.7,share=waveform"}, share),
              "smb-share:server=10.0.0.7,share=waveform");
    EXPECT_EQ(gvfs_entry_for({"sftp:host=x", "smb-share:domain=LAB,share=WAVEFORM,server=10.0.0.7,user=bob"}, share),
              "smb-share:domain=LAB,share=WAVEFORM,server=10.0.0.7,user=bob");
    EXPECT_FALSE(gvfs_entry_for({"smb-share:server=10.0.0.70,share=waveform"}, share).has_value());
    EXPECT_FALSE(gvfs_entry_for({"smb-share:server=10.0.0.7,share=data"}, share).has_value());
    // An "smb-server:" entry is not a share mount, even when its keys match.
    EXPECT_FALSE(gvfs_entry_for({"smb-server:server=10.0.0.7,share=waveform"}, share).has_value());
    EXPECT_FALSE(gvfs_entry_for({}, share).has_value());
}

// The share mounted under another name of its server: found by share name, named as mounted, never the share
// itself nor a mount that is no mount of a waveform share.
TEST(instrument_share, a_share_of_the_same_name_from_another_server_is_found_as_mounted)
{
    const share_name addressed{"q4920", "waveform"};
    struct row {
        const char* why;
        const char* table;
        std::vector<std::string> gvfs;
        std::vector<std::string> found;  // "server/share folder", as mounted
    };
    const row rows[] = {
        {"mounted by IP address", "//192.168.1.20/waveform /mnt/q cifs rw 0 0\n", {}, {"192.168.1.20/waveform /mnt/q"}},
        {"gvfs entry by IP address",
         "",
         {"smb-share:server=192.168.1.20,share=waveform"},
         {"192.168.1.20/waveform smb-share:server=192.168.1.20,share=waveform"}},
        {"share name in other case, blank in the mount point",
         "//10.0.0.7/WaveForm/ /mnt/my\\040share smb3 rw 0 0\n",
         {"smb-share:user=lab,share=WAVEFORM,server=q4920.lab"},
         {"10.0.0.7/WaveForm /mnt/my share", "q4920.lab/WAVEFORM smb-share:user=lab,share=WAVEFORM,server=q4920.lab"}},
        {"every such mount, in order",
         "//a/waveform /1 cifs rw 0 0\n//b/waveform /2 cifs rw 0 0\n",
         {},
         {"a/waveform /1", "b/waveform /2"}},
        {"the addressed server itself, in any case",
         "//Q4920/waveform /mnt/q cifs rw 0 0\n",
         {"smb-share:server=q4920,share=waveform"},
         {}},
        {"another share of another server",
         "//192.168.1.20/data /mnt/q cifs rw 0 0\n",
         {"smb-share:server=192.168.1.20,share=data"},
         {}},
        {"a folder inside the share", "//192.168.1.20/waveform/sub /mnt/q cifs rw 0 0\n", {}, {}},
        {"not an SMB file system", "//192.168.1.20/waveform /mnt/q nfs rw 0 0\n", {}, {}},
        {"not a gvfs SMB share, or no server named",
         "",
         {"smb-server:server=192.168.1.20,share=waveform", "smb-share:share=waveform"},
         {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        // Both lookups report every mount of a share with the addressed share name on a server
        // whose name differs, in any case. Server and share are kept as written (case kept,
        // trailing slash dropped), with the decoded mount point or the gvfs entry itself as the
        // folder.
        std::vector<share_mount> found = mounts_from_other_servers_in_table(r.table, addressed);
        // Table mounts come first and gvfs entries after them, so each expected list follows that
        // order.
        for (share_mount& m : gvfs_entries_from_other_servers(r.gvfs, addressed)) found.push_back(m);
        std::vector<std::string> seen;
        for (const share_mount& m : found) seen.push_back(m.mounted.server + "/" + m.mounted.share + " " + m.folder);
        // The addressed server in any case, other share names, folders inside a share, non-SMB
        // types, smb-server entries and entries without a server all yield nothing.
        EXPECT_EQ(seen, r.found);
    }
}

}  // namespace
}  // namespace app

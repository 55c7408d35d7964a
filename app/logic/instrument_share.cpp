// The share path of the instrument's waveform folder and its look-up among mounted file systems.
#include "logic/instrument_share.h"

#include <algorithm>
#include <cctype>

namespace app {

namespace {

// Case is folded byte by byte with tolower, so only single-byte letters match regardless of case.
// Texts of different lengths never match.
bool same_ignoring_case(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// An empty text counts as blank-only, since all_of holds on an empty range. is_plain_part tests
// emptiness on its own.
bool is_blank_only(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// A part of a share path: not empty, not blanks alone, no separator of either kind.
bool is_plain_part(std::string_view part)
{
    // Refusing '/', '\\' and zero bytes keeps each name a single path part when mount_source_of
    // joins it into "//server/share".
    return !part.empty() && !is_blank_only(part) && part.find('/') == std::string_view::npos &&
           part.find('\\') == std::string_view::npos && part.find('\0') == std::string_view::npos;
}

// Undoes the octal escapes of a mount table field ("\040" blank, "\011" tab, "\012" line end, "\134" backslash).
std::string unescape_field(std::string_view field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // i + 3 < size holds exactly when the three characters at i+1..i+3 exist, so an escape
        // that ends the field is still decoded.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string_view digits = field.substr(i + 1, 3);
            if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
                // The three octal digits become one byte: "\040" gives 0*64 + 4*8 + 0 = 32, a
                // blank.
                out += static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0'));
                // Together with the loop's ++i, this steps past all four characters of the escape.
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

// Empty parts are kept: "a,,b" gives "a", "", "b", a trailing separator gives a trailing empty
// part, and an empty text gives one empty part. This lets callers count parts exactly.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

// The blank-separated fields of one mount table line.
std::vector<std::string_view> fields_of(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    // Runs of blanks and tabs separate fields, and an empty field is never produced. Trailing
    // blanks end the loop without a push.
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

bool is_smb_type(std::string_view type)
{
    return type == "cifs" || type == "smb3" || type == "smbfs";
}

// Every mount of a share itself (not of a folder inside it) by the SMB client in a mount table, with its
// mount point, in table order.
std::vector<share_mount> smb_share_mounts(std::string_view mount_table)
{
    std::vector<share_mount> mounts;
    // Each line is judged alone. Empty lines and lines with fewer than three fields or a non-SMB
    // type are skipped.
    for (const std::string_view line : split(mount_table, '\n')) {
        const std::vector<std::string_view> fields = fields_of(line);
        if (fields.size() < 3 || !is_smb_type(fields[2])) continue;
        std::string source = unescape_field(fields[0]);
        // One trailing '/' is dropped, but never from a bare "//", so "//srv/wave/" matches like
        // "//srv/wave".
        if (source.size() > 2 && source.back() == '/') source.pop_back();
        if (source.substr(0, 2) != "//") continue;
        const std::vector<std::string_view> parts = split(std::string_view(source).substr(2), '/');
        // Exactly two parts after "//" means a server and a share with no folder. "//srv/wave/sub"
        // gives three parts and is skipped, and so does "//srv//wave".
        if (parts.size() != 2) continue;
        // The mount point is unescaped as well, so a folder whose name holds a blank comes back
        // with a real blank.
        mounts.push_back({{std::string(parts[0]), std::string(parts[1])}, unescape_field(fields[1])});
    }
    return mounts;
}

// The share a gvfs entry mounts: "smb-share:" followed by comma-separated key=value pairs in any order, among them
// server= and share=.
std::optional<share_name> gvfs_share_of(std::string_view entry)
{
    constexpr std::string_view prefix = "smb-share:";
    if (entry.substr(0, prefix.size()) != prefix) return std::nullopt;
    std::optional<std::string_view> server;
    std::optional<std::string_view> share;
    // Pairs without '=' are skipped, and a key given twice keeps its last value. Values are taken
    // as written, with no unescaping.
    for (const std::string_view pair : split(entry.substr(prefix.size()), ',')) {
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = pair.substr(0, equals);
        if (key == "server") server = pair.substr(equals + 1);
        if (key == "share") share = pair.substr(equals + 1);
    }
    // Both server= and share= are needed. An entry naming only one of them gives nothing.
    if (!server || !share) return std::nullopt;
    return share_name{std::string(*server), std::string(*share)};
}

bool same_share(const share_name& a, const share_name& b)
{
    return same_ignoring_case(a.server, b.server) && same_ignoring_case(a.share, b.share);
}

bool same_share_from_another_server(const share_name& mounted, const share_name& wanted)
{
    // The share names must match and the server names must differ, both compared as text without
    // regard to case.
    return same_ignoring_case(mounted.share, wanted.share) && !same_ignoring_case(mounted.server, wanted.server);
}

}  // namespace

std::string waveform_share_path(std::string_view address)
{
    std::string path = "\\\\";
    path += address;
    path += '\\';
    path += waveform_share_name;
    return path;
}

std::optional<share_name> parse_share_path(std::string_view path)
{
    // After the two leading backslashes the rest must split into exactly two plain parts.
    // "\\srv\wave\sub" gives three parts and "\\srv\" gives an empty second part, so both are
    // refused.
    if (path.substr(0, 2) != "\\\\") return std::nullopt;
    const std::vector<std::string_view> parts = split(path.substr(2), '\\');
    if (parts.size() != 2 || !is_plain_part(parts[0]) || !is_plain_part(parts[1])) return std::nullopt;
    return share_name{std::string(parts[0]), std::string(parts[1])};
}

std::string mount_source_of(const share_name& share)
{
    return "//" + share.server + "/" + share.share;
}

std::optional<std::string> mount_point_in_table(std::string_view mount_table, const share_name& share)
{
    std::optional<std::string> found;
    for (share_mount& mount : smb_share_mounts(mount_table)) {
        // There is no early return: each later match overwrites found, so the last matching line
        // of the table wins.
        if (same_share(mount.mounted, share)) found = std::move(mount.folder);
    }
    return found;
}

std::optional<std::string> gvfs_entry_for(const std::vector<std::string>& gvfs_entries, const share_name& share)
{
    for (const std::string& entry : gvfs_entries) {
        const std::optional<share_name> mounted = gvfs_share_of(entry);
        // The first matching entry in the given order is returned.
        if (mounted && same_share(*mounted, share)) return entry;
    }
    return std::nullopt;
}

std::vector<share_mount> mounts_from_other_servers_in_table(std::string_view mount_table, const share_name& share)
{
    std::vector<share_mount> mounts = smb_share_mounts(mount_table);
    // Only mounts passing same_share_from_another_server remain, and erase_if keeps them in table
    // order.
    std::erase_if(mounts, [&](const share_mount& m) { return !same_share_from_another_server(m.mounted, share); });
    return mounts;
}

std::vector<share_mount> gvfs_entries_from_other_servers(const std::vector<std::string>& gvfs_entries,
                                                         const share_name& share)
{
    std::vector<share_mount> mounts;
    for (const std::string& entry : gvfs_entries) {
        const std::optional<share_name> mounted = gvfs_share_of(entry);
        // The entry's own name serves as its folder.
        if (mounted && same_share_from_another_server(*mounted, share)) mounts.push_back({*mounted, entry});
    }
    return mounts;
}

}  // namespace app

// The instrument's waveform folder: its share path (two backslashes, the address, "\waveform") and where that
// share is mounted on this computer. The program reaches the share only through a mount made by the system's own
// SMB client: a CIFS/SMB entry of the mount table, or a gvfs mount in the user's runtime folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

inline constexpr std::string_view waveform_share_name = "waveform";

// "\\" + address + "\waveform".
std::string waveform_share_path(std::string_view address);

// A share named by server and share name.
struct share_name {
    std::string server;
    std::string share;
};

// The server and share of a path of the form "\\server\share". Anything else (a missing part, a further
// folder, a '/' or a blank-only part) gives nothing.
std::optional<share_name> parse_share_path(std::string_view path);

// The share in the form the mount table and the mount command use: "//server/share".
std::string mount_source_of(const share_name& share);

// The mount point of the share in a mount table in the format of /proc/self/mounts (source, mount point, type,
// options, ...; blanks and backslashes in fields written as octal escapes such as "\040"). Only file systems of
// the SMB client count (cifs, smb3, smbfs), and only a mount of the share itself ("//server/share", a trailing
// '/' allowed), not of a folder inside it. Server and share names compare without regard to case. The last
// matching line wins, as a later mount hides an earlier one on the same point.
std::optional<std::string> mount_point_in_table(std::string_view mount_table, const share_name& share);

// The entry among the names of gvfs's mount folder (as listed from $XDG_RUNTIME_DIR/gvfs) that mounts the share:
// "smb-share:" followed by comma-separated key=value pairs in any order, among them server= and share=, compared
// without regard to case.
std::optional<std::string> gvfs_entry_for(const std::vector<std::string>& gvfs_entries, const share_name& share);

// A mounted share: its server and share names as written in the mount, and where it is mounted: the mount point
// of a mount table line, or the name of a gvfs entry.
struct share_mount {
    share_name mounted;
    std::string folder;
};

// The SMB mounts of the table (as mount_point_in_table counts them) of a share named like share.share from a server
// named otherwise, in table order. Nothing is resolved: "10.0.0.7" and "q4920" are two names even where one
// stands for the other.
std::vector<share_mount> mounts_from_other_servers_in_table(std::string_view mount_table, const share_name& share);

// The same among the names of gvfs's mount folder (as gvfs_entry_for reads them); folder is the entry's name.
std::vector<share_mount> gvfs_entries_from_other_servers(const std::vector<std::string>& gvfs_entries,
                                                         const share_name& share);

}  // namespace app

// Finding the instrument's share among the mounted file systems.
#include "handlers/instrument_share.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "logic/instrument_share.h"
#include "logic/network_address.h"

namespace app {

namespace {

// A mount table is a few kilobytes; read no more than this of whatever the path names.
constexpr std::size_t mount_table_max_bytes = std::size_t{4} << 20;

std::string read_mount_table(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string text;
    char chunk[4096];
    while (in && text.size() < mount_table_max_bytes) {
        in.read(chunk, sizeof chunk);
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    return text;
}

std::vector<std::string> gvfs_entries(const std::string& runtime_folder)
{
    std::vector<std::string> names;
    if (runtime_folder.empty()) return names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(std::filesystem::path(runtime_folder) / "gvfs", ec), end;
         !ec && it != end; it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    return names;
}

// What a mount folder answers. A folder that is gone is no mount; one that is there but answers with an error
// (gvfs keeps the folder of a share whose server stopped answering, and it then gives input/output errors) is
// a mount that cannot be reached.
struct folder_probe {
    bool usable = false;
    std::string error;  // the error of a folder that cannot be reached; empty otherwise
};

folder_probe probe_folder(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) return {S_ISDIR(status.st_mode), {}};
    if (errno == ENOENT || errno == ENOTDIR) return {};
    return {false, std::strerror(errno)};
}

std::string unresolved_message(const program_state& state)
{
    const std::string address = state.ip_or_host_selector == 1 && !is_unspecified_address(state.ip_octets)
                                    ? dotted_address(state.ip_octets)
                                    : std::string("<instrument address>");
    return "Error: the instrument's address is not resolved, so its waveform folder is not known.\n"
           "Enter the instrument's address under \"Q4920 Network Setting\", press \"Apply\", and mount the share " +
           waveform_share_path(address) + " on this computer. Nothing was written.";
}

// others: the share mounted from a server named otherwise. It is named but not used: the program resolves nothing
// and cannot tell whether the two names stand for the same instrument.
std::string not_mounted_message(const std::string& remote, const std::optional<share_name>& share,
                                const std::vector<share_mount>& others)
{
    std::string text = "Error: the instrument's waveform folder " + remote + " is not mounted on this computer.\n";
    for (const share_mount& other : others) {
        text += "The share " + other.mounted.share + " of the server " + other.mounted.server + " is mounted at " +
                other.folder + ", but the program addresses the instrument as " + share->server +
                " and uses only a share mounted under that name.\n";
    }
    if (share) {
        text += "Mount the share " + mount_source_of(*share) +
                " (with the desktop's file manager, or mount -t cifs) and try again.";
    } else {
        text += "It must be mounted on this computer before waveforms can be saved into it.";
    }
    return text + " Nothing was written.";
}

std::string unreachable_message(const std::string& remote, const std::string& folder, const std::string& error)
{
    return "Error: the instrument's waveform folder " + remote + " is mounted at " + folder +
           ", but the share cannot be reached (" + error +
           ").\nCheck that the instrument is switched on and on the network, and try again. Nothing was written.";
}

}  // namespace

instrument_folder find_instrument_folder(const program_state& state)
{
    const std::string& remote = state.remote_waveform_folder;
    if (remote.empty()) return {{}, unresolved_message(state)};
    const std::optional<share_name> share = parse_share_path(remote);
    if (share) {
        // A mount that answers wins over one that does not; the first one that does not is reported.
        std::string unreachable_folder;
        std::string unreachable_error;
        const auto usable = [&](const std::string& folder) {
            const folder_probe probe = probe_folder(folder);
            if (!probe.error.empty() && unreachable_folder.empty()) {
                unreachable_folder = folder;
                unreachable_error = probe.error;
            }
            return probe.usable;
        };
        const std::string mount_table = read_mount_table(state.mount_table_path);
        const std::optional<std::string> mounted = mount_point_in_table(mount_table, *share);
        if (mounted && usable(*mounted)) return {*mounted, {}};

        std::string runtime = state.runtime_folder;
        if (runtime.empty()) {
            const char* from_environment = std::getenv("XDG_RUNTIME_DIR");
            if (from_environment != nullptr) runtime = from_environment;
        }
        const std::vector<std::string> entries = gvfs_entries(runtime);
        const std::optional<std::string> entry = gvfs_entry_for(entries, *share);
        if (entry) {
            const std::string folder = (std::filesystem::path(runtime) / "gvfs" / *entry).string();
            if (usable(folder)) return {folder, {}};
        }
        if (!unreachable_folder.empty()) {
            return {{}, unreachable_message(remote, unreachable_folder, unreachable_error)};
        }
        std::vector<share_mount> others = mounts_from_other_servers_in_table(mount_table, *share);
        for (share_mount& other : gvfs_entries_from_other_servers(entries, *share)) {
            other.folder = (std::filesystem::path(runtime) / "gvfs" / other.folder).string();
            others.push_back(std::move(other));
        }
        return {{}, not_mounted_message(remote, share, others)};
    }
    return {{}, not_mounted_message(remote, share, {})};
}

}  // namespace app

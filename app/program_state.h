// The window program's state: the settings record, the common settings and window state kept beside it, the
// tester-mode flag, the limit tables and the sample buffers. main() owns the one instance and hands it by
// reference to the main window; every handler reaches it through the window. Tests build their own.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "omsilo.h"
#include "settings_rec.h"

namespace app {

// Leaves new elements uninitialised: the sample buffers are large and their first content does not matter, so
// sizing them costs no pass over their memory.
template <class T>
struct uninitialised_allocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = uninitialised_allocator<U>;
    };
    using std::allocator<T>::allocator;
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

template <class T>
using sample_vector = std::vector<T, uninitialised_allocator<T>>;

struct program_state {
    // Both links' settings, lent to the file library by address for the length of one call.
    ::settings_rec settings_rec{};

    // Common settings (saved in the common settings file) and the window state beside them. The start values
    // are those before the default files are read.
    std::array<int16_t, 4> ip_octets{0, 0, 0, 0};  // the instrument's IPv4 octets, 0 to 255, first octet first
    std::string ip_address;                        // dotted form; "0.0.0.0" when no common file could be read
    std::string host_name;
    int16_t output_destination = 1;      // 1 this computer, 2 the instrument's waveform folder
    int16_t ip_or_host_selector = 1;     // 1 address the instrument by IP address, 2 by host name
    int16_t active_link = 0;             // link shown: 0 downlink, 1 uplink (saved)
    int16_t current_link = 1;            // link being edited: 0 downlink, 1 uplink
    std::string current_path;            // remembered folder of the file dialogs; set to the current folder at load
    std::string remote_waveform_folder;  // the instrument's waveform folder; empty while unresolved
    int16_t dl_active_tab = 0;           // page of Downlink_Tab: 0 general, 1 link settings, 2 system settings
    int16_t ul_active_tab = 0;           // page of Uplink_Tab, same codes
    bool quit_flag = false;              // lets the main window close
    int16_t max_over_sample = 50;        // upper bound of over_sample

    // Where the instrument's share is looked for when "Make AWG File" saves into it: the mount table, and the
    // user's runtime folder, whose gvfs/ holds the desktop's mounts (empty: $XDG_RUNTIME_DIR).
    std::string mount_table_path = "/proc/self/mounts";
    std::string runtime_folder;

    // Tester mode: true once the access code has been confirmed in the password dialog.
    bool LoginSucceeded = false;

    // Limit tables, filled once at start-up; the entry at index k belongs to code k + 1.
    std::array<int16_t, 8> max_code_number_table{};  // largest code number of rate codes 1 to 8 (SF - 1)
    std::array<int32_t, 5> max_seed_table{};         // largest seed of data patterns PN9 to PN23 (2^n - 1)

    // True while a command runs; no second command may start, even when the first lets pending events run.
    bool command_busy = false;

    // Sample buffers, allocated once when the main window loads, at their largest sizes, and kept to exit.
    sample_vector<double> synth_work_area;  // doubles, indices 0 to 0x9FFFFF
    sample_vector<iq_pair> iq_buffer;       // max_over_sample x 153,600 + 1 pairs
    sample_vector<iq_pair> ref_buffer;      // 153,600 + 1 chip-rate pairs
};

}  // namespace app

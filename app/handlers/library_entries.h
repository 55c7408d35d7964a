// Entry points of the synthesis and file libraries, bound by library file name and entry name at their first
// call, from the program's own folder.
#pragma once

#include <string>

#include "omsilo.h"
#include "quimbel.h"
#include "ui/platform.h"

namespace app {

inline constexpr const char* synthesis_library_file = "libomsilo.so";
inline constexpr const char* file_library_file = "libQUIMBEL.so";

// One entry point. get() binds it on the first call that succeeds and then keeps the address; a failed
// binding is tried again at the next call, so a library put in place later is found.
template <class Fn>
class library_entry {
public:
    library_entry(const char* library_file, const char* entry_name) : library_(library_file), entry_(entry_name) {}

    // The entry's address, or null with error describing what could not be found.
    Fn get(ui::platform& platform, std::string& error)
    {
        if (address_ == nullptr) {
            std::string why;
            void* found = platform.bind_library_entry(library_, entry_, why);
            if (found == nullptr) {
                error = "Error: cannot bind " + std::string(entry_) + " in " + library_ + ".";
                if (!why.empty()) error += "\n" + why;
                return nullptr;
            }
            // POSIX guarantees that an entry's address converts to a function pointer.
            address_ = reinterpret_cast<Fn>(found);
        }
        return address_;
    }

private:
    const char* library_;
    const char* entry_;
    Fn address_ = nullptr;
};

// The entries the waveform output commands call.
struct output_library_entries {
    library_entry<tg_omsilo_bs_fn> tg_omsilo_bs_entry{synthesis_library_file, "tg_omsilo_bs"};
    library_entry<tg_omsilo_ms_fn> tg_omsilo_ms_entry{synthesis_library_file, "tg_omsilo_ms"};
    library_entry<CalcCrestFactor_fn> CalcCrestFactor_entry{file_library_file, "CalcCrestFactor"};
    library_entry<save_AWG_data_file_fn> save_AWG_data_file_entry{file_library_file, "save_AWG_data_file"};
    library_entry<save_ASCII_data_file_fn> save_ASCII_data_file_entry{file_library_file, "save_ASCII_data_file"};
};

}  // namespace app

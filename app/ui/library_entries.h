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

// Every entry point the program calls, owned once by the main window; each is bound at its first call.
struct library_entries {
    library_entry<tg_omsilo_bs_fn> tg_omsilo_bs{synthesis_library_file, "tg_omsilo_bs"};
    library_entry<tg_omsilo_ms_fn> tg_omsilo_ms{synthesis_library_file, "tg_omsilo_ms"};
    library_entry<CalcCrestFactor_fn> CalcCrestFactor{file_library_file, "CalcCrestFactor"};
    library_entry<save_AWG_data_file_fn> save_AWG_data_file{file_library_file, "save_AWG_data_file"};
    library_entry<save_ASCII_data_file_fn> save_ASCII_data_file{file_library_file, "save_ASCII_data_file"};
    library_entry<save_Config_fn> save_Config{file_library_file, "save_Config"};
    library_entry<load_Config_fn> load_Config{file_library_file, "load_Config"};
    library_entry<save_Common_Config_fn> save_Common_Config{file_library_file, "save_Common_Config"};
    library_entry<load_Common_Config_fn> load_Common_Config{file_library_file, "load_Common_Config"};
    library_entry<Get_Host_Name_fn> Get_Host_Name{file_library_file, "Get_Host_Name"};
    library_entry<Get_IP_Address_fn> Get_IP_Address{file_library_file, "Get_IP_Address"};
};

}  // namespace app

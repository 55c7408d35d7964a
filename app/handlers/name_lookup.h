// A look-up of the file library (Get_Host_Name, Get_IP_Address) with a bounded wait: a name service that does not
// answer must not hold the window for long.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace app {

inline constexpr std::chrono::milliseconds name_lookup_timeout{3000};
// The text buffer each look-up fills with a zero-terminated text.
inline constexpr std::size_t name_lookup_buffer_chars = 256;

using name_lookup_fn = std::int32_t (*)(const char*, char*);

struct name_lookup_outcome {
    std::int32_t result = 1;  // 0 found, 1 not found or no answer in time
    std::string text;         // the buffer up to its first zero character, when found
};

// Runs lookup(query, buffer) on a worker thread that owns its copy of query and its 256-character buffer, and
// waits at most timeout for it. A look-up that runs out of time counts as not found; the worker then finishes on
// its own and writes only into what it owns.
name_lookup_outcome bounded_name_lookup(name_lookup_fn lookup, const std::string& query,
                                        std::chrono::milliseconds timeout);

}  // namespace app

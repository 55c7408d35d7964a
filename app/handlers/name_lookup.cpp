// The bounded look-up: a detached worker that shares only its own job record with the waiting thread.
#include "handlers/name_lookup.h"

#include <array>
#include <future>
#include <memory>
#include <string_view>
#include <system_error>
#include <thread>

#include "logic/network_address.h"

namespace app {

namespace {

// Everything the worker touches; kept alive by the worker until it returns, whoever stopped waiting.
struct lookup_job {
    std::string query;
    std::array<char, name_lookup_buffer_chars> buffer{};
    std::promise<std::int32_t> done;
};

}  // namespace

name_lookup_outcome bounded_name_lookup(name_lookup_fn lookup, const std::string& query,
                                        std::chrono::milliseconds timeout)
{
    name_lookup_outcome outcome;
    if (lookup == nullptr) return outcome;
    auto job = std::make_shared<lookup_job>();
    job->query = query;
    std::future<std::int32_t> result = job->done.get_future();
    try {
        std::thread([job, lookup] { job->done.set_value(lookup(job->query.c_str(), job->buffer.data())); }).detach();
    } catch (const std::system_error&) {
        return outcome;  // no thread to be had: not resolved
    }
    if (result.wait_for(timeout) != std::future_status::ready) return outcome;
    outcome.result = result.get();
    // The worker's write of the buffer happens before its result is ready.
    if (outcome.result == 0) outcome.text = TrimNull(std::string_view(job->buffer.data(), job->buffer.size()));
    return outcome;
}

}  // namespace app

// errno as an entry point returns a failure: the system's reason for it, which the window program reads to tell
// a lock that outlasted the wait (EWOULDBLOCK) from other failures.
#pragma once

#include <cerrno>
#include <cstdint>

namespace files {

// Declared in an entry point before its files, so that it is destroyed after them: closing a file may change
// errno, and this sets it last, to the reason given to fail().
class failure_reason {
public:
    failure_reason() = default;
    failure_reason(const failure_reason&) = delete;
    failure_reason& operator=(const failure_reason&) = delete;
    ~failure_reason()
    {
        if (failed_) errno = error_;
    }

    // Keeps error as the reason and returns code: `return reason.fail(code, out.error_number());`.
    int32_t fail(int32_t code, int error)
    {
        failed_ = true;
        error_ = error;
        return code;
    }

private:
    bool failed_ = false;
    int error_ = 0;
};

}  // namespace files

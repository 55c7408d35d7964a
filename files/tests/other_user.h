// Runs test steps in a child process as another user, since the tests run as root, whom permissions do not bind.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

namespace files_test {

// Runs fn in a child process and returns its exit code, 128 + the signal that ended it, or 127 where no child
// could be made.
inline int exit_code_in_child(const std::function<int()>& fn)
{
    const pid_t child = fork();
    if (child < 0) return 127;
    if (child == 0) _exit(fn());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Makes the calling process the user uid with the group gid and the further groups; false where that fails (not
// root).
inline bool become_user(uid_t uid, gid_t gid, const std::vector<gid_t>& groups = {})
{
    return setgroups(groups.size(), groups.data()) == 0 && setgid(gid) == 0 && setuid(uid) == 0;
}

// Makes the calling process an ordinary user when it runs as root; false where that fails.
inline bool become_ordinary_user()
{
    return geteuid() != 0 || become_user(65534, 65534);
}

// Runs check in a child process as an ordinary user.
inline bool as_ordinary_user(const std::function<bool()>& check)
{
    return exit_code_in_child([&] { return become_ordinary_user() && check() ? 0 : 1; }) == 0;
}

}  // namespace files_test

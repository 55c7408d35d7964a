// torvex_access_code FILE: reads the tester-mode access code (six decimal digits) as one line from standard input
// and writes its salted hash record to FILE, readable and writable by its owner alone. The code never appears on
// the command line, in a message or in the file. scripts/set-access-code.sh asks for the code and runs this.
#include <openssl/crypto.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "logic/access_code.h"

namespace {

// Writes text to a new file beside path and renames it over path once it is complete and synced.
bool replace_file(const std::string& path, const std::string& text)
{
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());  // mode 0600
    if (fd < 0) return false;
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || argv[1][0] == '\0') {
        std::cerr << "usage: torvex_access_code FILE  (the code is read from standard input)\n";
        return 2;
    }
    std::string code;
    std::getline(std::cin, code);
    const std::optional<app::access_code_record> record =
        app::make_access_code_record(code, app::access_code_iterations);
    const bool valid = app::is_valid_access_code(code);
    OPENSSL_cleanse(code.data(), code.size());
    if (!valid) {
        std::cerr << "torvex_access_code: the access code must be exactly six decimal digits.\n";
        return 1;
    }
    if (!record) {
        std::cerr << "torvex_access_code: no random salt could be made.\n";
        return 2;
    }
    if (!replace_file(argv[1], app::format_access_code_record(*record))) {
        std::cerr << "torvex_access_code: cannot write " << argv[1] << ": " << std::strerror(errno) << "\n";
        return 2;
    }
    return 0;
}

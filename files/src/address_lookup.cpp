// The instrument's address look-ups through the system's name service: IPv4 address to host name and back.
#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "quimbel.h"
#include "result_messages.h"

namespace files {
namespace {

// Returned by both entry points for a null argument and for any failed look-up.
constexpr int32_t not_found = 1;
// The caller's buffers are taken to hold 256 characters: results are cut to at most 255 plus the
// terminating zero.
constexpr size_t caller_buffer_chars = 256;

}  // namespace
}  // namespace files

extern "C" QUIMBEL_EXPORT int32_t Get_Host_Name(const char* ip_address, char* host_name) {
    using namespace files;
    if (ip_address == nullptr || host_name == nullptr) return not_found;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Text that is no valid address becomes 255.255.255.255, which is then looked up like any other.
    address.sin_addr.s_addr = inet_addr(ip_address);
    char name[NI_MAXHOST];
    // With NI_NAMEREQD, an address with no name fails the call instead of coming back as numeric
    // text.
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), sizeof address, name, sizeof name, nullptr, 0,
                    NI_NAMEREQD) != 0) {
        return not_found;
    }
    // Cuts a longer name at 255 characters, so the copy and its zero fit the caller's buffer.
    const size_t length = strnlen(name, caller_buffer_chars - 1);
    std::memcpy(host_name, name, length);
    host_name[length] = '\0';
    return settings::result_success;
}

extern "C" QUIMBEL_EXPORT int32_t Get_IP_Address(const char* host_name, char* ip_address) {
    using namespace files;
    if (host_name == nullptr || ip_address == nullptr) return not_found;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* list = nullptr;
    if (getaddrinfo(host_name, nullptr, &hints, &list) != 0 || list == nullptr) return not_found;
    int32_t result = not_found;
    // Only the first IPv4 entry is used; any later addresses are ignored.
    for (const addrinfo* a = list; a != nullptr; a = a->ai_next) {
        if (a->ai_family != AF_INET || a->ai_addr == nullptr) continue;
        sockaddr_in address{};
        std::memcpy(&address, a->ai_addr, sizeof address);
        const auto* b = reinterpret_cast<const unsigned char*>(&address.sin_addr.s_addr);
        std::snprintf(ip_address, caller_buffer_chars, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
        result = settings::result_success;
        break;
    }
    // Freed on both the success and the not-found path.
    freeaddrinfo(list);
    return result;
}

// Restoring the common settings: buffer texts and address octets.
#include "logic/common_settings_restore.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace app {

namespace {

// The leading whole number of text clamped to 0..255; 0 when there is none.
int16_t octet_of(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long value = 0;
    bool digits = false;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i) {
        digits = true;
        value = std::min(value * 10 + (text[i] - '0'), 256L);  // anything above 255 clamps alike
    }
    if (!digits || negative) return 0;
    return static_cast<int16_t>(std::min(value, 255L));
}

}  // namespace

std::optional<std::string> written_text(const char* buffer, std::size_t size)
{
    const void* zero = std::memchr(buffer, '\0', size);
    if (zero == nullptr) return std::nullopt;
    return std::string(buffer, static_cast<const char*>(zero));
}

std::array<int16_t, 4> ip_octets_of(std::string_view address)
{
    std::array<int16_t, 4> octets{0, 0, 0, 0};
    std::string_view rest = address;
    for (std::size_t k = 0; k < octets.size(); ++k) {
        const bool last = k + 1 == octets.size();
        const std::size_t dot = last ? std::string_view::npos : rest.find('.');
        octets[k] = octet_of(rest.substr(0, dot));
        if (dot == std::string_view::npos) break;  // the octets after a missing dot stay 0
        rest.remove_prefix(dot + 1);
    }
    return octets;
}

}  // namespace app

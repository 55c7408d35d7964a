// The access code's hash record: PBKDF2-HMAC-SHA256 from libcrypto, a random salt, a constant-time compare.
#include "logic/access_code.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <charconv>
#include <vector>

namespace app {

namespace {

// The first two fields of every record; parse refuses any record whose first two fields differ
// from these.
constexpr std::string_view record_magic = "torvex-access-code";
constexpr std::string_view record_kind = "pbkdf2-sha256";

// Both making and checking a record call this, so a key is always derived with the record's own
// salt and iteration count; true only when libcrypto reports success.
bool derive(std::string_view typed, const access_code_record& record,
            std::array<std::uint8_t, access_code_key_bytes>& key)
{
    // A default-constructed view may hold a null data pointer, so an empty literal is passed in
    // its place; with length 0 its content is never read.
    const char* text = typed.empty() ? "" : typed.data();
    return PKCS5_PBKDF2_HMAC(text, static_cast<int>(typed.size()), record.salt.data(),
                             static_cast<int>(record.salt.size()), record.iterations, EVP_sha256(),
                             static_cast<int>(key.size()), key.data()) == 1;
}

// Lowercase, two digits per byte, high half first: the byte 0xA5 gives "a5", so the 16-byte salt
// gives 32 digits and the 32-byte key 64.
template <std::size_t N>
std::string to_hex(const std::array<std::uint8_t, N>& bytes)
{
    constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (const std::uint8_t b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 0x0F];
    }
    return hex;
}

// Only lowercase digits count, as to_hex writes them; 'A' gives -1, so a record in uppercase is
// refused as damaged.
int hex_digit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

template <std::size_t N>
bool from_hex(std::string_view hex, std::array<std::uint8_t, N>& bytes)
{
    // A field of the wrong length is refused before any byte is written; a bad digit later leaves
    // earlier bytes written, but parse then drops the whole record.
    if (hex.size() != 2 * N) return false;
    for (std::size_t i = 0; i < N; ++i) {
        const int high = hex_digit(hex[2 * i]);
        const int low = hex_digit(hex[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return true;
}

}  // namespace

bool is_valid_access_code(std::string_view code)
{
    // Only ASCII digits: "012345" passes, while "12345" and " 123456" do not.
    return code.size() == 6 && std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<access_code_record> make_access_code_record(std::string_view code, int iterations)
{
    if (!is_valid_access_code(code) || iterations < access_code_min_iterations ||
        iterations > access_code_max_iterations) {
        return std::nullopt;
    }
    access_code_record record;
    record.iterations = iterations;
    // A salt that cannot be drawn yields no record at all rather than a fixed salt.
    if (RAND_bytes(record.salt.data(), static_cast<int>(record.salt.size())) != 1) return std::nullopt;
    if (!derive(code, record, record.key)) return std::nullopt;
    return record;
}

std::string format_access_code_record(const access_code_record& record)
{
    // Single spaces between fields and one closing newline, the exact form that parse accepts.
    std::string text(record_magic);
    text += ' ';
    text += record_kind;
    text += ' ';
    text += std::to_string(record.iterations);
    text += ' ';
    text += to_hex(record.salt);
    text += ' ';
    text += to_hex(record.key);
    text += '\n';
    return text;
}

std::optional<access_code_record> parse_access_code_record(std::string_view text)
{
    // The length limit comes before splitting, so a damaged file cannot make the split long.
    if (text.size() > access_code_record_max_chars) return std::nullopt;
    // Only one newline is dropped; a CRLF ending leaves '\r' in the key field, which from_hex
    // refuses.
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    // Splits at every single space and keeps empty fields, so a doubled or leading space adds a
    // field and the count check fails.
    while (true) {
        const std::size_t blank = text.find(' ', start);
        fields.push_back(text.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start));
        if (blank == std::string_view::npos) break;
        start = blank + 1;
    }
    if (fields.size() != 5 || fields[0] != record_magic || fields[1] != record_kind) return std::nullopt;

    access_code_record record;
    const std::string_view count = fields[2];
    // A '+' is not parsed by from_chars; a '-' is, but the negative value then fails the range
    // check.
    if (count.empty() || count.front() == '0') return std::nullopt;  // no sign, no leading zero
    const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), record.iterations);
    // The whole field must be consumed: "600000x" stops early and is refused, and a value too
    // large for int sets an error.
    if (error != std::errc() || end != count.data() + count.size() || record.iterations < access_code_min_iterations ||
        record.iterations > access_code_max_iterations) {
        return std::nullopt;
    }
    if (!from_hex(fields[3], record.salt) || !from_hex(fields[4], record.key)) return std::nullopt;
    return record;
}

bool access_code_matches(const access_code_record& record, std::string_view typed)
{
    std::array<std::uint8_t, access_code_key_bytes> key{};
    const bool derived = derive(typed, record, key);
    // CRYPTO_memcmp takes the same time wherever the bytes differ; a failed derivation counts as a
    // mismatch, and the key is wiped either way.
    const bool same = derived && CRYPTO_memcmp(key.data(), record.key.data(), key.size()) == 0;
    OPENSSL_cleanse(key.data(), key.size());
    return same;
}

bool access_code_matches(std::string_view record_text, std::string_view typed)
{
    const std::optional<access_code_record> record = parse_access_code_record(record_text);
    // A damaged record gives false before any derivation, so no typed text can pass it.
    return record.has_value() && access_code_matches(*record, typed);
}

}  // namespace app

// The common settings file ("default.cmn"): a magic line, the instrument's IP address and host name, the output
// destination, the addressing kind, the link shown and the remembered folder, one "key:value" line each, LF line
// ends. The reader goes by position, not by key.
#include <cerrno>
#include <cstring>
#include <string>

#include "failure_reason.h"
#include "output_file.h"
#include "quimbel.h"
#include "result_messages.h"
#include "settings_text.h"

namespace files {
namespace {

constexpr const char* common_magic = "3GPP_TORVEX_Common_Configuration_File";
// The keys of the three text values, with their ':'.
constexpr const char* ip_address_key = "IP Address:";
constexpr const char* host_name_key = "Host Name:";
constexpr const char* folder_key = "CURRENT_PATH:";

// Copies a value with its terminating zero into a caller's 256-character buffer. A value never exceeds 253
// characters, since a piece holds at most 255 and loses its key's ':' and its last character.
void copy_out(char* buffer, const std::string& value)
{
    static_assert(line_piece_chars - 2 < 256);
    if (buffer != nullptr) std::memcpy(buffer, value.c_str(), value.size() + 1);
}

// Looks value up in the two words; stores 1 or 2 and returns true on a match.
bool match_code(const std::string& value, const char* word1, const char* word2, int16_t* code)
{
    int16_t found = 0;
    if (value == word1) found = 1;
    if (value == word2) found = 2;
    if (found == 0) return false;
    if (code != nullptr) *code = found;
    return true;
}

// The one rule for a text value, kept by the writer and the reader alike: true when the reader gets value back
// whole from the line key (with its ':') value LF. The line must fit one of the reader's pieces, so a value has
// room for 243 (IP address), 244 (host name) or 241 (folder) characters, and it must hold no line end of its
// own: an LF would end the line early, and a CR would not come back as written (CR LF reads as LF). The writer
// refuses such a value (6) and the reader takes it for bad data (3), so a file that loads can be saved again.
static_assert(std::char_traits<char>::length(folder_key) + common_folder_max_chars + 1 == line_piece_chars);
bool reads_back(const char* key, const char* value)
{
    if (value == nullptr) return true;  // written as an empty value
    const size_t length = std::strlen(value);
    return std::strlen(key) + length + 1 <= line_piece_chars && std::strpbrk(value, "\r\n") == nullptr;
}

// The value of the next line; false for a missing line, a line without ':' and a line longer than one piece:
// the writer writes none, and its first piece alone would give a value cut short.
bool next_value(line_reader& in, std::string& value)
{
    std::string piece;
    return in.next(piece) && in.line_ended() && line_value(piece, value);
}

// Reads the next line's text value into buffer; false, with buffer untouched, as next_value() and for a value
// the writer would refuse.
bool read_text(line_reader& in, const char* key, char* buffer)
{
    std::string value;
    if (!next_value(in, value) || !reads_back(key, value.c_str())) return false;
    copy_out(buffer, value);
    return true;
}

}  // namespace
}  // namespace files

extern "C" QUIMBEL_EXPORT int32_t save_Common_Config(const char* file, const char* host_name, const char* ip_address,
                                                     int16_t output, int16_t addressing, int16_t link,
                                                     const char* folder)
{
    using namespace files;
    failure_reason reason;
    try {
        // A value that would not come back as it is refuses the whole file before anything is opened, so an old
        // file stays as it was.
        if (!reads_back(ip_address_key, ip_address) || !reads_back(host_name_key, host_name) ||
            !reads_back(folder_key, folder)) {
            return reason.fail(settings::result_cannot_create, EINVAL);
        }
        output_file out(file);
        if (!out.is_open()) return reason.fail(settings::result_cannot_create, out.error_number());
        std::string text = common_magic;
        text += '\n';
        text += ip_address_key;
        text += ip_address != nullptr ? ip_address : "";
        text += '\n';
        text += host_name_key;
        text += host_name != nullptr ? host_name : "";
        text += '\n';
        // A code out of range ends the file after the lines before it.
        const auto finish = [&](int32_t result) {
            if (!out.make_room(text.size())) return reason.fail(settings::result_cannot_create, out.error_number());
            out.write(text);
            return out.commit() ? result : reason.fail(settings::result_cannot_create, out.error_number());
        };
        if (output != 1 && output != 2) return finish(settings::result_invalid_data);
        text += output == 1 ? "Output:Local PC\n" : "Output:Remote Instrument\n";
        if (addressing != 1 && addressing != 2) return finish(settings::result_invalid_data);
        text += addressing == 1 ? "IP_HOSTNAME:IP\n" : "IP_HOSTNAME:HOSTNAME\n";
        if (link != 0 && link != 1) return finish(settings::result_invalid_data);
        text += link == 0 ? "ACTIVE_LINK:DOWNLINK\n" : "ACTIVE_LINK:UPLINK\n";
        text += folder_key;
        text += folder != nullptr ? folder : "";
        text += '\n';
        return finish(settings::result_success);
    } catch (...) {
        return reason.fail(settings::result_cannot_create, ENOMEM);  // only an allocation throws here
    }
}

extern "C" QUIMBEL_EXPORT int32_t load_Common_Config(const char* file, char* host_name, char* ip_address,
                                                     int16_t* output, int16_t* addressing, int16_t* link, char* folder)
{
    using namespace files;
    constexpr int32_t empty_file = 1;
    failure_reason reason;
    try {
        line_reader in(file);
        if (!in.is_open()) return reason.fail(settings::result_file_not_found, in.error_number());
        std::string piece, value;
        if (!in.next(piece)) return empty_file;
        if (piece != std::string(common_magic) + '\n') return settings::result_invalid_file;

        if (!read_text(in, ip_address_key, ip_address)) return settings::result_invalid_data;
        if (!read_text(in, host_name_key, host_name)) return settings::result_invalid_data;
        if (!next_value(in, value)) return settings::result_invalid_data;
        if (!match_code(value, "Local PC", "Remote Instrument", output)) return settings::result_invalid_data;
        if (!next_value(in, value)) return settings::result_invalid_data;
        if (!match_code(value, "IP", "HOSTNAME", addressing)) return settings::result_invalid_data;

        // A file without the link line counts as complete: downlink, folder unchanged. A line longer than a piece
        // is bad data like any other, whatever its first piece holds.
        const bool link_line = in.next(piece);
        if (link_line && !in.line_ended()) return settings::result_invalid_data;
        if (!link_line || !line_value(piece, value)) {
            if (link != nullptr) *link = 0;
            return settings::result_success;
        }
        int16_t shown = 0;
        if (!match_code(value, "DOWNLINK", "UPLINK", &shown)) return settings::result_invalid_data;
        if (link != nullptr) *link = static_cast<int16_t>(shown - 1);

        if (!read_text(in, folder_key, folder)) return settings::result_invalid_data;
        return settings::result_success;
    } catch (...) {
        return settings::result_invalid_data;
    }
}

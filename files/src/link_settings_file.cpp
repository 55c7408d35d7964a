// The link settings files (*.ucf uplink, *.dcf downlink): a magic line, then one "key:value" line per field of
// the link's general record and section in a fixed order, then the active tab page. Lines end in LF; the reader
// goes by position, not by key.
#include <bit>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "failure_reason.h"
#include "number_format.h"
#include "output_file.h"
#include "quimbel.h"
#include "result_messages.h"
#include "settings_text.h"

namespace files {
namespace {

constexpr const char* uplink_magic = "3GPP_Uplink_Configuration_File";
constexpr const char* downlink_magic = "3GPP_Downlink_Configuration_File";
constexpr const char* tab_words[3] = {"GENERAL_SETTINGS", "LINK_SETTINGS", "SYSTEM_SETTINGS"};

// One line of the file: its key and the field it stores.
struct field_line {
    enum kind_t { real, int16, int32 } kind;
    std::string key;
    void* field;
};

void add(std::vector<field_line>& lines, std::string key, double& f) {
    lines.push_back({field_line::real, std::move(key), &f});
}
void add(std::vector<field_line>& lines, std::string key, int16_t& f) {
    lines.push_back({field_line::int16, std::move(key), &f});
}
void add(std::vector<field_line>& lines, std::string key, int32_t& f) {
    lines.push_back({field_line::int32, std::move(key), &f});
}

std::string indexed(const char* name, int index, const char* suffix = "") {
    return std::string(name) + '[' + std::to_string(index) + ']' + suffix;
}

void add_general(std::vector<field_line>& lines, link_general_rec& g) {
    add(lines, "freq_error", g.freq_error);
    add(lines, "if_conversion", g.if_conversion);
    add(lines, "filter_type", g.filter_type);
    add(lines, "filter_len", g.filter_len);
    add(lines, "over_sample", g.over_sample);
    add(lines, "signal_length", g.signal_length);
    add(lines, "iq_inverse", g.iq_inverse);
    add(lines, "freq_offset_type", g.freq_offset_type);
    add(lines, "marker1_sw", g.marker1_sw);
    add(lines, "marker1_st", g.marker1_st);
    add(lines, "marker1_hi", g.marker1_hi);
    add(lines, "marker2_sw", g.marker2_sw);
    add(lines, "marker2_st", g.marker2_st);
    add(lines, "marker2_hi", g.marker2_hi);
}

// The section's head and its channel_index and channel_type lines, common to both links.
template <typename Section>
void add_section_head(std::vector<field_line>& lines, Section& s) {
    add(lines, "sample_rate", s.sample_rate);
    add(lines, "scrambling_no", s.scrambling_no);
    add(lines, "data_num", s.data_num);
    add(lines, "total_multiples", s.total_multiples);
    for (int i = 0; i < static_cast<int>(std::size(s.channel_index)); ++i) {
        add(lines, indexed("channel_index", i), s.channel_index[i]);
    }
    for (int g = 0; g < static_cast<int>(std::size(s.channel_type)); ++g) {
        add(lines, indexed("channel_type", g, "_state"), s.channel_type[g].state);
        add(lines, indexed("channel_type", g, "_multiples"), s.channel_type[g].multiples);
    }
}

// Every field line of the link's file in file order, bound to the fields of rec. Link 1 is the uplink, any
// other value the downlink.
std::vector<field_line> link_fields(settings_rec& rec, int16_t link) {
    std::vector<field_line> lines;
    if (link == 1) {
        add_general(lines, rec.general[1]);
        add_section_head(lines, rec.uplink);
        for (int r = 0; r < settings::ul_row_count; ++r) {
            ul_channel_setting& c = rec.uplink.channel[r];
            add(lines, indexed("channel", r, "_power"), c.power);
            add(lines, indexed("channel", r, "_type"), c.type);
            add(lines, indexed("channel", r, "_rate"), c.rate);
            add(lines, indexed("channel", r, "_no"), c.no);
            add(lines, indexed("channel", r, "_iq"), c.iq);
            add(lines, indexed("channel", r, "_data"), c.data);
            add(lines, indexed("channel", r, "_seed"), c.seed);
            add(lines, indexed("channel", r, "_stat"), c.stat);
        }
    } else {
        add_general(lines, rec.general[0]);
        add_section_head(lines, rec.downlink);
        for (int r = 0; r < settings::dl_row_count; ++r) {
            dl_channel_setting& c = rec.downlink.channel[r];
            add(lines, indexed("channel", r, "_power"), c.power);
            add(lines, indexed("channel", r, "_type"), c.type);
            add(lines, indexed("channel", r, "_rate"), c.rate);
            add(lines, indexed("channel", r, "_no"), c.no);
            add(lines, indexed("channel", r, "_timing"), c.timing);
            add(lines, indexed("channel", r, "_data"), c.data);
            add(lines, indexed("channel", r, "_seed"), c.seed);
            add(lines, indexed("channel", r, "_mod"), c.mod);
            add(lines, indexed("channel", r, "_orth"), c.orth);
            add(lines, indexed("channel", r, "_stat"), c.stat);
        }
    }
    return lines;
}

void append_value(std::string& text, field_line::kind_t kind, const void* value) {
    switch (kind) {
    case field_line::real: append_fixed(text, *static_cast<const double*>(value), 32); break;
    case field_line::int16: append_int(text, *static_cast<const int16_t*>(value)); break;
    case field_line::int32: append_int(text, *static_cast<const int32_t*>(value)); break;
    }
}

// The line the writer writes for the field holding *value (of the field's kind): "key:value" and LF. nullopt
// when the reader would not get the value back exactly from that line, so that the writer refuses the value and
// the reader takes it for bad data: the line must fit one of the reader's pieces, and a double's text must
// convert back to the same double. An infinity or NaN (written as "inf" or "nan", which read as 0), a magnitude
// whose fixed form overruns the piece (about 1e200 and beyond) and a nonzero value that 32 decimals cannot tell
// from its neighbours (below about 1e-16) do not. "%d" of an integer field always does.
std::optional<std::string> field_text(const field_line& line, const void* value) {
    std::string text = line.key;
    text += ':';
    append_value(text, line.kind, value);
    text += '\n';
    if (text.size() > line_piece_chars) return std::nullopt;
    if (line.kind != field_line::real) return text;
    std::string number;
    double back = 0.0;
    if (!text_after_colon(text, number) || !parse_double(number, back) ||
        std::bit_cast<uint64_t>(back) != std::bit_cast<uint64_t>(*static_cast<const double*>(value))) {
        return std::nullopt;
    }
    return text;
}

// Stores value in the field when the writer could write it again; false, with the field untouched, otherwise.
template <typename T>
bool store_checked(const field_line& line, T value) {
    if (!field_text(line, &value)) return false;
    *static_cast<T*>(line.field) = value;
    return true;
}

// False, with the field untouched, for a number beyond the range of a double or one the writer would refuse.
bool store_value(const field_line& line, const std::string& text) {
    switch (line.kind) {
    case field_line::real: {
        double value = 0.0;
        return parse_double(text, value) && store_checked(line, value);
    }
    case field_line::int16: return store_checked(line, parse_int16(text));
    case field_line::int32: return store_checked(line, parse_int32(text));
    }
    return false;
}

}  // namespace
}  // namespace files

extern "C" QUIMBEL_EXPORT int32_t save_Config(const char* file, const settings_rec* settings, int16_t link,
                                              int16_t tab) {
    using namespace files;
    failure_reason reason;
    try {
        if (settings == nullptr) return reason.fail(settings::result_cannot_create, EINVAL);
        std::string text = link == 1 ? uplink_magic : downlink_magic;
        text += '\n';
        // The writer only reads through the field pointers. A value that would not come back as it is refuses
        // the whole file before anything is opened, so an old file stays as it was.
        for (const field_line& line : link_fields(const_cast<settings_rec&>(*settings), link)) {
            const std::optional<std::string> line_text = field_text(line, line.field);
            if (!line_text) return reason.fail(settings::result_cannot_create, EINVAL);
            text += *line_text;
        }
        const bool tab_known = tab >= 0 && tab <= 2;
        if (tab_known) {
            text += "ACTIVE_TAB:";
            text += tab_words[tab];
            text += '\n';
        }
        output_file out(file);
        if (!out.is_open() || !out.make_room(text.size())) {
            return reason.fail(settings::result_cannot_create, out.error_number());
        }
        out.write(text);
        if (!out.commit()) return reason.fail(settings::result_cannot_create, out.error_number());
        return tab_known ? settings::result_success : settings::result_invalid_data;
    } catch (...) {
        return reason.fail(settings::result_cannot_create, ENOMEM);  // only an allocation throws here
    }
}

extern "C" QUIMBEL_EXPORT int32_t load_Config(const char* file, settings_rec* settings, int16_t link,
                                              int16_t* tab) {
    using namespace files;
    failure_reason reason;
    try {
        if (settings == nullptr) return reason.fail(settings::result_file_not_found, EINVAL);
        line_reader in(file);
        if (!in.is_open()) return reason.fail(settings::result_file_not_found, in.error_number());
        std::string piece;
        // An empty file is no settings file of either link.
        if (!in.next(piece)) return settings::result_invalid_file;
        if (piece != std::string(link == 1 ? uplink_magic : downlink_magic) + '\n') {
            return settings::result_invalid_file;
        }

        std::string text;
        for (const field_line& line : link_fields(*settings, link)) {
            if (!in.next(piece) || !text_after_colon(piece, text) || !store_value(line, text)) {
                return settings::result_invalid_data;
            }
        }
        int16_t page = 0;
        if (in.next(piece) && line_value(piece, text)) {
            page = -1;
            for (int16_t p = 0; p < 3; ++p) {
                if (text == tab_words[p]) page = p;
            }
            if (page < 0) return settings::result_invalid_data;
        }
        if (tab != nullptr) *tab = page;
        return settings::result_success;
    } catch (...) {
        return settings::result_invalid_data;
    }
}

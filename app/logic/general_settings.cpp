// The rules of a link's general settings.
#include "logic/general_settings.h"

#include <cstdint>
#include <cstdlib>

#include "logic/number_entry.h"
#include "settings_rec.h"

namespace app {

int list_position_of(int code, int entry_count)
{
    // Codes start at 1 and positions at 0. With 3 entries, code 3 shows position 2, while code 0
    // or 4 shows -1.
    return code >= 1 && code <= entry_count ? code - 1 : -1;
}

std::optional<int16_t> code_of_list_position(int position)
{
    if (position < 0) return std::nullopt;
    return static_cast<int16_t>(position + 1);
}

std::optional<int32_t> sample_count_of(int over_sample, int signal_length, int max_over_sample)
{
    if (over_sample < over_sample_min || over_sample > max_over_sample) return std::nullopt;
    if (signal_length < signal_length_min || signal_length > signal_length_max) return std::nullopt;
    // The product is formed in 64 bits, so it can be compared with INT32_MAX before narrowing
    // instead of wrapping in int.
    const std::int64_t samples = std::int64_t{over_sample} * settings::chips_per_frame * signal_length;
    if (samples > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(samples);
}

double sample_rate_of(int over_sample)
{
    return over_sample * settings::chip_rate_hz;
}

std::string sample_rate_text(double rate_hz)
{
    // Hz becomes MHz and format_level gives two decimals, so 96,000,000 Hz reads "96.00MHz".
    return format_level(rate_hz / 1'000'000.0) + "MHz";
}

std::string sample_count_text(int32_t samples)
{
    // The magnitude is taken in 64 bits because negating INT32_MIN in 32 bits would overflow. The
    // sign is put back in front afterwards.
    const std::string digits = format_whole(std::llabs(std::int64_t{samples}));
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit whose count of digits from there to the end is a multiple
        // of three. For "960000" (size 6), i = 3 gives 6 - 3 = 3, so the result is "960,000".
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return (samples < 0 ? "-" : "") + grouped + "Points";
}

}  // namespace app

// The rules of a link's general settings: the ranges of its boxes, list positions and their stored codes, the
// sample clock derived from oversampling and signal length, and the sample labels' texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

inline constexpr int16_t filter_len_min = 5;
inline constexpr int16_t filter_len_max = 100;
inline constexpr int16_t over_sample_min = 4;
inline constexpr int16_t signal_length_min = 1;
inline constexpr int16_t signal_length_max = 4;
inline constexpr double frequency_min_mhz = -96.0;
inline constexpr double frequency_max_mhz = 96.0;

// Frequency-offset types: 1 none, 2 frequency error, 3 IF conversion.
inline constexpr int16_t freq_offset_none = 1;
inline constexpr int16_t freq_offset_error = 2;
inline constexpr int16_t freq_offset_if = 3;

// The list position that shows a stored code (code - 1), or -1 (no entry) when the code is not one of the list's
// entry_count codes; a settings file may hold any code.
int list_position_of(int code, int entry_count);

// The code a list position stands for (position + 1); nothing when no entry is selected.
std::optional<int16_t> code_of_list_position(int position);

// The signal's sample count, over_sample x 38,400 x signal_length, when both lie in their ranges
// (over_sample 4 to max_over_sample, signal_length 1 to 4); nothing otherwise, so that a code from a settings
// file outside its range never yields a wrapped or negative count.
std::optional<int32_t> sample_count_of(int over_sample, int signal_length, int max_over_sample);

// The sample rate in Hz of an oversampling factor: over_sample x 3,840,000.
double sample_rate_of(int over_sample);

// "96.00MHz": the rate in MHz with two decimals (rounded half up) and a decimal point, whatever the locale.
std::string sample_rate_text(double rate_hz);

// "960,000Points": the count with its digits grouped by threes with commas, whatever the locale.
std::string sample_count_text(int32_t samples);

}  // namespace app

// The ordered active-row list of a link's channel table.
#include "logic/active_rows.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <type_traits>

#include "logic/number_entry.h"

namespace app {

namespace {

template <class Section>
list_change add_rows(Section& section, int first, int count)
{
    // The place count comes from the channel_index array's own length, so every list index stays
    // inside it for both links.
    constexpr int places = static_cast<int>(std::extent_v<decltype(Section::channel_index)>);
    int16_t* list = section.channel_index;
    // A stored total below 0 or past the array is brought into range, so a damaged file cannot
    // push reads past the list.
    const int total = std::clamp<int>(section.total_multiples, 0, places);
    // last is capped at the final place; a count of 0 or less puts last below first, and nothing
    // changes.
    const int last = std::min(first + std::max(count, 0) - 1, places - 1);
    const int begin = std::max(first, 0);

    // Each row goes before the first listed row above it; with the rows of a group in use being its first rows,
    // the new rows land together at one place.
    int place = total;
    int listed = total;
    for (int row = begin; row <= last; ++row) {
        section.channel[row].stat = settings::state_on;
        // Every row in range is switched on, but one already listed, or one arriving when the list
        // is full, is not inserted, so no duplicate enters.
        if (std::find(list, list + listed, row) != list + listed || listed == places) continue;
        // Inserts before the first larger row to keep ascending order: list {0, 2, 5} with row 3
        // gives at = 2 and shifts 5 to place 3, giving {0, 2, 3, 5}.
        const int at = static_cast<int>(std::find_if(list, list + listed, [row](int16_t r) { return r > row; }) - list);
        std::move_backward(list + at, list + listed, list + listed + 1);
        list[at] = static_cast<int16_t>(row);
        ++listed;
        place = std::min(place, at);
    }
    const int added = listed - total;
    const int new_total = total + added;
    // Places from the new total on are reset to -1, which also clears stale entries a damaged file
    // left there.
    std::fill(list + new_total, list + places, int16_t{-1});
    section.total_multiples = static_cast<int16_t>(new_total);
    return {place, total, new_total};
}

template <class Section>
list_change remove_rows(Section& section, int first, int count)
{
    constexpr int places = static_cast<int>(std::extent_v<decltype(Section::channel_index)>);
    int16_t* list = section.channel_index;
    const int total = std::clamp<int>(section.total_multiples, 0, places);
    const int last = std::min(first + std::max(count, 0) - 1, places - 1);
    for (int row = std::max(first, 0); row <= last; ++row) section.channel[row].stat = settings::state_off;

    // Row first is looked up before remove_if shifts the survivors, so the place is its position
    // in the old list.
    const int16_t* found = std::find(list, list + total, first);
    const int place = found == list + total ? 0 : static_cast<int>(found - list);
    // remove_if keeps the survivors in order and drops every listed copy of a row in range: {0, 2,
    // 3, 5} without rows 2 to 3 gives {0, 5} and a total of 2.
    const int16_t* kept_end =
        std::remove_if(list, list + total, [&](int16_t row) { return row >= first && row <= last; });
    const int new_total = static_cast<int>(kept_end - list);
    std::fill(list + new_total, list + places, int16_t{-1});
    section.total_multiples = static_cast<int16_t>(new_total);
    return {place, total, new_total};
}

}  // namespace

list_change add_dl_rows(dl_section_rec& downlink, int first, int count)
{
    return add_rows(downlink, first, count);
}

list_change add_ul_rows(ul_section_rec& uplink, int first, int count)
{
    return add_rows(uplink, first, count);
}

list_change remove_dl_rows(dl_section_rec& downlink, int first, int count)
{
    return remove_rows(downlink, first, count);
}

list_change remove_ul_rows(ul_section_rec& uplink, int first, int count)
{
    return remove_rows(uplink, first, count);
}

std::optional<int> committed_count(const std::string& text, int largest)
{
    const std::optional<double> number = decimal_number(text);
    if (!number) return std::nullopt;
    // Clamping while still a double keeps a huge value from overflowing the int cast: "2.5" gives
    // 2, "3.5" gives 4, "0" gives 1.
    const double whole = round_half_even(*number);
    return static_cast<int>(std::clamp(whole, 1.0, static_cast<double>(largest)));
}

code_and_branch hs_dpcch_code(const channel_type_setting& dpdch_group)
{
    // Checked in order: group off, then one DPDCH or fewer, then even, then odd; three DPDCH give
    // code 32 on Q.
    if (dpdch_group.state != settings::state_on) return {33, 2};
    if (dpdch_group.multiples <= 1) return {64, 2};
    if (dpdch_group.multiples % 2 == 0) return {1, 1};
    return {32, 2};
}

bool dpdch1_rate_locked(const channel_type_setting& dpdch_group)
{
    return dpdch_group.state == settings::state_on && dpdch_group.multiples >= 2;
}

std::optional<int16_t> dpdch1_code_number(int position)
{
    if (position < 0 || position > 6) return std::nullopt;
    // Each position halves the code: position 0 gives 64, position 6 gives 1.
    return static_cast<int16_t>(64 >> position);
}

}  // namespace app

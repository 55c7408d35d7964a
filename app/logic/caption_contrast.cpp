// Readable button captions.
#include "logic/caption_contrast.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

double linear(int part)
{
    // sRGB part to linear light: 255 gives 1.0, and parts up to 10 (0.04045 × 255) take the
    // straight segment.
    const double c = part / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

rgb_color blend(rgb_color from, rgb_color to, double share)
{
    // Each part rounds to the nearest integer; share 0 keeps from and share 1 gives to.
    const auto mix = [share](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * share)); };
    return {mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue)};
}

}  // namespace

double relative_luminance(rgb_color c)
{
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

double contrast_ratio(rgb_color a, rgb_color b)
{
    const double la = relative_luminance(a);
    const double lb = relative_luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

caption_colors readable_captions(rgb_color background)
{
    constexpr rgb_color black{0, 0, 0};
    constexpr rgb_color white{255, 255, 255};
    // On a tie, black is chosen.
    const rgb_color enabled = contrast_ratio(black, background) >= contrast_ratio(white, background) ? black : white;
    // Steps of 5 % toward the background, the last one that still reads.
    rgb_color disabled = enabled;
    // At most 19 steps (95 %); disabled ends as the last blend that kept 4.5 : 1, or the enabled
    // colour itself when even the 5 % step fails.
    for (int step = 1; step < 20; ++step) {
        const rgb_color next = blend(enabled, background, step / 20.0);
        if (contrast_ratio(next, background) < min_caption_contrast) break;
        disabled = next;
    }
    return {enabled, disabled};
}

}  // namespace app

// Readable button captions: the contrast ratio of two sRGB colours (WCAG 2.x) and the caption colours that keep
// at least 4.5 : 1 against a button's colour, enabled and disabled.
#pragma once

namespace app {

// An sRGB colour, each part 0 to 255.
struct rgb_color {
    int red;
    int green;
    int blue;

    friend bool operator==(const rgb_color&, const rgb_color&) = default;
};

// The least contrast ratio of a caption against its button.
inline constexpr double min_caption_contrast = 4.5;

// 0 (black) to 1 (white).
double relative_luminance(rgb_color c);
// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white; symmetric.
double contrast_ratio(rgb_color a, rgb_color b);

struct caption_colors {
    rgb_color enabled;
    rgb_color disabled;
};

// Enabled: black or white, whichever stands out more from the background (at least 4.58 : 1 on any colour).
// Disabled: that colour moved toward the background, so that it looks fainter, but no further than keeps
// 4.5 : 1.
caption_colors readable_captions(rgb_color background);

}  // namespace app

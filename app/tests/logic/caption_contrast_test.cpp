// Contrast ratios and the caption colours chosen for a button's colour.
#include <gtest/gtest.h>

#include "logic/caption_contrast.h"

namespace app {
namespace {

// Under the WCAG definition the ratio is (lighter luminance + 0.05) / (darker luminance + 0.05),
// so the order of the two colours does not matter, and black against white gives 1.05 / 0.05 = 21.
TEST(caption_contrast, ratio_follows_the_wcag_definition)
{
    const struct {
        rgb_color a, b;
        double ratio;
    } cases[] = {
        {{0, 0, 0}, {255, 255, 255}, 21.0},
        {{255, 255, 255}, {0, 0, 0}, 21.0},
        {{0, 255, 0}, {0, 255, 0}, 1.0},
        {{0, 0, 0}, {0, 255, 0}, 15.304},       // black on pure green
        {{255, 255, 255}, {0, 255, 0}, 1.372},  // white on pure green
        {{118, 118, 118}, {255, 255, 255}, 4.542},
        {{190, 190, 190}, {0, 255, 0}, 1.355},  // a light grey caption on green: unreadable
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.red << "," << c.a.green << "," << c.a.blue << " on " << c.b.red << ","
                                        << c.b.green << "," << c.b.blue);
        // The expected ratios are rounded to three places, hence the 0.01 tolerance; pure green
        // has relative luminance 0.7152, which gives 0.7652 / 0.05 ≈ 15.304 against black and 1.05
        // / 0.7652 ≈ 1.372 against white.
        EXPECT_NEAR(contrast_ratio(c.a, c.b), c.ratio, 0.01);
    }
}

TEST(caption_contrast, captions_read_on_any_button_and_a_disabled_one_looks_fainter)
{
    const struct {
        const char* name;
        rgb_color background;
        rgb_color enabled;
    } cases[] = {
        {"pure green", {0, 255, 0}, {0, 0, 0}},
        {"light button face", {239, 239, 239}, {0, 0, 0}},
        {"dark button face", {53, 53, 53}, {255, 255, 255}},
        {"mid grey", {119, 119, 119}, {0, 0, 0}},
        {"pure blue", {0, 0, 255}, {255, 255, 255}},
        {"pure red", {255, 0, 0}, {0, 0, 0}},
        {"white", {255, 255, 255}, {0, 0, 0}},
        {"black", {0, 0, 0}, {255, 255, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // For each background the enabled caption must be the listed black or white, and both
        // captions must reach min_caption_contrast. The disabled caption's ratio must also stay
        // strictly below the enabled one's, so it still reads but looks fainter.
        const caption_colors captions = readable_captions(c.background);
        EXPECT_EQ(captions.enabled, c.enabled);
        EXPECT_GE(contrast_ratio(captions.enabled, c.background), min_caption_contrast);
        EXPECT_GE(contrast_ratio(captions.disabled, c.background), min_caption_contrast);
        EXPECT_LT(contrast_ratio(captions.disabled, c.background), contrast_ratio(captions.enabled, c.background));
    }
}

}  // namespace
}  // namespace app

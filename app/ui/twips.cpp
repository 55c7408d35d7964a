// Twips to pixels at the screen's logical DPI.
#include "ui/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace app::ui {

// Without a primary screen or with a non-positive DPI, this falls back to 96 DPI, giving 1440 / 96
// = 15 twips per pixel; at 144 DPI it gives 10.
double twips_per_pixel()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen != nullptr && screen->logicalDotsPerInchY() > 0 ? screen->logicalDotsPerInchY() : 96.0;
    return 1440.0 / dpi;
}

int twips_to_pixels(int twips)
{
    // The value is rounded to the nearest whole number rather than truncated: 100 twips at 15 per
    // pixel is 6.67, so 7 pixels.
    return static_cast<int>(std::lround(twips / twips_per_pixel()));
}

int pixels_to_twips(int pixels)
{
    return static_cast<int>(std::lround(pixels * twips_per_pixel()));
}

void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(twips_to_pixels(left), twips_to_pixels(top), twips_to_pixels(width), twips_to_pixels(height));
}

}  // namespace app::ui

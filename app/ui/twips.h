// Positions and sizes in twips, the window program's unit: 1440 per inch, so 15 per pixel at 96 DPI. The
// conversion follows the screen's logical DPI; Qt's device pixel ratio then carries the screen's scale.
#pragma once

class QWidget;

namespace app::ui {

// Twips per logical pixel of the primary screen (15 at 96 DPI).
double twips_per_pixel();
int twips_to_pixels(int twips);
int pixels_to_twips(int pixels);

// Moves and sizes w, all in twips, relative to its parent.
void place(QWidget* w, int left, int top, int width, int height);

}  // namespace app::ui

// The properties every control kind shares: its element index in a control array, visibility, enabled state,
// position and size in twips, and colours given as colour words (0x00BBGGRR, or 0x80000000 | n for system
// colour n, such as 0x8000000F for the button face).
#pragma once

#include <QLabel>
#include <QPalette>
#include <QWidget>
#include <cstdint>
#include <type_traits>

#include "ui/twips.h"

namespace app::ui {

inline constexpr std::uint32_t color_green = 0x00FF00;
inline constexpr std::uint32_t color_button_face = 0x8000000F;
inline constexpr std::uint32_t color_button_text = 0x80000012;
inline constexpr std::uint32_t color_window = 0x80000005;
inline constexpr std::uint32_t color_window_text = 0x80000008;

// The Qt colour of a colour word, system colours taken from the application's palette.
QColor color_of(std::uint32_t color_word);

// True while w or one of its ancestors is being destroyed: its events must not reach handlers then, since
// the state they use may already be gone (focus losses arrive during teardown).
bool in_teardown(const QWidget* w);
// Marks w as being destroyed; window destructors call this first.
void mark_teardown(QWidget* w);

template <class QtBase>
class control : public QtBase {
public:
    using QtBase::QtBase;

    // Element index within the control's array; -1 for a control that is not part of an array.
    int Index = -1;

    // A hidden control keeps its text, list position, value and position.
    bool Visible() const { return !this->isHidden(); }
    void set_Visible(bool visible) { this->setVisible(visible); }
    bool Enabled() const { return !this->testAttribute(Qt::WA_Disabled); }
    void set_Enabled(bool enabled) { this->setEnabled(enabled); }

    // Twips relative to the parent; Top may be negative or far beyond the 16-bit range.
    int Top() const { return pixels_to_twips(this->y()); }
    void set_Top(int twips) { this->move(this->x(), twips_to_pixels(twips)); }
    int Left() const { return pixels_to_twips(this->x()); }
    void set_Left(int twips) { this->move(twips_to_pixels(twips), this->y()); }
    int Width() const { return pixels_to_twips(this->width()); }
    void set_Width(int twips) { this->resize(twips_to_pixels(twips), this->height()); }
    int Height() const { return pixels_to_twips(this->height()); }
    void set_Height(int twips) { this->resize(this->width(), twips_to_pixels(twips)); }

    std::uint32_t BackColor() const { return back_color_; }
    void set_BackColor(std::uint32_t color_word)
    {
        back_color_ = color_word;
        QPalette palette = this->palette();
        const QColor c = color_of(color_word);
        palette.setColor(QPalette::Button, c);
        palette.setColor(QPalette::Base, c);
        palette.setColor(QPalette::Window, c);
        this->setPalette(palette);
        if constexpr (std::is_base_of_v<QLabel, QtBase>) this->setAutoFillBackground(true);
    }
    std::uint32_t ForeColor() const { return fore_color_; }
    void set_ForeColor(std::uint32_t color_word)
    {
        fore_color_ = color_word;
        QPalette palette = this->palette();
        const QColor c = color_of(color_word);
        palette.setColor(QPalette::ButtonText, c);
        palette.setColor(QPalette::Text, c);
        palette.setColor(QPalette::WindowText, c);
        this->setPalette(palette);
    }

protected:
    // Whether events may reach the handlers now.
    bool may_raise() const { return !in_teardown(this); }

private:
    std::uint32_t back_color_ = color_button_face;
    std::uint32_t fore_color_ = color_button_text;
};

}  // namespace app::ui

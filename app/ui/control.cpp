// Colour words and the teardown mark shared by every control kind.
#include "ui/control.h"

#include <QApplication>

namespace app::ui {

namespace {
constexpr const char* teardown_property = "ui_teardown";
}

QColor color_of(std::uint32_t color_word)
{
    // A set top bit marks a system colour: the low byte picks a palette role, and any other index
    // gives the button face, as 0x8000000F does.
    if ((color_word & 0x80000000u) != 0) {
        const QPalette palette = QApplication::palette();
        switch (color_word & 0xFFu) {
            case 0x05:
                return palette.color(QPalette::Base);
            case 0x08:
                return palette.color(QPalette::WindowText);
            case 0x12:
                return palette.color(QPalette::ButtonText);
            default:
                return palette.color(QPalette::Button);
        }
    }
    // Otherwise the word is 0x00BBGGRR with red in the low byte, so 0x00FF00 gives (0, 255, 0).
    return QColor(static_cast<int>(color_word & 0xFFu), static_cast<int>((color_word >> 8) & 0xFFu),
                  static_cast<int>((color_word >> 16) & 0xFFu));
}

bool in_teardown(const QWidget* w)
{
    // Walks up through the parents, so marking a window covers every control inside it.
    for (const QWidget* p = w; p != nullptr; p = p->parentWidget()) {
        if (p->property(teardown_property).toBool()) return true;
    }
    return false;
}

void mark_teardown(QWidget* w)
{
    w->setProperty(teardown_property, true);
}

}  // namespace app::ui

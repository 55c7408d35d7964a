// Spin button over two QToolButtons with auto-repeat.
#include "ui/spin_button.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include <locale.h>
#include <stdlib.h>

#include "ui/text_box.h"

namespace app::ui {

spin_button::spin_button(QWidget* parent, int index)
    : control<QWidget>(parent), up_(new QToolButton(this)), down_(new QToolButton(this))
{
    Index = index;
    // Auto-repeat makes a held arrow click again and again, one step per click; with NoFocus, the
    // focus stays in the box being typed in.
    for (QToolButton* arrow : {up_, down_}) {
        arrow->setAutoRepeat(true);
        arrow->setFocusPolicy(Qt::NoFocus);
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    // Names let each arrow be found by objectName.
    up_->setObjectName(QStringLiteral("up"));
    down_->setObjectName(QStringLiteral("down"));
    connect(up_, &QToolButton::clicked, this, [this] { step_up(); });
    connect(down_, &QToolButton::clicked, this, [this] { step_down(); });
}

int spin_button::clamped(long long value) const
{
    // The upper bound is never below min_, so a Min above Max pins every value to Min: with Min 5
    // and Max 2, 9 becomes 5.
    return static_cast<int>(std::clamp<long long>(value, min_, std::max(min_, max_)));
}

void spin_button::set_Value(int value)
{
    const int next = clamped(value);
    // A set that clamps to the current value raises nothing and leaves the box alone.
    if (next == value_) return;
    value_ = next;
    if (buddy_ != nullptr) buddy_->set_Text(std::to_string(value_));
    if (may_raise()) emit Change(Index);
}

void spin_button::set_Min(int value)
{
    min_ = value;
    // Reclamps without writing the box or raising Change.
    value_ = clamped(value_);
}

void spin_button::set_Max(int value)
{
    max_ = value;
    value_ = clamped(value_);
}

void spin_button::user_step(int delta)
{
    if (commit_pending_entry(this)) step(delta);
}

void spin_button::step(int delta)
{
    long long start = value_;
    // A box whose text is no number falls back to value_; a number in it, even one out of range,
    // is the start.
    if (buddy_ != nullptr && !whole_number_of(buddy_->Text(), start)) start = value_;
    const int from = clamped(start);
    const int next = clamped(static_cast<long long>(from) + delta);
    // Compared with start, not from: with Max 10 and 50 in the box, from and next are both 10,
    // which differs from 50, so the box is rewritten to 10.
    if (next == start) return;  // at a limit
    value_ = next;
    if (buddy_ != nullptr) buddy_->set_Text(std::to_string(value_));
    if (may_raise()) emit Change(Index);
}

void spin_button::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    // An odd height gives the extra pixel to the down arrow: 21 splits into 10 and 11.
    down_->setGeometry(0, half, width(), height() - half);
}

bool whole_number_of(const std::string& text, long long& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    // The toolkit sets the program's locale from the environment; a box's number keeps its '.' whatever it says.
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
    const double number =
        c_locale != static_cast<locale_t>(0) ? strtod_l(begin, &end, c_locale) : std::strtod(begin, &end);
    if (end == begin) return false;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end != '\0' || std::isnan(number)) return false;
    // Hexadecimal and "inf"/"nan" forms that strtod accepts are not decimal numbers.
    for (const char* p = begin; p != end; ++p) {
        // An exponent still passes: "1e3" gives 1000.
        if (*p == 'x' || *p == 'X' || *p == 'n' || *p == 'N' || *p == 'i' || *p == 'I') return false;
    }
    const double rounded = std::nearbyint(number);  // the default rounding mode sends halves to even
    // Values beyond the int range are clamped: "3e10" gives INT_MAX.
    if (rounded >= static_cast<double>(INT_MAX)) {
        value = INT_MAX;
    } else if (rounded <= static_cast<double>(INT_MIN)) {
        value = INT_MIN;
    } else {
        value = static_cast<long long>(rounded);
    }
    return true;
}

}  // namespace app::ui

// Gives a widget its control name as objectName, so handlers, tests and screenshots use the same words.
#pragma once

#include <QString>

namespace app {

template <class W>
W* named(W* widget, const char* control_name)
{
    widget->setObjectName(QString::fromLatin1(control_name));
    return widget;
}

}  // namespace app

// Enters the instrument's address on the uplink page as a user does, and applies it.
#pragma once

#include <QTest>

#include "forms/form1.h"

namespace app::test {

inline void click_option(ui::option_button* option)
{
    QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, QPoint(8, option->height() / 2));
}

// Addresses the instrument by IP address, typing each octet and pressing Enter, and applies it.
inline void apply_ip_address(Form1& window, const char* a, const char* b, const char* c, const char* d)
{
    click_option(window.IP_address_UL[0]);
    ui::text_box* const boxes[4] = {window.IP_ADDRESS1[1], window.IP_ADDRESS2[1], window.IP_ADDRESS3[1],
                                    window.IP_ADDRESS4[1]};
    const char* const octets[4] = {a, b, c, d};
    for (int k = 0; k < 4; ++k) {
        QTest::mouseClick(boxes[k], Qt::LeftButton);
        boxes[k]->selectAll();
        QTest::keyClicks(boxes[k], octets[k]);
        QTest::keyClick(boxes[k], Qt::Key_Return);
    }
    QTest::mouseClick(window.Apply_NetConfig[1], Qt::LeftButton);
}

// Addresses the instrument by host name and applies it.
inline void apply_host_name(Form1& window, const char* name)
{
    click_option(window.IP_address_UL[1]);
    QTest::mouseClick(window.Q4920_Host_Name[1], Qt::LeftButton);
    QTest::keyClicks(window.Q4920_Host_Name[1], name);
    QTest::mouseClick(window.Apply_NetConfig[1], Qt::LeftButton);
}

}  // namespace app::test

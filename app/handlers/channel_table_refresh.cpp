// Channel-table refresh: not built yet.
#include "forms/form1.h"

namespace app {

void Form1::Set_Index_Column_Count(int, int) {}

void Form1::Hide_All_Rows(int) {}

void Form1::Place_Active_Rows(int) {}

void Form1::Display_All_Rows(int) {}

void Form1::Display_Channel_Status(int) {}

void Form1::Show_On_Rows(int) {}

}  // namespace app

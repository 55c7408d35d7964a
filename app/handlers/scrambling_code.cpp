// Scrambling codes: not built yet.
#include "forms/form1.h"

namespace app {

void Form1::Show_DL_Scrambling_Code(int32_t) {}

void Form1::Show_UL_Scrambling_Code(int32_t) {}

}  // namespace app

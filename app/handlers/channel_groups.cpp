// Channel groups: not built yet.
#include "forms/form1.h"

namespace app {

void Form1::Set_HS_DPCCH_Code(int) {}

}  // namespace app

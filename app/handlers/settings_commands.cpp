// Settings commands and link selection: not built yet.
#include "forms/form1.h"

namespace app {

void Form1::Link_Selection_Option_Click(int) {}

}  // namespace app

// Control set-up: not built yet.
#include "forms/form1.h"

namespace app {

void Form1::Init_Settings_And_Controls() {}

}  // namespace app

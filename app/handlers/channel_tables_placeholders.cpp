// Placeholders for the set-up procedures of other handler families that the channel tables' start-up calls;
// each family replaces its body.
#include "forms/form1.h"

namespace app {

void Form1::Init_General_Controls() {}

void Form1::Init_Scrambling_Controls() {}

}  // namespace app

// General settings: not built yet.
#include "forms/form1.h"

namespace app {

void Form1::Display_General_Settings(int) {}

void Form1::Display_Sample_Info() {}

}  // namespace app

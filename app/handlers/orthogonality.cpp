// Code-orthogonality check: not built yet.
#include "forms/form1.h"

namespace app {

void Form1::Check_Orthogonality() {}

}  // namespace app

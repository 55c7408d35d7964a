// Settings commands and link selection: not built yet.
#include "forms/form1.h"

namespace app {

}  // namespace app

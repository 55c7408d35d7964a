// Network settings: not built yet.
#include "forms/form1.h"

namespace app {

int Form1::Resolve_Host_Name()
{
    return 1;
}

int Form1::Resolve_IP_Address()
{
    return 1;
}

}  // namespace app

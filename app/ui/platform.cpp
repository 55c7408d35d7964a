// The commit that comes before every modal window of the platform.
#include "ui/platform.h"

#include "ui/text_box.h"

namespace app::ui {

void platform::commit_before_modal()
{
    commit_pending_entries();
}

}  // namespace app::ui

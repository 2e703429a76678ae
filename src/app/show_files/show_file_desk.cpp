// The show file desk's own parts: what it is handed.
#include "app/show_files/show_file_desk.h"

namespace app {

ShowFileDesk::ShowFileDesk(DeskContext& context, ShowModel& show, ShowFileHooks& hooks) : context_(context), show_(show), hooks_(hooks) {}

ShowFileDesk::~ShowFileDesk() = default;

}  // namespace app

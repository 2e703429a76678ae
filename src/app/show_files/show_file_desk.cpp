// The show file desk's own parts: what it is handed, and the travel pack's records it holds.
#include "app/show_files/show_file_desk.h"

#include "app/main_windows/folder_pick.h"
#include "app/main_windows/travel_pack_job.h"

namespace app {

ShowFileDesk::ShowFileDesk(DeskContext& context, ShowFileHooks& hooks) : context_(context), hooks_(hooks) {}

ShowFileDesk::~ShowFileDesk() = default;

}  // namespace app

// The show file desk's own parts: what it is handed.
#include "app/show_files/show_file_desk.h"

namespace app {

ShowFileDesk::ShowFileDesk(DeskContext& context, ShowFileHooks& hooks) : context_(context), hooks_(hooks) {}

ShowFileDesk::~ShowFileDesk() = default;

}  // namespace app

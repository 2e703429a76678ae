// The desk is made with the desks it works with and its hooks; its state starts empty.
#include "app/obs_connection/obs_connection_desk.h"

namespace app {

ObsConnectionDesk::ObsConnectionDesk(DeskContext& context, ShowModel& show, StagingPort& staging, AudioPort& audio,
                                     ShowFilePort& show_files, ObsConnectionHooks& hooks)
    : ctx_(context), show_(show), staging_(staging), audio_(audio), show_files_(show_files), hooks_(hooks) {}

ObsConnectionDesk::~ObsConnectionDesk() = default;

}  // namespace app

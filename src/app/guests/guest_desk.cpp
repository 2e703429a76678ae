// The guest desk's making and its reads of what the App hands every desk.
#include "app/guests/guest_desk.h"

#include "app/show/sound_list.h"
#include "app/desk_context.h"
#include "app/guests/guest_list_watch.h"
#include "app/guests/invite_desk.h"
#include "app/guests/room_life.h"

#include <utility>

namespace app {

// The context, the show and the ports are kept as references and must outlive the desk; the hooks
// are owned by it.
GuestDesk::GuestDesk(DeskContext& context, ShowModel& show, StagingPort& staging, CuePort& cues, ShowFilePort& show_files,
                     LibraryPort& library, FeedsPort& feeds, StagingObsPort& staging_obs,
                     std::unique_ptr<GuestHooks> hooks)
    : context_(context), show_(show), staging_(staging), cues_(cues), show_files_(show_files), library_(library), feeds_(feeds),
      staging_obs_(staging_obs), hooks_(std::move(hooks)) {}

// The flag is cleared before the reset runs, so a wait set during the reset is kept, and a second
// call with no new wait does nothing.
void GuestDesk::room_credentials_read() {
    if (std::exchange(room_waits_for_credentials_, false)) reset_guest_room();
}

GuestDesk::~GuestDesk() = default;

const settings::AppSettings& GuestDesk::settings() const { return context_.settings(); }
ShowModel& GuestDesk::show() { return show_; }
const ShowModel& GuestDesk::show() const { return show_; }

GuestView GuestDesk::guest_view() const { return {show(), settings(), guest_room_}; }

// The callback carries its own GuestView, made here, while room_has_guests is fixed at the time of
// the call: a guest who arrives later shows in it only after a new call.
SoundListGuests GuestDesk::sound_list_guests() const {
    SoundListGuests guests;
    guests.guest_of = [view = guest_view()](const Shot& shot) { return guest_stream_of_shot(view, shot); };
    guests.room_has_guests = !guest_room_.room_guest_ids.empty();
    return guests;
}

}  // namespace app

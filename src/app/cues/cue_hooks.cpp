// What a cue asks of subsystems this build may not have yet: each says so once in the log and
// answers that nothing was done.
#include "app/cues/cue_desk.h"

#include "app/not_available.h"

namespace app {

void CueHooks::not_available(const char* what) const { note_not_available(what); }

void CueHooks::stage_live_guests() { not_available("Putting the live guests up"); }

bool CueHooks::is_usb_camera(const std::string& device) const {
    (void)device;
    not_available("PTZ camera control");
    return false;
}

void CueHooks::send_ptz_move(const Shot& shot, std::uint8_t slot) {
    (void)shot, (void)slot;
    not_available("PTZ camera control");
}

void CueHooks::start_ptz_focus_search(const ShotId& shot, std::uint8_t slot) {
    (void)shot, (void)slot;
    not_available("PTZ focus search");
}

void CueHooks::ptz_still_due(const ShotId& shot, std::uint8_t slot) {
    (void)shot, (void)slot;
    not_available("PTZ preset stills");
}

bool CueHooks::stage_ptz_placeholder(const Shot& shot, std::uint8_t slot) {
    (void)shot, (void)slot;
    not_available("PTZ preset stills");
    return false;
}

void CueHooks::set_shot_zoom(const ShotId& shot, SceneSide side, float zoom, float x, float y) {
    (void)shot, (void)side, (void)zoom, (void)x, (void)y;
    not_available("Digital zoom");
}

}  // namespace app

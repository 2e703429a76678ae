// The camera moves' focus maps and camera picture: a run started for a shot's slot, its result
// kept with the slot (or, in Build, until the slot's next Save), and the JPEG stills of the
// camera a panel shows.
#include "app/ptz/camera_moves.h"
#include "app/show/edited_copies.h"

#include "base/unicode_text.h"
#include "ptz/camera_id.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

using namespace std::chrono_literals;

// Gate shared by start_focus_map and start_focus_sweep. A missing shot, a slot above 4, a shot
// without an input, a source that is no USB camera and a camera with no reported state all end
// quietly with none; only the missing manual focus and the live camera are told. The returned shot
// pointer is the model's own, so it is for use at once, not for keeping.
std::optional<CameraMoves::FocusJobCamera> CameraMoves::focus_job_camera(const ShotId& id, std::uint8_t slot,
                                                                         const char* job) {
    const Shot* shot = model_->shot_by_id(id);
    if (!shot || slot > 4 || shot->input_name.empty()) return std::nullopt;
    auto camera = ptz::usb_camera_id(shot->source_ref);
    if (!camera) return std::nullopt;
    auto entry = states_.find(*camera);
    const auto* state = entry != states_.end() ? std::get_if<ptz::PtzCameraState>(&entry->second) : nullptr;
    if (!state) return std::nullopt;
    if (!state->focus) {
        status(fmt::format("{}: this camera has no manual focus.", job));
        return std::nullopt;
    }
    if (camera_on_air(shot->source_ref)) {
        status(fmt::format("{}: not while the camera is live.", job));
        return std::nullopt;
    }
    // The lens goes back to this when the job is stopped or finds nothing.
    std::optional<std::uint16_t> before;
    // A lens command already sent wins over the report, even when it was "none", which leaves
    // `before` empty and so means autofocus. With no command sent, the reported focus counts only
    // if autofocus was reported off: focus 120 with autofocus off gives 120, with autofocus on or
    // unreported it gives none.
    if (auto last = last_lens_.find(*camera); last != last_lens_.end()) before = last->second;
    else if (!state->autofocus.value_or(true)) before = state->focus->current;
    return FocusJobCamera{shot, *camera, state->focus->min, state->focus->max, before};
}

void CameraMoves::start_focus_map(const ShotId& id, std::uint8_t slot) {
    const auto job = focus_job_camera(id, slot, "Focus map");
    if (!job) return;
    std::pair<float, float> point{0.5f, 0.5f};
    // The box is x, y, width and height as parts of the picture, and the map gets its centre: a
    // box of 0.2, 0.4, 0.2, 0.1 gives the point 0.3, 0.45. Without a box the point stays at the
    // middle of the picture.
    if (const auto& box = job->shot->ptz_focus_box[slot]) point = {(*box)[0] + (*box)[2] / 2, (*box)[1] + (*box)[3] / 2};
    // Checks, maps and sweeps all drive lenses through send_lens, so the other two kinds end
    // before this one starts; two at once could pull the same lens in turns and spoil each other's
    // stills.
    focus_checks_.end_restoring();
    focus_sweeps_.stop_restoring();
    focus_maps_.start(FocusMapStart{job->shot->input_name, id, job->camera, slot, job->low, job->high, job->before, point},
                      now_());
}

void CameraMoves::start_focus_sweep(const ShotId& id, std::uint8_t slot) {
    const auto job = focus_job_camera(id, slot, "Auto focus");
    if (!job) return;
    FocusSweepStart start{job->shot->input_name, id, job->camera, slot, job->low, job->high};
    if (const auto& box = job->shot->ptz_focus_box[slot]) start.box = *box;
    start.oval = job->shot->ptz_focus_oval[slot];
    // Clamped before the cast, because converting a float outside the range of 16 bits is
    // undefined: 70000 becomes 65535, and 120.7 is cut to 120. With no known focus, `focus_now`
    // keeps its default.
    if (const auto now_at = camera_focus_now(job->camera))
        start.focus_now = static_cast<std::uint16_t>(std::clamp(*now_at, 0.0f, 65535.0f));
    start.focus_before = job->before;
    focus_checks_.end_restoring();
    focus_maps_.stop_restoring();
    focus_sweeps_.start(std::move(start), now_());
}

// Each part is matched against its own shot, so closing one shot's editor leaves a job or a
// waiting map of another shot alone.
void CameraMoves::close_editor(const ShotId& shot) {
    if (editor && editor->first == shot) editor.reset();
    if (focus_maps_.run() && focus_maps_.run()->start.shot == shot) focus_maps_.stop_restoring();
    if (focus_checks_.check() && focus_checks_.check()->start.shot == shot) focus_checks_.end_restoring();
    if (focus_sweeps_.sweep() && focus_sweeps_.sweep()->start.shot == shot) focus_sweeps_.stop_restoring();
    if (pending_focus_map && pending_focus_map->shot == shot) pending_focus_map.reset();
}

void CameraMoves::focus_map_done(FocusMapResult result) {
    const auto label = focus_slot_label(result.slot);
    if (in_build_ && in_build_()) {
        status(fmt::format("Focus map for {}: {}. Save keeps it.", label, result.summary));
        pending_focus_map = PendingFocusMap{result.shot, result.slot, std::move(result.map)};
        return;
    }
    if (const Shot* shot = model_->shot_by_id(result.shot)) {
        // The map is the camera's: every shot of the same camera keeps it for the slot.
        const std::string device(unicode_text::trim(shot->source_ref));
        // `device` is a string of its own because these edits also reach the shot it was read
        // from. The map is copied, not moved, into each match, since several shots can share the
        // camera.
        for (std::size_t r = 0; r < model_->layers.size(); ++r)
            for (std::size_t i = 0; i < model_->layers[r].shots.size(); ++i) {
                const Shot& other = model_->layers[r].shots[i];
                if (other.source_type == show::SourceType::Camera && unicode_text::trim(other.source_ref) == device)
                    edit_shot_copy(*model_, r, i, [&](Shot& copy) { copy.ptz_focus_map[result.slot] = result.map; });
            }
        model_->mark_changed();
    }
    status(fmt::format("Focus map for {}: {}. Kept with it.", label, result.summary));
}

std::optional<std::string> CameraMoves::camera_picture_input() const {
    // The panel has to renew its wish every frame it shows the camera: a wish made at 10.0 s still
    // counts at 10.9 s and has lapsed at 11.0 s, which ends the stills without a call to stop
    // them.
    if (!picture_wanted_ || now_() - picture_wanted_->second >= 1s) return std::nullopt;
    const Shot* shot = model_->shot_by_id(picture_wanted_->first);
    if (!shot || shot->input_name.empty()) return std::nullopt;
    if (fresh_ring_frame && fresh_ring_frame(shot->input_name)) return std::nullopt;
    return shot->input_name;
}

}  // namespace app

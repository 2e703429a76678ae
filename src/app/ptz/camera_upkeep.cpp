// The frame's camera work besides the reports, placeholders and cover: camera inputs made ready
// in OBS (4K capture, live-move filters), slot stills once a camera has reached its slot, the
// JPEG stills of the focus procedures, and live cameras locked again once off Program.
#include "app/ptz/camera_moves.h"

#include "app/show/row_queries.h"
#include "base/unicode_text.h"
#include "ptz/camera_id.h"
#include "ptz/stand_in.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace app {

using namespace std::chrono_literals;

namespace {

bool camera_shot(const Shot& shot) { return shot.source_type == show::SourceType::Camera; }
bool in_both_scenes(const Shot& shot) { return shot.item_a && shot.item_b; }

}  // namespace

// Copies the id's first 16 bytes unchanged into two 64-bit words. The words' numeric values depend
// on the machine's byte order, so they are good for shot_of_slot_still_key and for comparing, not
// for arithmetic.
std::array<std::uint64_t, 2> slot_still_key(const ShotId& shot) {
    std::array<std::uint64_t, 2> key{};
    std::memcpy(key.data(), shot.bytes.data(), sizeof key);
    return key;
}

ShotId shot_of_slot_still_key(const std::array<std::uint64_t, 2>& key) {
    ShotId shot;
    std::memcpy(shot.bytes.data(), key.data(), sizeof key);
    return shot;
}

// True for a source that is no USB camera, for a camera lacking a pan or a tilt range, and for one
// whose watch failed. A camera with no state yet gives false: it may still turn out to be movable.
bool CameraMoves::camera_stays_put(const Shot& shot) const {
    auto camera = ptz::usb_camera_id(shot.source_ref);
    if (!camera) return true;
    auto entry = states_.find(*camera);
    if (entry == states_.end()) return false;
    if (const auto* state = std::get_if<ptz::PtzCameraState>(&entry->second)) return !state->pan_range || !state->tilt_range;
    return std::holds_alternative<CameraFailed>(entry->second);
}

// Shots are grouped by input name, so an input shared by several shots is prepared once, with all
// of those shots. prepared_inputs_ makes repeated calls cheap and keeps an input from being set up
// twice.
void CameraMoves::prepare_camera_inputs() {
    auto aimable = [&](const Shot& shot) {
        auto camera = ptz::usb_camera_id(shot.source_ref);
        auto entry = camera ? states_.find(*camera) : states_.end();
        const auto* state = entry != states_.end() ? std::get_if<ptz::PtzCameraState>(&entry->second) : nullptr;
        return state && state->pan_range && state->tilt_range;
    };
    // Camera inputs not prepared yet whose camera is known: one that can be aimed, or one that
    // stays put (no PTZ, or its watch failed).
    std::map<std::string, std::vector<const Shot*>> ptz_inputs, other_inputs;
    // Neither test holds while a camera has no state yet; its input is then left for a later call.
    const auto known = [&](const Shot& shot) { return aimable(shot) || camera_stays_put(shot); };
    for (const auto& [row, i] : camera_shots()) {
        const Shot& shot = model_->layers[row].shots[i];
        if (shot.input_name.empty() || prepared_inputs_.contains(shot.input_name) || !known(shot)) continue;
        (aimable(shot) ? ptz_inputs : other_inputs)[shot.input_name].push_back(&shot);
    }
    auto ready_for_obs = [&](const std::vector<const Shot*>& shots) {
        std::vector<Shot> out;
        for (const auto* shot : shots) out.push_back(model_->shot_for_obs(*shot));
        return out;
    };
    for (const auto& [input, shots] : ptz_inputs) {
        // One shot still missing from a scene holds back the whole input. It is not marked as
        // prepared, so a later call tries again. The check also makes the dereference of item_a
        // below valid.
        if (!std::all_of(shots.begin(), shots.end(), [](const Shot* s) { return in_both_scenes(*s); })) continue;
        prepared_inputs_.insert(input);
        // The simulated camera's input skips the 4K step but still gets its live-move setup.
        const bool simulated = ptz::stand_in() && std::any_of(shots.begin(), shots.end(), [](const Shot* s) {
                                   return unicode_text::trim(s->source_ref) == ptz::stand_in_ref;
                               });
        if (!simulated) obs_->camera_to_4k(input, ready_for_obs(shots));
        obs_->live_move(input, false, *shots.front()->item_a);
    }
    // Cameras that stay put get the 4K step only, since there is no movement for a live move to
    // follow.
    for (const auto& [input, shots] : other_inputs) {
        if (!std::all_of(shots.begin(), shots.end(), [](const Shot* s) { return in_both_scenes(*s); })) continue;
        prepared_inputs_.insert(input);
        obs_->camera_to_4k(input, ready_for_obs(shots));
    }
}

// Each entry holds the first due time and the time of the next try. Asking again for the same shot
// and slot overwrites both, so the ten-second limit starts over.
void CameraMoves::slot_still_due(const ShotId& shot, std::uint8_t slot, std::chrono::milliseconds delay) {
    const auto at = now_() + delay;
    slot_still_schedule_[{shot, slot}] = {at, at};
}

void CameraMoves::take_slot_stills() {
    const auto now = now_();
    for (auto due = slot_still_schedule_.begin(); due != slot_still_schedule_.end();) {
        const auto [id, slot] = due->first;
        const auto [at, next] = due->second;
        if (now < next) {
            ++due;
            continue;
        }
        const Shot* shot = model_->shot_by_id(id);
        auto camera = shot ? ptz::usb_camera_id(shot->source_ref) : std::nullopt;
        // The entry is dropped for good when the shot, its camera or its input is gone, or when
        // the camera is on air and has not been unlocked.
        if (!shot || !camera || shot->input_name.empty() ||
            (camera_on_air(shot->source_ref) && !unlocked_cameras.contains(std::string(unicode_text::trim(shot->source_ref))))) {
            due = slot_still_schedule_.erase(due);
            continue;
        }
        const auto target = slot_aim(*shot, slot);
        auto entry = states_.find(*camera);
        const auto* state = entry != states_.end() ? std::get_if<ptz::PtzCameraState>(&entry->second) : nullptr;
        bool there = false;
        if (state) {
            // The tolerance is one step but never under 0.5: with a step of 0.1 and a target pan
            // of 10, a pan of 10.4 counts as arrived and 10.6 does not. A camera lacking a range
            // cannot travel, so it counts as there at once.
            const float tolerance = std::max(state->step, 0.5f);
            there = !state->pan_range || !state->tilt_range ||
                    (std::abs(state->pan - target.first) <= tolerance && std::abs(state->tilt - target.second) <= tolerance);
        }
        if (there) {
            obs_->slot_still(shot->input_name, id, slot);
            due = slot_still_schedule_.erase(due);
        } else if (now - at >= 10s) {
            due = slot_still_schedule_.erase(due);
        } else {
            // Only the next try moves. The first due time stays, so the ten seconds are measured
            // from it and the retries do end.
            due->second.second = now + 500ms;
            ++due;
        }
    }
}

// An empty picture is ignored, which leaves an earlier one for the same input and slot in place.
// The bytes are moved out of the event, so its png must not be read afterwards.
void CameraMoves::keep_slot_still(obs::ui_event::PtzSnapshot& still) {
    const Shot* shot = model_->shot_by_id(shot_of_slot_still_key(still.key));
    if (!shot || shot->input_name.empty() || still.png.empty()) return;
    slot_pictures[{shot->input_name, still.tag}] = std::make_shared<const std::vector<std::uint8_t>>(std::move(still.png));
}

// At most one JPEG still in flight; one that never came back is given up after 2 s. A focus
// map's stills go first, then an autofocus sweep's, then a focus check's, then the picture of
// the camera a panel shows.
void CameraMoves::ask_stills() {
    const auto now = now_();
    if (still_in_flight_) {
        if (now - *still_in_flight_ <= 2s) return;
        still_in_flight_.reset();
        // The loss is reported to all three because the flight time does not record who asked;
        // FocusChecks, for one, ignores it unless it is waiting.
        focus_maps_.still_lost();
        focus_sweeps_.still_lost(now);
        focus_checks_.still_lost(now);
    }
    std::optional<std::string> source;
    // The choice goes by what is running, not by what is due: a map between two stills yields no
    // source here, and the later ones still do not get a turn.
    if (focus_maps_.run()) source = focus_maps_.still_due(now);
    else if (focus_sweeps_.sweep()) source = focus_sweeps_.still_due(now);
    else if (focus_checks_.check()) source = focus_checks_.still_due(now);
    else source = camera_picture_input();
    if (!source) return;
    still_in_flight_ = now;
    obs_->focus_still(*source);
}

// A camera stays unlocked as long as any program row shows it, so one used in two rows is locked
// again only after it has left both.
void CameraMoves::lock_cameras_again() {
    std::erase_if(unlocked_cameras, [&](const std::string& device) {
        for (const auto& slot : model_->program().rows) {
            const Shot* shot = slot ? model_->shot_by_id(*slot) : nullptr;
            if (shot && camera_shot(*shot) && unicode_text::trim(shot->source_ref) == device) return false;
        }
        return true;
    });
}

}  // namespace app

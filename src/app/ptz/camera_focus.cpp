// The camera moves' focus: the focus check started when a camera reaches a slot, the focus
// glide and the focus a TAKE carries to a live camera.
#include "app/ptz/camera_moves.h"

#include "ptz/camera_id.h"

#include <algorithm>
#include <cmath>

namespace app {

using namespace std::chrono_literals;

void CameraMoves::start_ptz_focus_search(const ShotId& id, std::uint8_t slot) {
    const Shot* shot = model_->shot_by_id(id);
    if (!shot || slot > 4 || shot->input_name.empty()) return;
    auto camera = ptz::usb_camera_id(shot->source_ref);
    if (!camera || !shot->ptz_focus[slot] || !shot->ptz_focus_box[slot]) return;
    auto entry = states_.find(*camera);
    const auto* state = entry != states_.end() ? std::get_if<ptz::PtzCameraState>(&entry->second) : nullptr;
    if (!state || !state->focus || camera_on_air(shot->source_ref)) return;
    focus_checks_.start(FocusCheckStart{shot->input_name, id, *camera, slot, *shot->ptz_focus[slot], state->focus->min,
                                        state->focus->max, *shot->ptz_focus_box[slot], shot->ptz_focus_oval[slot]},
                        now_());
}

void CameraMoves::end_focus_jobs_on_air() {
    // A sweep never runs on a live camera: one that went on air meanwhile stops where it was before.
    if (const auto& sweep = focus_sweeps_.sweep()) {
        const Shot* shot = model_->shot_by_id(sweep->start.shot);
        if (!shot || camera_on_air(shot->source_ref)) focus_sweeps_.stop_restoring();
    }
    const auto& check = focus_checks_.check();
    if (!check) return;
    const Shot* shot = model_->shot_by_id(check->start.shot);
    if (shot && camera_on_air(shot->source_ref)) focus_checks_.end_on_air();
}

std::optional<float> CameraMoves::camera_focus_now(const ptz::UsbCameraId& camera) const {
    if (auto last = last_lens_.find(camera); last != last_lens_.end() && last->second) return float(*last->second);
    auto entry = states_.find(camera);
    const auto* state = entry != states_.end() ? std::get_if<ptz::PtzCameraState>(&entry->second) : nullptr;
    if (state && state->focus) return float(state->focus->current);
    return std::nullopt;
}

void CameraMoves::start_focus_glide(const ptz::UsbCameraId& camera, float to) {
    auto from = camera_focus_now(camera);
    if (!from) return;
    focus_glide_ = FocusGlide{camera, *from, to, now_()};
}

void CameraMoves::focus_glide_step() {
    if (!focus_glide_) return;
    const double t = std::min(std::chrono::duration<double>(now_() - focus_glide_->start).count(), 1.0);
    const double s = (3 - 2 * t) * t * t;
    const auto value = static_cast<std::uint16_t>(
        std::clamp(std::round(focus_glide_->from + s * (focus_glide_->to - focus_glide_->from)), 0.0, 65535.0));
    auto last = last_lens_.find(focus_glide_->camera);
    if (last == last_lens_.end() || last->second != value) send_lens(focus_glide_->camera, value);
    if (t >= 1) focus_glide_.reset();
}

// After the cameras moved at a TAKE: a focus asked for a live camera glides there once its shot
// is on Program.
void CameraMoves::take_focus_at_take() {
    auto wanted = std::exchange(focus_at_take_, std::nullopt);
    if (!wanted || !model_->program().holds(wanted->shot)) return;
    start_focus_glide(wanted->camera, wanted->focus);
}

}  // namespace app

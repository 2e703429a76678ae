// What a click on a monitor does to a PTZ camera: Preview reframes the staged camera shot and
// prepares its focus (carried to the camera at the TAKE while the camera is live), Program
// glides the live picture to the point, and the resets go back to the cue's framing and focus.
#include "app/monitors/monitor_ptz.h"
#include "app/show/shot_zoom.h"

#include "app/desk_hooks/cue_port.h"
#include "app/desk_context.h"
#include "app/monitors/monitor_aim.h"
#include "app/desk_hooks/ptz_port.h"
#include "app/show/focus_map_lookup.h"
#include "app/show/show_model.h"
#include "app/desk_hooks/staging_port.h"
#include "ptz/camera_id.h"
#include "ptz/ptz_thread.h"
#include "show_records/geometry.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// Turns the clicks noted during a pass into shot zooms, focus moves and live glides.
// act_on_monitor_ptz drives it: each click is matched to a staged camera shot, converted from
// canvas to shot coordinates, and looked up in the focus map of the preset the monitor's cue uses.
// Preview clicks change the shot on the side that is not in Program, while Program clicks leave
// the shot alone and glide a live window over the camera's picture. MonitorPtz carries the Preview
// marker between passes, so a later reset knows which shot to restore.
constexpr const char* map_focus_first = "Focus only: map this preset's focus first (Build › ✎ › Map focus).";

struct StagedCamera {
    ShotId shot;
    ptz::UsbCameraId camera;
};

// The camera shots staged on the monitor whose camera has reported itself, in row order.
std::vector<StagedCamera> monitor_ptz_targets(const MonitorPtzDesks& desks, bool program) {
    const auto& model = desks.show;
    const auto& staging = program ? model.program() : model.preview();
    std::vector<StagedCamera> out;
    for (const auto& slot : staging.rows) {
        if (!slot) continue;
        const Shot* shot = model.shot_by_id(*slot);
        if (!shot || shot->source_type != show::SourceType::Camera) continue;
        auto camera = ptz::usb_camera_id(shot->source_ref);
        if (!camera) continue;
        const auto* state = desks.ptz.camera_entry(*camera);
        if (state && std::holds_alternative<ptz::PtzCameraState>(*state)) out.push_back({shot->id, *camera});
    }
    return out;
}

NormRect placement_rect(const Shot& shot, float canvas_width, float canvas_height) {
    const auto r = show::normalised_rect(shot.placement, canvas_width, canvas_height);
    return {r.x, r.y, r.w, r.h};
}

// The last staged camera shot whose placement holds the point, edges included.
std::optional<StagedCamera> click_target(const MonitorPtzDesks& desks, bool program, std::array<float, 2> point, float cw, float ch) {
    // Later rows overwrite earlier hits, so where two placements overlap the shot of the later row
    // takes the click.
    std::optional<StagedCamera> found;
    for (const auto& target : monitor_ptz_targets(desks, program)) {
        const Shot* shot = desks.show.shot_by_id(target.shot);
        // No null check is needed: monitor_ptz_targets has just found this shot in the same model.
        const auto r = placement_rect(*shot, cw, ch);
        if (point[0] >= r.x && point[0] <= r.x + r.w && point[1] >= r.y && point[1] <= r.y + r.h) found = target;
    }
    return found;
}

// The preset slot the shot has in the monitor's cue; Home when no cue of the rundown picks it.
std::uint8_t monitor_preset(const MonitorPtzDesks& desks, bool program, const ShotId& shot) {
    auto& cues = desks.cues;
    const Cue* cue = cues.cue_in_view(program ? cues.program_cue() : cues.preview_cue());
    if (!cue) return 0;
    for (const auto& entry : cue->ptz)
        if (entry.shot == shot) return entry.preset;
    // A cue without an entry for the shot gives slot 0 too, the same as no cue at all.
    return 0;
}

std::optional<std::uint16_t> mapped_focus(const Shot& shot, std::uint8_t slot, std::array<float, 2> at) {
    // Slots 0 to 4 index the shot's arrays, so the bound is tested before the array is read. A
    // higher slot and a slot without a map both answer with no focus.
    if (slot >= 5 || !shot.ptz_focus_map[slot]) return std::nullopt;
    return ptz_focus_at(*shot.ptz_focus_map[slot], at[0], at[1]);
}

// A placeholder that stands in for the shot is made again from its new framing.
void refresh_ptz_placeholder(const MonitorPtzDesks& desks, const ShotId& shot) {
    for (const auto& item : desks.staging.ptz_placeholders())
        if (item.camera == shot) {
            // The placeholder keeps the preset it already had; only the framing is new. The first
            // match ends the search.
            desks.ptz.stage_placeholder(shot, item.preset);
            return;
        }
}

void preview_click(const MonitorPtzDesks& desks, MonitorPtz& state, const MonitorClick& click, float cw, float ch) {
    auto target = click_target(desks, false, click.point, cw, ch);
    if (!target) return;
    // A copy, so that the zoom, focus map and source used below are those from before
    // set_shot_zoom changes the model.
    const Shot shot = *desks.show.shot_by_id(target->shot);
    // Index 0 is side A and 1 is side B. Preview is the side Program is not on: with Program on B
    // this gives 0, so A's zoom is read here and written below.
    const std::size_t side = desks.show.obs().program_is_b() ? 0 : 1;
    const auto in_shot =
        point_in_shot(click.point, placement_rect(shot, cw, ch), shot.zoom[side], shot.zoom_centre[side]);
    if (!click.focus_mode) {
        const auto framing = preview_reframe(in_shot, shot.zoom[side]);
        set_shot_zoom(desks.show, shot.id, side == 1, framing.zoom, framing.centre);
        refresh_ptz_placeholder(desks, shot.id);
    }
    // Set for focus-only clicks as well, because preview_reset runs only with this flag and finds
    // its shot through reframed_shot.
    state.preview_reframed = true;
    state.reframed_shot = shot.id;
    auto& ptz = desks.ptz;
    const auto focus = mapped_focus(shot, monitor_preset(desks, false, shot.id), in_shot);
    if (!focus) {
        if (click.focus_mode) desks.context.set_status(map_focus_first, false);
        return;
    }
    // A camera that is on air is also what Program shows, so its focus is stored for the TAKE
    // instead of being moved now. Otherwise it glides at once, provided its present focus is
    // known.
    if (ptz.camera_on_air(shot.source_ref)) {
        ptz.set_focus_at_take(shot.id, target->camera, *focus);
        desks.context.set_status(click.focus_mode ? "Preview's focus goes with it at TAKE (the camera is live)."
                                        : "Preview reframed; its focus goes with it at TAKE (the camera is live).",
                       false);
    } else if (ptz.camera_focus_now(target->camera)) {
        ptz.start_focus_glide(target->camera, float(*focus));
    }
}

void program_click(const MonitorPtzDesks& desks, const MonitorClick& click, float cw, float ch, bool program_is_b) {
    auto target = click_target(desks, true, click.point, cw, ch);
    if (!target) return;
    const Shot& shot = *desks.show.shot_by_id(target->shot);
    const auto item = program_is_b ? shot.item_b : shot.item_a;
    if (!item) return;
    auto& ptz = desks.ptz;
    // The view is x, y, width and height as fractions of the camera's picture. Without a live
    // window it is the whole picture; with one, the new glide starts from where the last one left
    // the picture.
    std::array<float, 4> view{0, 0, 1, 1};
    if (auto live = ptz.live_windows().find(shot.input_name); live != ptz.live_windows().end()) view = live->second;
    const std::size_t side = program_is_b ? 1 : 0;
    const auto in_shot =
        point_in_shot(click.point, placement_rect(shot, cw, ch), shot.zoom[side], shot.zoom_centre[side]);
    // The point within the visible window becomes a point of the full camera picture. With a view
    // of {0.25, 0.25, 0.5, 0.5}, a click at {0.5, 0.2} lands on {0.5, 0.35}.
    const std::array<float, 2> in_camera{view[0] + view[2] * in_shot[0], view[1] + view[3] * in_shot[1]};
    std::optional<std::pair<float, float>> focus;
    const auto from = ptz.camera_focus_now(target->camera);
    // A focus glide needs both ends: the mapped target and the camera's present focus. If either
    // is absent, the view glides alone.
    if (auto to = mapped_focus(shot, monitor_preset(desks, true, shot.id), in_camera); to && from)
        focus = std::pair{*from, float(*to)};
    if (click.focus_mode) {
        if (focus) ptz.start_focus_glide(target->camera, focus->second);
        else desks.context.set_status(map_focus_first, false);
        return;
    }
    const auto next = program_live_view(in_camera, shot.zoom[side], shot.zoom_centre[side]);
    LiveMoveGlide glide;
    glide.input = shot.input_name;
    glide.side = program_is_b;
    glide.item = *item;
    glide.from = view;
    // Width and height take the same fraction, which keeps the picture's aspect.
    glide.to = {next.origin[0], next.origin[1], next.size, next.size};
    glide.camera = target->camera;
    glide.focus = focus;
    ptz.start_live_glide(std::move(glide));
}

void preview_reset(const MonitorPtzDesks& desks, MonitorPtz& state) {
    auto& ptz = desks.ptz;
    // The marker and the focus waiting for the TAKE are dropped before the shot is looked up, so
    // they go even when that shot no longer exists.
    state.preview_reframed = false;
    ptz.clear_focus_at_take();
    const Shot* found = state.reframed_shot ? desks.show.shot_by_id(*state.reframed_shot) : nullptr;
    if (!found) return;
    // Copied because set_shot_zoom below changes the model while the shot's source and saved lens
    // values are still needed.
    const Shot shot = *found;
    const auto slot = monitor_preset(desks, false, shot.id);
    float zoom = 1;
    std::array<float, 2> centre{0.5f, 0.5f};
    std::optional<std::uint16_t> saved_focus;
    if (slot < 5) {
        // Saved zoom is in percent: 150 becomes 1.5. Without a saved value the shot returns to
        // zoom 1, centred at {0.5, 0.5}.
        if (shot.ptz_zoom[slot]) zoom = float(*shot.ptz_zoom[slot]) / 100.0f;
        if (shot.ptz_zoom_at[slot]) centre = *shot.ptz_zoom_at[slot];
        saved_focus = shot.ptz_focus[slot];
    }
    set_shot_zoom(desks.show, shot.id, !desks.show.obs().program_is_b(), zoom, centre);
    refresh_ptz_placeholder(desks, shot.id);
    // A camera that is live stays as it is: the TAKE brings its lens.
    if (auto camera = ptz::usb_camera_id(shot.source_ref); camera && !ptz.camera_on_air(shot.source_ref))
        ptz.send_lens(*camera, saved_focus);
}

void program_reset(const MonitorPtzDesks& desks, bool program_is_b) {
    auto& ptz = desks.ptz;
    if (ptz.live_windows().empty()) return;
    // The first live window is the one reset. The pair is copied, so source and view stay valid
    // whatever the port does with its map afterwards.
    const auto [source, view] = *ptz.live_windows().begin();
    const Shot* shot = nullptr;
    for (const auto& slot : desks.show.program().rows)
        if (const Shot* s = slot ? desks.show.shot_by_id(*slot) : nullptr; s && s->input_name == source) shot = s;
    // The window's source is not in Program, so there is no scene item to glide and the live moves
    // are ended outright.
    if (!shot) {
        ptz.end_live_moves();
        return;
    }
    const auto item = program_is_b ? shot->item_b : shot->item_a;
    if (!item) return;
    const auto slot = monitor_preset(desks, true, shot->id);
    const auto saved_focus = slot < 5 ? shot->ptz_focus[slot] : std::nullopt;
    LiveMoveGlide glide;
    glide.input = source;
    glide.side = program_is_b;
    glide.item = *item;
    glide.from = view;
    glide.to = {0, 0, 1, 1};
    glide.camera = ptz::usb_camera_id(shot->source_ref);
    // Without a saved focus the glide holds the present one: from 300 it runs 300 to 300, and
    // autofocus_when_done is set. With 420 saved it runs 300 to 420 and autofocus is not asked
    // for.
    if (glide.camera)
        if (auto from = ptz.camera_focus_now(*glide.camera))
            glide.focus = std::pair{*from, saved_focus ? float(*saved_focus) : *from};
    glide.end_when_done = true;
    glide.autofocus_when_done = !saved_focus;
    ptz.start_live_glide(std::move(glide));
}

}  // namespace

bool monitor_has_ptz_camera(const MonitorPtzDesks& desks, bool program) { return !monitor_ptz_targets(desks, program).empty(); }

void act_on_monitor_ptz(const MonitorPtzDesks& desks, MonitorPtz& state, const MonitorPtzClicks& clicks, float canvas_width,
                        float canvas_height, bool program_is_b) {
    // The TAKE or a new cue took the reframed shot out of Preview: the marker goes with it.
    if (state.reframed_shot && !desks.show.preview().holds(*state.reframed_shot)) state.clear_reframe();
    // The toggles do not alter this pass's clicks: each click already carries the focus mode it
    // was made in.
    if (clicks.toggle_focus_only) state.focus_only = !state.focus_only;
    if (clicks.toggle_zoom) state.zoom_on = !state.zoom_on;
    // Each side falls back by itself, so a canvas of 0 by 720 counts as 1920 by 720.
    const float cw = canvas_width > 0 ? canvas_width : 1920.0f, ch = canvas_height > 0 ? canvas_height : 1080.0f;
    if (clicks.preview) preview_click(desks, state, *clicks.preview, cw, ch);
    if (clicks.program) program_click(desks, *clicks.program, cw, ch, program_is_b);
    // Tested after the Preview click, which may have just set the marker; a reset in the same pass
    // then undoes that click.
    if (clicks.preview_reset && state.preview_reframed) preview_reset(desks, state);
    if (clicks.program_reset) program_reset(desks, program_is_b);
}

}  // namespace app

// The portrait picture in the running App: each side's plan sent to OBS when it changes while the
// portrait picture is wanted (a destination sends it or the 9:16 monitor is open), the scenes
// taken out of OBS when it no longer is, and whether a side shows its current plan.
#include "app/app.h"

#include "app/pictures/portrait_edit_apply.h"
#include "app/pictures/portrait_refresh.h"
#include "app/pictures/portrait_tiles.h"
#include "app/show/obs_port.h"
#include "app/show/show_model.h"
#include "app/staging/staging_desk.h"
#include "graphics/banner.h"
#include "obs/obs_handle.h"
#include "obs/portrait_scenes.h"

#include <algorithm>

namespace app {

std::chrono::milliseconds portrait_interval(const PortraitRefresh& refresh, Clock::time_point now) {
    if (refresh.changed_at && now - *refresh.changed_at < std::chrono::seconds(1)) return portrait_refresh_while_editing;
    return portrait_refresh_every;
}

// Puts one saved geometry of a layout group back: its shots' placements, its parts' boxes (a
// Guest or numbered Custom part by its number too) and its order of parts.
void apply_placements(ShowModel& model, const ShotId& group_id, const GroupGeometry& geometry) {
    for (const auto& [id, placement] : geometry.placements)
        if (Shot* shot = model.shot_by_id(id)) shot->placement = placement;
    auto* group = model.group_by_id(group_id);
    if (!group) return;
    for (const auto& [part, box] : geometry.boxes)
        for (auto& held : group->parts)
            if (held.part == part) {
                held.placement = box;
                break;
            }
    group->order = geometry.order;
}

}  // namespace app

app::TileSources App::tile_sources() const {
    app::TileSources sources;
    sources.stills = &show_->input_stills;
    sources.source_sizes = &show_->known_source_sizes;
    if (const auto* handle = services_.obs->handle()) {
        const auto canvas = handle->canvas_size();
        if (canvas.width > 0 && canvas.height > 0)
            sources.canvas_w = static_cast<float>(canvas.width), sources.canvas_h = static_cast<float>(canvas.height);
    }
    sources.scroll_page = [](const app::Shot& shot) { return shot.scroll_page; };
    return sources;
}

std::vector<app::PlanTile> App::portrait_tiles(app::PictureMode mode) const {
    return app::plan_tiles(app::picture_tiles(*show_, staging_->groups, tile_sources(), mode));
}

app::PortraitPlan App::portrait_picture_plan(app::PictureMode mode) const {
    std::optional<bool> side;  // the scene side whose view inputs the plan uses
    if (mode != app::PictureMode::Build) {
        const bool program_b = services_.obs->handle() ? services_.obs->handle()->program_is_b() : false;
        side = mode == app::PictureMode::Program ? program_b : !program_b;
    }
    const auto& staging = mode == app::PictureMode::Program ? show_->program : show_->preview;
    auto side_input = [&](std::size_t row, const std::string& input) -> std::optional<std::string> {
        if (!side || row >= staging.rows.size() || !staging.rows[row] || row >= show_->layers.size()) return std::nullopt;
        for (const auto& shot : show_->layers[row].shots) {
            if (shot.id != *staging.rows[row]) continue;
            if (shot.input_name != input || !show_services_ || !show_services_->shot_uses_shared_view(shot))
                return std::nullopt;
            return app::shot_side_input_name(shot.id, *side);
        }
        return std::nullopt;
    };
    std::optional<std::string> background;
    if (const auto& colour = show_file_.portrait_background; colour && *colour != show::Rgb{0, 0, 0})
        background = banner::color_png(*colour, 255);
    // Program shows the version of a group edited in Preview that is on air; the App holds the
    // other one again afterwards, unchanged.
    std::vector<std::pair<app::ShotId, const app::LayoutGroupEdit*>> swapped;
    if (mode == app::PictureMode::Program)
        for (const auto& [id, edit] : staging_->groups.edited_layout_groups)
            if (edit.on_air_version != edit.applied_version) {
                app::apply_placements(*show_, id, edit.versions[edit.on_air_version ? 1 : 0]);
                swapped.emplace_back(id, &edit);
            }
    auto tiles = portrait_tiles(mode);
    for (const auto& [id, edit] : swapped) app::apply_placements(*show_, id, edit->versions[edit->applied_version ? 1 : 0]);
    return app::portrait_plan_from_tiles(tiles, side_input, background);
}

void App::apply_portrait_edit(const app::PortraitEdit& edit) {
    // The tour's 9:16 step waits for the operator to drag something in the tall picture.
    if (edit.dragged) ++tour_.counted.portrait_edits;
    if (!app::apply_portrait_edit(*show_, app::build_layout_group(*show_, staging_->groups), edit)) return;
    show_->mark_changed();
    if (!portrait_) portrait_ = std::make_shared<app::PortraitRefresh>();
    portrait_->changed_at = now();
}

bool App::portrait_wanted() const {
    auto* handle = services_.obs->handle();
    if (!handle || !services_.obs->is_connected()) return false;
    const auto canvas = handle->canvas_size();
    if (!(canvas.width > canvas.height)) return false;
    if (portrait_monitor_open()) return true;
    return std::any_of(settings_.destinations.begin(), settings_.destinations.end(), [&](const show::Destination& d) {
        return d.portrait && std::find(live_.show_destinations.begin(), live_.show_destinations.end(), d.id) !=
                                 live_.show_destinations.end();
    });
}

bool App::portrait_room() const {
    const auto canvas = show_->obs().canvas_size();
    if (!(canvas.width > canvas.height)) return false;
    return portrait_monitor_open() ||
           std::any_of(settings_.destinations.begin(), settings_.destinations.end(),
                       [](const show::Destination& d) { return d.portrait; });
}

void App::portrait_upkeep() {
    if (!portrait_) portrait_ = std::make_shared<app::PortraitRefresh>();
    auto& refresh = *portrait_;
    auto* handle = services_.obs->handle();
    const auto at = now();
    if (!portrait_wanted()) {
        refresh.plans = {};
        const bool built = facts_.portrait_scenes_built_at[0] || facts_.portrait_scenes_built_at[1];
        if (refresh.active && handle && services_.obs->is_connected() && built && !live_.stream_active &&
            !live_.portrait_streaming) {
            refresh.active = false;
            refresh.updating = {};
            handle->end_test_output({}, {obs::portrait_scene(false), obs::portrait_scene(true)}, false);
        }
        return;
    }
    refresh.active = true;
    if (refresh.refreshed_at && at - *refresh.refreshed_at < app::portrait_interval(refresh, at)) return;
    refresh.refreshed_at = at;
    for (std::size_t side = 0; side < 2; ++side) {
        auto& mark = refresh.side_marks[side];
        if (mark && at - *mark >= app::portrait_mark_resend_after) {
            mark.reset();
            refresh.plans[side].reset();
        }
    }
    // Preview's side first, then Program's.
    const bool program_b = handle->program_is_b();
    for (const auto& [side, mode] : {std::pair{!program_b, app::PictureMode::Preview},
                                     std::pair{program_b, app::PictureMode::Program}}) {
        auto plan = portrait_picture_plan(mode);
        auto& last = refresh.plans[side ? 1 : 0];
        if (last && *last == plan) continue;
        last = plan;
        refresh.updating[side ? 1 : 0] = true;
        obs::sync_portrait_scenes(*handle, side, std::move(plan));
    }
}

void App::take_portrait_synced(bool side, bool retry) {
    if (!portrait_) return;
    portrait_->updating[side ? 1 : 0] = false;
    // A build that could not place everything yet is sent again once its mark is 2 s old.
    if (retry) portrait_->side_marks[side ? 1 : 0] = now();
}

bool App::portrait_side_ready(bool side, bool wait_for_updates) const {
    if (!portrait_) return false;
    const auto& last = portrait_->plans[side ? 1 : 0];
    const bool program_b = services_.obs->handle() ? services_.obs->handle()->program_is_b() : false;
    const auto mode = side == program_b ? app::PictureMode::Program : app::PictureMode::Preview;
    if (!last || *last != portrait_picture_plan(mode)) return false;
    if (!wait_for_updates) return true;
    return !portrait_->updating[side ? 1 : 0] && !portrait_->side_marks[side ? 1 : 0];
}

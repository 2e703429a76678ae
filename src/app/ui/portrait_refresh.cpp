// The portrait refresh of a frame: when each side's plan is made and sent, when the portrait
// scenes go, and each side's plan from the show's tiles.
#include "app/ui/portrait_refresh.h"
#include "app/show/edited_copies.h"

#include "app/show/obs_port.h"
#include "app/show/show_model.h"
#include "obs/portrait_scenes.h"

namespace app {

// Both times must be under a second apart for the quick 120 ms interval: an edit 0.9 s ago gives
// 120 ms, one exactly 1 s ago gives 500 ms, and so does having no edit at all.
std::chrono::milliseconds portrait_interval(const PortraitRefresh& refresh, Clock::time_point now) {
    if (refresh.changed_at && now - *refresh.changed_at < std::chrono::seconds(1)) return portrait_refresh_while_editing;
    return portrait_refresh_every;
}

// Does no sending itself: it updates `refresh` and returns what is to be sent. Both early returns
// come before `plan_of` is called, so a frame inside the interval costs no plan.
PortraitSends portrait_refresh_frame(PortraitRefresh& refresh, const PortraitFacts& facts, Clock::time_point now,
                                     const std::function<PortraitPlan(PictureMode)>& plan_of,
                                     const std::function<void()>& refreshing) {
    PortraitSends sends;
    if (!facts.wanted) {
        // With the remembered plans gone, the first refresh after the picture is wanted again
        // finds nothing equal and sends both sides.
        refresh.plans = {};
        // The scenes stay while anything streams: the portrait output may still show one.
        if (refresh.active && facts.connected && facts.scenes_built && !facts.streaming) {
            // Clearing this makes the removal a single request. While a stream runs or OBS is not
            // connected it stays set, so a later frame asks instead.
            refresh.active = false;
            refresh.updating = {};
            sends.remove_scenes = true;
        }
        return sends;
    }
    refresh.active = true;
    if (refresh.refreshed_at && now - *refresh.refreshed_at < portrait_interval(refresh, now)) return sends;
    refresh.refreshed_at = now;
    if (refreshing) refreshing();
    for (std::size_t side = 0; side < 2; ++side) {
        // Forgetting the last plan of a side whose mark is old enough makes the comparison below
        // fail, so an unchanged plan goes out again. The mark goes too, or the plan would be sent
        // on each refresh.
        auto& mark = refresh.side_marks[side];
        if (mark && now - *mark >= portrait_mark_resend_after) {
            mark.reset();
            refresh.plans[side].reset();
        }
    }
    // With `program_b` false, B is Preview's side and comes first, then A with Program. Plans are
    // remembered by side, not by mode, so swapping sides compares a plan with what that side last
    // received.
    for (const auto& [side, mode] : {std::pair{!facts.program_b, PictureMode::Preview},
                                     std::pair{facts.program_b, PictureMode::Program}}) {
        auto plan = plan_of(mode);
        auto& last = refresh.plans[side ? 1 : 0];
        if (last && *last == plan) continue;
        // The copy is kept before the plan is moved into the send below; the other order would
        // remember an emptied plan.
        last = plan;
        refresh.updating[side ? 1 : 0] = true;
        sends.plans.push_back({side, std::move(plan), ++refresh.sent_builds[side ? 1 : 0]});
    }
    return sends;
}

void portrait_synced(PortraitRefresh& refresh, bool side, std::uint64_t build, bool retry, Clock::time_point now) {
    // With builds 4 and 5 sent, the answer to 4 stops here, and the side stays marked as updating
    // until 5 is answered.
    if (build != refresh.sent_builds[side ? 1 : 0]) return;
    refresh.updating[side ? 1 : 0] = false;
    if (retry) refresh.side_marks[side ? 1 : 0] = now;
}

// Puts one saved geometry of a layout group back: its shots' placements, its parts' boxes (a
// Guest or numbered Custom part by its number too) and its order of parts.
void apply_placements(ShowModel& model, const ShotId& group_id, const GroupGeometry& geometry) {
    for (const auto& [id, placement] : geometry.placements)
        edit_shot_copy(model, id, [&](Shot& shot) { shot.placement = placement; });
    edit_group_copy(model, group_id, [&](LayoutGroup& group) {
        for (const auto& [part, box] : geometry.boxes)
            for (auto& held : group.parts)
                if (held.part == part) {
                    held.placement = box;
                    break;
                }
        group.order = geometry.order;
    });
}

void with_on_air_placements(ShowModel& model, const GroupStagingState& groups, const std::function<void()>& read) {
    // Holds pointers into `edited_layout_groups`, so `read` must not add or remove entries there.
    std::vector<std::pair<ShotId, const LayoutGroupEdit*>> swapped;
    for (const auto& [id, edit] : groups.edited_layout_groups)
        if (edit.on_air_version != edit.applied_version) {
            apply_placements(model, id, edit.versions[edit.on_air_version ? 1 : 0]);
            swapped.emplace_back(id, &edit);
        }
    read();
    for (const auto& [id, edit] : swapped) apply_placements(model, id, edit->versions[edit->applied_version ? 1 : 0]);
}

PortraitPlan portrait_picture_plan(ShowModel& model, const GroupStagingState& groups, const TileSources& sources,
                                   PictureMode mode, bool program_b,
                                   const std::function<bool(const Shot&)>& shared_view,
                                   const std::optional<std::string>& background_png) {
    std::optional<bool> side;  // the scene side whose view inputs the plan uses
    // With `program_b` true, Program reads side B and Preview side A. Build leaves the side empty,
    // so no input is renamed.
    if (mode != PictureMode::Build) side = mode == PictureMode::Program ? program_b : !program_b;
    const auto& staging = mode == PictureMode::Program ? model.program() : model.preview();
    auto side_input = [&](std::size_t row, const std::string& input) -> std::optional<std::string> {
        if (!side || row >= staging.rows.size() || !staging.rows[row] || row >= model.layers.size()) return std::nullopt;
        for (const auto& shot : model.layers[row].shots) {
            if (shot.id != *staging.rows[row]) continue;
            // The shot's own input alone is exchanged; another input in the same row, such as a
            // tall text copy, keeps its name.
            if (shot.input_name != input || !shared_view || !shared_view(shot)) return std::nullopt;
            return shot_side_input_name(shot.id, *side);
        }
        return std::nullopt;
    };
    std::vector<PlanTile> tiles;
    // The tiles must be made inside `with_on_air_placements`, while the on-air version is in the
    // model. They hold their own rectangles and names, so they stay right after the other version
    // is put back.
    auto plan = [&] { tiles = plan_tiles(picture_tiles(model, groups, sources, mode)); };
    if (mode == PictureMode::Program) with_on_air_placements(model, groups, plan);
    else plan();
    return portrait_plan_from_tiles(tiles, side_input, background_png);
}

}  // namespace app

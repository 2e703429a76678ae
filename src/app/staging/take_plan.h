#pragma once
// The pure part of a TAKE: which rows go on air, the picture that goes on air, what a row TAKE
// leaves in Preview, the unfilled placeholder parts that hold a TAKE back, and the transition
// window that guards the next TAKE. Nothing here changes the show or talks to OBS.
#include "app/show/show_model.h"
#include "app/show/staging_state.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <set>
#include <vector>

namespace app {

// Rows whose Preview slot holds a shot, except badge and audio rows whose Preview shot is the
// one already on Program (a TAKE changes nothing there).
std::vector<std::size_t> taken_rows(std::span<const Layer> layers, const Staging& preview, const Staging& program);

// The picture that goes on air: Preview's slot where it holds a shot; else empty for rows that
// are not carried; else what Program shows.
Staging merged_take_staging(const Staging& preview, const Staging& program, const std::set<std::size_t>& not_carried);

// Program after a TAKE of chosen rows: Preview's slot for those rows, Program's elsewhere.
Staging staging_with_rows_from_preview(const Staging& preview, const Staging& program,
                                       const std::vector<std::size_t>& rows);

// Preview after a TAKE of chosen rows (Program already holds the chosen rows' shots): chosen
// rows are emptied unless they step in Preview by themselves or are badge or audio rows that
// keep showing the same shot in both scenes.
Staging preview_after_row_take(std::span<const Layer> layers, const Staging& preview, const Staging& program,
                               const std::vector<std::size_t>& rows);

// The rows of the next TAKE that must go dark because a shot sharing their input goes on air.
std::set<std::size_t> handover_rows(const ShowModel& model, const std::map<std::size_t, std::size_t>& handovers);

// 0: nothing unfilled; 1: the same list as kept (the operator confirmed); 2: a new list.
// The kept list is consumed.
int compare_unfilled_lists(std::optional<std::vector<UnfilledPart>>& kept, const std::vector<UnfilledPart>& fresh);

// The placeholder parts staged in Preview that still wait for a camera or guest, by row.
std::vector<UnfilledPart> unfilled_preview_parts(const ShowModel& model, const GroupStagingState& groups);

// The empty layout boxes staged in Preview, by row: they never go on air.
std::vector<UnfilledPart> empty_boxes_in_preview(const ShowModel& model);
// What the status line says of the boxes a TAKE left out.
std::string empty_boxes_left_out_text(const std::vector<UnfilledPart>& boxes);

// How long after a TAKE the next one is refused: 150 ms, plus the transition's duration unless
// the current transition is a fixed one.
std::chrono::milliseconds transition_window(const TakeState& take);

// Whether the Preview clear after a TAKE runs at once (a fixed transition or no duration).
bool clears_preview_at_once(const TakeState& take);

// What a whole TAKE puts on air, worked out before anything changes.
struct TakePlan {
    std::set<std::size_t> not_carried;   // rows_not_carried with the input hand-overs added
    Staging merged;                      // the picture going on air
    std::vector<std::size_t> taken;      // the rows that change
    std::vector<std::size_t> auto_advance_to_program;  // rows whose stepping moves to Program
    std::chrono::milliseconds window{150};
};
TakePlan plan_take(const ShowModel& model, const TakeState& take);

}  // namespace app

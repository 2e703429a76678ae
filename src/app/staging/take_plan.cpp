/*
 * Works out a TAKE by comparing the Preview and Program stagings row by row, where a row's slot is
 * either a shot id or empty. plan_take ties the pieces together: it finds the rows taken, widens
 * the set of rows not carried with the hand-overs, and merges the two stagings into the picture
 * for air. The other functions serve row TAKEs, the checks for unfilled parts and empty boxes, and
 * the timing after a TAKE. Results are returned as values, and the model is only read.
 */
#include "app/staging/take_plan.h"

#include "app/staging/empty_box_take.h"
#include "app/show/box_content.h"
#include "app/show/group_staging.h"
#include "app/show/stacking.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

namespace {

// A row past the end reads as empty, so stagings of different lengths, or shorter than the layer
// list, can be compared without a bounds check at each use.
StagingSlot slot_of(const Staging& staging, std::size_t row) {
    return row < staging.rows.size() ? staging.rows[row] : std::nullopt;
}

}  // namespace

std::vector<std::size_t> taken_rows(std::span<const Layer> layers, const Staging& preview, const Staging& program) {
    std::vector<std::size_t> rows;
    for (std::size_t row = 0; row < layers.size(); ++row) {
        const auto staged = slot_of(preview, row);
        if (!staged) continue;
        // Only badge and audio rows are skipped for holding the same shot on both sides. On any
        // other row a shot staged again still counts as taken.
        if ((layers[row].badge || layers[row].audio) && staged == slot_of(program, row)) continue;
        rows.push_back(row);
    }
    return rows;
}

// With Preview {A, empty, empty}, Program {B, C, D} and not_carried {2}, the result is {A, C,
// empty}. A staged shot wins even on a row in not_carried, since that set only stops Program's
// shot from carrying over.
Staging merged_take_staging(const Staging& preview, const Staging& program, const std::set<std::size_t>& not_carried) {
    Staging merged;
    const auto n = std::max(preview.rows.size(), program.rows.size());
    merged.rows.resize(n);
    for (std::size_t row = 0; row < n; ++row) {
        if (auto staged = slot_of(preview, row))
            merged.rows[row] = staged;
        else if (!not_carried.contains(row))
            merged.rows[row] = slot_of(program, row);
    }
    return merged;
}

// A chosen row whose Preview slot is empty clears that row on Program, unlike the merge above,
// where Program's shot would stay. Chosen rows beyond both stagings are ignored.
Staging staging_with_rows_from_preview(const Staging& preview, const Staging& program,
                                       const std::vector<std::size_t>& rows) {
    Staging next = program;
    next.rows.resize(std::max(preview.rows.size(), program.rows.size()));
    for (auto row : rows)
        if (row < next.rows.size()) next.rows[row] = slot_of(preview, row);
    return next;
}

// Program must already be the staging after the TAKE: the test for "same shot in both scenes"
// compares against it, and with the earlier Program a badge or audio row just taken would be
// emptied.
Staging preview_after_row_take(std::span<const Layer> layers, const Staging& preview, const Staging& program,
                               const std::vector<std::size_t>& rows) {
    Staging after = preview;
    for (auto row : rows) {
        if (row >= after.rows.size() || row >= layers.size()) continue;
        const auto& layer = layers[row];
        // Rows that advance by themselves in Preview keep their shot, so that stepping has
        // something to go on from.
        if (layer.auto_advance && layer.auto_advance_target == show::AutoAdvanceTarget::Preview) continue;
        const auto staged = slot_of(preview, row);
        if ((layer.audio || layer.badge) && staged && staged == slot_of(program, row)) continue;
        after.rows[row].reset();
    }
    return after;
}

// Each entry maps a row k that may go dark to a row v whose Program shot is looked up. Row k is
// added only if some shot using the same input as that Program shot is staged in Preview in its
// own row. Entries whose row v is empty on Program, or whose shot is no longer in the layer, are
// skipped.
std::set<std::size_t> handover_rows(const ShowModel& model, const std::map<std::size_t, std::size_t>& handovers) {
    std::set<std::size_t> rows;
    for (const auto& [k, v] : handovers) {
        const auto on_air = slot_of(model.program(), v);
        if (!on_air || v >= model.layers.size()) continue;
        const auto& shots = model.layers[v].shots;
        auto index = std::find_if(shots.begin(), shots.end(), [&](const Shot& s) { return s.id == *on_air; });
        if (index == shots.end()) continue;
        for (const auto& [r2, i2] : model.shots_sharing_input(*index)) {
            const auto& sharing = model.layers[r2].shots[i2];
            // An empty Preview slot never equals an id, so unstaged rows cannot match. One match
            // is enough for k.
            if (slot_of(model.preview(), r2) == sharing.id) {
                rows.insert(k);
                break;
            }
        }
    }
    return rows;
}

int compare_unfilled_lists(std::optional<std::vector<UnfilledPart>>& kept, const std::vector<UnfilledPart>& fresh) {
    // Moving from an optional leaves it engaged, so the reset is what really empties kept. It is
    // empty on every return, and the caller has to store the fresh list if a repeated TAKE is to
    // count as confirmation: nothing kept and [X] fresh gives 2, then [X] kept and [X] fresh gives
    // 1.
    auto previous = std::move(kept);
    kept.reset();
    if (fresh.empty()) return 0;
    if (!previous) return 2;
    return *previous == fresh ? 1 : 2;
}

std::vector<UnfilledPart> unfilled_preview_parts(const ShowModel& model, const GroupStagingState& groups) {
    std::vector<ShotId> candidates;
    // Only groups that Preview is expected to show are candidates: the whole group first, then
    // those staged by row. Without a candidate nothing counts as unfilled, even if a staged shot
    // still has box_wants set.
    if (auto whole = preview_expected_whole_group(model, groups)) candidates.push_back(*whole);
    for (const auto& [n, id] : groups.preview_row_groups) candidates.push_back(id);

    std::vector<UnfilledPart> parts;
    if (candidates.empty()) return parts;
    for (std::size_t row = 0; row < model.layers.size(); ++row) {
        const auto staged = slot_of(model.preview(), row);
        if (!staged) continue;
        const auto& shots = model.layers[row].shots;
        auto shot = std::find_if(shots.begin(), shots.end(), [&](const Shot& s) { return s.id == *staged; });
        if (shot == shots.end() || !shot->box_wants) continue;
        for (const auto& id : candidates) {
            const auto* group = model.group_by_id(id);
            if (!group) continue;
            const bool holds = std::any_of(group->parts.begin(), group->parts.end(),
                                           [&](const GroupPart& part) { return part.shot == shot->id; });
            if (!holds) continue;
            parts.push_back({shot->name, group->id, row, *shot->box_wants == show::SourceType::Camera});
            // One entry per row, even when several candidate groups hold the same shot; the first
            // candidate that matches gives the group id.
            break;
        }
    }
    return parts;
}

std::vector<UnfilledPart> empty_boxes_in_preview(const ShowModel& model) {
    std::vector<UnfilledPart> boxes;
    for (std::size_t row = 0; row < model.layers.size(); ++row) {
        const auto staged = slot_of(model.preview(), row);
        if (!staged) continue;
        const auto& shots = model.layers[row].shots;
        auto shot = std::find_if(shots.begin(), shots.end(), [&](const Shot& s) { return s.id == *staged; });
        if (shot == shots.end() || !is_empty_layout_box(*shot)) continue;
        // The label is dereferenced without a check, so this relies on is_empty_layout_box
        // accepting only shots that have one. A blank label falls back to the shot's name.
        UnfilledPart box{shot->box_label->empty() ? shot->name : *shot->box_label, {}, row, false};
        // The loop has no break, so if several groups hold the shot, the last one gives the id. A
        // box in no group keeps the default id.
        for (const auto& group : model.layout_groups)
            if (std::any_of(group.parts.begin(), group.parts.end(), [&](const GroupPart& p) { return p.shot == shot->id; }))
                box.group_id = group.id;
        boxes.push_back(std::move(box));
    }
    return boxes;
}

namespace {

std::string box_names(const std::vector<UnfilledPart>& boxes) {
    std::string names;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // The last name is joined with "and", earlier ones with commas: "A", "A and B", "A, B and
        // C".
        if (i > 0) names += i + 1 == boxes.size() ? " and " : ", ";
        names += boxes[i].name;
    }
    return names;
}

}  // namespace

// True when each filled Preview row is the row of one of the boxes, which means a TAKE would have
// nothing else to put up. No boxes gives false, so an empty Preview is not mistaken for this case.
bool preview_holds_only(const ShowModel& model, const std::vector<UnfilledPart>& boxes) {
    if (boxes.empty()) return false;
    for (std::size_t row = 0; row < model.preview().rows.size(); ++row) {
        if (!model.preview().rows[row]) continue;
        if (std::none_of(boxes.begin(), boxes.end(), [&](const UnfilledPart& box) { return box.row == row; })) return false;
    }
    return true;
}

std::string only_empty_boxes_text(const std::vector<UnfilledPart>& boxes) {
    // Singular and plural change four words of the sentence together: "Cam is still an empty box"
    // against "Cam and Guest are still empty boxes".
    const bool one = boxes.size() == 1;
    return fmt::format("Nothing to TAKE: {} {} still {}, and Program stays as it is. Choose what goes in {} on {} tile "
                       "in Build.",
                       box_names(boxes), one ? "is" : "are", one ? "an empty box" : "empty boxes", one ? "it" : "them",
                       one ? "its" : "their");
}

std::string empty_boxes_left_out_text(const std::vector<UnfilledPart>& boxes) {
    const std::string names = box_names(boxes);
    const bool one = boxes.size() == 1;
    return fmt::format("{} {} still {}: kept off air, the TAKE put up the rest. Choose what goes in {} on {} tile in Build.",
                       names, one ? "is" : "are", one ? "an empty box" : "empty boxes", one ? "it" : "them",
                       one ? "its" : "their");
}

std::chrono::milliseconds transition_window(const TakeState& take) {
    using std::chrono::milliseconds;
    // A current transition whose name is not in the list is treated as not fixed and falls through
    // to the duration.
    if (take.current_transition) {
        auto entry = std::find_if(take.transition_list.begin(), take.transition_list.end(),
                                  [&](const TransitionEntry& e) { return e.name == *take.current_transition; });
        if (entry != take.transition_list.end() && entry->fixed) return milliseconds(150);
    }
    // Capped at 24 hours before the cast to a signed type, so a huge duration can neither turn
    // negative nor overflow the sum. A duration of 300 gives a window of 450 ms.
    const auto duration = std::min<std::uint64_t>(take.transition_duration_ms, 24ull * 3600 * 1000);
    return milliseconds(150 + static_cast<std::int64_t>(duration));
}

// A zero duration decides first, whatever the transition. With a duration set, an unnamed or
// unlisted transition gives false.
bool clears_preview_at_once(const TakeState& take) {
    if (take.transition_duration_ms == 0) return true;
    if (!take.current_transition) return false;
    return std::any_of(take.transition_list.begin(), take.transition_list.end(), [&](const TransitionEntry& e) {
        return e.name == *take.current_transition && e.fixed;
    });
}

TakePlan plan_take(const ShowModel& model, const TakeState& take) {
    TakePlan plan;
    plan.window = transition_window(take);
    plan.taken = taken_rows(model.layers, model.preview(), model.program());
    plan.not_carried = take.rows_not_carried;
    // The hand-over rows have to be added before the merge below, which reads this set; otherwise
    // their Program shots would be carried into the new picture.
    for (auto row : handover_rows(model, take.input_handovers)) plan.not_carried.insert(row);
    plan.merged = merged_take_staging(model.preview(), model.program(), plan.not_carried);
    for (auto row : plan.taken) {
        // Safe to index, since taken_rows only returns rows of model.layers. A layer with fewer
        // than two shots has nothing to step to and is left out.
        const auto& layer = model.layers[row];
        if (layer.auto_advance && layer.auto_advance_target == show::AutoAdvanceTarget::Preview &&
            layer.shots.size() >= 2)
            plan.auto_advance_to_program.push_back(row);
    }
    return plan;
}

}  // namespace app

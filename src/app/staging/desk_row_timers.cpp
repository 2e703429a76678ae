// Rows that move on by themselves: an auto-advance row steps to its next shot when its image has
// been up for its time or its clip played to the end, and a lower third with a hide time fades
// out in OBS once it has shown that long, coming back when it leaves or its hide time goes.
#include "app/staging/staging_desk.h"

#include "app/show/mask_pictures.h"
#include "app/show/row_queries.h"
#include "app/show/group_staging.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

namespace app {

namespace {

// A time span as the timers compare it: whole seconds plus the nanoseconds over 10^9, so that
// 4.5 s counts as 4.5 and not as the float nearest 4 500 000 000 ns divided.
float seconds_of(StagingClock::duration span) {
    // Whole seconds and the rest are converted apart, so the float division sees less than one
    // second: 4.5 s gives whole 4 and nanos 500 000 000, which add up as 4 + 0.5.
    const auto whole = std::chrono::duration_cast<std::chrono::seconds>(span);
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(span - whole);
    return static_cast<float>(whole.count()) + static_cast<float>(nanos.count()) / 1e9f;
}

// Gives null both for a row past the end of the staging and for a row with nothing in it, so
// callers need a single null check before they use the shot.
const Shot* staged_in(const ShowModel& model, const Staging& staging, std::size_t row) {
    if (row >= staging.rows.size() || !staging.rows[row]) return nullptr;
    return model.shot_in_row(row, *staging.rows[row]);
}

// A hide time of zero or less means the lower third stays up, and a null shot counts as untimed,
// so staged_in's result can be passed straight in.
bool timed_lower_third(const Shot* shot) {
    return shot && shot->source_type == show::SourceType::LowerThird && shot->lower_third_hide_after_secs > 0;
}

std::string in_quotes(const std::string& text) { return fmt::format("\"{}\"", text); }

}  // namespace

// Works from the side the row advances on, Program or Preview, and does nothing when that side
// shows no shot of the row. Both the image clock and the end of a clip lead here, so the row's
// settings are checked again.
void StagingDesk::advance_row(std::size_t row) {
    auto& model = *model_;
    if (row >= model.layers.size()) return;
    const auto& layer = model.layers[row];
    if (!layer.auto_advance || layer.shots.size() < 2) return;
    const bool on_air = layer.auto_advance_target == show::AutoAdvanceTarget::Program;
    const Shot* now_shown = staged_in(model, on_air ? model.program() : model.preview(), row);
    if (!now_shown) return;
    // The index comes from pointer distance, so now_shown must point into layer.shots itself and
    // not at a copy. With three shots, the last one gives 2 + 1 = 3, the list's size: the row then
    // wraps to 0 if it loops, or stays where it is.
    std::size_t next = static_cast<std::size_t>(now_shown - layer.shots.data()) + 1;
    if (next == layer.shots.size()) {
        if (!layer.auto_advance_loop) return;
        next = 0;
    }
    // Staging comes first because take_rows carries over what Preview holds in the row. With
    // Preview as the target, the step ends here and Program is untouched.
    stage_shot(row, next);
    if (on_air) take_rows({row});
}

// Makes two passes over the rows for the input that ended: the first clears an audio row on
// Program, the second advances an auto-advance row on its own target side. Each pass acts on the
// first match at most, and a looping shot never matches.
void StagingDesk::on_media_ended(const std::string& input) {
    auto& model = *model_;
    for (std::size_t row = 0; row < model.layers.size(); ++row) {
        if (!model.layers[row].audio) continue;
        const Shot* shot = staged_in(model, model.program(), row);
        if (!shot || shot->input_name != input || shot->looping) continue;
        hooks_->log(fmt::format("[fade] \"{}\" played to its end: off air", shot->name));
        clear_row(row);
        // Leaves this loop but not the method, so the auto-advance pass still runs for the same
        // input.
        break;
    }
    for (std::size_t row = 0; row < model.layers.size(); ++row) {
        const auto& layer = model.layers[row];
        if (!layer.auto_advance) continue;
        const bool on_air = layer.auto_advance_target == show::AutoAdvanceTarget::Program;
        const Shot* shot = staged_in(model, on_air ? model.program() : model.preview(), row);
        if (!shot || shot->input_name != input || shot->looping) continue;
        advance_row(row);
        return;
    }
}

// Compares every timer with one reading of the clock. Both halves first collect what is due while
// they walk the rows and act on it afterwards, so staging does not change under the walk.
void StagingDesk::row_timers_tick() {
    auto& model = *model_;
    const auto at = now();

    std::vector<std::size_t> advancing;
    for (std::size_t row = 0; row < model.layers.size(); ++row) {
        const auto& layer = model.layers[row];
        const Shot* shot = layer.auto_advance ? staged_in(model, layer.auto_advance_target == show::AutoAdvanceTarget::Program
                                                                     ? model.program()
                                                                     : model.preview(),
                                                          row)
                                              : nullptr;
        // Only images run on this clock; clips advance through on_media_ended. Anything else on
        // the row drops its timer, so an image that comes back later gets its full time again.
        if (!shot || shot->source_type != show::SourceType::Image) {
            if (!timers_.advance.empty()) timers_.advance.erase(row);
            continue;
        }
        auto found = timers_.advance.find(row);
        // The timer holds the shot's id beside its start. A different image on the row therefore
        // fails this test and starts from zero in the else branch, on the first tick that sees it.
        if (found != timers_.advance.end() && found->second.first == shot->id) {
            const float elapsed = seconds_of(at - found->second.second);
            // A time that is not a number advances at once rather than never.
            if (!(elapsed < shot->auto_advance_seconds)) {
                // Erased before the advance, so a row that can't move on, such as one at its last
                // shot without looping, starts a new wait on the next tick instead of trying again
                // every tick.
                timers_.advance.erase(found);
                advancing.push_back(row);
            }
        } else {
            timers_.advance[row] = {shot->id, at};
        }
    }
    for (auto row : advancing) advance_row(row);

    std::vector<std::pair<std::size_t, ShotId>> hide, restore;
    for (std::size_t row = 0; row < model.layers.size(); ++row) {
        for (const bool program : {false, true}) {
            // Preview and Program have separate timers for the same row, since a lower third can
            // be staged on both and may have arrived at different times.
            const auto key = std::pair{row, program};
            const Shot* shot = staged_in(model, program ? model.program() : model.preview(), row);
            const bool timed = timed_lower_third(shot);
            // Every row is looked at each frame: with no timer running, an untimed row has nothing to do.
            if (!timed && timers_.lower_thirds.empty()) continue;
            auto entry = timers_.lower_thirds.find(key);
            if (timed) {
                // An entry is the shot's id and an optional start time; an entry without a start
                // means that shot has already been faded out. A shot not seen here before gets an
                // entry with a start, so it counts as visible.
                if (entry == timers_.lower_thirds.end() || entry->second.first != shot->id) {
                    timers_.lower_thirds[key] = {shot->id, at};
                } else if (entry->second.second) {
                    const float elapsed = seconds_of(at - *entry->second.second);
                    if (elapsed >= shot->lower_third_hide_after_secs) {
                        // Clearing the start marks the shot as hidden, so the fade is asked for
                        // once. With a hide time of 8 s and a start at 100 s, the tick at 107.9 s
                        // does nothing, one at 108 s hides it, and later ticks find no start to
                        // compare.
                        entry->second.second.reset();
                        hide.emplace_back(row, shot->id);
                    }
                }
                continue;
            }
            if (entry == timers_.lower_thirds.end()) continue;
            const ShotId shown = entry->second.first;
            const bool hidden = !entry->second.second;
            // From here on the side shows no timed lower third but still has an entry. This case
            // is the same shot still staged with its timer gone.
            if (shot && shot->id == shown && shot->source_type == show::SourceType::LowerThird && hidden) {
                // Its hide time was switched off: it comes back and stays.
                restore.emplace_back(row, shown);
                timers_.lower_thirds.erase(entry);
                continue;
            }
            // It was never faded out, so there is no opacity to put back and dropping the timer is
            // enough.
            if (!hidden) {
                timers_.lower_thirds.erase(entry);
                continue;
            }
            // Opacity is set by input name with no side given, so bringing it back for one side
            // would also show it on the other. A shot hidden on both sides is left hidden when it
            // leaves the first, and restored when it leaves the second, whose lookup then finds no
            // entry opposite.
            auto other = timers_.lower_thirds.find(std::pair{row, !program});
            const bool hidden_there = other != timers_.lower_thirds.end() && other->second.first == shown &&
                                      !other->second.second;
            if (!hidden_there) restore.emplace_back(row, shown);
            timers_.lower_thirds.erase(entry);
        }
    }
    // A shot timed on both sides can come due in the same tick and be listed twice. This keeps the
    // first of each pair in order, so OBS gets one call and the log one line.
    auto unique = [](std::vector<std::pair<std::size_t, ShotId>>& list) {
        std::vector<std::pair<std::size_t, ShotId>> out;
        for (auto& item : list)
            if (std::find(out.begin(), out.end(), item) == out.end()) out.push_back(item);
        list = std::move(out);
    };
    unique(hide);
    unique(restore);
    auto send = [&](const std::vector<std::pair<std::size_t, ShotId>>& list, bool hiding) {
        for (const auto& [row, id] : list) {
            if (row >= model.layers.size()) continue;
            const auto& shots = model.layers[row].shots;
            // The shot is looked up again by id because a restore can be for one that has since
            // been deleted or moved off this row; such an entry is skipped.
            auto shot = std::find_if(shots.begin(), shots.end(), [&](const Shot& s) { return s.id == id; });
            if (shot == shots.end()) continue;
            std::optional<std::string> background;
            if (!shot->background_input_name.empty()) background = shot->background_input_name;
            const std::string bg = background ? in_quotes(*background) : "none";
            if (hiding)
                hooks_->log(fmt::format("lower third auto-hide: layer {} \"{}\" input {} bg {}", row + 1, shot->name,
                                        in_quotes(shot->input_name), bg));
            else
                hooks_->log(fmt::format("lower third restore to {:.2f}: layer {} \"{}\" input {} bg {}", shot->opacity,
                                        row + 1, shot->name, in_quotes(shot->input_name), bg));
            // A restore goes back to the shot's own opacity rather than to full, and the
            // background input, if it has one, is sent along in the same call.
            obs_->set_lower_third_opacity(shot->input_name, background, hiding ? 0.0f : shot->opacity);
        }
    };
    send(hide, true);
    send(restore, false);
}

// Asks OBS again for the source size of masked shots that have none known, at most once in two
// seconds however often it is called.
void StagingDesk::refresh_unsized_masks() {
    auto& model = *model_;
    const auto at = now();
    // The cast drops fractions, so 1.9 s counts as 1 and waits while 2.0 s passes. With no mark
    // set yet, the look goes ahead at once.
    if (transforms_refreshed_at_ &&
        std::chrono::duration_cast<std::chrono::seconds>(at - *transforms_refreshed_at_) < std::chrono::seconds(2))
        return;
    // The walk over every shot is repeated only when the model's revision changes. Known sizes are
    // left out of this cached list and compared on each look below.
    const auto& masked = masked_items_.get(model.revision(), [&] {
        std::vector<std::pair<ShotId, ObsItemId>> items;
        for (const auto& layer : model.layers)
            for (const auto& shot : layer.shots)
                if (shot.mask != show::MaskShape::None && takes_mask(shot) && shot.item_a)
                    items.emplace_back(shot.id, *shot.item_a);
        return items;
    });
    std::vector<std::pair<ShotId, ObsItemId>> unsized;
    for (const auto& [id, item] : masked)
        if (!model.known_source_sizes().contains(id)) unsized.emplace_back(id, item);
    // With nothing to ask, the mark stays and the look repeats next frame.
    if (unsized.empty()) return;
    transforms_refreshed_at_ = at;
    for (const auto& [id, item] : unsized) model.obs().set_item_transforms(id, item);
}

// Rotation for rows that have no shots of their own and show layout groups in turn. The clock
// belongs to the group showing on the row's target side, and moves on once that group has been up
// for group_advance_secs.
void StagingDesk::rotate_layout_groups() {
    auto& model = *model_;
    const auto at = now();
    for (std::size_t row = 0; row < model.layers.size(); ++row) {
        const auto& layer = model.layers[row];
        const bool takes_part = layer.auto_advance && !layer.role && !layer.group && !layer.audio && !layer.badge &&
                                layer.shots.empty();
        if (!takes_part) {
            if (!timers_.group_rotation.empty()) timers_.group_rotation.erase(row);
            continue;
        }
        const bool on_air = layer.auto_advance_target == show::AutoAdvanceTarget::Program;
        std::vector<std::size_t> on_row;  // indexes into the App's list of groups
        std::optional<std::size_t> current;
        // If several of the row's groups are showing on that side, the first in the model's list
        // counts as the current one.
        for (std::size_t g = 0; g < model.layout_groups.size(); ++g) {
            if (model.layout_groups[g].layer != row) continue;
            on_row.push_back(g);
            const auto [in_preview, on_program] = layout_group_staging(model, groups_, model.layout_groups[g]);
            if (!current && (on_air ? on_program : in_preview)) current = g;
        }
        if (!current) {
            timers_.group_rotation.erase(row);
            continue;
        }
        const ShotId current_id = model.layout_groups[*current].id;
        auto entry = timers_.group_rotation.find(row);
        // A group that came up by other means, for example staged by hand, gets its full time from
        // the tick that first sees it.
        if (entry == timers_.group_rotation.end() || entry->second.first != current_id) {
            timers_.group_rotation[row] = {current_id, at};
            continue;
        }
        const float dwell = seconds_of(at - entry->second.second);
        if (dwell < layer.group_advance_secs) continue;
        // Groups rotate by position, and equal positions fall back to list order so the turn is
        // the same on every tick. Indexes 4, 5 and 7 at positions 2, 0 and 1 run 5, 7, 4; after 4
        // comes 5 again if the row loops.
        std::stable_sort(on_row.begin(), on_row.end(), [&](std::size_t a, std::size_t b) {
            const auto& ga = model.layout_groups[a];
            const auto& gb = model.layout_groups[b];
            if (ga.position != gb.position) return ga.position < gb.position;
            if (a != b) return a < b;
            return ga.id.bytes < gb.id.bytes;
        });
        auto place = std::find(on_row.begin(), on_row.end(), *current) - on_row.begin();
        std::size_t next_place = static_cast<std::size_t>(place) + 1;
        if (next_place == on_row.size()) {
            // The timer is kept here, so a row waiting on its last group moves on at the next tick
            // once looping is switched on or a later group is added.
            if (!layer.auto_advance_loop) continue;
            next_place = 0;
        }
        // A looping row with a single group comes back to itself, and staging it again would
        // change nothing.
        if (on_row[next_place] == *current) continue;
        const ShotId next = model.layout_groups[on_row[next_place]].id;
        // The clock is set for the next group before it is staged. If the TAKE below is refused,
        // the old group is still the one showing, its id no longer matches the entry, and it waits
        // its full time again before another try.
        timers_.group_rotation[row] = {next, at};
        stage_layout_group(next);
        // This takes the whole of Preview, not just this row as advance_row does, and goes through
        // all of take_now's guards.
        if (on_air) take_now();
    }
}

}  // namespace app

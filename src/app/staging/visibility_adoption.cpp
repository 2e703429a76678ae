/*
 * Brings the model's Preview and Program stagings into line with what the OBS scenes show.
 * adopt_visibility applies single changes one after another on top of the present staging, while
 * adopt_scenes rebuilds both stagings from a full reading of items and also records item ids that
 * shots did not know yet. Both return notes on what changed. cue_shown_by then answers which cue
 * of the active rundown a staging amounts to.
 */
#include "app/staging/visibility_adoption.h"
#include "app/show/edited_copies.h"

#include "app/show/cue_shot_ids.h"
#include "app/show/row_queries.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

namespace app {

namespace {

// How a note names a shot: by its name, else by its row, as a shot left unnamed has no other.
std::string noted_shot(const ShowModel& model, std::size_t row, const std::string& name) {
    if (!name.empty()) return name;
    const auto* layer = row < model.layers.size() ? &model.layers[row] : nullptr;
    if (layer && layer->name && !layer->name->empty()) return fmt::format("a shot on {}", *layer->name);
    // Rows count from zero but are named from one, so row 0 reads "Layer 1".
    return fmt::format("a shot on Layer {}", row + 1);
}

}  // namespace

std::optional<std::string> adopt_visibility(ShowModel& model, SceneSide program_side,
                                            const std::vector<obs::ui_event::ItemVisibility>& items) {
    std::vector<std::string> notes;
    for (const auto& item : items) {
        const auto found = rows::shot_by_scene_item(model, item.scene_is_b, item.item, program_side);
        if (!found) continue;
        const bool on_program = found->on_reference_side;
        // Looked up again for each item, so a later item in the list is judged against the changes
        // made by earlier ones.
        const Staging& staging = on_program ? model.program() : model.preview();
        const char* label = on_program ? "Program" : "Preview";
        if (found->row >= staging.rows.size()) continue;
        const auto& slot = staging.rows[found->row];
        auto put = [&](StagingSlot shot) {
            if (on_program) model.put_on_program(found->row, shot);
            else model.put_in_preview(found->row, shot);
        };
        // Acts only on a real difference, so an event that repeats what the model already holds
        // gives no note. When two shots of one row are both enabled, the later item wins.
        if (item.enabled && slot != found->id) {
            put(found->id);
            notes.push_back(fmt::format("{} is up on {}", noted_shot(model, found->row, found->name), label));
        } else if (!item.enabled && slot == found->id) {
            put(std::nullopt);
            notes.push_back(fmt::format("{} was cleared from {}", noted_shot(model, found->row, found->name), label));
        }
    }
    if (notes.empty()) return std::nullopt;
    return fmt::format("Changed in OBS: {}.", fmt::join(notes, "; "));
}

namespace {

// The row and shot that own an item of one side: by the item when the shot knows it, else by
// the name of the item's source, the shot then keeping that item.
const Shot* owner_of(ShowModel& model, const obs::ui_event::ItemVisibility& item, std::size_t& row) {
    const SceneSide side = item.scene_is_b;
    // Known item ids are tried across all rows before any name is, so a shot that already has this
    // item is preferred to one that merely uses the same source.
    for (std::size_t r = 0; r < model.layers.size(); ++r)
        for (const auto& shot : model.layers[r].shots) {
            // On audio rows a file-fed Audio shot's item is the file player that shares the row.
            if (model.layers[r].audio && shot.source_type == show::SourceType::Audio && !rows::live_input(shot)) continue;
            if ((side ? shot.item_b : shot.item_a) == item.item) {
                row = r;
                return &shot;
            }
        }
    if (item.source.empty()) return nullptr;
    for (std::size_t r = 0; r < model.layers.size(); ++r)
        for (std::size_t i = 0; i < model.layers[r].shots.size(); ++i) {
            const Shot& shot = model.layers[r].shots[i];
            // Only a shot with no item yet on this side can claim one by name; an id already
            // recorded is not overwritten here.
            if (!(side ? shot.item_b : shot.item_a) && shot.input_name == item.source) {
                edit_shot_copy(model, r, i, [&](Shot& owner) { (side ? owner.item_b : owner.item_a) = item.item; });
                row = r;
                return &shot;
            }
            // A background item is recorded but does not make the shot its owner: showing a
            // background does not mean the shot is up. The search goes on, as another shot may
            // have the source as its main input.
            if (!(side ? shot.background_item_b : shot.background_item_a) && shot.has_second_input() &&
                shot.background_input_name == item.source)
                edit_shot_copy(model, r, i, [&](Shot& owner) {
                    (side ? owner.background_item_b : owner.background_item_a) = item.item;
                });
        }
    return nullptr;
}

}  // namespace

std::vector<std::string> adopt_scenes(ShowModel& model, SceneSide program_side,
                                      const std::vector<obs::ui_event::ItemVisibility>& items) {
    const std::size_t rows = model.layers.size();
    // Both readings start empty, so a row for which no enabled item is found ends up cleared. The
    // list therefore has to describe both scenes in full, not just what changed.
    std::vector<StagingSlot> program(rows), preview(rows);
    for (const auto& item : items) {
        std::size_t row = 0;
        // Runs before the enabled check on purpose: hidden items also need their ids recorded on
        // the shots that own them.
        const Shot* shot = owner_of(model, item, row);
        if (!shot || !item.enabled) continue;
        auto& slot = (item.scene_is_b == program_side ? program : preview)[row];
        // Two shown in one row: the one Korvane had there stays.
        const auto& before = item.scene_is_b == program_side ? model.program() : model.preview();
        // The first enabled shot takes the slot, and a later one replaces it only if the model had
        // it there before. If the row held X, then X is the result whether the items arrive as X,
        // Y or as Y, X.
        if (!slot || (row < before.rows.size() && before.rows[row] == shot->id)) slot = shot->id;
    }
    std::vector<std::string> notes;
    auto take = [&](const Staging& staging, std::vector<StagingSlot>& read, const char* label) {
        std::vector<StagingSlot> taken = staging.rows;
        // Never shortened: slots beyond the layer list keep their values, as the loop below only
        // covers rows that have a layer.
        taken.resize(std::max(taken.size(), rows));
        for (std::size_t row = 0; row < rows; ++row) {
            if (taken[row] == read[row]) continue;
            if (read[row]) {
                if (const Shot* shot = model.shot_by_id(*read[row]))
                    notes.push_back(fmt::format("{} is up on {}", noted_shot(model, row, shot->name), label));
            } else if (const Shot* shot = model.shot_by_id(*taken[row])) {
                notes.push_back(fmt::format("{} was cleared from {}", noted_shot(model, row, shot->name), label));
            }
            // Done even when the shot was not found and no note was written.
            taken[row] = read[row];
        }
        return taken;
    };
    // The lambda works on a copy of the rows and returns it, so the model's staging stays whole
    // until the finished list replaces it.
    model.restage_program(take(model.program(), program, "Program"));
    model.restage_preview(take(model.preview(), preview, "Preview"));
    return notes;
}

// Picks the cue with the most shots among those fully shown; rows the cue does not mention are not
// looked at. If cues of 2, 3 and 3 shots are all shown, the first of the two larger ones is
// returned.
std::optional<ShotId> cue_shown_by(const ShowModel& model, const Staging& staging) {
    if (model.active_rundown() >= model.rundowns.size()) return std::nullopt;
    std::optional<ShotId> best;
    std::size_t best_count = 0;
    for (const auto& cue : model.rundowns[model.active_rundown()].cues) {
        const auto entries = cue_shot_ids(model, cue);
        if (entries.empty()) continue;
        const bool shown = std::all_of(entries.begin(), entries.end(), [&](const CueShotEntry& entry) {
            // A waiting entry, or one whose row is out of range, rules out the whole cue, so a
            // partly filled cue is never reported as shown.
            if (entry.waiting || entry.row >= staging.rows.size() || entry.row >= model.layers.size()) return false;
            const auto& shots = model.layers[entry.row].shots;
            return entry.place < shots.size() && staging.rows[entry.row] == shots[entry.place].id;
        });
        // The strict comparison keeps the earlier cue on a tie.
        if (shown && entries.size() > best_count) {
            best = cue.id;
            best_count = entries.size();
        }
    }
    return best;
}

}  // namespace app

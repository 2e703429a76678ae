/*
 * Turns the show's rows into chips and the clicks on those chips into changes of OpenRows. Rows
 * are first ranked and ordered, then reversed with the folded ones dropped, and each remaining row
 * is checked against Program and Preview to set its marks. Clicks and the rows panel read OpenRows
 * through the same enabled/all-selected pair, so a chip's look and its click agree. A chip can
 * cover several rows, and its marks and the panel's filter use the same cover.
 */
#include "app/desk_hooks/rows_in_play.h"
#include "app/show/edited_copies.h"

#include "app/desk_hooks/live_guests.h"
#include "app/show/group_staging.h"
#include "show_records/live/row_groups.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace app {

namespace {

// A group alone is enough, so a numbered "Show Custom" row counts as structure too.
bool structure_row(const Layer& layer) { return layer.role.has_value() || layer.group.has_value(); }

// Row number 0 means the layer plays no numbered part; row_groups_on treats it the same way.
bool custom_part_row(const Layer& layer) { return layer.group == row_groups::show_custom && layer.row != 0; }

bool chipless_live_guests_row(const Layer& layer) { return is_live_guests_layer(layer) && !layer.badge; }

// A staging list shorter than the layers is fine: a row past its end counts as empty.
bool slot_filled(const Staging& staging, std::size_t row) {
    return row < staging.rows.size() && staging.rows[row].has_value();
}

// An empty id, or one the model has no group for, sits on no row.
bool group_sits_on(const ShowModel& model, const std::optional<ShotId>& id, std::size_t row) {
    if (!id) return false;
    const auto* group = model.group_by_id(*id);
    return group && group->layer == row;
}

}  // namespace

std::vector<std::size_t> rows_in_play(const ShowModel& model, bool show_all_layers) {
    const auto& layers = model.layers;
    // A group by itself does not make a show structured: it takes a role or a numbered custom
    // part. Without either, grouped rows stay in play even with "Show all layers" off.
    const bool structured = std::any_of(layers.begin(), layers.end(),
                                        [](const Layer& l) { return l.role.has_value() || custom_part_row(l); });
    const bool only_plain = structured && !show_all_layers;
    // Three ranks, each in the show's order: the badge row, the plain rows, then the structure
    // and sound rows. Asked every frame: each row (a large record) is read once, and the passes
    // per rank go over the ranks alone.
    constexpr std::uint8_t left_out = 3;
    // Every row starts as left out, so each `continue` below drops its row without further work.
    std::vector<std::uint8_t> ranks(layers.size(), left_out);
    bool badge_seen = false;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const auto& layer = layers[i];
        // The exchange runs for badge rows alone: the first one finds false and goes on, later
        // ones find true and are skipped.
        if (layer.badge && std::exchange(badge_seen, true)) continue;
        const bool structure = structure_row(layer);
        if (only_plain && structure) continue;
        if (chipless_live_guests_row(layer)) continue;
        // The badge test comes first, so a badge row ranks 0 even when it also has a group or
        // sound.
        ranks[i] = layer.badge ? 0 : structure || layer.audio ? 2 : 1;
    }
    std::vector<std::size_t> rows;
    rows.reserve(layers.size());
    // Ranks 0, 1, 2 are gathered in turn, keeping row order within each: ranks {1, 2, 0, 1} give
    // rows 2, 0, 3, 1.
    for (std::uint8_t wanted = 0; wanted < left_out; ++wanted)
        for (std::size_t i = 0; i < ranks.size(); ++i)
            if (ranks[i] == wanted) rows.push_back(i);
    return rows;
}

std::vector<std::size_t> badge_row_groups(const ShowModel& model) {
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < model.layers.size(); ++i)
        if (model.layers[i].badge) rows.push_back(i);
    return rows;
}

// The row itself comes first, even when it is out of range or has no number. If row 1 has number 2
// and "Show Custom" rows 4 and 6 have it too, the answer is {1, 4, 6}.
std::vector<std::size_t> row_groups_on(const ShowModel& model, std::size_t row) {
    std::vector<std::size_t> rows{row};
    if (row >= model.layers.size() || model.layers[row].row == 0) return rows;
    const auto number = model.layers[row].row;
    for (std::size_t i = 0; i < model.layers.size(); ++i)
        if (i != row && model.layers[i].group == row_groups::show_custom && model.layers[i].row == number)
            rows.push_back(i);
    return rows;
}

// In Build the chips choose at all times; in Show both the filter and the Build tab must be on.
// All-selected implies enabled, which the click functions rely on.
std::pair<bool, bool> row_chips_enabled(const OpenRows& open, const RowChipFacts& facts) {
    const bool enabled = facts.build_mode || (open.filter_on && facts.build_tab);
    return {enabled, enabled && open.all_open};
}

std::vector<std::size_t> chip_rows(const ShowModel& model, const RowChipFacts& facts) {
    // Asked every frame and made from the rows alone: kept for the model's revision, which no two
    // models share and every change of the rows moves.
    struct Kept {
        std::uint64_t revision = 0;
        bool show_all_layers = false;
        std::vector<std::size_t> rows;
    };
    thread_local Kept kept;
    // Folding is part of the kept answer, so a fold has to move the model's revision before it
    // shows here.
    if (kept.revision == model.revision() && kept.show_all_layers == facts.show_all_layers) return kept.rows;
    const auto in_play = rows_in_play(model, facts.show_all_layers);
    std::vector<std::size_t> rows;
    // Walked backwards for the right-to-left bar: rows in play 2, 0, 3, 1 with row 3 folded give
    // 1, 0, 2.
    for (auto it = in_play.rbegin(); it != in_play.rend(); ++it)
        if (!model.layers[*it].folded) rows.push_back(*it);
    kept = {model.revision(), facts.show_all_layers, rows};
    return rows;
}

// The row must be a valid layer index, as those from chip_rows are for the same model; it is not
// checked here.
RowChip chip_of_row(const ShowModel& model, const GroupStagingState& groups, const OpenRows& open,
                    const RowChipFacts& facts, std::size_t row) {
    const auto [enabled, all_selected] = row_chips_enabled(open, facts);
    const auto& layer = model.layers[row];
    RowChip chip;
    chip.row = row;
    chip.tag = model.layer_tag(row).value_or(std::to_string(row + 1));
    chip.name = layer.badge ? std::string("Badges") : std::string(layer.name_text());
    // The badge chip answers for every badge row, so it lights up when any of them is filled.
    const auto covered = layer.badge ? badge_row_groups(model) : row_groups_on(model, row);
    chip.on_air = std::any_of(covered.begin(), covered.end(), [&](std::size_t r) { return slot_filled(model.program(), r); }) ||
                  group_sits_on(model, groups.program_layout_group, row);
    chip.in_preview =
        std::any_of(covered.begin(), covered.end(), [&](std::size_t r) { return slot_filled(model.preview(), r); }) ||
        group_sits_on(model, preview_expected_whole_group(model, groups), row);
    chip.selected = enabled && (all_selected || std::find(open.rows.begin(), open.rows.end(), row) != open.rows.end());
    return chip;
}

std::string chip_hover(const RowChip& chip) {
    const char* legend = chip.in_preview && chip.on_air ? " · green: one of its groups is in Preview · red: one is on air"
                         : chip.in_preview              ? " · green: one of its groups is in Preview"
                         : chip.on_air                  ? " · red: one of its groups is on air"
                                                        : "";
    return fmt::format("{} {}: click to open it · right-click to hide it (Hide ▾ in Build brings it back){}", chip.tag,
                       chip.name, legend);
}

std::vector<RowChip> row_chips(const ShowModel& model, const GroupStagingState& groups, const OpenRows& open,
                               const RowChipFacts& facts) {
    std::vector<RowChip> chips;
    for (const auto row : chip_rows(model, facts)) chips.push_back(chip_of_row(model, groups, open, facts, row));
    return chips;
}

bool click_all_rows(OpenRows& open, const RowChipFacts& facts) {
    const auto [enabled, all_selected] = row_chips_enabled(open, facts);
    // Reached also when the chips are not enabled, so the first click in Show turns the filter on
    // with every row open.
    if (!all_selected) {
        open.filter_on = true;
        open.all_open = true;
        return false;
    }
    // All rows are already open and Build has no filter to turn off, so nothing changes.
    if (facts.build_mode) return false;
    open.filter_on = false;
    return facts.build_tab;
}

bool click_row_chip(OpenRows& open, const RowChipFacts& facts, std::size_t row) {
    const auto [enabled, all_selected] = row_chips_enabled(open, facts);
    // With no narrowing in force there is no selection to toggle, so the click starts one with
    // this row alone.
    if (!enabled || open.all_open) {
        open.filter_on = true;
        open.all_open = false;
        open.rows = {row};
        return false;
    }
    if (const auto at = std::find(open.rows.begin(), open.rows.end(), row); at != open.rows.end()) open.rows.erase(at);
    else open.rows.push_back(row);
    if (!open.rows.empty()) return false;
    // Closing the last open row must not leave Build with an empty panel, so every row opens
    // again.
    if (facts.build_mode) {
        open.all_open = true;
        return false;
    }
    // In Show the filter ends instead. The list stays empty, and the next chip click starts afresh
    // through the first branch.
    open.filter_on = false;
    return facts.build_tab;
}

void hide_row_chip(ShowModel& model, OpenRows& open, std::size_t row) {
    if (row >= model.layers.size()) return;
    if (model.layers[row].badge) {
        // One chip stands for all badge rows, so all are folded; folding just one would leave the
        // others unhidden.
        for (auto r : badge_row_groups(model)) app::edit_layer_copy(model, r, [&](app::Layer& layer_copy) { layer_copy.folded = true; });
    } else {
        app::edit_layer_copy(model, row, [&](app::Layer& layer_copy) { layer_copy.folded = true; });
    }
    std::erase(open.rows, row);
    // Hiding the last open row falls back to all open, so the panel does not end up filtered to
    // nothing.
    if (open.rows.empty()) open.all_open = true;
    model.mark_changed();
}

bool row_open_by_chips(const ShowModel& model, const OpenRows& open, const RowChipFacts& facts, std::size_t row) {
    const auto [enabled, all_selected] = row_chips_enabled(open, facts);
    // Tested before the range check: while nothing is narrowed, even an out-of-range row counts as
    // open.
    if (!enabled || open.all_open) return true;
    if (row >= model.layers.size()) return false;
    for (auto chip_row : open.rows) {
        // The open list holds plain indexes, so one past the end of the current layers is passed
        // over.
        if (chip_row >= model.layers.size()) continue;
        const auto covered =
            model.layers[chip_row].badge ? badge_row_groups(model) : row_groups_on(model, chip_row);
        if (std::find(covered.begin(), covered.end(), row) != covered.end()) return true;
    }
    return false;
}

}  // namespace app

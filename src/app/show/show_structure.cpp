/*
 * Condenses the live show into a ShowStructure and turns that into lines of text. show_structure
 * walks the model's rows, folds the overlay rows of the layout's band into the layer they belong
 * to, and notes which shot is staged on program and in Preview. show_structure_lines reads only
 * the finished structure, so it works without the model. shots_detail and set_structure_role are
 * shared helpers that give a layer's wording and its role number.
 */
#include "app/show/show_structure.h"

#include "app/show/refused_shot.h"
#include "show_records/live/row_groups.h"

#include <fmt/format.h>

namespace app {

namespace {

// Staging holds shot ids by row and may have fewer rows than the show, hence the range check. The
// name is looked up among the row's current shots, so an id that has left the row gives nothing.
std::optional<std::string> staged_name(const Staging& staging, const Layer& layer, std::size_t row) {
    if (row >= staging.rows.size() || !staging.rows[row]) return std::nullopt;
    for (const auto& shot : layer.shots)
        if (shot.id == *staging.rows[row]) return shot.name;
    return std::nullopt;  // staged, then removed from its row
}

// A shot OBS didn't make is listed as such.
std::vector<std::string> shot_names(const Layer& layer) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < layer.shots.size(); ++i) {
        const auto& shot = layer.shots[i];
        // The mark needs both a refusal and no `item_a`; a shot with a refusal that still has its
        // item is listed plainly. The index is passed on for display_name to use.
        names.push_back(shot.display_name(i) + (shot.obs_refusal && !shot.item_a ? refused_shot_mark : ""));
    }
    return names;
}

// The overlay rows of the applied layout's band are drawn under their person, not as layers.
bool band_overlay_row(const ShowModel& show, std::size_t row) {
    // The band is six rows from its start: a start of 4 covers rows 4 to 9. A row within it that
    // isn't an overlay is still listed as a layer.
    return show.structure_start() && row >= *show.structure_start() && row < *show.structure_start() + 6 &&
           show.layers[row].group == row_groups::overlays;
}

}  // namespace

std::string shots_detail(const std::vector<std::string>& shots) {
    if (shots.empty()) return "empty";
    if (shots.size() == 1) return shots.front();
    return fmt::format("{} shots", shots.size());
}

void set_structure_role(StructureLayer& layer, const std::optional<show::LayerRole>& role) {
    // Reset first, so a reused entry without a role, or with one not handled here, ends as 3.
    // `guest_number` is written for guests only and means nothing for other roles.
    layer.role = 3;
    if (!role) return;
    if (std::holds_alternative<show::LayerRole::Host>(role->value)) layer.role = 0;
    if (const auto* guest = std::get_if<show::LayerRole::Guest>(&role->value)) {
        layer.role = 1;
        layer.guest_number = guest->number;
    }
    if (std::holds_alternative<show::LayerRole::ScreenShare>(role->value)) layer.role = 2;
}

ShowStructure show_structure(const ShowStructureInputs& inputs, const ShowModel& show) {
    ShowStructure structure;
    structure.show_line = inputs.show_name.value_or("No show open");
    const auto layouts = guest_layouts();
    // An index past the built-in layouts counts as no layout, which keeps the lookup on the next
    // line in range.
    const bool has_layout = inputs.guest_layout && *inputs.guest_layout < layouts.size();
    structure.layout_line = has_layout ? layouts[*inputs.guest_layout].name : "no guest layout applied";
    if (!has_layout) structure.note = "No guest layout applied yet, so no overlays are reserved.";
    for (std::size_t row = 0; row < show.layers.size(); ++row) {
        if (band_overlay_row(show, row)) continue;
        const auto& layer = show.layers[row];
        StructureLayer entry;
        // Skipped overlay rows make positions in `layers` differ from row numbers: if row 1 is
        // skipped, the entry at position 1 has row 2. Use this field to get back to the model.
        entry.row = row;
        entry.name = layer.name.value_or(fmt::format("Row {}", row + 1));
        entry.shots = shot_names(layer);
        entry.detail = shots_detail(entry.shots);
        entry.on_program = staged_name(show.program(), layer, row);
        entry.in_preview = staged_name(show.preview(), layer, row);
        set_structure_role(entry, layer.role);
        // Without an applied layout no overlay is attached, even if the layer has a role.
        if (has_layout && layer.role)
            if (const auto band = show.name_band_row_of(*layer.role)) {
                entry.has_overlay = true;
                entry.overlay_row = *band;
                entry.overlay_detail = shots_detail(shot_names(show.layers[*band]));
            }
        structure.layers.push_back(std::move(entry));
    }
    if (inputs.streaming) structure.outputs.push_back("Stream");
    if (inputs.recording) structure.outputs.push_back("Record");
    structure.outputs.insert(structure.outputs.end(), inputs.other_outputs.begin(), inputs.other_outputs.end());
    if (structure.outputs.empty()) structure.outputs.push_back("No outputs");
    // Stream and Record were added first, so they survive the cut: both plus three others make
    // five, and the last of the others is dropped.
    if (structure.outputs.size() > 4) structure.outputs.resize(4);
    return structure;
}

std::vector<std::string> show_structure_lines(const ShowStructure& structure) {
    std::vector<std::string> lines;
    lines.push_back(fmt::format("{} · {}", structure.show_line, structure.layout_line));
    lines.push_back(fmt::format("{}: {}", structure.content_line, structure.content_detail));
    for (const auto& layer : structure.layers) {
        std::string line = fmt::format("{}: {}", layer.name, layer.detail);
        if (layer.on_program) line += fmt::format(" · on air: {}", *layer.on_program);
        if (layer.in_preview) line += fmt::format(" · Preview: {}", *layer.in_preview);
        lines.push_back(std::move(line));
    }
    // An empty list prints no line at all, unlike the "No outputs" entry show_structure puts in
    // when nothing runs.
    if (!structure.outputs.empty()) {
        std::string outputs = "Outputs: ";
        // The separator goes before each name but the first: "Outputs: Stream, Record".
        for (std::size_t i = 0; i < structure.outputs.size(); ++i) outputs += (i ? ", " : "") + structure.outputs[i];
        lines.push_back(std::move(outputs));
    }
    if (structure.note) lines.push_back(*structure.note);
    return lines;
}

}  // namespace app

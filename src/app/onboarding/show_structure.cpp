/*
 * Turns the open show into a small summary, and that summary into lines of text. show_structure
 * settles the fallback wording and the limit on outputs, so show_structure_lines only has to
 * format what it is given. Both build new values and leave the show as it was.
 */
#include "app/onboarding/show_structure.h"

#include <fmt/format.h>

namespace app {

namespace {

// The staging list holds a shot id per row and may be shorter than the show's layers, so the row
// is checked before it is read.
std::optional<std::string> staged_name(const Staging& staging, const Layer& layer, std::size_t row) {
    if (row >= staging.rows.size() || !staging.rows[row]) return std::nullopt;
    for (const auto& shot : layer.shots)
        if (shot.id == *staging.rows[row]) return shot.name;
    return std::nullopt;  // staged, then removed from its row
}

std::string shots_summary(const Layer& layer) {
    if (layer.shots.empty()) return "empty";
    if (layer.shots.size() == 1) return layer.shots.front().name;
    return fmt::format("{} shots", layer.shots.size());
}

}  // namespace

ShowStructure show_structure(const ShowStructureInputs& inputs, const ShowModel& show) {
    ShowStructure structure;
    structure.show_name = inputs.show_name.value_or("No show open");
    const auto layouts = guest_layouts();
    // An index past the built-in layouts is treated like no layout, so layouts is never read out
    // of range.
    const bool has_layout = inputs.guest_layout && *inputs.guest_layout < layouts.size();
    structure.guest_layout = has_layout ? layouts[*inputs.guest_layout].name : "no guest layout applied";
    if (!has_layout) structure.layout_note = "No guest layout applied yet, so no overlays are reserved.";
    for (std::size_t row = 0; row < show.layers.size(); ++row) {
        const auto& layer = show.layers[row];
        // Rows without a name are numbered from one: row 0 becomes "Row 1".
        structure.rows.push_back({row, layer.name.value_or(fmt::format("Row {}", row + 1)), shots_summary(layer),
                                  staged_name(show.program, layer, row), staged_name(show.preview, layer, row)});
    }
    if (inputs.streaming) structure.outputs.push_back("Stream");
    if (inputs.recording) structure.outputs.push_back("Record");
    structure.outputs.insert(structure.outputs.end(), inputs.other_outputs.begin(), inputs.other_outputs.end());
    if (structure.outputs.empty()) structure.outputs.push_back("No outputs");
    // Stream and Record were added first, so the cut falls on the other outputs: with both running
    // and three others, the third is dropped.
    if (structure.outputs.size() > 4) structure.outputs.resize(4);
    return structure;
}

std::vector<std::string> show_structure_lines(const ShowStructure& structure) {
    std::vector<std::string> lines;
    lines.push_back(fmt::format("{} · {}", structure.show_name, structure.guest_layout));
    lines.push_back(fmt::format("{}: {}", structure.content_heading, structure.content_caption));
    for (const auto& row : structure.rows) {
        std::string line = fmt::format("{}: {}", row.name, row.shots);
        if (row.program_shot) line += fmt::format(" · on air: {}", *row.program_shot);
        if (row.preview_shot) line += fmt::format(" · Preview: {}", *row.preview_shot);
        lines.push_back(std::move(line));
    }
    std::string outputs = "Outputs: ";
    // The comma goes before each output but the first, so none trails at the end.
    for (std::size_t i = 0; i < structure.outputs.size(); ++i) outputs += (i ? ", " : "") + structure.outputs[i];
    lines.push_back(std::move(outputs));
    if (structure.layout_note) lines.push_back(*structure.layout_note);
    return lines;
}

}  // namespace app

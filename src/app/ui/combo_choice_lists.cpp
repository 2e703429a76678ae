/*
 * Builds and draws the entries of the output size and audio monitoring lists, and writes a pick
 * straight into the caller's variables. Each entry drawn is also recorded with its label and
 * selected state. The monitoring combo accepts a click or a typed position, and both go through
 * the same order array.
 */
#include "app/ui/combo_choice_lists.h"

#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"
#include "settings/video_choices.h"

#include <fmt/format.h>
#include <imgui.h>

#include <iterator>

namespace app {

std::vector<OutputSizeEntry> output_size_entries(std::uint32_t canvas_width, std::uint32_t canvas_height,
                                                 std::uint32_t output_width, std::uint32_t output_height) {
    std::vector<OutputSizeEntry> entries;
    for (const auto& size : settings::output_scale_choices(canvas_width, canvas_height)) {
        // The sizes are even: an odd canvas width never matches, so no entry claims "no scaling".
        auto label = size.width == canvas_width ? fmt::format("{}×{} (no scaling)", size.width, size.height)
                                                : fmt::format("{}×{}", size.width, size.height);
        entries.push_back(
            {size.width, size.height, std::move(label), size.width == output_width && size.height == output_height});
    }
    return entries;
}

// The entries are built once, before the loop, so a pick doesn't alter the selected marks until
// the next call. Picking the size already in use also returns true.
bool output_size_choices(std::uint32_t canvas_width, std::uint32_t canvas_height, std::uint32_t& output_width,
                         std::uint32_t& output_height) {
    bool changed = false;
    for (const auto& entry : output_size_entries(canvas_width, canvas_height, output_width, output_height)) {
        const bool picked = ImGui::Selectable(entry.label.c_str(), entry.selected);
        ui::record_drawn_item({"choice", entry.label, true, "", {}, entry.selected});
        if (picked) {
            output_width = entry.width;
            output_height = entry.height;
            changed = true;
        }
    }
    return changed;
}

bool audio_monitor_choices(show::AudioMonitor& monitor) {
    bool changed = false;
    for (const auto value : audio_monitor_order) {
        const std::string label(show::label(value));
        const bool picked = ImGui::Selectable(label.c_str(), value == monitor);
        ui::record_drawn_item({"choice", label, true, "", {}, value == monitor});
        if (picked) {
            // The comparison must come before the assignment, or it would always find them equal.
            // Clicking the current entry therefore reports no change.
            changed = value != monitor;
            monitor = value;
        }
    }
    return changed;
}

namespace ui {

bool audio_monitor_combo(const std::string& id, show::AudioMonitor& monitor, float width) {
    bool changed = false;
    const auto typed = combo_with_body(id, std::string(show::label(monitor)), width, nullptr,
                                       [&] { changed = audio_monitor_choices(monitor); });
    // A typed position counts from 0, so 1 picks MonitorOnly; positions outside the array are
    // ignored.
    if (typed && *typed >= 0 && *typed < static_cast<int>(std::size(audio_monitor_order))) {
        const auto value = audio_monitor_order[*typed];
        // Keeps a change already reported by a click, even when the typed entry equals the value
        // now set.
        changed = changed || value != monitor;
        monitor = value;
    }
    return changed;
}

}  // namespace ui

}  // namespace app

/*
 * Draws the video settings as a two-column table and writes each choice straight into the caller's
 * VideoSettings, without saving or applying it. The rows run from canvas to output size, frame
 * rate and custom numbers, all on the same object, so a canvas picked in this frame already shapes
 * the output sizes offered below it. List choices can come from a click or from a position typed
 * by the recorder.
 */
#include "app/onboarding/preflight_video_grid.h"

#include "app/onboarding/preflight_video_rules.h"
#include "app/ui/combo_choice_lists.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"
#include "recording_settings/recording_summary.h"
#include "settings/video_choices.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

namespace app {

namespace {

// A drop-down list whose items each may carry a hover text; the recorder notes it as a combo and
// chooses an item by typing its position. Answers the item chosen this frame.
std::optional<std::size_t> choice_box(const std::string& id, const std::string& shown,
                                      const std::vector<std::string>& labels, const std::vector<const char*>& hovers,
                                      float width) {
    app::ui::record_item({"combo", id, true, "", shown, false});
    std::optional<std::size_t> chosen;
    ImGui::SetNextItemWidth(width);
    if (ImGui::BeginCombo(("##" + id).c_str(), shown.c_str())) {
        for (std::size_t i = 0; i < labels.size(); ++i) {
            // The current item is found by comparing its label with the closed text, so both must
            // be written alike; a size outside the list highlights nothing.
            if (ImGui::Selectable(labels[i].c_str(), labels[i] == shown)) chosen = i;
            // The hover list may be shorter than the labels, or empty as for the frame rates. The
            // "%s" keeps a percent sign in the text from being read as a format.
            if (i < hovers.size() && hovers[i] && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", hovers[i]);
        }
        ImGui::EndCombo();
    }
    // A typed position wins over a click and is checked at both ends before the cast: with 6
    // labels, 0 to 5 choose an item, while -1 and 6 are ignored.
    if (auto typed = app::ui::recorded_entry(id); typed && *typed >= 0 && *typed < static_cast<float>(labels.size()))
        chosen = static_cast<std::size_t>(*typed);
    return chosen;
}

// A whole-number field held to lo..hi.
void bounded_number(const std::string& label, std::uint32_t& value, std::uint32_t lo, std::uint32_t hi) {
    app::ui::text(label);
    ImGui::SameLine(130);
    app::ui::drag_pixels("##" + label, value, 0.25f, nullptr, 110);
    // The clamp runs whenever the field is drawn, not only after a drag: a base width of 5000
    // becomes 4096 as soon as the custom section is open.
    value = std::clamp(value, lo, hi);
}

}  // namespace

void video_edit_grid(VideoSettings& edit) {
    constexpr float first_column = 70, box_width = 330;
    // EndTable may be called only when BeginTable answered true, so a table that is out of view
    // leaves here.
    if (!ImGui::BeginTable("##video_edit", 2, ImGuiTableFlags_SizingFixedFit)) return;
    ImGui::TableSetupColumn("label", ImGuiTableColumnFlags_WidthFixed, first_column);
    ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthFixed, box_width);

    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    app::ui::text("Canvas:");
    ImGui::TableNextColumn();
    const auto canvases = app::canvas_choices();
    std::vector<std::string> canvas_labels;
    std::vector<const char*> canvas_hovers;
    for (const auto& canvas : canvases) {
        canvas_labels.push_back(canvas.label);
        canvas_hovers.push_back(canvas.larger_than_1080p ? recording_settings::large_size_hover.data() : nullptr);
    }
    // The labels were built in the order of `canvases`, so the picked position is valid for both.
    if (auto picked = choice_box("video_canvas", fmt::format("{}×{}", edit.base_width, edit.base_height), canvas_labels,
                                 canvas_hovers, box_width))
        app::choose_canvas(edit, canvases[*picked].width, canvases[*picked].height);

    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    app::ui::text("Output:");
    ImGui::TableNextColumn();
    // A click inside the list changes the output size through the references given to the lambda;
    // only a typed position comes back as `typed` and is applied below.
    const auto typed = app::ui::combo_with_body(
        "##video_output", fmt::format("{}×{}", edit.output_width, edit.output_height), box_width, nullptr,
        [&] { app::output_size_choices(edit.base_width, edit.base_height, edit.output_width, edit.output_height); });
    if (typed) {
        // The entries are made again for the current canvas, and the position is checked against
        // them before it is used as an index.
        const auto outputs = app::output_size_entries(edit.base_width, edit.base_height, 0, 0);
        if (*typed >= 0 && static_cast<std::size_t>(*typed) < outputs.size()) {
            edit.output_width = outputs[static_cast<std::size_t>(*typed)].width;
            edit.output_height = outputs[static_cast<std::size_t>(*typed)].height;
        }
    }

    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    app::ui::text("FPS:");
    ImGui::TableNextColumn();
    std::vector<std::string> rate_labels;
    for (const auto& rate : settings::standard_frame_rates) rate_labels.emplace_back(rate.label);
    // Numerator and denominator are set together from one entry, as a rate mixing old and new
    // halves would be wrong.
    if (auto picked = choice_box("video_fps", app::frame_rate_choice_text(edit), rate_labels, {}, box_width)) {
        edit.fps_numerator = settings::standard_frame_rates[*picked].numerator;
        edit.fps_denominator = settings::standard_frame_rates[*picked].denominator;
    }

    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TableNextColumn();
    if (app::ui::section("Custom…", "video_custom")) {
        bounded_number("Base width", edit.base_width, 8, 4096);
        bounded_number("Base height", edit.base_height, 8, 4096);
        bounded_number("Output width", edit.output_width, 8, 4096);
        bounded_number("Output height", edit.output_height, 8, 4096);
        bounded_number("FPS numerator", edit.fps_numerator, 1, 100000);
        // The lower bound of 1 keeps the denominator from being zero in the frame rate's division.
        bounded_number("FPS denominator", edit.fps_denominator, 1, 100000);
    }
    ImGui::EndTable();
}


}  // namespace app

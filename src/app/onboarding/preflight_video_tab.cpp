// The Preflight Checklist's "🎞 Video" tab: what OBS's video is set to, what runs on it, and the
// grid that edits the canvas, output size and frame rate, applied to OBS by "Apply".
#include "app/app.h"

#include "app/build/video_16x9.h"
#include "app/going_live/obs_outputs.h"
#include "app/onboarding/preflight_video_rules.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"
#include "recording_settings/recording_summary.h"
#include "settings/video_choices.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

namespace {

ImVec4 video_tab_rgb(int r, int g, int b) { return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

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
            if (ImGui::Selectable(labels[i].c_str(), labels[i] == shown)) chosen = i;
            if (i < hovers.size() && hovers[i] && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", hovers[i]);
        }
        ImGui::EndCombo();
    }
    if (auto typed = app::ui::recorded_entry(id); typed && *typed >= 0 && *typed < static_cast<float>(labels.size()))
        chosen = static_cast<std::size_t>(*typed);
    return chosen;
}

// A whole-number field held to lo..hi.
void bounded_number(const std::string& label, std::uint32_t& value, std::uint32_t lo, std::uint32_t hi) {
    app::ui::text(label);
    ImGui::SameLine(130);
    app::ui::drag_pixels("##" + label, value, 0.25f, nullptr, 110);
    value = std::clamp(value, lo, hi);
}

// The grid of the edited values; each choice writes the edit at once.
void video_edit_grid(app::VideoSettings& edit) {
    constexpr float first_column = 70, box_width = 330;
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
    if (auto picked = choice_box("video_canvas", fmt::format("{}×{}", edit.base_width, edit.base_height), canvas_labels,
                                 canvas_hovers, box_width))
        app::choose_canvas(edit, canvases[*picked].width, canvases[*picked].height);

    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    app::ui::text("Output:");
    ImGui::TableNextColumn();
    const auto outputs = app::output_choices(edit);
    std::vector<std::string> output_labels;
    for (const auto& output : outputs) output_labels.push_back(output.label);
    if (auto picked = choice_box("video_output", fmt::format("{}×{}", edit.output_width, edit.output_height),
                                 output_labels, {}, box_width)) {
        edit.output_width = outputs[*picked].width;
        edit.output_height = outputs[*picked].height;
    }

    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    app::ui::text("FPS:");
    ImGui::TableNextColumn();
    std::vector<std::string> rate_labels;
    for (const auto& rate : settings::standard_frame_rates) rate_labels.emplace_back(rate.label);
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
        bounded_number("FPS denominator", edit.fps_denominator, 1, 100000);
    }
    ImGui::EndTable();
}

}  // namespace

app::OutputsAtSwitch App::outputs_on_obs_video() const {
    auto running = running_outputs();
    running.insert(running.end(), facts_.polled_outputs.begin(), facts_.polled_outputs.end());
    return app::outputs_at_switch(running);
}

void App::make_show_16x9() {
    const auto video = app::video_16x9(facts_.video_settings);
    if (auto switched = switch_obs_video(video, std::nullopt); !switched)
        set_status(fmt::format("Can't make it 16:9 now: {}.", switched.error()), true);
}

void App::preflight_video_tab() {
    const auto outputs = outputs_on_obs_video();
    const bool blocked = !outputs.blocking_names.empty();
    app::ui::text("Video", std::nullopt, fonts::TextStyle::Heading);
    bool make_16x9 = false;
    if (const auto& video = facts_.video_settings) {
        app::ui::text(app::video_tab_line(*video), video_tab_rgb(90, 200, 90), fonts::TextStyle::Heading);
        if (app::portrait_canvas(*video)) {
            app::ui::text("9:16: layouts are off", std::nullopt, fonts::TextStyle::Body,
                          "Layouts are for 16:9 shows. A 16:9 show can also stream a portrait beside it.");
            ImGui::SameLine();
            make_16x9 = app::ui::button("▭ Make it 16:9", !blocked, "Sets OBS to 1920×1080 for this show");
        }
    } else {
        app::ui::weak_text("Loading…");
    }
    if (make_16x9) make_show_16x9();
    app::ui::separator(6);
    if (auto note = app::running_outputs_note(outputs.blocking_names, outputs.ndi_outputs)) {
        ImGui::PushTextWrapPos(0.0f);
        app::ui::text(note->text, note->blocking ? video_tab_rgb(220, 80, 80) : video_tab_rgb(120, 170, 220));
        ImGui::PopTextWrapPos();
    }
    const auto& name = show_name();
    app::ui::text(name ? fmt::format("Applies to: {}", *name) : std::string("Applies to OBS; a new show takes it when saved"),
                  std::nullopt, fonts::TextStyle::Body,
                  "A show remembers its canvas, output size and frame rate, and opening it sets OBS back to them. "
                  "Changing them here changes the open show.");
    ImGui::Dummy(ImVec2(0, 4));
    auto& edit = facts_.video_edit;
    if (!edit) {
        app::ui::weak_text("Loading…");
        return;
    }
    video_edit_grid(*edit);
    ImGui::Dummy(ImVec2(0, 6));
    if (app::ui::button("Apply", !blocked)) {
        facts_.video_apply_error.reset();
        const show_format::ShowVideo target{edit->base_width,   edit->base_height,   edit->output_width,
                                            edit->output_height, edit->fps_numerator, edit->fps_denominator};
        if (auto switched = switch_obs_video(target, std::nullopt); !switched) facts_.video_apply_error = switched.error();
        return;
    }
    if (facts_.video_apply_error) {
        ImGui::PushTextWrapPos(0.0f);
        app::ui::text(*facts_.video_apply_error, video_tab_rgb(220, 80, 80));
        ImGui::PopTextWrapPos();
    }
}

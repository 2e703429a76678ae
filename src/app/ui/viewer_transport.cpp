/*
 * Draws a player's controls and turns what was clicked, dragged or recorded into a list of
 * actions, carrying none of them out. transport_ui runs the play and seek row first, then the
 * volume and output row, and both append to one list, so the caller gets the actions in drawn
 * order. What must last between frames lives with the caller: scrub holds the slider's position
 * during a drag, and outputs carries the volume, the chosen output and the request to list them
 * again.
 */
#include "app/ui/viewer_transport.h"

#include "app/ui/widgets.h"
#include "media_viewer/viewer_numbers.h"
#include "ui/colors.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>

namespace app::ui {

namespace {

namespace va = media_viewer::viewer_action;
using Actions = std::vector<media_viewer::ViewerAction>;

const ImVec4 viewer_warning = colors::rgb(0xfab387);
constexpr const char* volume_hover = "Only what you hear here. The show's sound is not affected.";

void transport_row(Actions& actions, const media_viewer::MediaOpen& open,
                   const std::optional<media_viewer::ViewerView>& view, std::optional<double>& scrub) {
    const bool playing = view && view->playing;
    if (button(playing ? "⏸##viewer_play" : "▶##viewer_play", true, playing ? "Pause" : "Play")) {
        if (playing) actions.emplace_back(va::Pause{});
        else actions.emplace_back(va::Play{open});
    }
    // A held slider wins over the player's own position, which would otherwise pull the handle
    // back during a drag.
    const double position = scrub ? *scrub : view ? view->position : 0.0;
    const bool known = open.duration && *open.duration > 0;
    ImGui::SameLine();
    text(fmt::format("{} / {}", media_viewer::format_time(position),
                     known ? media_viewer::format_time(*open.duration) : std::string("—")));
    // Without a length above zero there is no range to seek in, so the row ends after the time.
    if (!known) return;
    ImGui::SameLine();
    // Of 300 free pixels the slider takes 216; with 100 left it keeps to 40 rather than shrinking
    // to 16.
    ImGui::SetNextItemWidth(std::max(ImGui::GetContentRegionAvail().x - 84.0f, 40.0f));
    float value = static_cast<float>(std::min(position, *open.duration));
    const bool changed = ImGui::SliderFloat("##viewer_seek", &value, 0.0f, static_cast<float>(*open.duration), "");
    // A threshold of 0 counts as dragging from the moment the button is down, so a plain click on
    // the bar takes the same path.
    const bool dragging = ImGui::IsItemActive() && ImGui::IsMouseDragging(ImGuiMouseButton_Left, 0.0f);
    record_item({"slider", "Seek", true, "", media_viewer::format_time(value)});
    // A recorded position ends any drag and returns, so the branches below can't add a second
    // seek.
    if (auto typed = recorded_entry("Seek")) {
        scrub.reset();
        actions.emplace_back(va::Seek{open, *typed});
        return;
    }
    // A drag moves only scrub, and one seek goes out on release. With the player at 10, dragging
    // to 40 sets scrub to 40; on release the slider starts from that 40, seeks there and empties
    // scrub.
    if (dragging) {
        scrub = value;
    } else if (ImGui::IsItemDeactivated() || (changed && !ImGui::IsItemActive())) {
        scrub.reset();
        actions.emplace_back(va::Seek{open, value});
    } else if (changed) {
        scrub = value;
    }
}

void volume_popup(Actions& actions, float volume_db) {
    ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(210, FLT_MAX));
    if (!ImGui::BeginPopup("##viewer_volume")) return;
    text("Volume", std::nullopt, fonts::TextStyle::Body, volume_hover);
    ImGui::SetNextItemWidth(120);
    float value = volume_db;
    const bool changed =
        ImGui::SliderFloat("##viewer_volume_slider", &value, -60.0f, media_viewer::loudest_volume_db(), "%.1f dB");
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", volume_hover);
    // The flag is false while the slider is held and true for the value it ends on. If the closing
    // frame of a drag brings no change, the second branch sends that true.
    if (changed) actions.emplace_back(va::SetVolume{value, !ImGui::IsItemActive()});
    else if (ImGui::IsItemDeactivatedAfterEdit()) actions.emplace_back(va::SetVolume{value, true});
    ImGui::EndPopup();
}

void output_row(Actions& actions, const std::optional<media_viewer::ViewerView>& view, TransportOutputs& outputs) {
    // -60 is the bottom of the volume slider and counts as silent.
    const bool audible = outputs.volume_db > -60.0f;
    const auto volume_hover_text =
        fmt::format("This player's volume: {:+.1f} dB. Click to change it.", outputs.volume_db);
    if (button(audible ? "🔈##viewer_volume_button" : "🔇##viewer_volume_button", true, volume_hover_text.c_str()))
        ImGui::OpenPopup("##viewer_volume");
    // Read outside the popup, so a recorded volume works while it is shut.
    if (auto typed = recorded_entry("Volume")) actions.emplace_back(va::SetVolume{*typed, true});
    volume_popup(actions, outputs.volume_db);
    ImGui::SameLine();
    const std::string chosen = outputs.chosen.value_or("System default");
    const bool note = view && view->sound_note;
    const std::string shown = note ? fmt::format("⚠ {}", chosen) : chosen;
    const std::string hover = note ? fmt::format("{}. Pick another output to hear it.", *view->sound_note) : chosen;
    record_item({"combo", "viewer_output", true, hover, shown});
    ImGui::SetNextItemWidth(std::max(ImGui::GetContentRegionAvail().x - 8.0f, 40.0f));
    if (note) ImGui::PushStyleColor(ImGuiCol_Text, viewer_warning);
    const bool open = ImGui::BeginCombo("##viewer_output", shown.c_str());
    // Popped before the list is drawn, so the warning colour stays on the closed box.
    if (note) ImGui::PopStyleColor();
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", hover.c_str());
    // Only ever set here; clearing it is up to the caller.
    if (ImGui::IsItemClicked()) outputs.refresh = true;
    if (!open) return;
    // Picking the entry already chosen adds no action; an empty SetOutput means the system
    // default.
    if (ImGui::Selectable("System default", !outputs.chosen) && outputs.chosen)
        actions.emplace_back(va::SetOutput{std::nullopt});
    for (const auto& name : outputs.names) {
        const bool marked = outputs.chosen && *outputs.chosen == name;
        if (ImGui::Selectable(name.c_str(), marked) && !marked) actions.emplace_back(va::SetOutput{name});
    }
    ImGui::EndCombo();
}

}  // namespace

std::vector<media_viewer::ViewerAction> transport_ui(const media_viewer::MediaOpen& open,
                                                     media_viewer::MayHaveSound sound,
                                                     const std::optional<media_viewer::ViewerView>& view,
                                                     std::optional<double>& scrub, TransportOutputs& outputs) {
    Actions actions;
    ImGui::PushID("viewer_transport");
    transport_row(actions, open, view, scrub);
    if (view && view->error) {
        const auto hover = fmt::format(
            "{}\n\nKorvane's own ffmpeg can't play it. A full ffmpeg set in Settings › ffmpeg path override may.",
            *view->error);
        text("⚠ Can't play this file", viewer_warning, fonts::TextStyle::Body, hover.c_str());
    }
    if (sound != media_viewer::MayHaveSound::No) output_row(actions, view, outputs);
    ImGui::PopID();
    return actions;
}

}  // namespace app::ui

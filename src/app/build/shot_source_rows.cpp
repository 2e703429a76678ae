/*
 * Draws the side panel rows that belong to a shot's source: capture target and zoom, picture or
 * colour, microphone, then the tools shared by all types. shot_source_rows chooses the rows by
 * source type. Light edits, such as a picked window, are written straight into the shot and
 * followed by a commit request, while anything that rebuilds or reaches OBS is only noted in the
 * requests for the desk to carry out. Lists and their loading state come in as facts, so a list
 * asked for here can only show in a later drawing.
 */
#include "app/build/shot_source_rows.h"

#include "app/build/shot_tools_row.h"

#include "app/show/row_queries.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"
#include "private_obs/capture_sources.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace app::ui {

namespace {

using K = show::SourceType;

constexpr const char* show_all_hover =
    "Include the system's own windows — Control Center, the Dock and friends, which are most of the list and none of "
    "the answer.";

// Only the id counts here. A window known by name alone is no target, which is how a window that
// isn't open is told apart from a chosen one.
bool has_target(const Shot& shot, bool window) {
    return window ? shot.capture_window.has_value() : shot.capture_display.has_value();
}

void shot_capture_rows(Shot& shot, const ShotSourceFacts& in, SidePanelRequests& out) {
    const bool window = shot.capture_mode == show::CaptureMode::Window;
    label("Capture:");
    same_line();
    // The chosen option, and both while the shot is on Program, can't be pressed.
    auto kind_option = [&](const char* text, show::CaptureMode mode) {
        const bool selected = shot.capture_mode == mode;
        // On Program both options are off, in line with the desk, whose clear_for_rebuild turns
        // down a rebuild on air as well.
        const bool enabled = !selected && !in.on_program;
        const char* hover = in.on_program ? "On air. Take it off Program first."
                            : enabled     ? "Rebuilds this shot's source in OBS — the two are different input kinds, so "
                                            "the display or window you picked is cleared."
                                          : nullptr;
        // The chosen one takes no click but keeps its full colour: greyed, the other one looked chosen.
        if (selected && !in.on_program) ImGui::PushStyleVar(ImGuiStyleVar_DisabledAlpha, 1.0f);
        if (!enabled) ImGui::BeginDisabled();
        const bool clicked = choice(text, selected, hover);
        if (!enabled) ImGui::EndDisabled();
        // Must repeat the condition of the push exactly, or ImGui's style stack goes out of
        // balance.
        if (selected && !in.on_program) ImGui::PopStyleVar();
        if (clicked && enabled) out.capture_mode = SidePanelRequests::CaptureModeChange{in.row, in.index, mode};
    };
    kind_option("Whole display", show::CaptureMode::Display);
    same_line();
    kind_option("One window", show::CaptureMode::Window);
    if (window && in.windows_listed) {
        app_filter_row("##shot_capture_app", in.capture_apps, in.capture_app);
        same_line();
        // Given the size of its text, since a selectable without a width would take the rest of
        // the line.
        const bool picked =
            ImGui::Selectable("👁 Show all##shot_show_all", in.show_all_windows, 0, ImGui::CalcTextSize("👁 Show all"));
        record_drawn_item({"selectable", "👁 Show all", true, show_all_hover, {}, in.show_all_windows});
        if (picked || recorded_press("👁 Show all"))
            out.show_all_windows = !in.show_all_windows;
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", show_all_hover);
    }
    label(window ? "Window:" : "Display:");
    same_line();
    std::vector<std::string> names;
    int index = -1;
    // Names are filled from a finished list only, in the same order as the items, so one index
    // serves both. In any other state the index stays -1 and the picker has no entries.
    if (in.capture_list == CaptureListState::Ready)
        for (std::size_t i = 0; i < in.capture_items.size(); ++i) {
            names.push_back(in.capture_items[i].first);
            const auto& value = in.capture_items[i].second;
            if (window ? shot.capture_window == value : shot.capture_display == value) index = static_cast<int>(i);
        }
    // The chosen entry; else a window this show names that no open window has now; else nothing.
    const bool missing = index < 0 && window && !shot.capture_window && !shot.capture_window_name.empty();
    std::string shown = "Choose…";
    std::string hover;
    if (index >= 0) {
        shown = names[static_cast<std::size_t>(index)];
    } else if (in.capture_target_text && !in.capture_target_text->empty() && has_target(shot, window)) {
        // The target test matters after a clear: the text of the last pick may still be there, but
        // with no id in the shot it isn't shown.
        shown = *in.capture_target_text;  // just chosen: the list is read again
    } else if (missing) {
        shown = "⚠ Not open: " + capture_sources::parse_window_entry(shot.capture_window_name).second;
        hover = fmt::format("This show has “{}” here, and no window (or more{:46}than one) has that name now. Open it and "
                            "press ⟲,{:46}or choose another window.",
                            shot.capture_window_name, "", "");
    } else if (in.capture_list == CaptureListState::Loading) {
        shown = in.list_pending ? "Asking OBS…" : "Choose…";
    }
    if (missing) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(249 / 255.0f, 226 / 255.0f, 175 / 255.0f, 1));
    // Wide enough for window titles, each in full as its hover text.
    ImGui::SetNextWindowSizeConstraints(ImVec2(460, 0), ImVec2(FLT_MAX, 340));
    // These point into the strings of names, so names must not grow or change until the combo has
    // been drawn.
    std::vector<const char*> entry_hovers;
    for (const auto& name : names) entry_hovers.push_back(name.c_str());
    const bool picked = combo("##capture_window_pick", shown, names, index, 220, hover.empty() ? nullptr : hover.c_str(),
                              entry_hovers);
    if (missing) ImGui::PopStyleColor();
    // From here the index is the row just picked, no longer the one matched above. It is checked
    // against the items before it is used.
    if (picked && index >= 0 && static_cast<std::size_t>(index) < in.capture_items.size()) {
        const auto& [name, value] = in.capture_items[static_cast<std::size_t>(index)];
        if (window) {
            shot.capture_window = value;
            // The name is kept beside the id so that the show can still say which window it means
            // when the id is gone. A display keeps its id only.
            shot.capture_window_name = name;
        } else {
            shot.capture_display = value;
        }
        out.capture_target_text = name;
        // The commit carries a place, not the shot: commit_edit reads the shot back from the model
        // there, so the fields above must be set by then.
        out.edit_commit = SidePanelRequests::EditCommit{in.row, in.index, true, false};
    }
    same_line();
    // Wider than has_target on purpose of the name: a window that isn't open has no id but can
    // still be cleared.
    const bool has_pick = window ? (shot.capture_window.has_value() || !shot.capture_window_name.empty())
                                 : shot.capture_display.has_value();
    if (button("✖##capture_clear", has_pick,
               has_pick ? "Choose again — clears this pick and re-opens the filtered list. The shot itself stays as it is."
                        : "Nothing picked yet.")) {
        if (window) {
            shot.capture_window.reset();
            shot.capture_window_name.clear();
        } else {
            shot.capture_display.reset();
        }
        // Drops a pick noted earlier in this same drawing, so that its name doesn't outlive the
        // clear.
        out.capture_target_text.reset();
        (window ? out.window_probe : out.display_list) = true;
        out.edit_commit = SidePanelRequests::EditCommit{in.row, in.index, true, false};
    }
    same_line();
    // The list of this capture mode is asked for when the picker shows it first, and on "⟲".
    const bool ask = in.capture_list == CaptureListState::Loading && !in.list_pending;
    if (button("⟲##capture_reread", true, "Re-read the list from OBS — open or close a window and refresh to see it.") || ask)
        (window ? out.window_probe : out.display_list) = true;
    if (in.capture_list == CaptureListState::Failed) {
        // Wrapped: on one line it ran past the side panel's edge.
        ImGui::PushTextWrapPos(0.0f);
        weak_text(in.capture_failure);
        ImGui::PopTextWrapPos();
    }
    if (button("🖥 OBS's picker…", true, "OBS's own properties dialog of this capture. OBS will come to the front."))
        out.open_properties = shot.input_name;
    weak_text(window ? "Only the chosen window goes live — everything else on your screen stays private. The mouse cursor "
                       "is shown. Same setting as OBS's own dialog: change it in either place and this follows."
                     : "The whole display goes live — everything on it shows, windows you open later too. The mouse "
                       "cursor is shown. Same setting as OBS's own dialog: change it in either place and this follows.");
    // Worked on as copies: the shot keeps its zoom here, and the new values leave as a request
    // that names the shot by id.
    float zoom = in.zoom;
    auto centre = in.zoom_centre;
    if (capture_zoom_rows(zoom, centre)) out.capture_zoom = SidePanelRequests::CaptureZoom{shot.id, zoom, centre};
}

// Picture or solid colour: two kinds of OBS input, so a switch makes the shot's input again. A
// click on the current one asks too; the desk leaves a shot that is already so alone.
void picture_rows(Shot& shot, const ShotSourceFacts& in, SidePanelRequests& out) {
    if (shot.box_label) return;
    const bool solid = shot.image_mode == show::ImageMode::SolidColor;
    const char* rebuild = "Switching rebuilds the source in OBS — they are different kinds of input. Take the shot off "
                          "Program first.";
    // The flag is the wanted state, true for a colour. picture_or_colour compares it with the
    // shot's mode before it rebuilds anything.
    if (choice("Picture", !solid, rebuild)) out.picture_or_colour = std::pair{RowShot{in.row, in.index}, false};
    same_line();
    if (choice("Solid color", solid, rebuild)) out.picture_or_colour = std::pair{RowShot{in.row, in.index}, true};
    if (solid) {
        same_line();
        color_button("##shot_solid_color", shot.solid_color);
    }
}

// Serves cameras and those audio shots that don't play a file. A camera may have no microphone, so
// it also gets the device's name and the button to remember it; an audio shot is itself the sound.
void microphone_rows(Shot& shot, const ShotSourceFacts& in, SidePanelRequests& out) {
    const bool camera = shot.source_type == K::Camera;
    if (camera) {
        label("Microphone:");
        same_line();
        // Falls back from the name to the device id, so a paired microphone without a stored name
        // isn't shown as None.
        weak_text(shot.mic_device ? (shot.mic_device_name.empty() ? *shot.mic_device : shot.mic_device_name) : "None");
    }
    if (button("⟳ Microphones", true, "Ask OBS for its microphones again")) {
        if (camera)
            out.microphones_refresh_a = true;
        else
            out.device_list_refresh = shot.audio_capture_mode == show::AudioCaptureMode::SystemAudio ? 2 : 1;
    }
    if (camera) {
        same_line();
        if (button("📌 Remember for this camera", true, "New shots of this camera take this microphone (or none)"))
            out.camera_mic_remember = RowShot{in.row, in.index};
    }
    // A camera without a microphone has nothing to check or to make mono, so its rows end here.
    const bool heard = !camera || shot.mic_device.has_value();
    if (!heard) return;
    if (button("🎤 Check", true, "Listens to the microphone for 8 s and says what arrives"))
        out.microphone_action = mic_action::Check{shot.id};
    same_line();
    // A copy for the checkbox: the shot's own setting isn't touched, and the new value goes out
    // with the request.
    bool mono = shot.mono;
    if (checkbox("Mono", mono, "Both ears hear the microphone"))
        out.microphone_action = mic_action::Mono{rows::sound_input(shot), shot.id, mono};
}

}  // namespace

// Answers whether the operator changed the zoom or the centre. Both are taken in and given back
// through the parameters. Values that aren't finite are replaced along the way without counting as
// a change.
bool capture_zoom_rows(float& zoom, std::array<float, 2>& centre) {
    if (!std::isfinite(zoom)) zoom = 1.0f;
    // The slider gets a clamped copy, so a stored zoom of 3 shows as 2 but stays 3 until the
    // slider is moved.
    float shown = std::clamp(zoom, 1.0f, 2.0f);
    bool changed = slider_float("Zoom:##shot_capture_zoom", shown, 1.0f, 2.0f, "%.1f×",
                                "1× shows the whole window. Higher zooms into part of it — useful for pointing at one "
                                "detail while you talk over it.");
    if (changed && std::isfinite(shown)) zoom = std::clamp(shown, 1.0f, 2.0f);
    else changed = false;
    // At 1× the whole picture shows and there is nothing to pan, so the centre is left as it was
    // for the next zoom. The test comes after the slider: a drag from 1 to 1.4 brings up the pan
    // sliders in the same drawing.
    if (zoom <= 1.0f) return changed;
    for (auto& c : centre)
        if (!std::isfinite(c)) c = 0.5f;
    float x = std::clamp(centre[0], 0.0f, 1.0f), y = std::clamp(centre[1], 0.0f, 1.0f);
    label("Pan:");
    same_line();
    const bool moved_x = slider_float("↔##shot_capture_zoom_x", x, 0.0f, 1.0f, "%.2f",
                                      "Where the zoomed view is centred, from the left edge (0) to the right (1)", 100);
    same_line();
    const bool moved_y = slider_float("↕##shot_capture_zoom_y", y, 0.0f, 1.0f, "%.2f",
                                      "Where the zoomed view is centred, from the top (0) to the bottom (1)", 100);
    // Moving one slider writes both axes. With a stored centre of 1.3 across, a move of the
    // vertical slider alone also brings the horizontal value to 1. Both sliders are drawn before
    // this test, so neither can hide the other.
    if ((moved_x || moved_y) && std::isfinite(x) && std::isfinite(y)) {
        centre = {std::clamp(x, 0.0f, 1.0f), std::clamp(y, 0.0f, 1.0f)};
        changed = true;
    }
    return changed;
}

// Types without rows of their own, and audio played from a file, go straight to the common tools
// below.
void shot_source_rows(Shot& shot, const ShotSourceFacts& in, SidePanelRequests& out) {
    switch (shot.source_type) {
    case K::ScreenCapture: shot_capture_rows(shot, in, out); break;
    case K::Image: picture_rows(shot, in, out); break;
    case K::Camera: microphone_rows(shot, in, out); break;
    case K::Audio:
        if (shot.audio_capture_mode != show::AudioCaptureMode::File) microphone_rows(shot, in, out);
        break;
    default: break;
    }
    if (button("⟳ Send to OBS again", true, "Both show scenes get this shot's settings again")) out.update_both_sides = RowShot{in.row, in.index};
    // Four chip places (Reload, Filters, a gap, Delete) across the panel, as wide as it is: a fixed
    // width put Delete past a narrow panel's edge.
    const float chip = std::clamp((ImGui::GetContentRegionAvail().x - 3 * ImGui::GetStyle().ItemSpacing.x) * 0.25f, 24.0f, 96.0f);
    const auto tools = shot_tools_row(shot.source_type, shot.input_name, shot.id, chip);
    if (tools.reload && !tools.reload->empty()) out.reload_page = *tools.reload;
    if (tools.open_filters && !tools.open_filters->empty()) out.open_filters = *tools.open_filters;
    // The tools answer with an id, and it must be this shot's before its place is handed on for
    // removal.
    if (tools.remove && *tools.remove == shot.id) out.remove_shot = RowShot{in.row, in.index};
    // The shot is tested first, so the button is drawn only for one that has a tall place of its
    // own.
    if (shot.portrait && button("Reset its 9:16 place", true, "The tall picture places it like the wide one again"))
        out.portrait_reset = shot.id;
}

}  // namespace app::ui

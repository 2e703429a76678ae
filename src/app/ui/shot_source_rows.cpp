/*
 * Draws the part of a shot's side panel that depends on where its picture or sound comes from,
 * then the buttons that shots of every source type share. Facts about OBS and the lists come in
 * through `in`, and most clicks only fill a field of `out` for the caller to carry out. The
 * exception is the capture target, which is written into the shot at once and reported as an edit
 * as well. `shot_source_rows` is the entry point and picks the rows by source type;
 * `capture_zoom_rows` works on plain values and knows nothing of shots.
 */
#include "app/ui/shot_source_rows.h"

#include "app/show/row_queries.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace app::ui {

namespace {

using K = show::SourceType;

// Runs from the capture kind to its target, the list and dialog buttons, and the zoom. `window` is
// read once at the top, and a click on the other kind only makes a request, so all rows of this
// frame still describe the old kind.
void shot_capture_rows(Shot& shot, const ShotSourceFacts& in, SidePanelRequests& out) {
    const bool window = shot.capture_mode == show::CaptureMode::Window;
    label("Capture:");
    same_line();
    // The chosen option, and both while the shot is on Program, can't be pressed.
    auto kind_option = [&](const char* text, show::CaptureMode mode) {
        const bool selected = shot.capture_mode == mode;
        const bool enabled = !selected && !in.on_program;
        const char* hover = in.on_program ? "On air. Take it off Program first."
                            : enabled     ? "Rebuilds this shot's source in OBS — the two are different input kinds, so "
                                            "the display or window you picked is cleared."
                                          : nullptr;
        if (!enabled) ImGui::BeginDisabled();
        const bool clicked = choice(text, selected, hover);
        if (!enabled) ImGui::EndDisabled();
        // The shot itself is left alone; the request names it by row and index.
        if (clicked && enabled) out.capture_mode = SidePanelRequests::CaptureModeChange{in.row, in.index, mode};
    };
    kind_option("Whole display", show::CaptureMode::Display);
    same_line();
    kind_option("One window", show::CaptureMode::Window);
    if (window && in.windows_listed) {
        // The checkbox works on a copy, so the new setting travels only through `out`.
        bool all = in.show_all_windows;
        if (checkbox("Include the system's own windows — Control Center, the Dock, panels and the desktop##shot_capture_app",
                     all, "Offered too: the desktop's own windows, which are left out of the list unless this is on."))
            out.show_all_windows = all;
    }
    const char* row_label = window ? "Window:" : "Display:";
    if (in.capture_list == CaptureListState::Ready) {
        std::vector<std::string> names;
        int index = -1;
        // Finds the stored target by its value, not its name, since names may repeat. `index`
        // stays -1 when the target isn't in the list, for example after its window was closed.
        for (std::size_t i = 0; i < in.capture_items.size(); ++i) {
            names.push_back(in.capture_items[i].first);
            const auto& value = in.capture_items[i].second;
            if (window ? shot.capture_window == value : shot.capture_display == value) index = static_cast<int>(i);
        }
        // The text falls back in steps: the listed name, the target text from the facts, the
        // window name saved in the shot, then "Choose…". A saved target that is missing from the
        // list can so still be named.
        std::string shown = index >= 0 ? names[static_cast<std::size_t>(index)] : in.capture_target_text.value_or("");
        if (shown.empty()) shown = window && !shot.capture_window_name.empty() ? shot.capture_window_name : "Choose…";
        label(row_label);
        same_line();
        // `index` is read again after the combo and now stands for the picked entry. The check for
        // -1 comes first because the index goes straight into the item list.
        if (combo("##shot_capture_target", shown, names, index, 220) && index >= 0) {
            const auto& [name, value] = in.capture_items[static_cast<std::size_t>(index)];
            if (window) {
                shot.capture_window = value;
                shot.capture_window_name = name;
            } else {
                shot.capture_display = value;
            }
            out.capture_target_text = name;
            out.edit_commit = SidePanelRequests::EditCommit{in.row, in.index, true, false};
        }
    } else if (in.capture_list == CaptureListState::Failed) {
        label(row_label);
        same_line();
        weak_text(in.capture_failure);
    } else {
        label(row_label);
        same_line();
        weak_text(in.list_pending ? "Asking OBS…" : "Not listed yet");
    }
    // The list of this capture mode is asked for when the picker shows it first, and on request.
    const bool ask = in.capture_list == CaptureListState::Loading && !in.list_pending;
    // The button stands left of `||` so that it is drawn every frame; with `ask` first, it would
    // vanish while the list is being asked for by itself. Once `list_pending` is set, `ask` turns
    // false and the request isn't repeated.
    if (button(window ? "⟳ Windows" : "⟳ Displays", true, "Ask OBS for the list again") || ask)
        (window ? out.window_probe : out.display_list) = true;
    same_line();
    if (button("🖥 OBS's picker…", true, "OBS's own properties dialog of this capture. OBS will come to the front."))
        out.open_properties = shot.input_name;
    weak_text("Only the chosen window goes live — everything else on your screen stays private. The mouse cursor is "
              "shown. Same setting as OBS's own dialog: change it in either place and this follows.");
    // The sliders edit copies, and a request goes out only in a frame where one of them really
    // changed.
    float zoom = in.zoom;
    auto centre = in.zoom_centre;
    if (capture_zoom_rows(zoom, centre)) out.capture_zoom = SidePanelRequests::CaptureZoom{shot.id, zoom, centre};
}

void picture_rows(const Shot& shot, const ShotSourceFacts& in, SidePanelRequests& out) {
    const bool solid = shot.image_mode == show::ImageMode::SolidColor;
    const char* rebuild = "Switching makes the source again in OBS; not while the shot is on Program.";
    label("Shows:");
    same_line();
    // The `&& solid` drops a click on the option already chosen, so the source isn't rebuilt for
    // nothing. The flag in the pair is true for colour and false for picture.
    if (choice("Picture", !solid, rebuild) && solid) out.picture_or_colour = std::pair{RowShot{in.row, in.index}, false};
    same_line();
    if (choice("Colour", solid, rebuild) && !solid) out.picture_or_colour = std::pair{RowShot{in.row, in.index}, true};
}

// Serves cameras, whose microphone is optional, and audio shots that don't play a file. The
// camera-only rows are the device name and the button that remembers it.
void microphone_rows(Shot& shot, const ShotSourceFacts& in, SidePanelRequests& out) {
    const bool camera = shot.source_type == K::Camera;
    if (camera) {
        label("Microphone:");
        same_line();
        weak_text(shot.mic_device ? (shot.mic_device_name.empty() ? *shot.mic_device : shot.mic_device_name) : "None");
    }
    if (button("⟳ Microphones", true, "Ask OBS for its microphones again")) {
        // Cameras and audio shots refresh through different requests. For audio the number names
        // the list: 2 for system audio, 1 for the other modes.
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
    // Audio shots always go on.
    const bool heard = !camera || shot.mic_device.has_value();
    if (!heard) return;
    if (button("🎤 Check", true, "Listens to the microphone for a moment and says what arrives"))
        out.microphone_action = mic_action::Check{shot.id};
    same_line();
    // Ticks a copy; the shot's own `mono` is not changed here.
    bool mono = shot.mono;
    if (checkbox("Mono", mono, "Both ears hear the microphone"))
        out.microphone_action = mic_action::Mono{rows::sound_input(shot), shot.id, mono};
}

}  // namespace

bool capture_zoom_rows(float& zoom, std::array<float, 2>& centre) {
    // A zoom that isn't finite is put right in the caller's variable without counting as a change.
    // One that is finite but out of range is only shown clamped, and keeps its value until the
    // slider moves.
    if (!std::isfinite(zoom)) zoom = 1.0f;
    float shown = std::clamp(zoom, 1.0f, 2.0f);
    bool changed = slider_float("Zoom:##shot_capture_zoom", shown, 1.0f, 2.0f, "%.2f×",
                                "1× shows the whole window. Higher zooms into part of it");
    if (changed && std::isfinite(shown)) zoom = std::clamp(shown, 1.0f, 2.0f);
    else changed = false;
    // At 1× the whole picture shows and a centre means nothing, so its sliders are left out and
    // `centre` stays untouched. The slider's new value is tested, so they appear in the same frame
    // the zoom passes 1.
    if (zoom <= 1.0f) return changed;
    for (auto& c : centre)
        if (!std::isfinite(c)) c = 0.5f;
    float x = std::clamp(centre[0], 0.0f, 1.0f), y = std::clamp(centre[1], 0.0f, 1.0f);
    // Both results are stored before they are tested, because `moved_x || slider_float(...)` would
    // skip drawing the second slider while the first one moves.
    const bool moved_x = slider_float("Across:##shot_capture_zoom_x", x, 0.0f, 1.0f, "%.2f",
                                      "Where the zoomed view is centred, from the left edge (0) to the right (1)");
    const bool moved_y = slider_float("Down:##shot_capture_zoom_y", y, 0.0f, 1.0f, "%.2f",
                                      "Where the zoomed view is centred, from the top (0) to the bottom (1)");
    if ((moved_x || moved_y) && std::isfinite(x) && std::isfinite(y)) {
        // Either slider writes both halves. With a centre of 0.5 and 1.3, moving Across to 0.3
        // stores 0.3 and 1.0.
        centre = {std::clamp(x, 0.0f, 1.0f), std::clamp(y, 0.0f, 1.0f)};
        changed = true;
    }
    return changed;
}

void shot_source_rows(Shot& shot, const ShotSourceFacts& in, SidePanelRequests& out) {
    switch (shot.source_type) {
    case K::ScreenCapture: shot_capture_rows(shot, in, out); break;
    case K::Image: picture_rows(shot, in, out); break;
    case K::Camera: microphone_rows(shot, in, out); break;
    case K::Audio:
        // A file has no microphone to list or check.
        if (shot.audio_capture_mode != show::AudioCaptureMode::File) microphone_rows(shot, in, out);
        break;
    default: break;
    }
    if (button("⟳ Send to OBS again", true, "Both show scenes get this shot's settings again")) out.update_both_sides = RowShot{in.row, in.index};
    same_line();
    if (button("OBS filters…", !shot.input_name.empty(), "OBS's filters of this shot's input. OBS will come to the front."))
        out.open_filters = shot.input_name;
    // The button is drawn only for a shot that has a portrait place to reset.
    if (shot.portrait && button("Reset its 9:16 place", true, "The tall picture places it like the wide one again"))
        out.portrait_reset = shot.id;
}

}  // namespace app::ui

/*
 * Draws the form for a draft shot and turns what the operator does into direct edits of the draft
 * plus requests in a reports struct. source_chooser runs once per frame: it draws the kind picker,
 * the name field and the section tabs, then the body of the open tab. Fields of the draft change
 * on the spot, while work such as opening a dialog or fetching a device list is only flagged for
 * the caller. What the draft already holds decides which tabs open, and source_ref carries a
 * different meaning for different kinds, so changing kind empties it.
 */
#include "app/ui/source_chooser.h"
#include "app/ui/lower_third_hold.h"
#include "app/ui/next_frame_box.h"

#include "app/status_line.h"
#include "app/show/slide_timing.h"
#include "app/ui/combo_choice_lists.h"
#include "app/ui/kind_picker.h"
#include "app/ui/picture_widgets.h"
#include "app/ui/placement_editor.h"
#include "app/ui/placement_rows.h"
#include "app/ui/properties_panel.h"
#include "app/ui/properties_source_tab.h"
#include "app/ui/slideshow_sections.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace app::ui {

namespace {

using K = show::SourceType;



// The order here is the order of the picker's list and also the numbering that a recorded pick
// uses, so moving an entry changes which kind a typed number selects. Video is 0 and Audio is 3;
// the array size has to follow when a kind is added.
constexpr std::array<K, 11> listed_kinds{K::Video,         K::Image,      K::SlideShow, K::Audio,
                                         K::Camera,        K::ScreenCapture, K::NdiSource, K::Title,
                                         K::ScrollText,    K::LowerThird, K::BrowserSource};

const char* audio_row_hover =
    "The AUDIO row holds music and sound effects. A camera's or a video's sound goes with its picture, in a cue.";
const char* portrait_show_hover = "Not available in 9:16 shows yet.";

// The OBS input kind group a shot kind needs, when it needs one.
std::optional<obs::InputRole> needed_role(K kind) {
    switch (kind) {
    case K::Camera: return obs::InputRole::Camera;
    case K::ScreenCapture: return obs::InputRole::DisplayCapture;
    case K::NdiSource: return obs::InputRole::NdiSource;
    case K::Title:
    case K::LowerThird: return obs::InputRole::Title;
    default: return std::nullopt;
    }
}

// Kinds outside the cases count as offered whatever OBS reports. ScrollText is among them, so it
// stays open when the title group is absent, while Title and LowerThird close together.
bool offered_by_obs(K kind, const OfferedKindGroups& offered) {
    switch (kind) {
    case K::Camera: return offered.camera;
    case K::ScreenCapture: return offered.screen_capture;
    case K::NdiSource: return offered.ndi;
    case K::Title:
    case K::LowerThird: return offered.title;
    default: return true;
    }
}

constexpr std::array<const char*, 5> tab_names{"Source", "Look", "Play", "Audio", "Output"};
constexpr std::array<const char*, 5> tab_descriptions{"Name this source", "Adjust and crop content",
                                                      "Set loop and advance", "Mix and monitor audio",
                                                      "Set output options"};

// A role's name as a kind of input: "microphone input" is one already, "system audio capture"
// becomes "system audio capture input".
std::string input_kind_name(std::string_view role) {
    return role.ends_with(" input") ? std::string(role) : std::string(role) + " input";
}

// An empty string counts as blank too, since the search then finds no character at all; "  \n" is
// blank and " a" is not.
bool blank_text(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// Says which tabs have something to show for a kind, whatever the draft contains. Source and
// Output fit each kind, which is why fitting_chooser_tab can fall back to Source without testing
// it again.
bool tab_fits(K kind, ChooserTab tab) {
    switch (tab) {
    case ChooserTab::Source: return true;
    case ChooserTab::Look: return kind != K::Audio;
    case ChooserTab::Play: return kind == K::Video || kind == K::Image || kind == K::Audio || kind == K::LowerThird;
    case ChooserTab::Audio:
        return kind == K::Video || kind == K::Audio || kind == K::Camera || kind == K::NdiSource ||
               kind == K::BrowserSource;
    case ChooserTab::Output: return true;
    }
    // Reached only with a tab value outside the enumerators; such a tab fits nothing.
    return false;
}

// "📂 Browse…": the open-file dialog, carried out by the draft body.
void browse_button(SourceChooserReports& reports, ImVec2 size = {}) {
    if (button("📂 Browse…##draft_browse", true, "Choose a file anywhere on this computer", size)) reports.browse = true;
}

// "📥": a copy of the file in the show's Media Library, while it is not in there already.
void draft_library_button(const Shot& shot, const SourceChooserInputs& in, SourceChooserReports& reports) {
    same_line();
    if (add_to_library_button("📥##draft_add_to_library", shot.source_ref, in.show_media_folder, in.media_folder_set))
        reports.add_to_library = true;
}

void file_rows(Shot& shot, const SourceChooserInputs& in, SourceChooserReports& reports) {
    const bool privacy = in.privacy;
    label("File:");
    same_line();
    // Only this copy is masked for privacy, and it feeds both the label and its hover. The draft
    // keeps the full path, which the library button below still needs.
    std::string shown = shot.source_ref.empty() ? std::string("(none selected)") : shot.source_ref;
    if (privacy && !shot.source_ref.empty()) shown = app::mask_home_dir(shown);
    label(shown, shown.c_str());
    browse_button(reports, ImVec2(118, 26));
    draft_library_button(shot, in, reports);
    if (shot.source_ref.empty()) {
        text("↓ Click one in the Library: it goes straight in", ImVec4(180 / 255.0f, 190 / 255.0f, 254 / 255.0f, 1));
        ImGui::PushTextWrapPos(0);
        weak_text("Or Browse… for a file elsewhere, Bulk Media… for your archive, AI Generate for a new picture. It "
                  "shows in Preview at once; change it there.");
        ImGui::PopTextWrapPos();
    }
}

// The microphone or system sound an Audio draft takes, from OBS's list of that kind.
void device_row(ShotDraft& draft, const SourceChooserInputs& in, SourceChooserReports& reports) {
    auto& shot = draft.shot;
    const ImVec2 at = ImGui::GetCursorPos();
    label("Device:");
    ImGui::SameLine(at.x + 90);
    const auto* listed = in.audio_devices;
    if (!listed || !*listed) {
        // Set again on each frame that the list is missing, with the capture mode telling the
        // caller which of the two lists to ask for.
        reports.device_list_wanted = shot.audio_capture_mode;
        spinner();
        same_line();
        weak_text("Asking OBS…");
    } else if ((*listed)->empty()) {
        weak_text("No devices found.");
    } else {
        const auto& devices = **listed;
        std::vector<std::string> names;
        // Stays at -1 when the stored id is not among the devices, for example before a pick or
        // when the device is gone from the list. The combo then shows "Select…" and source_ref is
        // left as it was.
        int index = -1;
        for (std::size_t i = 0; i < devices.size(); ++i) {
            names.push_back(devices[i].name);
            if (devices[i].id == shot.source_ref) index = static_cast<int>(i);
        }
        const std::string shown = index >= 0 ? names[static_cast<std::size_t>(index)] : std::string("Select…");
        if (combo("##draft_audio_device_combo", shown, names, index, 200) && index >= 0 &&
            static_cast<std::size_t>(index) < devices.size()) {
            const auto& device = devices[static_cast<std::size_t>(index)];
            // The pick is resolved by position, not by name, so two devices with the same name
            // still give their own ids.
            shot.source_ref = device.id;
            // Only an empty name is filled in, so a name the operator typed survives a change of
            // device.
            if (shot.name.empty()) shot.name = device.name;
        }
    }
    same_line();
    if (ImGui::SmallButton("🔄##draft_audio_devices") || recorded_press("🔄"))
        reports.device_list_refresh = shot.audio_capture_mode;
    record_drawn_item({"button", "🔄", true, "Refresh device list", {}, false});
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Refresh device list");
}

void audio_source_row(ShotDraft& draft, const SourceChooserInputs& in, SourceChooserReports& reports) {
    auto& shot = draft.shot;
    label("Source:");
    struct Mode {
        const char* label;
        show::AudioCaptureMode mode;
        bool kind_offered;
        const char* role;
    };
    const Mode modes[] = {{"📂 File", show::AudioCaptureMode::File, true, ""},
                          {"🎙 Microphone", show::AudioCaptureMode::MicInput, in.has_mic_kind, "microphone input"},
                          {"🔊 System Audio", show::AudioCaptureMode::SystemAudio, in.has_system_audio_kind,
                           "system audio capture"}};
    // The three modes share one line, so each Selectable is sized to its text; with no size given
    // it would stretch over the rest of the row. The sound row allows only the file mode, and that
    // reason is told ahead of a kind OBS lacks.
    for (const auto& mode : modes) {
        const bool file = mode.mode == show::AudioCaptureMode::File;
        const bool enabled = file || (!in.audio_row && mode.kind_offered);
        std::string hover;
        if (!file && in.audio_row)
            hover = "The AUDIO row holds music and sound effects, from files. A microphone goes with its picture, in a cue.";
        else if (!file && !mode.kind_offered)
            hover = fmt::format("This OBS doesn't offer a {} kind.", input_kind_name(mode.role));
        same_line();
        if (!enabled) ImGui::BeginDisabled();
        bool clicked = ImGui::Selectable(mode.label, shot.audio_capture_mode == mode.mode, 0,
                                         ImGui::CalcTextSize(mode.label));
        if (!enabled) ImGui::EndDisabled();
        record_drawn_item({"choice", mode.label, enabled, hover, {}, shot.audio_capture_mode == mode.mode});
        if (!hover.empty() && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
            ImGui::SetTooltip("%s", hover.c_str());
        // A recorded press does not go through ImGui's disabled state, so the enabled test is
        // applied to it here as well as to a real click.
        clicked = (recorded_press(mode.label) || clicked) && enabled;
        if (clicked && shot.audio_capture_mode != mode.mode) {
            shot.audio_capture_mode = mode.mode;
            // The old value is a path in file mode and a device id in the other two, so it would
            // mean nothing to the new mode. Picking the mode that is already set skips this block
            // and keeps the source.
            shot.source_ref.clear();
            reports.audio_source_changed = mode.mode;
        }
    }
    // Reads the mode after the loop may have changed it, so the row for the new mode is drawn on
    // the same frame as the click.
    if (shot.audio_capture_mode == show::AudioCaptureMode::File)
        file_rows(shot, in, reports);
    else
        device_row(draft, in, reports);
}

void capture_rows(SourceChooserState& state, ShotDraft& draft, const SourceChooserInputs& in,
                  SourceChooserReports& reports) {
    auto& shot = draft.shot;
    const bool window = shot.capture_mode == show::CaptureMode::Window;
    label("Capture:");
    same_line();
    // Leaves the stored window and display alone, so switching to the other mode and back finds
    // the earlier target still selected. A repeated click on the current mode returns early and
    // does not give the shot a new id.
    auto switch_to = [&](show::CaptureMode mode) {
        if (shot.capture_mode == mode) return;
        shot.capture_mode = mode;
        // A chosen target belongs to the input made for it: the next one is a fresh input.
        if (state.capture_chosen) {
            state.capture_chosen = false;
            // The id is replaced first and the input names are refreshed after it, so that the
            // refresh works on the new id.
            shot.id = ShotId::new_v4();
            shot.refresh_input_names();
        }
    };
    if (choice("Whole display", !window)) switch_to(show::CaptureMode::Display);
    same_line();
    if (choice("One window", window)) switch_to(show::CaptureMode::Window);
    // Read again because switch_to may just have changed the mode; the earlier value only served
    // to mark the two choices. From here on the list requests, the row label and the stored target
    // all follow the new mode.
    const bool now_window = shot.capture_mode == show::CaptureMode::Window;
    if (now_window && !in.window_list_present) reports.window_list_wanted = true;
    if (!now_window && !in.display_list_present) reports.display_list_wanted = true;
    const char* row_label = now_window ? "Window:" : "Display:";
    // The filter row also stays when the list is empty but a filter is set. Without that, a filter
    // that leaves no windows would hide the very control that sets it back to "All".
    if (now_window && in.capture_list == CaptureListState::Ready && (!in.capture_items.empty() || state.capture_app)) {
        app_filter_row("##draft_capture_app", in.capture_apps, &state.capture_app);
        same_line();
        if (choice("👁 Show all", in.show_all_windows,
                   "Include the system's own windows — Control Center, the Dock and friends, which are most of the list "
                   "and none of the answer."))
            reports.show_all_toggle = true;
    }
    // While the list is neither ready nor failed no target row is drawn, and the button for OBS's
    // own picker is all that remains below the mode choices.
    if (in.capture_list == CaptureListState::Ready) {
        label(row_label);
        same_line();
        std::vector<std::string> names;
        int index = -1;
        for (std::size_t i = 0; i < in.capture_items.size(); ++i) {
            names.push_back(in.capture_items[i].first);
            const auto& value = in.capture_items[i].second;
            // Compares with the field of the current mode only. With no match the index stays at
            // -1 and the combo reads "Choose…".
            const bool current = now_window ? shot.capture_window == value : shot.capture_display == value;
            if (current) index = static_cast<int>(i);
        }
        const std::string shown = index >= 0 ? names[static_cast<std::size_t>(index)] : std::string("Choose…");
        if (combo("##draft_capture_target", shown, names, index, 220) && index >= 0) {
            const auto& [name, value] = in.capture_items[static_cast<std::size_t>(index)];
            if (now_window) {
                // Both the window's value and its name are stored: the value finds the entry again
                // in the list, and draft_has_content looks at the name to decide whether a window
                // has been chosen.
                shot.capture_window = value;
                shot.capture_window_name = name;
            } else {
                shot.capture_display = value;
            }
        }
    } else if (in.capture_list == CaptureListState::Failed) {
        label(row_label);
        same_line();
        button("Unavailable", false);
        // Wrapped: on one line it ran past the side panel's edge.
        ImGui::PushTextWrapPos(0.0f);
        text(in.capture_failure);
        ImGui::PopTextWrapPos();
    }
    if (button(state.capture_chosen ? "🖥 Reopen OBS's picker…" : "🖥 Open OBS's picker…", true,
               "Opens OBS's own properties dialog for every option Korvane does not offer. OBS will come to the front."))
        reports.open_obs_dialog = true;
}

// Draws the fields that say what the shot shows, one case per kind. Several cases write
// source_ref, each in its own sense: a file path, a device id, a title's words, the current slide
// of a slideshow or a page address.
void source_tab(SourceChooserState& state, ShotDraft& draft, const SourceChooserInputs& in,
                SourceChooserReports& reports) {
    auto& shot = draft.shot;
    switch (shot.source_type) {
    case K::Audio: audio_source_row(draft, in, reports); break;
    case K::Image: {
        const bool solid = shot.image_mode == show::ImageMode::SolidColor;
        // The crop is dropped with the mode, since it was set for the other content. Clicking the
        // mode already in use changes nothing and keeps the crop.
        auto set_mode = [&](show::ImageMode mode) {
            if (shot.image_mode == mode) return;
            shot.crop = {};
            shot.image_mode = mode;
        };
        if (choice("Picture", !solid)) set_mode(show::ImageMode::File);
        same_line();
        if (choice("Solid color", solid)) set_mode(show::ImageMode::SolidColor);
        // Tests the draft again and not the earlier flag, so a click on either choice shows the
        // matching controls on the same frame.
        if (shot.image_mode == show::ImageMode::SolidColor) {
            same_line();
            color_button("##draft_solid_color", shot.solid_color);
            // Runs on each frame the color controls are drawn, so a name the operator empties
            // comes back as "Color" while this tab is open. The slideshow case does the same with
            // "Slides".
            if (shot.name.empty()) shot.name = "Color";
        } else {
            file_rows(shot, in, reports);
        }
        break;
    }
    case K::Video: file_rows(shot, in, reports); break;
    case K::Camera:
    case K::NdiSource:
        label(shot.source_type == K::Camera ? "Camera device — pick one in the 🎥 Feeds tab:"
                                            : "NDI source — pick one in the 🎥 Feeds tab:");
        text(shot.source_ref.empty() ? std::string("(none selected)") : shot.name);
        if (shot.source_type == K::Camera && in.camera_in_row) {
            // Share the row's shot of this camera, or make one of its own.
            label("Already in use:");
            same_line();
            const std::vector<std::string> options{"A shot of its own", "Share it"};
            // The index follows the order of the options: 0 is a shot of its own and 1 is sharing.
            // The draft keeps only the flag, and the caller has to act on it.
            int index = draft.share_camera ? 1 : 0;
            const auto hover = fmt::format(
                "\u201c{}\u201d in this part already shows this camera.\nA shot of its own: the same camera, with this "
                "group's own place, size and crop. Its sound, mask and opacity are the camera's, the same in every shot "
                "of it.\nShare it: this group shows that same shot, in the same place.\nEither way the camera is in one "
                "place on air at a time.",
                *in.camera_in_row);
            if (combo("##draft_share_camera", options[static_cast<std::size_t>(index)], options, index, 130,
                      hover.c_str()) &&
                index >= 0)
                draft.share_camera = index == 1;
        }
        break;
    case K::ScreenCapture: capture_rows(state, draft, in, reports); break;
    case K::Title:
    case K::ScrollText: {
        // With an editor supplied, it is drawn in place and the case ends there; the preview line
        // and the "Edit text…" button below are for a caller that supplies none.
        if (in.words_editor) {
            // The strip the words editor is drawn in, as tall as a title's or a scrolling text's needs.
            const float height = shot.source_type == K::Title ? 138.0f : 216.0f;
            const ImVec2 top = ImGui::GetCursorScreenPos();
            // The group turns whatever the editor draws into one item, so its bottom edge can be
            // read afterwards to learn the height it took.
            ImGui::BeginGroup();
            in.words_editor();
            ImGui::EndGroup();
            const float used = ImGui::GetItemRectMax().y - top.y;
            // Pads a short editor up to the fixed height so that what follows does not jump. A
            // title editor that used 100 gets 38 more to reach 138; a scrolling text editor that
            // used 250 is already past 216 and gets none.
            if (used < height) ImGui::Dummy(ImVec2(0, height - used));
            // The reported area starts at the top corner taken before drawing and is as tall as
            // the larger of the fixed and the used height: 138 in the first case above, 250 in the
            // second.
            reports.text_area = {top, ImVec2(top.x + ImGui::GetContentRegionAvail().x, std::max(top.y + height, top.y + used))};
            break;
        }
        text_preview_row(words_preview(shot.source_ref));
        if (button("🅰 Edit text…##draft_edit_text", true, "Type its words here")) reports.edit_text = true;
        break;
    }
    case K::SlideShow: {
        if (shot.name.empty()) shot.name = "Slides";
        // The requests start fresh on each frame and only open_editor is passed on from here. The
        // chooser edits the draft's slideshow directly and keeps the current slide in source_ref,
        // so a new slideshow without a current slide counts as a draft without content.
        SlideshowRequests asked;
        slideshow_chooser(shot.slideshow, in.named_slideshows, shot.source_ref, asked);
        if (asked.open_editor) reports.edit_slides = true;
        ImGui::PushTextWrapPos(0);
        weak_text(slideshow_summary_text(shot.slideshow));
        ImGui::PopTextWrapPos();
        break;
    }
    case K::LowerThird: {
        label("Background image:");
        same_line();
        browse_button(reports);
        draft_library_button(shot, in, reports);
        // For this kind source_ref is the optional background picture; the words have their own
        // field, and either one is enough for the draft to count as having content.
        std::string shown = shot.source_ref.empty() ? std::string("(none selected)") : shot.source_ref;
        if (in.privacy && !shot.source_ref.empty()) shown = app::mask_home_dir(shown);
        label(shown, shown.c_str());
        ImGui::Dummy(ImVec2(0, 10));
        label("Text:");
        same_line();
        text_field("Text:", shot.lower_third_text, ImGui::GetContentRegionAvail().x);
        break;
    }
    case K::BrowserSource:
        label("Page URL:");
        same_line();
        text_field("Page URL:", shot.source_ref, ImGui::GetContentRegionAvail().x);
        if (button("📐 Set position…", true,
                   "Place and size this guest on the canvas. Opens the PIP editor; a full-screen shot is given a "
                   "corner box to start from."))
            reports.set_position = true;
        ImGui::PushTextWrapPos(0);
        weak_text("Works with any web page — most commonly a WebRTC guest link (e.g. vdo.ninja) so a remote guest can "
                  "join from their phone or laptop browser with no login. Also usable for browser-based "
                  "graphics/overlays.");
        ImGui::PopTextWrapPos();
        break;
    }
}

void look_tab(ShotDraft& draft, const SourceChooserInputs& in, SourceChooserReports& reports) {
    auto& shot = draft.shot;
    if (shot.source_type == K::LowerThird) {
        if (in.layer_default_placement) {
            // A lower third's place is written on each frame this tab is drawn, from the layer's
            // default if there is one. It is not the operator's choice, so placement_changed is
            // not reported on this path.
            shot.placement = *in.layer_default_placement;
            label("Place: Auto", "A band along the bottom of this person's box: it moves and sizes with them. Move or "
                                 "size the person in Content, and their name comes with them.");
        } else {
            shot.placement = show::Placement{show::Placement::LowerThird{}};
            label("Place: Lower Third", "Fixed for this shot type.");
        }
    } else {
        PlacementEditorCall call;
        call.combo_id = "draft_corner_combo";
        call.text_kind = shot.source_type == K::Title || shot.source_type == K::ScrollText;
        // The editor changes the placement in place, so a copy from before is needed to tell
        // whether this frame altered it.
        const auto before = shot.placement;
        placement_editor(call, shot.placement, shot.seat);
        if (placement_changed(before, shot.placement)) reports.placement_changed = true;
    }
    const bool solid = shot.source_type == K::Image && shot.image_mode == show::ImageMode::SolidColor;
    // A custom placement shows no crop section here. A solid color shows it only while its crop
    // differs from the default one, so a crop that is set stays visible and can be changed.
    if (!std::holds_alternative<show::Placement::Custom>(shot.placement.value) && !(solid && shot.crop == show::Crop{}))
        crop_section("draft_crop", shot.crop, in.crop_context, solid);
    opacity_row(shot.opacity);
}

void play_tab(ShotDraft& draft, const SourceChooserInputs& in) {
    auto& shot = draft.shot;
    // A microphone or system sound has no end, so looping, holding the last frame and advancing
    // mean nothing for it and the tab stays empty.
    const bool live_audio = shot.source_type == K::Audio && shot.audio_capture_mode != show::AudioCaptureMode::File;
    if (live_audio) return;
    if (shot.source_type == K::Video || shot.source_type == K::Audio) {
        if (in.layer_auto_advances) {
            // The draft itself is changed, not just the display: a looping clip would not finish
            // and the layer could not move on. The disabled checkbox is bound to a local value, so
            // it shows as off and cannot write to the shot. With looping off, the choice to hold
            // the last frame is shown below.
            shot.looping = false;
            ImGui::BeginDisabled();
            bool off = false;
            checkbox("Loop##draft_loop", off);
            ImGui::EndDisabled();
            weak_text("Disabled: this layer auto-advances, so each clip must finish playing before the next slot "
                      "takes over.");
        } else {
            checkbox("Loop##draft_loop", shot.looping);
        }
        if (!shot.looping)
            checkbox("Hold last frame at end##draft_hold", shot.hold_last_frame,
                     "When unchecked, OBS blanks the frame the instant playback finishes (its own default) instead "
                     "of holding on the last frame.");
    } else if (shot.source_type == K::Image) {
        slider_float("Auto-advance after (s):##draft_seconds", shot.auto_advance_seconds, 1, 60, "%.0f",
                     "Only takes effect if this layer's 🔁 Auto-advance is on — how long this image stays up before "
                     "moving on to the next slot.");
    } else if (shot.source_type == K::LowerThird) {
        lower_third_seconds_ui(shot.lower_third_hide_after_secs, "draft");
    }
}

void audio_tab(ShotDraft& draft) {
    auto& shot = draft.shot;
    // A camera has sound to monitor only when a microphone is attached to the shot. Without one,
    // the tab shows the line saying so and ends before the monitoring combo.
    const bool monitored = shot.source_type == K::Video || shot.source_type == K::Audio ||
                           shot.source_type == K::NdiSource || shot.source_type == K::BrowserSource ||
                           (shot.source_type == K::Camera && shot.mic_device);
    if (shot.source_type == K::Camera)
        weak_text(shot.mic_device ? "Its microphone rides with this shot." : "No microphone rides with this shot.");
    if (!monitored) return;
    label("Monitoring:");
    same_line();
    audio_monitor_combo("##draft_monitor_combo", shot.audio_monitor, 240);
}

}  // namespace

// A null filter is accepted: the row then shows "All" and a pick has no effect. The text shown
// comes from the filter itself, so an application that has left the list is still named.
void app_filter_row(const char* id, const std::vector<std::string>& apps, std::optional<std::string>* filter) {
    label("Application:");
    same_line();
    std::vector<std::string> options{"All"};
    options.insert(options.end(), apps.begin(), apps.end());
    const std::string shown = filter && *filter ? **filter : std::string("All");
    int index = -1;
    if (combo(id, shown, options, index, 150) && index >= 0 && filter) {
        // Entry 0 is the added "All", which clears the filter, and the application at place n in
        // the list is entry n + 1. Going by the index keeps an application that is itself called
        // "All" apart from it.
        if (index == 0) filter->reset();
        else *filter = options[static_cast<std::size_t>(index)];
    }
}

std::vector<K> kind_picker_kinds(bool private_obs_mode) {
    std::vector<K> kinds;
    // Leaving NDI out closes the gap, so the entries after it move up by one: Title is entry 7
    // with NDI listed and 6 without it.
    for (const auto kind : listed_kinds)
        if (!(private_obs_mode && kind == K::NdiSource)) kinds.push_back(kind);
    return kinds;
}

// The picker uses these texts as ImGui labels, which also serve as ids inside the list, so two
// kinds must not share one.
std::string kind_label(K kind) {
    switch (kind) {
    case K::Video: return "Video";
    case K::Image: return "Image/Color";
    case K::Audio: return "Audio";
    case K::Camera: return "Camera";
    case K::ScreenCapture: return "Screen Capture";
    case K::NdiSource: return "NDI Source";
    case K::Title: return "Text/Title";
    case K::ScrollText: return "Scrolling Text";
    case K::SlideShow: return "Slide Show";
    case K::LowerThird: return "Lower Third";
    case K::BrowserSource: return "Guest / Web Page";
    }
    return "?";
}

OfferedKindGroups offered_kind_groups(const obs::InputKindMap& kinds) {
    const auto has = [&](obs::InputRole role) { return kinds.contains(role); };
    // The values are given by position, in the order camera, screen capture, NDI, title, so the
    // struct's fields must keep that order. Either a display or a window capture kind is enough
    // for the screen capture group.
    return {has(obs::InputRole::Camera), has(obs::InputRole::DisplayCapture) || has(obs::InputRole::WindowCapture),
            has(obs::InputRole::NdiSource), has(obs::InputRole::Title)};
}

// Barred kinds stay in the result with a reason to show, so an entry's place does not depend on
// what OBS offers. Only the private mode shortens the list.
std::vector<KindEntry> kind_picker_entries(const KindPickerInputs& in) {
    std::vector<KindEntry> entries;
    for (const auto kind : kind_picker_kinds(in.private_obs_mode)) {
        KindEntry entry{kind, true, {}};
        const bool offered = offered_by_obs(kind, in.offered);
        const bool audio_row_bars = in.audio_row && kind != K::Audio;
        const bool portrait_bars = in.portrait_show && kind == K::ScreenCapture;
        entry.enabled = offered && !portrait_bars && !audio_row_bars;
        // The first reason that applies is the one told.
        if (audio_row_bars) entry.hover = audio_row_hover;
        else if (!offered) entry.hover = fmt::format("This OBS doesn't offer a {} input kind.", obs::role_name(*needed_role(kind)));
        else if (portrait_bars) entry.hover = portrait_show_hover;
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Returns only what was picked on this frame and changes no draft; an empty result means no pick.
// A pick can come from the list or from the recorder, and both end up in the same result.
KindPick kind_picker(const KindPickerInputs& in) {
    const auto entries = kind_picker_entries(in);
    const std::string shown = in.kind_chosen ? kind_label(in.kind) : std::string("Choose…");
    const char* hover = in.kind_chosen ? "The kind of source this shot is." : "Start here — pick what kind of source this shot is.";
    KindPick picked;
    // Taken before the combo is drawn, because drawing moves the cursor on and the outline further
    // down has to sit around the combo.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::SetNextItemWidth(in.width);
    record_item({"combo", "draft_type_combo", true, hover, shown, false, next_frame_box()});
    if (ImGui::BeginCombo("##draft_type_combo", shown.c_str(), ImGuiComboFlags_HeightLarge)) {
        for (const auto& entry : entries) {
            if (!entry.enabled) ImGui::BeginDisabled();
            if (ImGui::Selectable(kind_label(entry.kind).c_str(), in.kind_chosen && entry.kind == in.kind))
                picked.kind = entry.kind;
            if (!entry.enabled) ImGui::EndDisabled();
            // A disabled item does not count as hovered by default, so the flag is needed for the
            // reason to show on the entries that cannot be picked.
            if (!entry.enabled && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
                ImGui::SetTooltip("%s", entry.hover.c_str());
        }
        if (in.whole_layout) {
            ImGui::Dummy(ImVec2(0, 3));
            ImGui::Separator();
            ImGui::Dummy(ImVec2(0, 3));
            if (ImGui::Selectable("▦ Layout group…", false)) picked.layout_group = true;
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("A whole layout as one shot in this layer");
        }
        ImGui::EndCombo();
    } else if (ImGui::IsItemHovered()) {
        ImGui::SetTooltip("%s", hover);
    }
    if (!in.kind_chosen) {
        // The frame around it is outlined while it is where the operator starts.
        const ImVec2 end(at.x + in.width, at.y + ImGui::GetFrameHeight());
        ImGui::GetWindowDrawList()->AddRect(ImVec2(at.x - 2, at.y - 1), ImVec2(end.x + 2, end.y + 1),
                                            IM_COL32(249, 226, 175, 255), 4, 0, 1.5f);
    }
    // The recorder picks an entry by typing its place in the list; one past the kinds is the
    // layout group.
    if (const auto typed = recorded_entry("draft_type_combo"); typed && *typed >= 0) {
        // With all 11 kinds listed, 0 to 10 pick a kind and 11 picks the layout group; without NDI
        // the group is 10. A barred entry, a number beyond the group, or the group where it is not
        // offered picks nothing.
        const auto at_entry = static_cast<std::size_t>(*typed);
        if (at_entry < entries.size() && entries[at_entry].enabled) picked.kind = entries[at_entry].kind;
        if (at_entry == entries.size() && in.whole_layout) picked.layout_group = true;
    }
    return picked;
}

// The tab a row opens on, as long as its draft has content; fitting_chooser_tab turns it into
// Source for a draft without any.
ChooserTab default_chooser_tab(show::SourceType kind) {
    if (kind == K::Video || kind == K::Image) return ChooserTab::Look;
    if (kind == K::Audio) return ChooserTab::Audio;
    return ChooserTab::Source;
}

// Decides whether the tabs other than Source open. A solid color always has content, and a screen
// capture counts by its target or by the picker having been used, not by source_ref. A lower third
// with no picture and only spaces as text has none.
bool draft_has_content(const Shot& draft, bool capture_chosen) {
    switch (draft.source_type) {
    case K::Image:
        return draft.image_mode == show::ImageMode::SolidColor || !draft.source_ref.empty();
    case K::ScreenCapture:
        return capture_chosen || !draft.capture_window_name.empty() || draft.capture_display.has_value();
    case K::LowerThird:
        return !draft.source_ref.empty() || !blank_text(draft.lower_third_text);
    default:
        return !draft.source_ref.empty();
    }
}

// Keeps the wanted tab if it fits, else moves to a near one that does. Look fails only for Audio,
// which has the Audio tab; Play falls back to Source; Audio goes to Look for a picture and to
// Source for the rest, so a Title on the Audio tab lands on Source.
ChooserTab fitting_chooser_tab(show::SourceType kind, bool has_content, ChooserTab tab) {
    if (!has_content) return ChooserTab::Source;
    if (tab_fits(kind, tab)) return tab;
    switch (tab) {
    case ChooserTab::Look: return ChooserTab::Audio;
    case ChooserTab::Play: return ChooserTab::Source;
    case ChooserTab::Audio: return kind == K::Image ? ChooserTab::Look : ChooserTab::Source;
    default: return default_chooser_tab(kind);
    }
}

void source_chooser(SourceChooserState& state, ShotDraft& draft, const SourceChooserInputs& in,
                    SourceChooserReports& reports) {
    auto& shot = draft.shot;
    // 1. The kind row: the layer it joins, and the kind.
    KindPick picked;
    labelled_control_row("⚙ " + in.layer_name, 180, [&] {
        const float cell = ImGui::GetContentRegionAvail().x;
        const float width = std::min(320.0f, std::max(cell - 4, 1.0f));
        // Places the picker at the right edge of its cell with 2 to spare: a cell of 400 gives a
        // width of 320 at 78, a cell of 100 gives 96 at 2. The lower bounds keep the width at 1 or
        // more and the position from going negative in a very narrow cell.
        ImGui::SetCursorPos(ImVec2(std::max(cell - width - 2, 0.0f), 1));
        KindPickerInputs pick{draft.kind_chosen, shot.source_type, in.audio_row, in.private_obs_mode, width};
        pick.offered = in.offered_kinds;
        pick.portrait_show = in.portrait_show;
        pick.whole_layout = in.whole_layout;
        picked = kind_picker(pick);
    });
    separator(6);
    if (picked.layout_group) reports.whole_layout = draft.row;
    // 2. The first pick.
    if (picked.kind && !draft.kind_chosen) {
        // Set before the check for a missing kind, so the form below is enabled on the frame of
        // the pick. The report is needed here as well as at the kind change further down, which is
        // skipped when the first pick equals the type the draft already had.
        draft.kind_chosen = true;
        reports.kind_chosen = *picked.kind;
    }
    // 3. No kind yet: everything below is drawn disabled.
    const bool no_kind = !draft.kind_chosen;
    if (no_kind) {
        label("Choose a Type above to configure this shot.");
        if (in.whole_layout && button("▦ Layout group…", true, "A whole layout as one shot in this layer: choose the layout"))
            reports.whole_layout = draft.row;
        ImGui::BeginDisabled();
    }
    // 4. The name row.
    label("Shot Name:");
    same_line();
    text_field("Shot Name:", shot.name, 140);
    // 5–7. The tab, reset for a new row and held to what the kind and content allow.
    if (state.tab_row != draft.row) {
        // Remembering the row makes the reset happen once per change of row; afterwards the
        // operator's own choice of tab stands. The fitting step runs on each frame, as the content
        // can come or go while a tab is open.
        state.tab_row = draft.row;
        state.tab = default_chooser_tab(shot.source_type);
    }
    const bool content = draft_has_content(shot, state.capture_chosen);
    state.tab = fitting_chooser_tab(shot.source_type, content, state.tab);
    // 8. The section tabs; an unavailable one looks the same and does nothing.
    const auto places = section_tab_places();
    for (std::size_t i = 0; i < properties_tabs.size(); ++i) {
        // The position in properties_tabs is taken as the enumerator's value, so both must keep
        // the same order.
        const auto tab = static_cast<ChooserTab>(i);
        const bool fits = (content || tab == ChooserTab::Source) && tab_fits(shot.source_type, tab);
        before_section_tab(i, places);
        const auto face = tab_face(properties_tabs[i]);
        if (section_tab_button(tab_label(properties_tabs[i]), "draft_tab", fits, state.tab == tab, face.hover,
                               places[i].width) &&
            fits)
            state.tab = tab;
    }
    // 9. A kind change.
    if (picked.kind && *picked.kind != shot.source_type) {
        // Comes after the tabs are drawn, so the open tab is fitted to the new kind on the next
        // call. A path, device id or text left from the old kind would be misread by the new one,
        // so source_ref is emptied, and an Audio draft starts again from a file.
        shot.source_type = *picked.kind;
        shot.source_ref.clear();
        shot.audio_capture_mode = show::AudioCaptureMode::File;
        reports.kind_chosen = *picked.kind;
    }
    // 10. The open tab.
    switch (state.tab) {
    case ChooserTab::Source: source_tab(state, draft, in, reports); break;
    case ChooserTab::Look: look_tab(draft, in, reports); break;
    case ChooserTab::Play: play_tab(draft, in); break;
    case ChooserTab::Audio: audio_tab(draft); break;
    case ChooserTab::Output:
        // The private OBS has no network outputs of its own.
        if (in.private_obs_mode) break;
        ImGui::Dummy(ImVec2(0, 6));
        checkbox("📡 Send to NDI##draft_ndi", shot.send_to_ndi,
                 "Broadcasts this shot as its own independent NDI source, regardless of whether it's live on Program. "
                 "Requires DistroAV installed in OBS.");
        break;
    }
    if (no_kind) ImGui::EndDisabled();
}

}  // namespace app::ui

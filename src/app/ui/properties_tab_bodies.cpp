/*
 * Draws the rows of four Properties tabs with ImGui and writes edits straight into the shot as the
 * widgets change. Some fields are also set by rule during drawing, such as a lower third's
 * placement or the looping of a clip on an auto-advancing layer, so those rules take hold only
 * when the tab concerned is drawn. The Look and Audio tabs report through TabRequests, while Play
 * and Output have only the shot to write to. Where a function pushes an ImGui ID, each way out
 * after that has to pop it.
 */
#include "app/ui/properties_tab_bodies.h"

#include "app/ui/picture_widgets.h"
#include "app/ui/placement_editor.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"

#include <imgui.h>

#include <vector>

namespace app::ui {
namespace {

using K = show::SourceType;

constexpr const char* auto_advance_note =
    "Disabled: this layer auto-advances, so each clip must finish playing before the next slot takes over.";
constexpr const char* compiled_loop_note =
    "Always on: this is a compiled loop clip — its whole purpose is to keep playing once it's live.";

// Equal to a default-made crop, which is how the Look tab tells that a solid colour has no crop
// left to edit.
bool crop_is_zero(const show::Crop& crop) { return crop == show::Crop{}; }

}  // namespace

void properties_look_tab(Shot& shot, const TabFacts& facts, TabRequests& requests) {
    if (shot.source_type == K::Audio) return;
    ImGui::PushID("properties_look");
    // The shot's own seat wins over the box it stands in. The result is written back to the shot
    // only when the placement changed, so just opening the tab leaves the seat as it was.
    auto candidate = shot.seat ? shot.seat : facts.box_placement;
    // Copied before the branches below, since each of them may overwrite the placement that is
    // compared with this copy.
    const auto noted = shot.placement;
    if (shot.source_type != K::LowerThird) {
        PlacementEditorCall call;
        call.combo_id = "shot_corner_combo";
        call.portrait_show = facts.portrait_show;
        call.offer_fullscreen = !facts.badge_layer;
        call.always_size_row = !facts.cue_parts_build;
        call.text_kind = shot.source_type == K::Title || shot.source_type == K::ScrollText;
        placement_editor(call, shot.placement, candidate);
    } else if (facts.layer_default_placement) {
        // A shot with banner_band set keeps its placement; otherwise the layer's default is put
        // back at each draw.
        if (!shot.banner_band) shot.placement = *facts.layer_default_placement;
        label("Place: Auto", "A band along the bottom of this person's box: it moves and sizes with them.");
    } else {
        shot.placement = show::Placement{show::Placement::LowerThird{}};
        label("Place: Lower Third", "Fixed for this shot type.");
    }
    if (placement_changed(noted, shot.placement)) {
        shot.seat = candidate;
        requests.placement_changed = true;
    }
    // Read after the editor has run, so switching to or from a custom placement changes the crop
    // row in the same frame.
    const bool custom = std::holds_alternative<show::Placement::Custom>(shot.placement.value);
    const bool solid = shot.source_type == K::Image && shot.image_mode == show::ImageMode::SolidColor;
    // Slide shows get crop rows under any placement but a custom one. A solid colour gets them
    // only while it still carries a crop, so the rows go away once that crop is back to zero.
    if (!custom && (shot.source_type == K::SlideShow || (solid && !crop_is_zero(shot.crop))))
        crop_section("shot_crop", shot.crop, facts.crop_context, solid);
    if (!(shot.source_type == K::LowerThird && facts.cue_parts_build)) opacity_row(shot.opacity);
    ImGui::PopID();
}

void properties_play_tab(Shot& shot, const TabFacts& facts) {
    ImGui::PushID("properties_play");
    // Audio that is captured rather than read from a file has no end to loop at, so it gets no
    // rows here.
    const bool file_sound = shot.source_type == K::Audio && shot.audio_capture_mode == show::AudioCaptureMode::File;
    if (shot.source_type == K::Video || file_sound) {
        const char* note = nullptr;
        bool enabled = true;
        if (facts.layer_auto_advances) {
            // Overwrites the stored choice: an ordinary clip with looping on is switched off here,
            // and the hold-last-frame row below then appears for it.
            shot.looping = shot.is_compiled_loop;
            enabled = false;
            note = shot.is_compiled_loop ? compiled_loop_note : auto_advance_note;
        } else if (shot.is_compiled_loop) {
            shot.looping = true;
            enabled = false;
            note = compiled_loop_note;
        }
        // The disabled scope closes on the same flag, so enabled must not change between the two
        // calls.
        if (!enabled) ImGui::BeginDisabled();
        checkbox("Loop##shot_loop", shot.looping);
        if (!enabled) ImGui::EndDisabled();
        if (note) {
            // A wrap position of 0 wraps at the window's edge, which these long notes need.
            ImGui::PushTextWrapPos(0);
            weak_text(note);
            ImGui::PopTextWrapPos();
        }
        // Tests the value the checkbox may just have changed. A looping clip has no last frame to
        // hold.
        if (!shot.looping)
            checkbox("Hold last frame at end##shot_hold", shot.hold_last_frame,
                     "When unchecked, OBS blanks the frame the instant playback finishes (its own default) instead of "
                     "holding on the last frame.");
        ImGui::Dummy(ImVec2(0, 10));
    } else if (shot.source_type == K::Image) {
        slider_float("Auto-advance after (s):##shot_seconds", shot.auto_advance_seconds, 1, 60, "%.0f",
                     "Only takes effect if this layer's 🔁 Auto-advance is on — how long this image stays up before "
                     "moving on to the next slot.");
        ImGui::Dummy(ImVec2(0, 10));
    } else if (shot.source_type == K::LowerThird) {
        // The range starts at 0 because 0 means no automatic hiding; the image slider above starts
        // at 1.
        slider_float("Hide after (s):##shot_hide", shot.lower_third_hide_after_secs, 0, 60, "%.0f",
                     "0 keeps it up until it is taken down");
        ImGui::Dummy(ImVec2(0, 10));
    }
    ImGui::PopID();
}

void properties_audio_tab(Shot& shot, TabRequests& requests) {
    ImGui::PushID("properties_audio");
    if (shot.source_type == K::Camera) {
        weak_text(shot.mic_device ? "Its microphone rides with this shot: " + shot.mic_device_name
                                  : std::string("No microphone rides with this shot; pair one in 🎥 Feeds."));
        ImGui::Dummy(ImVec2(0, 10));
    }
    // A camera counts only with a paired microphone; without one the tab ends after the note
    // above.
    const bool sounds = shot.source_type == K::Video || shot.source_type == K::Audio ||
                        shot.source_type == K::NdiSource || shot.source_type == K::BrowserSource ||
                        (shot.source_type == K::Camera && shot.mic_device);
    if (!sounds) {
        // This early way out needs its own pop, or the ID would stay on ImGui's stack for whatever
        // is drawn next.
        ImGui::PopID();
        return;
    }
    slider_float("Volume##shot_volume", shot.volume, 0, 1, "%.2f");
    ImGui::Dummy(ImVec2(0, 8));
    const std::vector<std::string> options{"Off (not monitored locally)", "Monitor Only (mutes stream/record!)",
                                           "Monitor + Output"};
    // The position in the list is the enum's number in both directions, so the labels must stay in
    // the order of show::AudioMonitor. A value outside 0 to 2 is shown as the first label and
    // stays in the shot until something is picked.
    int index = static_cast<int>(shot.audio_monitor);
    if (index < 0 || index > 2) index = 0;
    label("Monitoring:");
    same_line();
    if (combo("##shot_monitor_combo", options[static_cast<std::size_t>(index)], options, index, 240) && index >= 0)
        shot.audio_monitor = static_cast<show::AudioMonitor>(index);
    // The checkbox works on a copy, so the shot's own field is left alone and the new value
    // travels in the request.
    bool mono = shot.mono;
    if (checkbox("Mono##shot_mono", mono,
                 "OBS's Downmix to Mono for this shot: both ears get the same sound. For a mic that arrives on one side "
                 "only, which the Mic check calls out. Applies at once and is saved with the show."))
        requests.mono = mono;
    ImGui::Dummy(ImVec2(0, 10));
    ImGui::PopID();
}

void properties_output_tab(Shot& shot, const TabFacts& facts) {
    // Leaves before anything is drawn; tab_applies refuses this tab on the same condition.
    if (facts.private_obs_mode) return;
    ImGui::Dummy(ImVec2(0, 6));
    checkbox("📡 Send to NDI##shot_ndi", shot.send_to_ndi,
             "Broadcasts this shot as its own independent NDI source, regardless of whether it's live on Program. "
             "Requires DistroAV installed in OBS. Click Apply after toggling to push the change.");
}

}  // namespace app::ui

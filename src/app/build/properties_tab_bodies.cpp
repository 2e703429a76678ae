/*
 * Draws the Look, Play, Audio and Output tabs of Properties for one shot. Simple values are edited
 * straight in the shot, while whatever reaches beyond it is left in TabRequests for the caller to
 * carry out after the drawing. TabFacts is only read, and says which rows apply. Some values are
 * also forced while drawing, such as a lower third's placement or a clip's loop, so showing a tab
 * can change the shot without a click.
 */
#include "app/build/properties_tab_bodies.h"
#include "app/ui/lower_third_hold.h"

#include "app/build/arrangement_rows.h"
#include "app/build/band_place_rows.h"
#include "app/show/mic_order.h"
#include "app/ui/combo_choice_lists.h"
#include "app/ui/picture_widgets.h"
#include "app/ui/placement_editor.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"

#include <imgui.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace app::ui {
namespace {

using K = show::SourceType;

constexpr const char* auto_advance_note =
    "Disabled: this layer auto-advances, so each clip must finish playing before the next slot takes over.";
constexpr const char* compiled_loop_note =
    "Always on: this is a compiled loop clip — its whole purpose is to keep playing once it's live.";

bool crop_is_zero(const show::Crop& crop) { return crop == show::Crop{}; }

// "▯ Portrait:" and the way to the shot's place in the tall picture.
void portrait_way_row(TabRequests& requests) {
    label("▯ Portrait:");
    same_line();
    if (button("📐 Place it…##portrait_place", true,
               "Its place in the portrait picture, apart from the landscape one above. Dragging it in the tall Preview "
               "does the same."))
        requests.open_portrait_place = true;
}

// Where the box editor is drawn over the tab: the whole width, the remembered height.
void box_editor_strip(float height, TabRequests& requests) {
    ImGui::Dummy(ImVec2(0, 4));
    // The corner is read before the Dummy takes up the space, as that moves the cursor on. Nothing
    // is drawn in the strip here: the request carries its x, y, width and height in screen
    // coordinates for the box editor.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    ImGui::Dummy(ImVec2(width, height));
    requests.box_strip = std::array<float, 4>{at.x, at.y, width, height};
}

void solo_or_cue_button(TabRequests& requests) {
    ImGui::Dummy(ImVec2(0, 6));
    const ImVec4 fill(0xb4 / 255.0f, 0x6e / 255.0f, 0x14 / 255.0f, 1);
    ImGui::PushStyleColor(ImGuiCol_Button, fill);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(fill.x * 1.15f, fill.y * 1.15f, fill.z * 1.15f, 1));
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 1, 1, 1));
    const bool clicked = button("🔊⚠ Also live with another audio source##shot_stacking", true,
                                "Click to Solo or Cue this shot's audio.");
    // Three colours were pushed, so three are popped, whether or not the button was clicked. The
    // hover fill is 1.15 times the plain one: red goes from 180 to 207.
    ImGui::PopStyleColor(3);
    if (clicked) requests.solo_or_cue = true;
}

}  // namespace

void multi_selection_rows(const Shot& shot, std::size_t outlined, std::optional<ArrangeAction>& request) {
    // The band flag is for a lower third that belongs to a part and is no backing.
    const bool bands = shot.source_type == K::LowerThird && !shot.backing && shot.band_of.has_value();
    // The selected shot counts along with the outlined ones: 2 outlined make 3 to arrange.
    arrangement_rows(outlined + 1, request, bands);
}

// A null pointer and an empty optional both mean the list has not come yet; a list with no entries
// means OBS was asked and has none. Only the first two ask for it again.
void mic_rides_shot_panel(Shot& shot, const std::optional<std::vector<NamedDevice>>* microphones,
                          TabRequests& requests) {
    constexpr const char* none = "None — camera is video only";
    const auto before = shot.mic_device;
    const bool listed = microphones && microphones->has_value();
    // A named empty list, so that the choice below passes a list that lives to the end of the
    // function. The entries are pointers to devices, and must not outlast what they point to.
    const std::vector<NamedDevice> no_devices;
    const auto ordered = order_mic_devices(shot.device_name, shot.source_ref, listed ? **microphones : no_devices);
    // The camera's own microphone goes first, then the others. The combo and the recorder's
    // positions both follow this order.
    std::vector<const NamedDevice*> entries;
    if (ordered.own) entries.push_back(ordered.own);
    entries.insert(entries.end(), ordered.others.begin(), ordered.others.end());
    std::string shown = none;
    if (shot.mic_device) {
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [&](const NamedDevice* d) { return d->id == *shot.mic_device; });
        // Before the list has come, the saved name is shown. Once it is there, the device's
        // current name wins, and a device missing from it keeps its saved name, or its id if that
        // is empty: an unplugged "USB Mic" reads "USB Mic (not connected)".
        if (!listed) {
            requests.microphones_wanted = true;
            shown = shot.mic_device_name.empty() ? "Asking OBS…" : shot.mic_device_name;
        } else if (found != entries.end()) {
            shown = (*found)->name;
        } else {
            shown = fmt::format("{} (not connected)",
                                shot.mic_device_name.empty() ? *shot.mic_device : shot.mic_device_name);
        }
    }
    label("Microphone:");
    same_line();
    record_item({.kind = "combo", .label = "draft_mic_pair", .value = shown});
    // Two layers: the outer one empty means nothing was picked this frame, the inner one empty
    // means "None" was picked. Assigning std::nullopt would empty the outer one and lose the
    // "None".
    std::optional<std::optional<std::string>> picked;
    ImGui::SetNextItemWidth(190);
    ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(240, 260));
    if (ImGui::BeginCombo("##draft_mic_pair", shown.c_str())) {
        if (choice(none, !shot.mic_device)) picked = std::optional<std::string>();
        if (!listed) {
            requests.microphones_wanted = true;
            spinner();
            ImGui::SameLine();
            weak_text("Asking OBS…");
        } else if (entries.empty()) {
            weak_text("No microphones found.");
        }
        for (const NamedDevice* device : entries) {
            const std::string entry = device == ordered.own ? "🎙 " + device->name : device->name;
            // The device id keeps apart the entries of two microphones with the same name.
            ImGui::PushID(device->id.c_str());
            if (choice(entry, shot.mic_device == device->id)) picked = device->id;
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    if (ImGui::IsItemClicked()) requests.microphones_wanted = true;
    // The recorder picks by position: 0 for none, then the list as shown.
    if (auto typed = recorded_entry("draft_mic_pair"); typed && *typed >= 0) {
        const auto at = static_cast<std::size_t>(*typed);
        if (at == 0) picked = std::optional<std::string>();
        else if (at <= entries.size()) picked = entries[at - 1]->id;
    }
    ImGui::PushTextWrapPos(0);
    weak_text("Rides this shot on one layer, with the shot's own fader. A microphone that is not tied to one camera is "
              "better as its own Audio shot.");
    ImGui::PopTextWrapPos();
    if (picked) {
        if (!*picked) {
            shot.mic_device.reset();
            shot.mic_device_name.clear();
        } else {
            // The name is saved with the id, so it can still be shown when the device is away.
            const auto device = std::find_if(entries.begin(), entries.end(),
                                             [&](const NamedDevice* d) { return d->id == **picked; });
            shot.mic_device = **picked;
            shot.mic_device_name = device != entries.end() ? (*device)->name : std::string();
        }
    }
    // Compared by id with the value on entry, so picking the same microphone again reports no
    // change.
    if (shot.mic_device != before) requests.mic_changed = true;
}

void properties_look_tab(Shot& shot, const TabFacts& facts, TabRequests& requests) {
    // Sound has no look. Leaving before PushID means there is nothing to pop.
    if (shot.source_type == K::Audio) return;
    ImGui::PushID("properties_look");
    if (facts.outlined > 0 && facts.cue_parts_build) multi_selection_rows(shot, facts.outlined, requests.arrange);
    // A working seat: the shot's own, or else the box's placement. The editor may alter it, and it
    // is stored in the shot only if the placement changed too.
    auto candidate = shot.seat ? shot.seat : facts.box_placement;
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
        // The layer's default is written on each drawing, except for a banner band, which keeps
        // its own placement.
        if (!shot.banner_band) shot.placement = *facts.layer_default_placement;
        if (shot.band_of && !shot.backing) {
            BandPlaceRequests band;
            band_with_person_row(shot, band);
            if (band.content_editor) requests.content_editor = facts.shot_place;
        } else {
            label("Place: Auto", "A band along the bottom of this person's box: it moves and sizes with them.");
        }
    } else if (facts.band_part_name) {
        band_under_part_row(shot, *facts.band_part_name);
    } else {
        // With neither a layer default nor a part above it, a lower third has just this one place.
        // Another placement is overwritten here and then caught by the comparison below.
        shot.placement = show::Placement{show::Placement::LowerThird{}};
        label("Place: Lower Third", "Fixed for this shot type.");
    }
    // Comparing with the placement noted at the start covers the editor and the forced placements
    // alike, so no branch has to report its own change.
    if (placement_changed(noted, shot.placement)) {
        shot.seat = candidate;
        requests.placement_changed = true;
    }
    if (!facts.cue_parts_build && facts.portrait_room) portrait_way_row(requests);
    // Read after the editor has run, so the rows below fit a placement chosen in this same frame.
    const bool custom = std::holds_alternative<show::Placement::Custom>(shot.placement.value);
    // A solid colour gets the crop rows only while it still has a crop and its placement is not
    // custom, so that the crop can be taken off.
    const bool solid = shot.source_type == K::Image && shot.image_mode == show::ImageMode::SolidColor;
    // The box editor cannot crop a slide show (its slides differ), so its crop is here whatever
    // its placement.
    if (shot.source_type == K::SlideShow || (!custom && solid && !crop_is_zero(shot.crop)))
        crop_section("shot_crop", shot.crop, facts.crop_context, solid);
    if (facts.cue_parts_build && facts.part_in_portrait) {
        // The tick works on a copy: the shot is left alone and only a click makes a request.
        bool in = *facts.part_in_portrait;
        if (checkbox("In the 9:16 picture##shot_in_portrait", in,
                     "Left out, the 9:16 picture is made without it. The 16:9 keeps it."))
            requests.in_portrait = in;
    }
    if (!(shot.source_type == K::LowerThird && facts.cue_parts_build)) opacity_row(shot.opacity);
    if (facts.cue_parts_build && facts.box_strip_height > 0) box_editor_strip(facts.box_strip_height, requests);
    ImGui::PopID();
}

void properties_play_tab(Shot& shot, const TabFacts& facts) {
    ImGui::PushID("properties_play");
    // An Audio shot has a loop only when it plays a file; other ways of capturing sound have no
    // end to loop from.
    const bool file_sound = shot.source_type == K::Audio && shot.audio_capture_mode == show::AudioCaptureMode::File;
    if (shot.source_type == K::Video || file_sound) {
        const char* note = nullptr;
        bool enabled = true;
        if (facts.layer_auto_advances) {
            // An auto-advancing layer waits for the clip's end, so an ordinary clip has its loop
            // turned off here, even if it was on before. A compiled loop keeps it on.
            shot.looping = shot.is_compiled_loop;
            enabled = false;
            note = shot.is_compiled_loop ? compiled_loop_note : auto_advance_note;
        } else if (shot.is_compiled_loop) {
            shot.looping = true;
            enabled = false;
            note = compiled_loop_note;
        }
        // The box is still drawn when its value is forced, greyed out with a note saying why.
        // BeginDisabled and EndDisabled must pair, so enabled must not change between them.
        if (!enabled) ImGui::BeginDisabled();
        checkbox("Loop##shot_loop", shot.looping);
        if (!enabled) ImGui::EndDisabled();
        if (note) {
            ImGui::PushTextWrapPos(0);
            weak_text(note);
            ImGui::PopTextWrapPos();
        }
        // Tested after the checkbox: ticking Loop hides the hold choice in the same frame, as a
        // looping clip has no last frame to hold.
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
        lower_third_seconds_ui(shot.lower_third_hide_after_secs, "shot");
        ImGui::Dummy(ImVec2(0, 10));
    }
    ImGui::PopID();
}

void properties_audio_tab(Shot& shot, const TabFacts& facts, TabRequests& requests) {
    ImGui::PushID("properties_audio");
    if (shot.source_type == K::Camera) {
        mic_rides_shot_panel(shot, facts.microphones, requests);
        ImGui::Dummy(ImVec2(0, 10));
    }
    // The microphone panel has already run, so a camera given one in this frame gets its sound
    // rows at once. A camera without one stops here, and the early way out pops the ID itself.
    const bool sounds = shot.source_type == K::Video || shot.source_type == K::Audio ||
                        shot.source_type == K::NdiSource || shot.source_type == K::BrowserSource ||
                        (shot.source_type == K::Camera && shot.mic_device);
    if (!sounds) {
        ImGui::PopID();
        return;
    }
    LevelSourceReading reading{facts.input_level_db, facts.on_air};
    // The level section is optional, and its answer is too: the volume is written only when it
    // gives one, and a level action goes out through the request.
    if (facts.level_section)
        if (auto volume = facts.level_section(shot, reading, facts.meter, requests.level_action)) shot.volume = *volume;
    ImGui::Dummy(ImVec2(0, 8));
    label("Monitoring:");
    same_line();
    audio_monitor_combo("##shot_monitor_combo", shot.audio_monitor, 240);
    // The shot's own mono value is not written here. A click leaves the new state in the request,
    // for the caller to apply.
    bool mono = shot.mono;
    if (checkbox("Mono##shot_mono", mono,
                 "OBS's Downmix to Mono for this shot: both ears get the same sound. For a mic that arrives on one side "
                 "only, which the Mic check calls out. Applies at once and is saved with the show."))
        requests.mono = mono;
    if (facts.stacking) solo_or_cue_button(requests);
    ImGui::Dummy(ImVec2(0, 10));
    ImGui::PopID();
}

void properties_output_tab(Shot& shot, const TabFacts& facts) {
    // In this mode nothing is drawn, and the shot's NDI setting stays as it was.
    if (facts.private_obs_mode) return;
    ImGui::Dummy(ImVec2(0, 6));
    checkbox("📡 Send to NDI##shot_ndi", shot.send_to_ndi,
             "Broadcasts this shot as its own independent NDI source, regardless of whether it's live on Program. "
             "Requires DistroAV installed in OBS. Click Apply after toggling to push the change.");
}

}  // namespace app::ui

#include "app/build/properties_tabs_link.h"

#include "app/desk_context.h"
#include "app/onboarding/onboarding_desk.h"
#include "app/pictures/picture_editors.h"
#include "settings/app_settings.h"
#include "app/audio/audio_desk.h"
#include "app/show_files/show_file_desk.h"
#include "app/build/build_desk.h"
#include "app/build/saved_layouts.h"
#include "app/build/side_requests.h"
#include "app/pictures/picture_desk.h"
#include "app/pictures/tall_parts.h"
#include "app/show/row_queries.h"
#include "app/show/show_model.h"
#include "app/staging/staging_desk.h"
#include "app/ui/mask_controls.h"
#include "app/ui/pip_tab.h"

#include <imgui.h>

#include <algorithm>

namespace app {
namespace {

// The row's part in the selected layout group with its in-9:16 flag (true when the group has no
// such part yet); none when the row plays no part, or only a name band's.
std::optional<bool> row_part_in_portrait(const ShowModel& show, std::size_t row) {
    const auto played = show.layer_layout_part(row);
    if (!played || played->name_band || !show.selected_group()) return std::nullopt;
    if (!show.group_by_id(*show.selected_group())) return std::nullopt;
    for (const auto& part : selected_group_parts(show))
        if (part.part == played->part) return part.in_portrait;
    return true;
}

// The part a lower third names, by the name its box goes by: its person's box label, else the
// person's shot name; none for any other shot and for a person no longer in the show.
std::optional<std::string> named_part_of(const ShowModel& show, const Shot& shot) {
    if (shot.source_type != show::SourceType::LowerThird || !shot.band_of || shot.backing) return std::nullopt;
    const Shot* person = show.shot_by_id(*shot.band_of);
    if (!person || person->id == shot.id) return std::nullopt;
    return person->box_label.value_or(person->name);
}

bool stacked(BuildDesk& build, const ShowModel& show) {
    const auto& sel = show.selection();
    if (!sel.is_shot()) return false;
    const auto list = build.desk().stacked_picture_shots();
    return std::any_of(list.begin(), list.end(), [&](const auto& s) { return s.row == sel.row && s.shot == sel.shot; });
}

}  // namespace

ui::TabFacts properties_tab_facts(BuildDesk& build, const Shot& shot) {
    const auto& show = build.model();
    ui::TabFacts facts;
    facts.cue_parts_build = build.context().mode() == AppMode::Build && (!build.onboarding_desk().tour().step || build.show_file_desk().show_file().tour_current_screens);
    const auto canvas = show.obs().canvas_size();
    facts.portrait_show = canvas.height > canvas.width;
    facts.portrait_room = build.hooks().portrait_room();
    if (const auto at = show.find_shot(shot.id)) {
        const auto& layer = show.layers[at->first];
        facts.badge_layer = layer.badge;
        facts.layer_auto_advances = layer.auto_advance;
        facts.layer_default_placement = layer.default_placement;
        facts.part_in_portrait = row_part_in_portrait(show, at->first);
        facts.box_placement = layout_place_of_shot(show, at->first, at->second, build.context().settings().my_layouts);
        facts.shot_place = std::pair{at->first, at->second};
        if (!layer.default_placement) facts.band_part_name = named_part_of(show, shot);
    }
    if (const auto size = show.known_source_sizes().find(shot.id); size != show.known_source_sizes().end())
        facts.crop_context = ui::CropContext{{size->second.first, size->second.second},
                                             canvas.width > 0 ? canvas.width : 1920.0f,
                                             canvas.height > 0 ? canvas.height : 1080.0f};
    if (facts.cue_parts_build) facts.outlined = build.state().multi_selection.size();
    // The box editor joins the Look tab while the open picture edits this shot.
    const auto& picture = build.editors().pip.picture;
    if (picture && picture->selected < picture->items.size() && picture->items[picture->selected].shot_id == shot.id)
        facts.box_strip_height = build.editors().box_strip_height;
    facts.stacking = stacked(build, show);
    facts.on_air = show.program().holds(shot.id);
    facts.microphones = &show.audio_inputs();
    facts.audio_status = build.sound_desk().shot_audio_status_of(shot);
    const auto& levels = build.sound_desk().level_reports().input_levels;
    if (auto level = levels.find(rows::sound_input(shot)); level != levels.end()) facts.input_level_db = level->second;
    facts.meter = build.context().settings().meter_decay_rate;
    return facts;
}

void properties_tab_bodies(BuildDesk& build, ui::PropertiesBodies& bodies) {
    auto look = bodies.look;
    bodies.look = [&build, look](Shot& shot) {
        ui::TabRequests requests;
        ui::properties_look_tab(shot, properties_tab_facts(build, shot), requests);
        if (look) look(shot);
        if (requests.arrange) build.ask_selection_tool(*requests.arrange);
        auto& editors = build.editors();
        if (requests.content_editor) build.ask_picture_items(*requests.content_editor);
        if (requests.open_portrait_place) {
            editors.tab = PictureEditors::Tab::PiP;
            editors.pip.view = PipTabView::PortraitPlace;
        }
        if (requests.in_portrait) {
            const auto& sel = build.model().selection();
            if (const auto played = build.model().layer_layout_part(sel.row)) {
                TallPartEdit edit;
                edit.value = TallPartEdit::SetInPortrait{played->part, *requests.in_portrait};
                edit_selected_parts(build.model(), editors.portrait.picked, edit);
            }
        }
        if (requests.box_strip) {
            const auto& r = *requests.box_strip;
            ui::pip_editor_panel(editors.pip, build.model(), ScreenRect{r[0], r[1], r[2], r[3]}, build.context().now());
            // In Mask mode the shape's exact values follow under the strip; a change is written
            // back once the pointer is let go, as a drag in the strip is.
            auto& picture = editors.pip.picture;
            if (picture && picture->mode == BoxEditMode::Mask)
                if (auto* item = picture->selected_item(); item && item->shot_id == shot.id) {
                    const auto before = pip_items_key({*item});
                    ImGui::Dummy(ImVec2(0, 4));
                    ui::mask_controls(item->mask_shape, item->mask_fit);
                    if (pip_items_key({*item}) != before) {
                        picture->pressed_in_editor = true;
                        picture->key_at_press.clear();
                    }
                }
        }
    };
    bodies.play = [&build](Shot& shot) { ui::properties_play_tab(shot, properties_tab_facts(build, shot)); };
    // "Mono" is written by its request, after the side areas, with OBS's downmix of the shot's sound.
    bodies.audio = [&build](Shot& shot) {
        ui::TabRequests requests;
        const auto mic_before = shot.mic_device;
        const auto mic_name_before = shot.mic_device_name;
        ui::properties_audio_tab(shot, properties_tab_facts(build, shot), requests);
        if (requests.mono) build.ask_microphone_action(mic_action::Mono{rows::sound_input(shot), shot.id, *requests.mono});
        if (requests.microphones_wanted && !build.model().audio_inputs()) build.ask_device_list_refresh(1);
        if (requests.solo_or_cue) build.ask_live_audio_sources();
        if (requests.level_action) {
            if (requests.level_action->kind == LevelAction::Kind::CheckMic)
                build.ask_microphone_action(mic_action::Check{requests.level_action->shot});
            else
                build.ask_microphone_action(mic_action::Measure{requests.level_action->shot});
        }
        const auto& sel = build.model().selection();
        if (requests.mic_changed && sel.is_shot())
            build.ask_camera_mic_change(SidePanelRequests::MicChange{sel.row, sel.shot, mic_before, mic_name_before});
    };
    bodies.output = [&build](Shot& shot) { ui::properties_output_tab(shot, properties_tab_facts(build, shot)); };
}

}  // namespace app

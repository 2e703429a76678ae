/*
 * Gathers what the Properties tabs need to know about a shot from the show, the settings, the
 * sound desk and the hooks, and carries out what the tabs ask for. Each tab body builds a new set
 * of facts when it draws, so nothing read here is kept from one draw to the next. Look and Audio
 * also fill a local set of requests, which becomes asks on the build desk or calls on its hooks
 * after the tab function has returned. Play and Output have no requests and work on the shot
 * alone.
 */
#include "app/build/properties_tab_bodies.h"
#include "app/ui/properties_panel.h"

#include "app/desk_context.h"
#include "app/desk_hooks/onboarding_port.h"
#include "app/ui/picture_editors.h"
#include "settings/app_settings.h"
#include "app/desk_hooks/audio_port.h"
#include "app/desk_hooks/show_file_port.h"
#include "app/build/build_desk.h"
#include "app/build/saved_layouts.h"
#include "app/build/side_requests.h"
#include "app/ui/tall_parts.h"
#include "app/show/row_queries.h"
#include "app/show/show_model.h"
#include "app/desk_hooks/staging_port.h"
#include "app/ui/pip_tab.h"

#include <algorithm>

namespace app {
namespace {

// The row's part in the selected layout group with its in-9:16 flag (true when the group has no
// such part yet); none when the row plays no part, or only a name band's.
std::optional<bool> row_part_in_portrait(const ShowModel& show, std::size_t row) {
    const auto played = show.layer_layout_part(row);
    if (!played || played->name_band || !show.selected_group()) return std::nullopt;
    // A selected id that finds no group answers none, so the true at the end is reached only with
    // a group that exists.
    if (!show.group_by_id(*show.selected_group())) return std::nullopt;
    for (const auto& part : selected_group_parts(show))
        if (part.part == played->part) return part.in_portrait;
    return true;
}

// The part a lower third names, by the name its box goes by: its person's box label, else the
// person's shot name; none for any other shot and for a person no longer in the show.
std::optional<std::string> named_part_of(const ShowModel& show, const Shot& shot) {
    // This test also guards the next line, which dereferences band_of.
    if (shot.source_type != show::SourceType::LowerThird || !shot.band_of || shot.backing) return std::nullopt;
    const Shot* person = show.shot_by_id(*shot.band_of);
    // A band that refers to itself would otherwise be labelled with its own name.
    if (!person || person->id == shot.id) return std::nullopt;
    return person->box_label.value_or(person->name);
}

// Answers for the selection, not for a shot passed in: row and shot index must both match an entry
// of the desk's list. It is false when the selection is not a shot.
bool stacked(const BuildDesk& build, const ShowModel& show) {
    const auto& sel = show.selection();
    if (!sel.is_shot()) return false;
    const auto list = build.desk().stacked_picture_shots();
    return std::any_of(list.begin(), list.end(), [&](const auto& s) { return s.row == sel.row && s.shot == sel.shot; });
}

}  // namespace

// The result is meant for one draw. Its microphones field points into the show and its
// level_section holds a reference to the sound desk, so both must outlive it.
ui::TabFacts BuildDesk::properties_tab_facts(const Shot& shot) const {
    const auto& show = model();
    ui::TabFacts facts;
    // While the tour runs, Build mode is not enough: the show file must also have
    // tour_current_screens set.
    facts.cue_parts_build = context().mode() == AppMode::Build && (!onboarding_desk().tour_running() || show_file_desk().show_file().tour_current_screens);
    const auto canvas = show.obs().canvas_size();
    facts.portrait_show = canvas.height > canvas.width;
    facts.portrait_room = hooks().portrait_room();
    // A shot that is not found in the show leaves the layer facts and shot_place at their
    // defaults.
    if (const auto at = show.find_shot(shot.id)) {
        const auto& layer = show.layers[at->first];
        facts.badge_layer = layer.badge;
        facts.layer_auto_advances = layer.auto_advance;
        facts.layer_default_placement = layer.default_placement;
        facts.part_in_portrait = row_part_in_portrait(show, at->first);
        facts.box_placement = layout_place_of_shot(show, at->first, at->second, context().settings().my_layouts);
        facts.shot_place = std::pair{at->first, at->second};
        if (!layer.default_placement) facts.band_part_name = named_part_of(show, shot);
    }
    // Without a known source size there is no crop context. Each canvas side falls back
    // separately: 0 by 720 becomes 1920 by 720.
    if (const auto size = show.known_source_sizes().find(shot.id); size != show.known_source_sizes().end())
        facts.crop_context = ui::CropContext{{size->second.first, size->second.second},
                                             canvas.width > 0 ? canvas.width : 1920.0f,
                                             canvas.height > 0 ? canvas.height : 1080.0f};
    if (facts.cue_parts_build) facts.outlined = state().multi_selection.size();
    // The box editor joins the Look tab while the open picture edits this shot.
    if (const auto height = hooks_->box_strip_height(shot.id)) facts.box_strip_height = *height;
    facts.stacking = stacked(*this, show);
    facts.on_air = show.program().holds(shot.id);
    facts.microphones = &show.audio_inputs();
    facts.level_section = [&audio = sound_desk()](const Shot& sounding, const LevelSourceReading& reading,
                                                  ::settings::MeterDecay style, std::optional<LevelAction>& action) {
        return audio.shot_level_section(sounding, reading, style, action);
    };
    const auto& levels = sound_desk().level_reports().input_levels;
    // An input with no entry stays none, which keeps it distinct from a reading of 0 dB.
    if (auto level = levels.find(rows::sound_input(shot)); level != levels.end()) facts.input_level_db = level->second;
    facts.meter = context().settings().meter_decay_rate;
    return facts;
}

// Call this once for a set of bodies: a second call would wrap the wrapped Look body and draw its
// rows twice. The bodies capture this desk, so it must outlive them.
void BuildDesk::properties_tab_bodies(ui::PropertiesBodies& bodies) {
    auto look = bodies.look;
    bodies.look = [this, look](Shot& shot) {
        ui::TabRequests requests;
        ui::properties_look_tab(shot, properties_tab_facts(shot), requests);
        if (look) look(shot);
        if (requests.arrange) ask_selection_tool(*requests.arrange);
        if (requests.content_editor) ask_picture_items(*requests.content_editor);
        if (requests.open_portrait_place) hooks_->open_pip_view(PipTabView::PortraitPlace);
        if (requests.in_portrait) hooks_->set_selected_part_in_portrait(*requests.in_portrait);
        if (requests.box_strip) {
            const auto& r = *requests.box_strip;
            hooks_->draw_box_strip(shot.id, ScreenRect{r[0], r[1], r[2], r[3]});
        }
    };
    bodies.play = [this](Shot& shot) { ui::properties_play_tab(shot, properties_tab_facts(shot)); };
    // "Mono" is written by its request, after the side areas, with OBS's downmix of the shot's sound.
    bodies.audio = [this](Shot& shot) {
        ui::TabRequests requests;
        // The tab edits the shot in place, so the old microphone must be copied before it draws;
        // the change request below carries both old values.
        const auto mic_before = shot.mic_device;
        const auto mic_name_before = shot.mic_device_name;
        ui::properties_audio_tab(shot, properties_tab_facts(shot), requests);
        if (requests.mono) ask_microphone_action(mic_action::Mono{rows::sound_input(shot), shot.id, *requests.mono});
        // A list that is already held is not fetched again, even when it is empty.
        if (requests.microphones_wanted && !model().audio_inputs()) ask_device_list_refresh(1);
        if (requests.solo_or_cue) ask_live_audio_sources();
        if (requests.level_action) {
            if (requests.level_action->kind == LevelAction::Kind::CheckMic)
                ask_microphone_action(mic_action::Check{requests.level_action->shot});
            else
                ask_microphone_action(mic_action::Measure{requests.level_action->shot});
        }
        // The microphone change is addressed by the selection's row and shot index, so it is sent
        // only while a shot is selected.
        const auto& sel = model().selection();
        if (requests.mic_changed && sel.is_shot())
            ask_camera_mic_change(SidePanelRequests::MicChange{sel.row, sel.shot, mic_before, mic_name_before});
    };
    bodies.output = [this](Shot& shot) { ui::properties_output_tab(shot, properties_tab_facts(shot)); };
}

}  // namespace app

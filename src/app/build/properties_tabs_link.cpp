#include "app/build/properties_tabs_link.h"

#include "app/app.h"
#include "app/build/side_requests.h"
#include "app/show/row_queries.h"
#include "app/show/show_model.h"

namespace app {

ui::TabFacts properties_tab_facts(const App& app, const Shot& shot) {
    const auto& show = app.show();
    ui::TabFacts facts;
    facts.cue_parts_build = app.mode() == AppMode::Build && (!app.tour().step || app.show_file().tour_current_screens);
    const auto canvas = show.obs().canvas_size();
    facts.portrait_show = canvas.height > canvas.width;
    if (const auto at = show.find_shot(shot.id)) {
        const auto& layer = show.layers[at->first];
        facts.badge_layer = layer.badge;
        facts.layer_auto_advances = layer.auto_advance;
        facts.layer_default_placement = layer.default_placement;
    }
    if (const auto size = show.known_source_sizes.find(shot.id); size != show.known_source_sizes.end())
        facts.crop_context = ui::CropContext{{size->second.first, size->second.second},
                                             canvas.width > 0 ? canvas.width : 1920.0f,
                                             canvas.height > 0 ? canvas.height : 1080.0f};
    return facts;
}

void properties_tab_bodies(App& app, ui::PropertiesBodies& bodies) {
    auto look = bodies.look;
    bodies.look = [&app, look](Shot& shot) {
        ui::TabRequests requests;
        ui::properties_look_tab(shot, properties_tab_facts(app, shot), requests);
        if (look) look(shot);
    };
    bodies.play = [&app](Shot& shot) { ui::properties_play_tab(shot, properties_tab_facts(app, shot)); };
    // "Mono" is written by its request, after the side areas, with OBS's downmix of the shot's sound.
    bodies.audio = [&app](Shot& shot) {
        ui::TabRequests requests;
        ui::properties_audio_tab(shot, requests);
        if (requests.mono) app.side_requests().microphone_action = mic_action::Mono{rows::sound_input(shot), shot.id, *requests.mono};
    };
    bodies.output = [&app](Shot& shot) { ui::properties_output_tab(shot, properties_tab_facts(app, shot)); };
}

}  // namespace app

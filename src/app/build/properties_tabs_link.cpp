#include "app/build/properties_tabs_link.h"

#include "app/app.h"
#include "app/not_available.h"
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
    // A changed placement reaches OBS with the panel's commit rule, once no pointer is held.
    auto after = [&app](const ui::TabRequests& requests) {
        if (requests.mono) {
            note_not_available("Downmixing a shot to mono");
            app.set_status(not_available_text("Downmixing a shot to mono"), true);
        }
    };
    auto look = bodies.look;
    bodies.look = [&app, after, look](Shot& shot) {
        ui::TabRequests requests;
        ui::properties_look_tab(shot, properties_tab_facts(app, shot), requests);
        if (look) look(shot);
        after(requests);
    };
    bodies.play = [&app](Shot& shot) { ui::properties_play_tab(shot, properties_tab_facts(app, shot)); };
    bodies.audio = [after](Shot& shot) {
        ui::TabRequests requests;
        ui::properties_audio_tab(shot, requests);
        after(requests);
    };
    bodies.output = [&app](Shot& shot) { ui::properties_output_tab(shot, properties_tab_facts(app, shot)); };
}

}  // namespace app

#include "app/show/show_content.h"

#include "app/cues/rundown_spec.h"
#include "platform/paths.h"
#include "show_records/media_refs.h"

namespace app {
namespace {

// The row's own settings, which the live row and its file form share one to one (the audio-row
// flag apart: the live row calls it `audio`, the file "shot_layer").
template <class From, class To>
void copy_row_settings(const From& from, To& to) {
    to.name = from.name;
    to.auto_advance = from.auto_advance;
    to.auto_advance_target = from.auto_advance_target;
    to.auto_advance_loop = from.auto_advance_loop;
    to.group_advance_secs = from.group_advance_secs;
    to.color = from.color;
    to.audio_rank = from.audio_rank;
    to.row = from.row;
    to.badge = from.badge;
    to.folded = from.folded;
    to.default_placement = from.default_placement;
    to.group = from.group;
    to.priority = from.priority;
    to.role = from.role;
}

}  // namespace

show::ProjectFile build_project_file(const ShowContent& show, const std::optional<std::filesystem::path>& media_base) {
    return build_project_file(ShowContentRefs{show.layers, show.layout, show.layout_groups, show.destinations,
                                              show.portrait_background, show.rundowns, show.tour,
                                              show.tour_current_screens},
                              media_base);
}

show::ProjectFile build_project_file(const ShowContentRefs& show, const std::optional<std::filesystem::path>& media_base) {
    show::ProjectFile file;
    file.version = show::ProjectFile::current_version;
    file.layout = show.layout;
    file.layers.reserve(show.layers.size());
    const show::media_refs::Storer store(paths::app_cache_dir(), media_base);
    for (const Layer& layer : show.layers) {
        show::LayerSpec spec;
        copy_row_settings(layer, spec);
        spec.shot_layer = layer.audio;
        spec.shots.reserve(layer.shots.size());
        for (const Shot& shot : layer.shots) spec.shots.push_back(shot.to_spec(store));
        file.layers.push_back(std::move(spec));
    }
    for (const LayoutGroup& group : show.layout_groups)
        file.layout_shots.push_back(show::LayoutShotSpec::from_group(group, show.layers));
    file.destinations = show.destinations;
    file.portrait_background = show.portrait_background;
    // Every cue is written inside its rundown; the older single list stays empty.
    for (const Rundown& rundown : show.rundowns)
        file.cue_lists.push_back(rundown_to_spec(rundown, show.layers, show.layout_groups));
    file.tour = show.tour;
    file.tour_current_screens = show.tour_current_screens;
    return file;
}

OpenedShow open_project_file(const show::ProjectFile& file, const std::optional<std::filesystem::path>& media_base) {
    OpenedShow opened;
    ShowContent& show = opened.content;
    show.layout = file.layout;
    show.layers.reserve(file.layers.size());
    for (const show::LayerSpec& spec : file.layers) {
        Layer layer;
        copy_row_settings(spec, layer);
        layer.audio = spec.shot_layer;
        // Guests are numbered 1 to 4; another number would put this guest's name band on another
        // person's row, so such a row opens as an ordinary row.
        if (layer.role)
            if (const auto* guest = std::get_if<show::LayerRole::Guest>(&layer.role->value);
                guest && (guest->number < 1 || guest->number > 4)) {
                layer.role.reset();
                ++opened.refused_guest_rows;
            }
        layer.shots.reserve(spec.shots.size());
        for (const show::ShotSpec& shot : spec.shots)
            layer.shots.push_back(shot.to_shot(media_base, &opened.refused_media));
        show.layers.push_back(std::move(layer));
    }
    for (const show::LayoutShotSpec& group : file.layout_shots)
        show.layout_groups.push_back(group.to_group(show.layers));
    if (!file.cue_lists.empty()) {
        for (const show::CueListSpec& list : file.cue_lists)
            show.rundowns.push_back(rundown_from_spec(list, show.layers, show.layout_groups));
    } else if (!file.cues.empty()) {
        show::CueListSpec older{"Rundown 1", file.cues};
        show.rundowns.push_back(rundown_from_spec(older, show.layers, show.layout_groups));
    }
    for (const Rundown& rundown : show.rundowns)
        for (const Cue& cue : rundown.cues) opened.dropped_picks += cue.dropped_picks;
    if (file.destinations) show.destinations = *file.destinations;
    show.portrait_background = file.portrait_background;
    show.tour = file.tour;
    show.tour_current_screens = file.tour_current_screens;
    return opened;
}

}  // namespace app

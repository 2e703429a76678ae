#include "app/show/show_content.h"

#include "app/show/rundown_spec.h"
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

// A row's shots in their file form. A name band's person is stored by position, as every other
// reference between shots is: the first shot in row and slot order with that id; a person no
// longer in the show leaves the band unlinked.
std::vector<show::ShotSpec> shot_specs_with_names_at(const Layer& layer, std::span<const Layer> layers,
                                                     const show::media_refs::Storer& store) {
    std::vector<show::ShotSpec> specs;
    specs.reserve(layer.shots.size());
    for (const Shot& shot : layer.shots) {
        auto spec = shot.to_spec(store);
        if (shot.band_of)
            if (const auto person = find_shot(layers, *shot.band_of))
                spec.names_at = std::array<std::uint64_t, 2>{person->row, person->index};
        specs.push_back(std::move(spec));
    }
    return specs;
}

// Each band of the opened rows named again for the person its stored position holds.
void link_name_bands(const show::ProjectFile& file, std::vector<Layer>& layers) {
    for (std::size_t row = 0; row < file.layers.size() && row < layers.size(); ++row)
        for (std::size_t index = 0; index < file.layers[row].shots.size() && index < layers[row].shots.size(); ++index) {
            const auto& at = file.layers[row].shots[index].names_at;
            if (!at) continue;
            if (const Shot* person = shot_at(layers, show::ShotRef{(*at)[0], (*at)[1]}))
                layers[row].shots[index].band_of = person->id;
        }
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
        spec.shots = shot_specs_with_names_at(layer, show.layers, store);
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
    link_name_bands(file, show.layers);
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

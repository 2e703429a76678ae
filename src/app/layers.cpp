/*
 * Builds live shots, turns them into their file form and finds them by identifier or by position.
 * `find_shot` scans the rows and yields a position; `shot_at` checks both numbers of a position
 * before using them, so a stale one gives null or whichever shot now sits there, not a read out of
 * bounds.
 */
#include "app/layers.h"

#include "app/show/shot_names.h"
#include "paths.h"
#include "show/media_refs.h"

namespace app {

Shot Shot::make(std::string name, show::SourceType kind, std::string source_ref) {
    Shot shot;
    shot.name = std::move(name);
    shot.source_type = kind;
    shot.source_ref = std::move(source_ref);
    // A new shot's lower third hides never; the file form's own default applies to files only.
    shot.lower_third_hide_after_secs = 0.0f;
    shot.fill_mode = show::FillMode::SolidColor{{0, 0, 0}};
    // Both input names are derived from the identifier, drawn when `shot` was constructed, and
    // from the name, so the name has to be set before this.
    shot.input_name = shot::input_name(shot.id, shot.name);
    shot.background_input_name = shot::background_input_name(shot.id, shot.name);
    return shot;
}

show::ShotSpec Shot::to_spec(const std::optional<std::filesystem::path>& base) const {
    show::ShotSpec spec;
    // Copies the settings part; `id` lies outside it. The references are then rewritten in this
    // copy, which leaves the live shot as it was.
    static_cast<show::ShotSettings&>(spec) = *this;
    const auto cache = paths::app_cache_dir();
    auto store = [&](const std::string& path) { return show::media_refs::store(path, cache, base); };
    if (show::media_refs::holds_media_file(source_type, audio_capture_mode)) spec.source_ref = store(source_ref);
    if (original_source_ref) spec.original_source_ref = store(*original_source_ref);
    for (auto& slide : spec.slideshow.slides) slide.path = store(slide.path);
    return spec;
}

std::optional<show::ShotRef> find_shot(std::span<const Layer> layers, const ShotId& id) {
    for (std::size_t row = 0; row < layers.size(); ++row)
        for (std::size_t index = 0; index < layers[row].shots.size(); ++index)
            if (layers[row].shots[index].id == id) return show::ShotRef{row, index};
    return std::nullopt;
}

const Shot* shot_at(std::span<const Layer> layers, show::ShotRef ref) {
    if (ref.row >= layers.size()) return nullptr;
    const auto& shots = layers[ref.row].shots;
    if (ref.index >= shots.size()) return nullptr;
    return &shots[ref.index];
}

}  // namespace app

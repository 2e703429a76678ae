// ShotSpec's own helpers and its conversion into the live shot.
#include "show_records/live/layers.h"
#include "show_records/live/shot_names.h"
#include "base/unicode_text.h"
#include "diagnostics/log.h"
#include "show_records/media_refs.h"
#include "show_records/project_file.h"
#include "show_records/shot_record.h"

#include <algorithm>

namespace show {

bool ShotSpec::ptz_names_blank(const std::array<std::string, 5>& names) {
    return std::all_of(names.begin(), names.end(), [](const std::string& n) { return unicode_text::is_blank(n); });
}

app::Shot ShotSpec::to_shot(const std::optional<std::filesystem::path>& base, std::size_t* refused) const {
    // A new shot (a fresh identifier) with every setting copied once, as Shot::make names its inputs.
    app::Shot shot;
    static_cast<ShotSettings&>(shot) = *this;
    shot.input_name = ::shot::input_name(shot.id, shot.name);
    shot.background_input_name = ::shot::background_input_name(shot.id, shot.name);
    auto resolve = [&](const std::string& reference) -> std::string {
        auto path = ProjectFile::resolve_cache_ref(reference, base);
        if (path) return path->string();
        // Treated as missing media: the shot keeps no path that could lead outside its folder.
        diagnostics::log("Shot \"" + name + "\": media reference \"" + reference + "\" refused (" + path.error() +
                         "); the shot's media counts as missing.");
        if (refused) ++*refused;
        return std::string();
    };
    if (media_refs::holds_media_file(source_type, audio_capture_mode)) shot.source_ref = resolve(source_ref);
    if (original_source_ref) shot.original_source_ref = resolve(*original_source_ref);
    for (auto& slide : shot.slideshow.slides) slide.path = resolve(slide.path);
    if (crop_selection == Crop{} && crop != Crop{}) shot.crop_selection = crop;
    return shot;
}

}  // namespace show

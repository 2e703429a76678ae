#include "app/show_files/content_check.h"

namespace app {

std::optional<bool> ContentCheck::kept_answer(const ContentSources& now, std::uint64_t saved_generation) const {
    if (!kept_ || kept_->saved_generation != saved_generation) return std::nullopt;
    const Kept& k = *kept_;
    // The cheap parts first; the rows last, as they hold nearly all of the show.
    if (k.layout != now.layout || k.portrait_background != now.portrait_background ||
        k.media_folder != now.media_folder || k.show_path != now.show_path || k.destinations != now.destinations ||
        k.layout_groups != now.layout_groups || k.rundowns != now.rundowns || k.layers != now.layers)
        return std::nullopt;
    return k.answer;
}

void ContentCheck::keep(const ContentSources& now, std::uint64_t saved_generation, bool answer) {
    kept_ = Kept{now.layers,       now.layout_groups,       now.rundowns,     now.layout,
                 now.destinations, now.portrait_background, now.media_folder, now.show_path,
                 saved_generation, answer};
}

}  // namespace app

#include "app/show_files/content_check.h"

#include "app/show/show_model.h"

namespace app {

std::optional<bool> ContentCheck::kept_answer(const ContentSources& now, std::uint64_t saved_generation) const {
    if (!kept_ || kept_->saved_generation != saved_generation) return std::nullopt;
    const Kept& k = *kept_;
    if (k.layout != now.layout || k.portrait_background != now.portrait_background ||
        k.media_folder != now.media_folder || k.show_path != now.show_path || k.destinations != now.destinations)
        return std::nullopt;
    // The show's content only when it changed since: it holds nearly all of the show. A change
    // undone by hand still equals the copy, and the answer holds.
    const ShowModel& show = now.show;
    if (k.revision != show.revision()) {
        if (k.layout_groups != show.layout_groups || k.rundowns != show.rundowns || k.layers != show.layers)
            return std::nullopt;
        k.revision = show.revision();
    }
    return k.answer;
}

void ContentCheck::keep(const ContentSources& now, std::uint64_t saved_generation, bool answer) {
    const ShowModel& show = now.show;
    kept_ = Kept{show.layers,      show.layout_groups,      show.rundowns,    show.revision(),
                 now.layout,       now.destinations,        now.portrait_background,
                 now.media_folder, now.show_path,           saved_generation, answer};
}

}  // namespace app

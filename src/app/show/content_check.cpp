#include "app/show/content_check.h"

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
        const KeptRows& rows = *k.rows;
        if (rows.layout_groups != show.layout_groups || rows.rundowns != show.rundowns || rows.layers != show.layers)
            return std::nullopt;
        k.revision = show.revision();
    }
    return k.answer;
}

std::shared_ptr<const KeptRows> ContentCheck::rows_of(const ShowModel& show) const {
    // The copy kept still holds the show's rows when its revision hasn't moved since: a save
    // straight after an open or another save copies nothing.
    if (kept_ && kept_->revision == show.revision()) return kept_->rows;
    return std::make_shared<const KeptRows>(KeptRows{show.layers, show.layout_groups, show.rundowns});
}

void ContentCheck::keep(const ContentSources& now, std::uint64_t saved_generation, bool answer) {
    keep(now, rows_of(now.show), saved_generation, answer);
}

void ContentCheck::keep(const ContentSources& now, std::shared_ptr<const KeptRows> rows,
                        std::uint64_t saved_generation, bool answer) {
    kept_ = Kept{std::move(rows),  now.show.revision(), now.layout,       now.destinations, now.portrait_background,
                 now.media_folder, now.show_path,       saved_generation, answer};
}

}  // namespace app

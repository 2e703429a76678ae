/*
 * Stores, deletes and searches the operator's layouts in a list the caller owns, matching them by
 * name.
 */
#include "settings/saved_layout.h"

#include <algorithm>

namespace settings {

bool store_saved_layout(std::vector<SavedLayout>& layouts, SavedLayout layout) {
    auto same = std::find_if(layouts.begin(), layouts.end(), [&](const SavedLayout& l) { return l.name == layout.name; });
    if (same != layouts.end()) {
        *same = std::move(layout);
        return true;
    }
    layouts.push_back(std::move(layout));
    return false;
}

std::optional<SavedLayout> delete_saved_layout(std::vector<SavedLayout>& layouts, std::size_t position) {
    if (position >= layouts.size()) return std::nullopt;
    SavedLayout removed = std::move(layouts[position]);
    // The entry was moved out first because erasing destroys its slot; later positions then shift
    // down by one.
    layouts.erase(layouts.begin() + static_cast<std::ptrdiff_t>(position));
    return removed;
}

// Only the first layout of that name is searched: if it lacks the label, the result is none even
// when a later layout of the same name has it.
std::optional<Rect> box_rect_in_saved_layouts(const std::vector<SavedLayout>& layouts, std::string_view layout_name,
                                              std::string_view label) {
    auto layout = std::find_if(layouts.begin(), layouts.end(), [&](const SavedLayout& l) { return l.name == layout_name; });
    if (layout == layouts.end()) return std::nullopt;
    for (const auto& box : layout->boxes)
        if (box.label == label) return box.rect;
    return std::nullopt;
}

}  // namespace settings

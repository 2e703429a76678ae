/*
 * Builds layout templates from groups and keeps them in a list the caller owns. Positions handed
 * out by templates_for_preset are indexes into the full list, which is what delete_template
 * expects.
 */
#include "settings/layout_templates.h"

#include <algorithm>

namespace settings {

show::LayoutTemplate template_from_group(const app::LayoutGroup& group) {
    show::LayoutTemplate result{group.name, group.preset, {}};
    result.parts.reserve(group.parts.size());
    for (const auto& part : group.parts)
        result.parts.push_back({part.part, part.placement, part.portrait, part.portrait_crop, part.in_portrait,
                                part.portrait_gap, part.portrait_pan});
    return result;
}

bool store_template(Templates& templates, show::LayoutTemplate layout_template) {
    // Both parts must match: the same name on another preset is a separate entry and gets
    // appended.
    auto same = std::find_if(templates.begin(), templates.end(), [&](const show::LayoutTemplate& t) {
        return t.name == layout_template.name && t.preset == layout_template.preset;
    });
    if (same != templates.end()) {
        *same = std::move(layout_template);
        return true;
    }
    templates.push_back(std::move(layout_template));
    return false;
}

// For presets A, B, A, asking for A gives positions 0 and 2. The pointers refer into `templates`,
// so use them before the list is changed.
std::vector<std::pair<std::size_t, const show::LayoutTemplate*>> templates_for_preset(const Templates& templates,
                                                                                      std::string_view preset) {
    std::vector<std::pair<std::size_t, const show::LayoutTemplate*>> offered;
    for (std::size_t i = 0; i < templates.size(); ++i)
        if (templates[i].preset == preset) offered.emplace_back(i, &templates[i]);
    return offered;
}

std::optional<show::LayoutTemplate> delete_template(Templates& templates, std::size_t position) {
    if (position >= templates.size()) return std::nullopt;
    show::LayoutTemplate removed = std::move(templates[position]);
    // Later entries move down by one, so positions obtained earlier no longer fit them.
    templates.erase(templates.begin() + static_cast<std::ptrdiff_t>(position));
    return removed;
}

}  // namespace settings

#pragma once
// The operator's layout templates (`layout_templates`): a group's arrangement kept for any
// group built on the same preset. The list is keyed by name and preset together (byte for
// byte): storing under a pair that exists replaces that entry where it stands, otherwise the
// template is appended. Entries are never reordered.
#include "show_records/live/layout_group.h"
#include "show_records/layout_shot.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace settings {

using Templates = std::vector<show::LayoutTemplate>;

// A group's arrangement as a template: named after the group, with its preset and one part per
// part of the group, in order, without the shots.
show::LayoutTemplate template_from_group(const app::LayoutGroup& group);

// True when it replaced an entry with the same name and preset.
bool store_template(Templates& templates, show::LayoutTemplate layout_template);

// The entries offered to a group of `preset`, in list order, each with its position.
std::vector<std::pair<std::size_t, const show::LayoutTemplate*>> templates_for_preset(const Templates& templates,
                                                                                      std::string_view preset);

// Removes the entry at `position`, keeping the others in order; none past the end.
std::optional<show::LayoutTemplate> delete_template(Templates& templates, std::size_t position);

}  // namespace settings

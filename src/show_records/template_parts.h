#pragma once
// A layout template applied to a layout group: each template part lands on the group's first
// part of the same role (for Guest and CustomN, of the same number too), which takes the
// template's landscape placement and portrait settings, absent values included. A role the
// group lacks gets a new part that holds no shot. Parts the template does not name, and every
// part's shots, stay as they are.
#include "show_records/live/layout_group.h"
#include "show_records/layout_shot.h"

#include <vector>

namespace layout_shot {

void apply_template_parts(const std::vector<show::TemplatePart>& parts, app::LayoutGroup& group);

}  // namespace layout_shot

#pragma once
// A TAKE of a cue made of nothing but empty layout boxes: refused, since it would only blank
// their rows on air.
#include "app/staging/take_plan.h"

#include <string>
#include <vector>

namespace app {

// Whether Preview holds nothing but these empty boxes.
bool preview_holds_only(const ShowModel& model, const std::vector<UnfilledPart>& boxes);
// Why such a TAKE is refused.
std::string only_empty_boxes_text(const std::vector<UnfilledPart>& boxes);

}  // namespace app

#pragma once
// What the disabled "✅ Create Shot" button asks for: the content a draft of its kind still
// lacks, named where the draft's Source tab takes it.
#include "show_records/live/layers.h"

#include <string>

namespace app::ui {

std::string draft_content_hint(const Shot& draft);

}  // namespace app::ui

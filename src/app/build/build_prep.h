#pragma once
// What the frame settles before the Build areas are drawn: the answers of the open-file dialogs
// that "📂 Browse…" and "📂 Change File…" opened, and a draft complete on its own joining the show
// in the frame it becomes so.
#include "app/build/build_area.h"
#include "app/show/show_model.h"

#include <optional>
#include <string>

namespace app {

// The draft's file, once the dialog answered; the text to show as an error, if any.
std::optional<std::string> take_draft_browse_answer(BuildArea& area, ShowModel& show);
// The shot's new file, once the dialog answered, committed as an edit of that shot.
std::optional<std::string> take_shot_browse_answer(BuildArea& area, ShowModel& show);
// Adds the draft to the show when it turned complete since the last frame; not while its words
// are being typed (`typing`), which would take the field from under the operator's keys.
void settle_draft_readiness(BuildArea& area, ShowModel& show, bool typing = false);

}  // namespace app

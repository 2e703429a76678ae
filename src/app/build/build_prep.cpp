#include "app/build/build_prep.h"

#include "app/build/draft_browse.h"
#include "app/build/draft_readiness.h"

#include <fmt/format.h>

namespace app {
namespace {

// The dialog's answer when it came: the chosen file, or none for a cancel; a failure as text.
std::optional<korvane::Result<std::optional<std::filesystem::path>>> answer_of(std::shared_ptr<FolderPick>& pick) {
    if (!pick) return std::nullopt;
    auto answer = pick->answers->try_recv();
    if (answer) pick.reset();
    return answer;
}

}  // namespace

std::optional<std::string> take_draft_browse_answer(BuildArea& area, ShowModel& show) {
    auto answer = answer_of(area.draft_browse);
    if (!answer) return std::nullopt;
    if (!*answer) return fmt::format("Can't open the file dialog: {}.", answer->error());
    // Cancelled, or the draft went while the dialog was open: nothing changes.
    if (!**answer || !show.shot_draft()) return std::nullopt;
    auto shot = show.shot_draft()->shot;
    const auto taken = take_browsed_file(shot, ***answer);
    show.update_draft_shot(std::move(shot));
    if (!taken) return taken.error();
    return std::nullopt;
}

std::optional<std::string> take_shot_browse_answer(BuildArea& area, ShowModel& show) {
    auto answer = answer_of(area.shot_browse);
    if (!answer) return std::nullopt;
    const auto id = std::exchange(area.shot_browse_for, std::nullopt);
    if (!*answer) return fmt::format("Can't open the file dialog: {}.", answer->error());
    if (!**answer || !id) return std::nullopt;
    const auto at = show.find_shot(*id);
    if (!at) return std::nullopt;  // the shot went while the dialog was open
    auto edited = show.layers[at->first].shots[at->second];
    if (auto taken = take_browsed_file(edited, ***answer); !taken) return taken.error();
    show.update_shot(at->first, at->second, edited);
    show.commit_shot_edit(edited);
    return std::nullopt;
}

void settle_draft_readiness(BuildArea& area, ShowModel& show, bool typing) {
    // One that stays complete after a failed add is not added again every frame.
    if (!show.shot_draft() || typing) {
        area.draft_ready = false;
        return;
    }
    const bool ready = draft_ready_on_its_own(show.shot_draft()->shot);
    if (draft_turns_ready(area.draft_ready, ready)) {
        show.commit_draft_shot();
        area.draft_ready = show.shot_draft().has_value();
    } else {
        area.draft_ready = ready;
    }
}

}  // namespace app

#pragma once
// The Pre-show window's body: the month calendar with the day panel beside it, or the show
// list; and the context menu of a listed show. Each only notes requests.
#include "app/desk_hooks/main_windows_state.h"
#include "app/show/preshow_items.h"
#include "app/main_windows/preshow_requests.h"
#include "show_format/show_calendar.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace app {

struct PreshowBodyInputs {
    const std::vector<show_format::PreshowItem>& items;
    const RecordedTime& recorded;  // when each listed show was last saved, by index
    show_format::LocalDay today;
};

// The header row (month navigation or "Shows", and the view switch) and the body of the mode.
void preshow_body(MainWindows& w, const PreshowBodyInputs& in, PreshowRequests& asked);

// The context menu of the listed show `index`, opened by a right click on the item just drawn
// (labelled `label`): "Edit…", "🗺 Structure", "Open this show".
void show_entry_menu(const std::string& label, std::size_t index, PreshowRequests& asked);

}  // namespace app

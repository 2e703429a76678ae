#pragma once
// A row's auto-advance settings: where the next shot goes, looping, and, for a row that
// advances by groups, how long each group stays up. Changes go into the row requests.
#include "app/build/rows_requests.h"
#include "show_records/live/layers.h"

#include <cstddef>
#include <optional>
#include <utility>

namespace app::ui {

void auto_advance_row(std::size_t row, const Layer& layer, bool by_groups, RowsPanelRequests& requests);

}  // namespace app::ui

namespace app {

// Where the row's automatic advance sends the next shot: the selectable pair "› Preview" and
// "› Program". A click on either, also the one already chosen, puts (row, that target) in `chosen`.
void auto_advance_target_chooser(show::AutoAdvanceTarget target, std::size_t row,
                                 std::optional<std::pair<std::size_t, show::AutoAdvanceTarget>>& chosen);

}  // namespace app

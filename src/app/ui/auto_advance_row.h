#pragma once
// A row's auto-advance settings: where the next shot goes, looping, and, for a row that
// advances by groups, how long each group stays up. Changes go into the row requests.
#include "app/build/rows_requests.h"
#include "app/show/layers.h"

#include <cstddef>

namespace app::ui {

void auto_advance_row(std::size_t row, const Layer& layer, bool by_groups, RowsPanelRequests& requests);

}  // namespace app::ui

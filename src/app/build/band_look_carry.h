#pragma once
// A name band's change of look passed on to the other name bands outlined with it ("Their
// bands"): each look field the edit changed goes to them all, the fields it left alone keep each
// band's own value, and the words are never copied.
#include "app/ui/edit_commits.h"
#include "app/show/show_model.h"

#include <cstddef>
#include <vector>

namespace app {

// The look fields of `edit` whose before and after differ, written into `peer`; whether any did.
bool take_band_look(Shot& peer, const ShotEditPair& edit);

// Carries the edit to every other band of the multi-selection: a band on Program goes through the
// on-air routing only, any other is stored in its row first. Answers how many bands changed.
std::size_t carry_band_look(ShowModel& model, const std::vector<ShotId>& multi_selection, const ShotEditPair& edit);

}  // namespace app

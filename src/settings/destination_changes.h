#pragma once
// The changes to the destinations and their stream keys' settings that Going Live asks of
// whoever holds the settings, made there. None of them writes the file: the holder saves after
// each as the desk's call for it says.
#include "settings/app_settings.h"

#include <vector>

namespace settings {

// The destination of its id replaced by this one (as edited in its panel); nothing when there
// is none.
void keep_destination(AppSettings& settings, show::Destination destination);
// The last show's choice keeps only destinations there still are.
void forget_gone_last_destinations(AppSettings& settings);
// The destination gone, and with it any removal of its keys still to be tried.
void drop_destination(AppSettings& settings, const korvane::Uuid& id);
// The destination's keys to be removed again later (once: a second note is no second removal).
void note_destination_removal(AppSettings& settings, const korvane::Uuid& id);
// Removals still to be tried of destinations that are gone: nothing is left to remove. Answers
// whether there were any.
bool forget_removals_of_gone_destinations(AppSettings& settings);

}  // namespace settings

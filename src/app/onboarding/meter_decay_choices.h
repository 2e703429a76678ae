#pragma once
// The "Decay rate" drop-down's entries: how fast every meter bar falls back.
#include "settings/meter_decay.h"

namespace app {

// "Fast", "Medium" and "Slow", the stored one marked. Answers true when another was picked and
// is now in `decay`: the caller saves the settings at once.
bool meter_decay_choices(settings::MeterDecay& decay);

}  // namespace app

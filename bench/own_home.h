#pragma once
// Every benchmark runs in a home of its own: HOME and the XDG folders point into a temporary
// folder from before the first benchmark until the program ends, so nothing a benchmark writes
// (settings, the recovery snapshot, logs, the feeds' rings) lands in the user's own folders.
// Included once by each benchmark program.
#include "support/temp_dir.h"

namespace bench_support {
inline const test_support::IsolatedHome own_home;
}

#pragma once
// The locks that make one OBS connection's jobs take turns where OBS itself would let two of
// them trip over each other. They belong to the connection, not the process: a job abandoned
// with its runtime (an App closed, a connection dropped) may never give its turn back, and that
// must not stall the jobs of the next connection.
#include "base/async_mutex.h"

namespace obsws {
class Client;
}

namespace obs {

struct ConnectionLocks {
    // Held while an input or item is looked for and made, so two jobs never make the same one
    // (shared with the session set-up and the portrait scenes).
    korvane::AsyncMutex input_creation{korvane::lasting_lock_executor()};
    // Held across one read-then-set of an input's monitoring type.
    korvane::AsyncMutex monitor_type{korvane::lasting_lock_executor()};
    // Held while a device-list probe, whose names are fixed, is made, read and removed.
    korvane::AsyncMutex probe{korvane::lasting_lock_executor()};
};

ConnectionLocks& connection_locks(const obsws::Client& client);

}  // namespace obs

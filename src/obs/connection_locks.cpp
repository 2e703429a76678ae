#include "obs/connection_locks.h"

#include "obsws/client.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace obs {

ConnectionLocks& connection_locks(const obsws::Client& client) {
    static auto* mutex = new std::mutex;  // never destroyed, like the locks
    // Never destroyed: a waiter whose runtime is already gone may still be queued on them. A few
    // hundred bytes per connection made.
    static auto* locks = new std::unordered_map<std::uint64_t, ConnectionLocks*>;
    std::lock_guard lock(*mutex);
    auto& slot = (*locks)[client.serial()];
    if (!slot) slot = new ConnectionLocks;
    return *slot;
}

}  // namespace obs

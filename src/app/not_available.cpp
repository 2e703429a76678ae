/*
 * Keeps one process-wide set of names already reported, so a repeated name is dropped silently and
 * returns false.
 */
#include "app/not_available.h"

#include "diagnostics/log.h"

#include <fmt/format.h>

#include <mutex>
#include <set>

namespace app {

std::string not_available_text(std::string_view what) { return fmt::format("{} is not available in this build yet", what); }

bool note_not_available(std::string_view what) {
    static std::mutex lock;
    static std::set<std::string, std::less<>> said;
    {
        std::lock_guard guard(lock);
        if (!said.emplace(what).second) return false;
    }
    // Logged after the lock is released, so other callers needn't wait.
    diagnostics::log(not_available_text(what));
    return true;
}

}  // namespace app

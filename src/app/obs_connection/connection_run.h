#pragma once
// What the App does only at its first connection to OBS in a run, and what a connection learns
// of the shots an earlier run left live on Program.
#include <cstddef>
#include <string>
#include <vector>

namespace app {

struct ConnectionRun {
    bool orphan_check_done = false;
    bool start_screen_checked = false;
    bool sound_slot_checked = false;
    std::vector<std::string> residual_shots;  // leftover shots still live on Program
};

// " ⚠ {} leftover shot{} still {} live on Program — see Monitors menu."; empty for none.
std::string leftover_shots_text(std::size_t count);

// Whether the inputs no shot of the show uses are removed at the first connection.
struct OrphanCheck {
    bool restarted_after_crash = false;
    bool snapshot_present = false;
    bool snapshot_needs_choice = false;
    bool launched_fresh = false;
    std::size_t residual_shots = 0;
};
bool removes_orphans(const OrphanCheck& check);

}  // namespace app

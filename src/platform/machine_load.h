#pragma once
// How busy this computer is: the whole machine's processor and memory use over 200 ms and, when
// asked, each application's share of it; and the busiest background applications over the last
// samples, for the Preflight window's Machine menu.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

using AppShare = std::pair<std::string, float>;  // display name, percent of all processors

struct MachineLoad {
    std::optional<std::vector<AppShare>> top_apps;  // only when asked for
    float browsers_cpu = 0;                         // the web browsers together, only when asked for
    std::uint64_t processes = 0;
    float cpu_pct = 0;
    float mem_pct = 0;
    std::uint64_t memory_used_mib = 0, memory_total_mib = 0;  // as memory_use gives them
};

// One process as /proc/PID/stat gives it: its parent, its name and its processor time in ticks.
struct ProcessTicks {
    std::uint32_t pid = 0;
    std::uint32_t parent = 0;
    std::string name;
    std::uint64_t ticks = 0;
};
std::optional<ProcessTicks> process_ticks_from(std::uint32_t pid, std::string_view stat_text);
// Busy and total ticks of all processors from /proc/stat's first line.
std::optional<std::pair<std::uint64_t, std::uint64_t>> cpu_ticks_from(std::string_view proc_stat_text);

bool is_browser_name(std::string_view name);
// Each application's share over the ticks between two readings of the processes (`all_ticks`:
// the ticks of all processors together in that time). Korvane itself (`own_pid`), OBS and
// everything they started are left out; browsers are summed into `browsers_cpu` instead.
void share_by_app(const std::vector<ProcessTicks>& before, const std::vector<ProcessTicks>& after,
                  std::uint64_t all_ticks, std::uint32_t own_pid, MachineLoad& load);

// Blocks for 200 ms: run it on a thread of its own.
MachineLoad machine_load(bool by_app);

struct BusyAppSample {
    std::vector<AppShare> apps;
    float browsers = 0;
};
struct BusyApps {
    std::vector<AppShare> apps;  // at most three, busiest first
    bool browsers_left_out = false;
};
// None until 5 samples are in; else the three busiest applications by average.
std::optional<BusyApps> busy_apps(const std::deque<BusyAppSample>& samples);

}  // namespace platform

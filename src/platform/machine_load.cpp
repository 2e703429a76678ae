/*
 * Measures the machine's load as the difference between two readings of /proc taken 200 ms apart.
 * The parsers turn its text into tick counts, share_by_app credits the ticks to program names by
 * following each process's ancestors, and machine_load gathers the results. busy_apps works apart
 * from that, on samples its caller has collected. Text that can't be parsed gives nullopt or
 * leaves a figure at zero instead of raising an error.
 */
#include "platform/machine_load.h"

#include "platform/files.h"
#include "platform/platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cctype>
#include <filesystem>
#include <map>
#include <thread>
#include <unordered_map>

namespace platform {

namespace {

// The fields are views into `text` and last only as long as the string behind it. A run of blanks
// separates like a single one: "cpu  12 3" gives three fields.
std::vector<std::string_view> split_spaces(std::string_view text) {
    std::vector<std::string_view> fields;
    while (!text.empty()) {
        const auto start = text.find_first_not_of(" \t\n");
        if (start == std::string_view::npos) break;
        text.remove_prefix(start);
        const auto end = text.find_first_of(" \t\n");
        fields.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end);
    }
    return fields;
}

// Accepts the text only when all of it is a number: "123" passes, while "self", "12a" and an empty
// text give nullopt. This is how process folders are told from the other entries of /proc.
template <class T>
std::optional<T> number_of(std::string_view text) {
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::vector<ProcessTicks> read_all_process_ticks() {
    std::vector<ProcessTicks> all;
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        auto pid = number_of<std::uint32_t>(it->path().filename().string());
        if (!pid) continue;
        auto text = files::read(it->path() / "stat");
        // A process can end between the listing and this read; it is then skipped.
        if (!text) continue;
        if (auto ticks = process_ticks_from(*pid, *text)) all.push_back(std::move(*ticks));
    }
    return all;
}

// The files a sample reads, held open by the sampling thread so that a sample costs a read of
// each (and a listing of /proc), not an open, a size and a close besides. One not held (it could
// not be opened) is read as before.
class HeldProcFiles {
public:
    HeldProcFiles()
        : stat_(::open("/proc/stat", O_RDONLY | O_CLOEXEC)), meminfo_(::open("/proc/meminfo", O_RDONLY | O_CLOEXEC)),
          proc_(::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~HeldProcFiles() {
        for (int fd : {stat_, meminfo_, proc_})
            if (fd >= 0) ::close(fd);
    }
    HeldProcFiles(const HeldProcFiles&) = delete;
    HeldProcFiles& operator=(const HeldProcFiles&) = delete;

    // /proc/stat's beginning, where the processors' line is.
    std::string stat() { return start_of(stat_, "/proc/stat"); }
    std::string meminfo() { return start_of(meminfo_, "/proc/meminfo"); }

    // The processes of /proc's listing, read in large gulps (nothing of each process is read).
    std::size_t processes() {
        // The descriptor still stands at the end of the previous listing, so without the rewind a
        // second call would count nothing.
        if (proc_ < 0 || ::lseek(proc_, 0, SEEK_SET) != 0) return count_processes();
        std::size_t count = 0;
        for (;;) {
            const auto got = ::getdents64(proc_, listing_.data(), listing_.size());
            if (got < 0) return count_processes();
            if (got == 0) return count;
            for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
                const auto* entry = reinterpret_cast<const dirent64*>(listing_.data() + at);
                // Entries differ in length, and d_reclen is the distance to the next one. `entry`
                // still points at the current one when its name is checked below.
                at += entry->d_reclen;
                if (number_of<std::uint32_t>(entry->d_name)) ++count;
            }
        }
    }

private:
    // The kernel writes these files afresh for a read from their start.
    std::string start_of(int fd, const char* path) {
        if (fd < 0) return files::read(path).value_or("");
        // pread leaves the file position alone, so each call reads from the start without a seek.
        // At most 8192 bytes come back; the rest of a longer file is left out.
        const auto got = ::pread(fd, text_.data(), text_.size(), 0);
        if (got < 0) return files::read(path).value_or("");
        return std::string(text_.data(), static_cast<std::size_t>(got));
    }

    int stat_, meminfo_, proc_;
    std::array<char, 8192> text_{};             // both files' first lines fit
    std::vector<char> listing_ = std::vector<char>(256 * 1024);  // some 8000 processes a gulp
};

// A total of 0 gives 0 percent instead of a division by zero; 4096 of 16384 MiB gives 25.
float memory_percent(const MemoryUse& memory) {
    return memory.total_mib == 0 ? 0.0f : static_cast<float>(memory.used_mib) * 100.0f / static_cast<float>(memory.total_mib);
}

}  // namespace

std::optional<ProcessTicks> process_ticks_from(std::uint32_t pid, std::string_view stat_text) {
    // "PID (name) state ppid …": the name may hold spaces and parentheses, so it ends at the last ')'.
    const auto open = stat_text.find('(');
    const auto close = stat_text.rfind(')');
    // In "7 (a (b)) S 1 …" the first '(' and the last ')' enclose the name "a (b)", and the fields
    // after it begin at S.
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::nullopt;
    const auto rest = split_spaces(stat_text.substr(close + 1));
    // After the name: state(0) ppid(1) … utime(11) stime(12).
    if (rest.size() < 13) return std::nullopt;
    auto parent = number_of<std::uint32_t>(rest[1]);
    auto user = number_of<std::uint64_t>(rest[11]);
    auto system = number_of<std::uint64_t>(rest[12]);
    if (!parent || !user || !system) return std::nullopt;
    return ProcessTicks{pid, *parent, std::string(stat_text.substr(open + 1, close - open - 1)), *user + *system};
}

// For "cpu 100 0 50 800 50 0 0 0" the total is 1000 and the idle part 850, so the result is {150,
// 1000}. Fewer than four counts, or one that isn't a number, give nullopt.
std::optional<std::pair<std::uint64_t, std::uint64_t>> cpu_ticks_from(std::string_view proc_stat_text) {
    const auto fields = split_spaces(proc_stat_text.substr(0, proc_stat_text.find('\n')));
    if (fields.size() < 5 || fields[0] != "cpu") return std::nullopt;
    std::uint64_t total = 0, idle = 0;
    for (std::size_t i = 1; i < fields.size() && i <= 8; ++i) {  // user … steal; guest time is in user already
        auto value = number_of<std::uint64_t>(fields[i]);
        if (!value) return std::nullopt;
        total += *value;
        if (i == 4 || i == 5) idle += *value;  // idle, iowait
    }
    return std::pair{total - idle, total};
}

// The whole name has to match, whatever its case: "Firefox" is a browser here, "firefox-bin" is
// not.
bool is_browser_name(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Debian names its Firefox "firefox-esr".
    static constexpr std::string_view browsers[] = {"arc",      "brave",         "opera",         "chrome",
                                                    "safari",   "msedge",        "firefox",       "vivaldi",
                                                    "chromium", "google chrome", "brave browser", "microsoft edge",
                                                    "firefox-esr"};
    return std::find(std::begin(browsers), std::end(browsers), lower) != std::end(browsers);
}

void share_by_app(const std::vector<ProcessTicks>& before, const std::vector<ProcessTicks>& after,
                  std::uint64_t all_ticks, std::uint32_t own_pid, MachineLoad& load) {
    std::unordered_map<std::uint32_t, const ProcessTicks*> now;
    // The index points into `after`, which has to stay unchanged while it is used.
    for (const auto& p : after) now[p.pid] = &p;
    // True when the process or one of up to 31 ancestors is what `is` looks for.
    auto in_family = [&](const ProcessTicks& p, auto is) {
        const ProcessTicks* at = &p;
        // The step limit ends the walk even if the parent links form a loop. A parent that is
        // missing from the second reading ends it too.
        for (int step = 0; at && step < 32; ++step) {
            if (is(*at)) return true;
            auto parent = now.find(at->parent);
            at = parent == now.end() || parent->second == at ? nullptr : parent->second;
        }
        return false;
    };
    // Korvane, OBS and whatever they started are left out.
    auto left_out = [&](const ProcessTicks& p) {
        return in_family(p, [&](const ProcessTicks& q) { return q.pid == own_pid || is_obs_process_name(q.name); });
    };
    // A browser's helpers ("Web Content", "Isolated Web Co") count as the browser.
    auto browser = [&](const ProcessTicks& p) {
        return in_family(p, [](const ProcessTicks& q) { return is_browser_name(q.name); });
    };
    std::map<std::string, float> shares;
    float browsers = 0;
    for (const auto& earlier : before) {
        auto later = now.find(earlier.pid);
        // Only a process found in both readings counts. The names are compared because a pid can
        // pass to another program in between, whose ticks mustn't be set against the old one's.
        if (later == now.end() || later->second->name != earlier.name || earlier.name.empty()) continue;
        if (left_out(*later->second)) continue;
        // The ticks are unsigned, so a count lower than the earlier one would wrap round to a huge
        // share; it is taken as no use.
        const std::uint64_t used = later->second->ticks >= earlier.ticks ? later->second->ticks - earlier.ticks : 0;
        // The share is of all processors together: 50 ticks out of 200 are 25 percent, and one
        // fully busy processor of eight is 12.5.
        const float share = all_ticks == 0 ? 0.0f : static_cast<float>(used) * 100.0f / static_cast<float>(all_ticks);
        if (browser(*later->second)) browsers += share;
        else shares[earlier.name] += share;
    }
    // Processes of the same name have been added up, so three with 2 percent each are one entry of
    // 6. The entries are in order of name, not of share.
    load.top_apps = std::vector<AppShare>(shares.begin(), shares.end());
    load.browsers_cpu = browsers;
    // Counts the whole second reading, including the processes left out of the shares.
    load.processes = after.size();
}

MachineLoad machine_load(bool by_app) {
    // Each sampling thread keeps its own for as long as it samples.
    thread_local HeldProcFiles held;
    MachineLoad load;
    const auto first = cpu_ticks_from(held.stat());
    std::vector<ProcessTicks> before;
    // Both readings take the processors' line first and the processes after it, so the two spans
    // that are compared are about equally long.
    if (by_app) before = read_all_process_ticks();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto second = cpu_ticks_from(held.stat());
    std::uint64_t all_ticks = 0;
    // If a reading failed or no tick has passed, all_ticks and cpu_pct stay 0, and share_by_app
    // then gives each application 0 as well.
    if (first && second && second->second > first->second) {
        all_ticks = second->second - first->second;
        load.cpu_pct = static_cast<float>(second->first - first->first) * 100.0f / static_cast<float>(all_ticks);
    }
    const auto memory = memory_use_from(held.meminfo());
    load.mem_pct = memory_percent(memory);
    load.memory_used_mib = memory.used_mib;
    load.memory_total_mib = memory.total_mib;
    // Here the processes are only counted, and top_apps stays nullopt, which tells "not asked for"
    // from an empty list.
    if (!by_app) {
        load.processes = held.processes();
        return load;
    }
    share_by_app(before, read_all_process_ticks(), all_ticks, static_cast<std::uint32_t>(::getpid()), load);
    return load;
}

std::optional<BusyApps> busy_apps(const std::deque<BusyAppSample>& samples) {
    if (samples.size() < 5) return std::nullopt;
    std::map<std::string, float> sums;
    float browsers = 0;
    for (const auto& sample : samples) {
        for (const auto& [name, share] : sample.apps) sums[name] += share;
        browsers += sample.browsers;
    }
    const auto count = static_cast<float>(samples.size());
    BusyApps busy;
    // The sum is divided by the number of all samples, not of those that hold the name: 30 percent
    // in one sample of five averages 6.
    for (const auto& [name, sum] : sums) busy.apps.emplace_back(name, sum / count);
    std::stable_sort(busy.apps.begin(), busy.apps.end(), [](const AppShare& a, const AppShare& b) {
        // Equal averages are ordered by name, so a tie comes out the same way each time.
        if (a.second != b.second) return a.second > b.second;
        return a.first < b.first;
    });
    if (busy.apps.size() > 3) busy.apps.resize(3);
    // Browsers are mentioned only when they average at least 1 percent together.
    busy.browsers_left_out = browsers / count >= 1.0f;
    return busy;
}

}  // namespace platform

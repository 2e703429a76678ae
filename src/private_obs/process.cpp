#include "private_obs/process.h"

#include "platform/files.h"
#include "platform/session_bus.h"
#include "private_obs/desktop.h"
#include "private_obs/discovery.h"
#include "private_obs/folders.h"
#include "private_obs/installed.h"
#include "private_obs/obs_log.h"
#include "private_obs/obs_log_file.h"
#include "private_obs/watchdog.h"
#include "private_obs/websocket_config.h"
#include "process/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <mutex>
#include <thread>

namespace private_obs {

std::atomic<bool> show_obs_clicked{false};

namespace {

std::mutex last_exit_mutex;
std::optional<ObsExitStatus> last_exit_status;
// The latest launched OBS while it runs, and since when it has had a connection.
struct LaunchedObs {
    pid_t pid = 0;
    std::optional<std::chrono::steady_clock::time_point> connected_at;
    bool ended_by_korvane = false;
};
std::optional<LaunchedObs> launched_obs;

// The name the kernel gives a process (its comm): the program's file name, cut to 15 bytes.
std::string process_name_of(const fs::path& program) { return program.filename().string().substr(0, 15); }

struct ProcStat {
    std::string name;
    char state = '?';
};

std::optional<ProcStat> read_stat(const fs::path& proc_dir) {
    auto text = files::read(proc_dir / "stat");
    if (!text) return std::nullopt;
    size_t open = text->find('(');
    size_t close = text->rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open || close + 2 >= text->size())
        return std::nullopt;
    return ProcStat{text->substr(open + 1, close - open - 1), (*text)[close + 2]};
}

}  // namespace

std::vector<std::string> launch_arguments() {
    return {"--multi", "--disable-updater", "--disable-missing-files-check",
            "--profile", profile_name, "--collection", profile_name};
}

namespace {
// The launch lock's holds in this process, numbered, and the one held now (0: none). While it is
// held no OBS of ours starts but through this process's launch, which notes the OBS it started:
// a whole look through the processes made during the hold, that found none, holds until it ends.
std::atomic<std::uint64_t> lock_holds{0};
std::atomic<std::uint64_t> held_lock{0};
std::atomic<std::uint64_t> looked_in_hold{0};
}  // namespace

LaunchLock::~LaunchLock() {
    if (generation_ != 0) {
        auto held = generation_;
        held_lock.compare_exchange_strong(held, 0);
    }
    if (fd_ >= 0) ::close(fd_);  // closing the file releases the lock
}

korvane::Result<LaunchLock> LaunchLock::acquire() {
    auto home = obs_home();
    if (!home) return korvane::fail(no_data_folder_text());
    if (!files::make_private_dirs(*home)) return korvane::fail("Couldn't make " + home->string() + ": " + error_text(errno));
    fs::path file = *home / ".korvane-launch.lock";
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return korvane::fail("Couldn't open " + file.string() + ": " + error_text(errno));
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        int err = errno;
        ::close(fd);
        return korvane::fail("Couldn't lock " + file.string() + ": " + error_text(err));
    }
    const auto generation = ++lock_holds;
    held_lock.store(generation);
    return LaunchLock(fd, generation);
}

bool environment_has_marker(std::string_view block, const fs::path& home) {
    std::string wanted = std::string(marker_variable) + "=" + home.string();
    while (!block.empty()) {
        size_t end = block.find('\0');
        if (block.substr(0, end) == wanted) return true;
        if (end == std::string_view::npos) break;
        block.remove_prefix(end + 1);
    }
    return false;
}

namespace {

// The last process found (or started) as Korvane's OBS: looked at before the whole process list,
// so a running OBS costs a few reads instead of one for every process of the machine.
std::atomic<pid_t> last_found{0};
// When the whole list last showed no OBS of ours, for `running_pid_glance`.
std::atomic<std::int64_t> last_empty_scan_ns{0};

enum class Look { Known, Everything };

std::optional<pid_t> find_running(Look look) {
    auto home = obs_home();
    auto record = read_installed();
    if (!home || !record) return std::nullopt;
    auto program = executable_for(*record);
    if (!program) return std::nullopt;
    std::string name = process_name_of(*program);
    auto is_ours = [&](const fs::path& dir) {
        auto stat = read_stat(dir);
        if (!stat || stat->name != name || stat->state == 'Z' || stat->state == 'X') return false;
        auto environment = files::read(dir / "environ");
        return environment && environment_has_marker(*environment, *home);
    };
    if (pid_t known = last_found.load(); known > 0 && known != ::getpid() &&
                                         is_ours(fs::path("/proc") / std::to_string(known)))
        return known;
    if (look == Look::Known) return std::nullopt;
    const auto hold = held_lock.load();
    const pid_t own = ::getpid();
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        std::string id = it->path().filename().string();
        pid_t pid = 0;
        auto [p, err] = std::from_chars(id.data(), id.data() + id.size(), pid);
        if (err != std::errc{} || p != id.data() + id.size() || pid == own) continue;
        if (!is_ours(it->path())) continue;
        last_found.store(pid);
        return pid;
    }
    last_empty_scan_ns.store(std::chrono::steady_clock::now().time_since_epoch().count());
    if (hold != 0) looked_in_hold.store(hold);
    return std::nullopt;
}

// Whether a whole look during the launch lock's present hold found none of ours running.
bool none_running_in_this_hold() {
    const auto hold = held_lock.load();
    return hold != 0 && looked_in_hold.load() == hold;
}

}  // namespace

std::optional<pid_t> running_pid() { return find_running(Look::Everything); }

std::optional<pid_t> running_pid_glance() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto scanned = std::chrono::steady_clock::duration(last_empty_scan_ns.load());
    const bool scanned_lately = scanned.count() != 0 && now - scanned < std::chrono::seconds(3);
    return find_running(scanned_lately ? Look::Known : Look::Everything);
}

std::optional<ObsExitStatus> last_exit() {
    std::lock_guard lock(last_exit_mutex);
    return last_exit_status;
}

std::optional<NotedQuit> noted_quit() {
    auto note = quit_note_path();
    auto text = note ? files::read(*note) : std::nullopt;
    if (!text) return std::nullopt;
    const auto end = text->find('\n');
    if (end == std::string::npos || end == 0) return std::nullopt;
    const std::string how = text->substr(end + 1, text->find('\n', end + 1) - end - 1);
    if (how != "forced" && how != "finished") return std::nullopt;
    return NotedQuit{text->substr(0, end), how == "forced"};
}

void note_connected(pid_t pid) {
    std::lock_guard lock(last_exit_mutex);
    if (launched_obs && launched_obs->pid == pid && !launched_obs->connected_at)
        launched_obs->connected_at = std::chrono::steady_clock::now();
}

std::pair<bool, pid_t> obs_running_info() {
    auto pid = running_pid();
    return {pid.has_value(), pid.value_or(0)};
}

// OBS names its log by the second its run starts in, and writes over a log of that name: a run
// started in the same second as the last (a relaunch right after a crash at start-up) would take
// away that run's log, and with it the crash the next check reads and the log the operator is
// pointed to. Such a launch waits for the clock's next second.
namespace {
void wait_for_a_log_name_of_its_own() {
    const auto logs = logs_dir();
    const auto newest = logs ? newest_log(*logs) : std::nullopt;
    if (!newest) return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (newest->filename().string() == log_name_at(std::chrono::system_clock::now()) &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}
}  // namespace

korvane::Result<pid_t> launch(std::uint16_t port) {
    auto record = read_installed();
    auto program = record ? executable_for(*record) : std::nullopt;
    std::error_code ec;
    if (!program || !fs::is_regular_file(*program, ec)) return korvane::fail("Korvane's OBS isn't installed.");
    // The connection looked through every process under the lock just before: the OBS found or
    // started last is enough to look at again.
    if (auto running = find_running(none_running_in_this_hold() ? Look::Known : Look::Everything))
        return korvane::fail("Korvane's OBS is running already (process " + std::to_string(*running) + ").");
    auto data = data_dir();
    auto home = obs_home();
    auto config = config_home();
    if (!data || !home || !config) return korvane::fail(no_data_folder_text());
    if (!files::make_private_dirs(*config)) return korvane::fail("Couldn't start OBS: " + error_text(errno));

    // Only the latest launch's output is kept; the file is the user's alone.
    int log_fd = ::open(console_log_path()->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (log_fd < 0) return korvane::fail("Couldn't start OBS: " + error_text(errno));
    int out_fd = ::fcntl(log_fd, F_DUPFD_CLOEXEC, 0);
    if (out_fd < 0) {
        int err = errno;
        ::close(log_fd);
        return korvane::fail("Couldn't start OBS: " + error_text(err));
    }

    wait_for_a_log_name_of_its_own();
    process::SpawnOptions options;
    options.argv.push_back(program->string());
    for (auto& argument : launch_arguments()) options.argv.push_back(argument);
    options.working_dir = program->has_parent_path() ? program->parent_path() : fs::path("/");
    options.env["XDG_CONFIG_HOME"] = config->string();
    options.env["KORVANE_HIDE_MAIN_WINDOW"] = "1";
    options.env[marker_variable] = home->string();
    if (auto ndi = ndi_runtime_dir()) options.env["NDI_RUNTIME_DIR_V6"] = ndi->string();
    // Without a session bus OBS would start one of its own, which outlives it.
    options.env.merge(session_bus::child_environment());
    options.stdin_null = true;
    options.stdout_fd = out_fd;
    options.stderr_fd = log_fd;
    auto pid = process::spawn(options);
    ::close(out_fd);
    ::close(log_fd);
    if (!pid) return korvane::fail("Couldn't start OBS: " + pid.error());

    log("started, process " + std::to_string(*pid) + ", port " + std::to_string(port));
    // A quit noted for an earlier run says nothing of this one, even before it writes its log.
    if (auto note = quit_note_path()) {
        std::error_code ec;
        fs::remove(*note, ec);
    }
    {
        std::lock_guard lock(last_exit_mutex);
        last_exit_status.reset();
        launched_obs = LaunchedObs{.pid = *pid};
    }
    last_found.store(*pid);
    std::thread([child = *pid] {
        int status = 0;
        pid_t done;
        while ((done = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
        }
        if (done != child) return;
        ObsExitStatus exit{.pid = child};
        if (WIFSIGNALED(status)) exit.signal = WTERMSIG(status);
        if (WIFEXITED(status)) exit.exit_code = WEXITSTATUS(status);
        auto ended = std::chrono::steady_clock::now();
        auto logs = logs_dir();
        if (auto log = logs ? newest_log(*logs) : std::nullopt) exit.log_name = log->filename().string();
        std::lock_guard lock(last_exit_mutex);
        if (launched_obs && launched_obs->pid == child) {
            if (launched_obs->connected_at) exit.connected_for = ended - *launched_obs->connected_at;
            exit.ended_by_korvane = launched_obs->ended_by_korvane;
            launched_obs.reset();
        }
        last_exit_status = exit;
    }).detach();
    show_obs_clicked.store(false, std::memory_order_relaxed);
    start_hide_watchdog(*pid, port);
    return *pid;
}

void quit() {
    auto pid = running_pid();
    if (!pid) return;
    log("asked to quit with Korvane, process " + std::to_string(*pid));
    if (!open_desktop()->request_close(*pid)) ::kill(*pid, SIGINT);
}

namespace {

// Korvane is about to end `pid` by force: when it is the OBS this process launched, its end is
// no crash.
void note_ended_by_korvane(pid_t pid) {
    std::lock_guard lock(last_exit_mutex);
    if (launched_obs && launched_obs->pid == pid) launched_obs->ended_by_korvane = true;
}

// Notes how the quit Korvane asked of `pid` ended, for the crash check of later runs. The OBS this
// process launched is waited for until its reaper knows its end: one that died of a signal
// Korvane didn't send crashed on its way out, and that stays a crash. Of an OBS started elsewhere,
// or one whose reaper stays silent, only its log can tell: a quit it didn't finish is no clean end.
void note_quit(pid_t pid, bool forced) {
    bool reaped = false;
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);;) {
        {
            std::lock_guard lock(last_exit_mutex);
            if (last_exit_status && last_exit_status->pid == pid) {
                const auto signal = last_exit_status->signal;
                if (!forced && signal && *signal != SIGINT) return;
                reaped = true;
                break;
            }
            if (!launched_obs || launched_obs->pid != pid) break;
        }
        if (std::chrono::steady_clock::now() >= until) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    auto note = quit_note_path();
    auto logs = logs_dir();
    auto newest = logs ? newest_log(*logs) : std::nullopt;
    if (!note || !newest) return;
    if (!forced && !reaped && !log_ended_in_order(*newest)) {
        log("process " + std::to_string(pid) + " ended without finishing its quit: not noted as a clean end");
        return;
    }
    const std::string text = newest->filename().string() + "\n" + (forced ? "forced" : "finished") + "\n";
    if (auto written = files::replace(*note, text); !written)
        log("couldn't note the quit for the next start: " + written.error());
}

// Whether `pid` is gone (or only a zombie) before `limit` has passed.
bool ended_within(pid_t pid, std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        auto stat = read_stat(fs::path("/proc") / std::to_string(pid));
        if (!stat || stat->state == 'Z' || stat->state == 'X') return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace

bool quit_and_wait(const QuitWaits& waits) {
    auto pid = running_pid();
    if (!pid) return true;
    log("asked to quit with Korvane, process " + std::to_string(*pid));
    if (!open_desktop()->request_close(*pid)) ::kill(*pid, SIGINT);
    if (ended_within(*pid, waits.close)) {
        note_quit(*pid, false);
        return true;
    }
    bool forced = false;
    struct Step {
        int signal;
        std::chrono::milliseconds wait;
        const char* name;
    };
    for (auto step : {Step{SIGINT, waits.interrupt, "SIGINT"}, Step{SIGTERM, waits.terminate, "SIGTERM"},
                      Step{SIGKILL, waits.kill, "SIGKILL"}}) {
        log("process " + std::to_string(*pid) + " is still running; sending it " + step.name);
        // SIGINT still lets OBS shut down in order; the firmer two end it where it stands.
        if (step.signal != SIGINT) {
            note_ended_by_korvane(*pid);
            forced = true;
        }
        ::kill(*pid, step.signal);
        // A stopped process acts on nothing but SIGKILL until it runs again.
        ::kill(*pid, SIGCONT);
        if (ended_within(*pid, step.wait)) {
            note_quit(*pid, forced);
            return true;
        }
    }
    log("process " + std::to_string(*pid) + " didn't end");
    return false;
}

bool quit_unless_live(const LiveOutputsQuestion& ask, const QuitWaits& waits) {
    auto pid = running_pid();
    if (!pid) return true;
    auto access = strict_connection_settings();
    auto live = access ? ask(access->port, access->password)
                       : korvane::Result<std::vector<std::string>>(korvane::fail(access.error()));
    std::string process = "process " + std::to_string(*pid);
    if (!live) {
        log(process + " keeps running: Korvane isn't connected and couldn't ask it what it sends out (" + live.error() +
            ")");
        return false;
    }
    if (!live->empty()) {
        std::string names;
        for (const auto& name : *live) names += (names.empty() ? "" : ", ") + name;
        log(process + " keeps running: its outputs are live (" + names + ")");
        return false;
    }
    return quit_and_wait(waits);
}

void start_housekeeping() {}

}  // namespace private_obs

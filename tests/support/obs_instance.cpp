#include "support/build_paths.h"
#include "support/obs_instance.h"

#include "private_obs/desktop.h"
#include "process/child_process.h"
#include "support/temp_dir.h"

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace test_support {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Every OBS of this program that is running or may be, for the report after each test.
std::mutex instances_mutex;
std::vector<ObsInstance*> instances;

}  // namespace

int free_loopback_port() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    int port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

bool port_answers(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

bool listening_on(int port) {
    std::ifstream table("/proc/net/tcp");
    std::string line;
    char wanted[16];
    std::snprintf(wanted, sizeof wanted, ":%04X", port);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        if (state == "0A" && local.size() > 5 && local.substr(local.size() - 5) == wanted) return true;
    }
    return false;
}

namespace {

// What one try at starting Xvfb came to: its display, or what it said on the way out.
struct XvfbStart {
    pid_t pid = -1;
    std::string display;
    std::string words;
};

XvfbStart try_start_xvfb() {
    // Xvfb picks a free display itself and writes its number to the descriptor we pass. What it
    // says goes to a file of its own, to be told when it never comes up.
    char log_path[] = "/tmp/korvane-xvfb-XXXXXX";
    int log_fd = ::mkstemp(log_path);
    if (log_fd < 0) throw std::runtime_error("no file for Xvfb's output");
    ::unlink(log_path);
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) {
        ::close(log_fd);
        throw std::runtime_error("pipe failed");
    }
    auto pid = process::spawn({.argv = {"/usr/bin/Xvfb", "-displayfd", std::to_string(pipe_fds[1]),
                                        "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset"},
                               .parent_death_signal = SIGKILL,
                               .pass_fd = pipe_fds[1],
                               .stdout_fd = log_fd,
                               .stderr_fd = log_fd});
    ::close(pipe_fds[1]);
    XvfbStart start;
    if (!pid) {
        ::close(pipe_fds[0]);
        ::close(log_fd);
        start.words = pid.error();
        return start;
    }
    std::string number;
    pollfd p{pipe_fds[0], POLLIN, 0};
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline && ::poll(&p, 1, 200) >= 0) {
        char c;
        if (p.revents & (POLLIN | POLLHUP)) {
            if (::read(pipe_fds[0], &c, 1) != 1 || c == '\n') break;
            number.push_back(c);
        }
    }
    ::close(pipe_fds[0]);
    if (number.empty()) {
        auto status = process::stop(*pid, SIGTERM, 2s);
        std::ifstream said("/proc/self/fd/" + std::to_string(log_fd));
        start.words.assign(std::istreambuf_iterator<char>(said), std::istreambuf_iterator<char>());
        if (status && WIFEXITED(*status))
            start.words += "(exit status " + std::to_string(WEXITSTATUS(*status)) + ")";
        else if (status && WIFSIGNALED(*status))
            start.words += "(ended by signal " + std::to_string(WTERMSIG(*status)) + ")";
        else
            start.words += "(no display after 20 s)";
    } else {
        start.pid = *pid;
        start.display = ":" + number;
    }
    ::close(log_fd);
    return start;
}

}  // namespace

Xvfb::Xvfb() {
    // On a loaded machine a server now and then gives up at start (two servers taking the same
    // display, a socket not yet free): another try gets another display.
    constexpr int tries = 3;
    std::string words;
    for (int attempt = 1; attempt <= tries; ++attempt) {
        auto start = try_start_xvfb();
        if (start.pid > 0) {
            pid_ = start.pid;
            display_ = start.display;
            return;
        }
        words = std::move(start.words);
        std::this_thread::sleep_for(std::chrono::milliseconds(100 * attempt));
    }
    throw std::runtime_error("Xvfb did not report its display after " + std::to_string(tries) +
                             " tries; it said:\n" + words);
}

Xvfb::~Xvfb() {
    if (pid_ > 0) process::stop(pid_, SIGTERM, 5s);
}

void Xvfb::kill_now() {
    if (pid_ > 0) process::stop(pid_, SIGKILL, 5s);
    pid_ = -1;
}

void ObsInstance::write_config(const fs::path& config_home, int port, const std::string& password) {
    fs::create_directories(config_home / "obs-studio");
    std::ofstream ini(config_home / "obs-studio" / "global.ini");
    // LastVersion and FirstRun keep OBS 29 from stopping at its first-start dialogs. No spacing
    // helpers, as in Korvane's own OBS: OBS's graphics thread draws them from the sources list's
    // selection while its UI thread changes that list, which now and then damages OBS's memory
    // when scene items change fast. (PreviewEnabled=false alone doesn't keep the preview from
    // drawing: OBS turns it on again in Preview/Program mode.)
    ini << "[General]\nLastVersion=486604800\nFirstRun=true\nEnableAutoUpdates=false\n"
           "ConfirmOnExit=false\n\n"
           "[BasicWindow]\nSysTrayEnabled=false\nPreviewEnabled=false\nSpacingHelpersEnabled=false\n\n"
           "[OBSWebSocket]\nFirstLoad=false\nServerEnabled=true\nServerPort="
        << port << "\nAlertsEnabled=false\nAuthRequired=true\nServerPassword=" << password << "\n\n"
           "[Basic]\nProfile=Untitled\nProfileDir=Untitled\nSceneCollection=Untitled\nSceneCollectionFile=Untitled\n";
    // OBS's own first profile, but drawn 10 times a second instead of 30: the software renderer
    // draws every frame of every test's OBS, and those frames are most of the processor time the
    // tests take. Nothing the tests ask of OBS depends on its frame rate.
    write_file(config_home / "obs-studio" / "basic" / "profiles" / "Untitled" / "basic.ini",
               "[General]\nName=Untitled\n\n"
               "[Video]\nBaseCX=1920\nBaseCY=1080\nOutputCX=1280\nOutputCY=720\nFPSType=0\nFPSCommon=10\n");
}

ObsInstance& ObsInstance::shared() {
    static ObsInstance instance;
    return instance;
}

ObsInstance& ObsInstance::shared_with_companion() {
    static ObsInstance instance(ObsOptions{.companion_plugin = fs::path(test_support::companion_build_path()), .env = {}});
    return instance;
}

void ObsInstance::install_companion(const fs::path& config_home, const fs::path& plugin) {
    // OBS's Linux per-user layout: plugins/<module>/bin/64bit/<module>.so plus data/.
    fs::path module = config_home / "obs-studio" / "plugins" / "korvane-companion";
    fs::create_directories(module / "bin" / "64bit");
    fs::create_directories(module / "data");
    fs::copy_file(plugin, module / "bin" / "64bit" / "korvane-companion.so", fs::copy_options::overwrite_existing);
}

// An OBS that ended before it was asked to is what a failing test needs explained.
bool ObsInstance::reported_if_ended() {
    if (pid_ <= 0) return true;
    auto status = process::wait_for(pid_, 0ms);
    if (!status) return false;
    report_end(*status, "by itself");
    pid_ = -1;
    return true;
}

void ObsInstance::stop() {
    if (reported_if_ended()) return;
    if (ask_to_quit(); auto quit = process::wait_for(pid_, 30s)) {
        // Asked to quit, OBS ends with code 0; anything else is a fault of its exit to explain.
        if (!WIFEXITED(*quit) || WEXITSTATUS(*quit) != 0) report_end(*quit, "as it quit");
    } else {
        std::fprintf(stderr, "OBS (pid %d) did not quit within 30 s and was killed; its threads were at:\n%s\n",
                     static_cast<int>(pid_), stacks_of_running().c_str());
        process::stop(pid_, SIGKILL, 5s);
    }
    pid_ = -1;
}

void ObsInstance::report_those_that_ended() {
    std::lock_guard lock(instances_mutex);
    for (auto* instance : instances) instance->reported_if_ended();
}

void ObsInstance::ask_to_quit() const {
    if (!private_obs::open_desktop(display())->request_close(pid_)) ::kill(pid_, SIGINT);
}

namespace {

// What gdb says of OBS's stacks (its own chatter, threads it found and mappings it couldn't open,
// left out), or why it couldn't say.
std::string gdb_stacks(const fs::path& into, std::vector<std::string> argv) {
    std::error_code error;
    if (!fs::exists("/usr/bin/gdb", error)) return "gdb is not installed to read them\n";
    argv.insert(argv.begin(), {"/usr/bin/gdb", "-batch", "-nx"});
    const int stack_fd = ::open(into.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    auto gdb = process::spawn({.argv = argv, .stdin_null = true, .stdout_fd = stack_fd, .stderr_fd = stack_fd});
    if (stack_fd >= 0) ::close(stack_fd);
    if (!gdb || !process::wait_for(*gdb, 120s)) {
        if (gdb) process::stop(*gdb, SIGKILL, 1s);
        return "gdb could not read them\n";
    }
    std::ifstream file(into, std::ios::binary);
    std::string said;
    for (std::string line; std::getline(file, line);)
        if (line.starts_with('#') || line.starts_with("Thread ") || line.starts_with("Program terminated") ||
            line.starts_with("[Current thread"))
            said += line + '\n';
    return said;
}

}  // namespace

// The report reads from what matters most to what matters least, so a cut log keeps the first:
// the crashed thread, OBS's last words, its log, then every thread.
void ObsInstance::report_end(int status, const char* when) const {
    // OBS never sends itself SIGKILL: that is a test killing it on purpose.
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return;
    const std::string how = WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                                : "exit code " + std::to_string(WEXITSTATUS(status));
    std::fprintf(stderr, "=== OBS (pid %d) ended %s with %s\n", static_cast<int>(pid_), when, how.c_str());
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(home_->path() / "obs-studio" / "crashes", error)) {
        std::ifstream file(entry.path(), std::ios::binary);
        std::fprintf(stderr, "OBS's crash report %s:\n%s\n", entry.path().filename().c_str(),
                     std::string(std::istreambuf_iterator<char>(file), {}).c_str());
    }
    const auto core = core_file();
    if (core)
        std::fprintf(stderr, "Where OBS stopped (gdb, from its core file %s):\n%s", core->c_str(),
                     gdb_stacks(home_->path() / "obs-stack.txt", {"-ex", "bt 30", "/usr/bin/obs", core->string()}).c_str());
    std::ifstream output(output_path(), std::ios::binary);
    const std::string printed(std::istreambuf_iterator<char>(output), {});
    std::fprintf(stderr, "What OBS printed last:\n%s\n", last_lines(printed, 20).c_str());
    std::fprintf(stderr, "OBS's log ends:\n%s\n", last_lines(log_text(), 40).c_str());
    if (core)
        std::fprintf(stderr, "Every thread of OBS:\n%s",
                     gdb_stacks(home_->path() / "obs-stack.txt", {"-ex", "thread apply all bt 40", "/usr/bin/obs", core->string()})
                         .c_str());
    std::fprintf(stderr, "=== end of what OBS (pid %d) left\n", static_cast<int>(pid_));
}

// OBS on Linux writes no crash report of its own: where the machine leaves core files in the
// dying program's folder, its working folder holds one.
std::optional<fs::path> ObsInstance::core_file() const {
    if (obs_folder_.empty()) return std::nullopt;
    std::error_code error;
    for (auto core : {obs_folder_ / "core", obs_folder_ / ("core." + std::to_string(pid_))})
        if (fs::exists(core, error)) return core;
    return std::nullopt;
}

std::string ObsInstance::stacks_of_running() const {
    return gdb_stacks(home_->path() / "obs-stacks.txt", {"-p", std::to_string(pid_), "-ex", "thread apply all bt 30"});
}

std::string ObsInstance::log_text() const {
    fs::path folder = home_->path() / "obs-studio" / "logs";
    std::error_code error;
    fs::path newest;
    fs::file_time_type newest_time{};
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        auto time = entry.last_write_time(error);
        if (!error && (newest.empty() || time > newest_time)) newest = entry.path(), newest_time = time;
    }
    if (newest.empty()) return {};
    std::ifstream file(newest, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

namespace {

// OBS writes the collection file whole and renames it into place, so a read sees one save.
nlohmann::json saved_collection(const fs::path& config_home) {
    std::ifstream file(config_home / "obs-studio" / "basic" / "scenes" / "Untitled.json", std::ios::binary);
    if (!file) return nlohmann::json::object();
    auto parsed = nlohmann::json::parse(file, nullptr, false);
    return parsed.is_object() ? parsed : nlohmann::json::object();
}

}  // namespace

bool ObsInstance::saved_has_source(const std::string& name) const {
    const auto collection = saved_collection(home_->path());
    for (const auto& source : collection.value("sources", nlohmann::json::array()))
        if (source.value("name", "") == name) return true;
    return false;
}

const fs::path& ObsInstance::config_home() const { return home_->path(); }

fs::path ObsInstance::output_path() const { return home_->path() / "obs-output.txt"; }

ObsInstance::ObsInstance() : ObsInstance(ObsOptions{}) {}

ObsInstance::ObsInstance(const ObsOptions& options)
    : home_(std::make_unique<TempDir>()), xvfb_(std::make_unique<Xvfb>()) {
    port_ = free_loopback_port();
    password_ = "korvane-test-" + std::to_string(::getpid());
    write_config(home_->path(), port_, password_);
    if (options.companion_plugin) install_companion(home_->path(), *options.companion_plugin);
    env_ = {{"DISPLAY", xvfb_->display()},
            {"XDG_CONFIG_HOME", home_->path().string()},
            {"LIBGL_ALWAYS_SOFTWARE", "1"},
            {"QT_QPA_PLATFORM", "xcb"}};
    for (const auto& [name, value] : options.env) env_[name] = value;
    launch();
    std::lock_guard lock(instances_mutex);
    instances.push_back(this);
}

void ObsInstance::restart() {
    stop();
    launch();
}

void ObsInstance::launch() {
    // What OBS prints goes to a file of its home: an abort's own words (a failed assertion, an
    // uncaught exception) never reach OBS's log, and are what an OBS that ended needs explained.
    const bool shown = std::getenv("KORVANE_TEST_OBS_OUTPUT") != nullptr;
    const int output_fd = shown ? -1 : ::open(output_path().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    // prlimit lifts the core file limit and then becomes OBS itself (same process id), so an
    // OBS that crashes leaves a core file to read.
    std::vector<std::string> argv = {"/usr/bin/obs", "--multi", "--disable-updater", "--disable-shutdown-check",
                                     "--disable-missing-files-check"};
    std::error_code error;
    if (fs::exists("/usr/bin/prlimit", error))
        argv.insert(argv.begin(), {"/usr/bin/prlimit", "--core=unlimited", "--"});
    auto pid = process::spawn({.argv = argv,
                               .env = env_,
                               .working_dir = home_->path(),
                               .parent_death_signal = SIGKILL,
                               .quiet = !shown && output_fd < 0,
                               .stdout_fd = output_fd,
                               .stderr_fd = output_fd});
    if (output_fd >= 0) ::close(output_fd);
    if (!pid) throw std::runtime_error("obs did not start: " + pid.error());
    pid_ = *pid;
    auto deadline = std::chrono::steady_clock::now() + 90s;
    while (!port_answers(port_)) {
        if (!process::is_running(pid_)) throw std::runtime_error("obs ended before its WebSocket answered");
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("obs-websocket did not answer within 90 seconds");
        std::this_thread::sleep_for(100ms);
    }
    obs_folder_ = fs::read_symlink("/proc/" + std::to_string(pid_) + "/cwd", error);
}

ObsInstance::~ObsInstance() {
    {
        std::lock_guard lock(instances_mutex);
        std::erase(instances, this);
    }
    stop();
    xvfb_.reset();
}

}  // namespace test_support

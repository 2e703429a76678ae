// A real OBS with a throw-away configuration: a run ended by SIGSEGV is a crash, a run ended in
// order (asked to close, as Korvane quits its OBS) is not.
#include "obs_crash/obs_crash.h"
#include "private_obs/desktop.h"
#include "process/child_process.h"
#include "support/obs_instance.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <set>
#include <thread>

using namespace test_support;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

std::set<fs::path> files_in(const fs::path& folder) {
    std::set<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) files.insert(entry.path());
    return files;
}

// Starts OBS on the display with its own config home, waits until its log says its start-up is
// complete (its WebSocket answers before its main window is up, and a close request then is no
// quit in order), then ends it with `signal`, or with the close request to its main window that
// Korvane sends when `signal` is 0, and answers the wait status. (OBS 29 quits on SIGINT from
// inside its signal handler, and on a busy machine now and then dies there: no quit in order.)
std::optional<int> run_obs_and_end_with(const std::string& display, const fs::path& config_home, int signal) {
    const fs::path logs = config_home / "obs-studio/logs";
    const auto earlier_logs = files_in(logs);
    auto started = [&] {
        for (const auto& file : files_in(logs))
            if (!earlier_logs.contains(file) && read_file(file).find("==== Startup complete") != std::string::npos)
                return true;
        return false;
    };
    int port = free_loopback_port();
    ObsInstance::write_config(config_home, port, "crash-test");
    auto pid = process::spawn({.argv = {"/usr/bin/obs", "--multi", "--disable-updater", "--disable-shutdown-check",
                                        "--disable-missing-files-check"},
                               .env = {{"DISPLAY", display},
                                       {"XDG_CONFIG_HOME", config_home.string()},
                                       {"LIBGL_ALWAYS_SOFTWARE", "1"},
                                       {"QT_QPA_PLATFORM", "xcb"}},
                               .working_dir = config_home,
                               .parent_death_signal = SIGKILL,
                               .quiet = true});
    if (!pid) return std::nullopt;
    auto deadline = std::chrono::steady_clock::now() + 90s;
    while (!(port_answers(port) && started()) && process::is_running(*pid) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(100ms);
    if (signal != 0) return process::stop(*pid, signal, 30s);
    if (!private_obs::open_desktop(display)->request_close(*pid)) return process::stop(*pid, SIGKILL, 5s);
    if (auto status = process::wait_for(*pid, 30s)) return status;
    return process::stop(*pid, SIGKILL, 5s);
}

}  // namespace

TEST(ObsCrashLive, SegfaultIsACrashAndAnOrderlyQuitIsNot) {
    IsolatedHome home;  // the crash history goes here
    Xvfb xvfb;
    TempDir obs_home;
    fs::path logs = obs_home / "obs-studio/logs";

    auto status = run_obs_and_end_with(xvfb.display(), obs_home.path(), SIGSEGV);
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFSIGNALED(*status));
    auto crash = obs_crash::check_obs_crash(1000, logs);
    ASSERT_TRUE(crash);
    EXPECT_EQ(obs_crash::crash_notice(*crash),
              "⚠ OBS crashed — no crash report was written, so this one cannot be matched against earlier "
              "crashes. It was restarted.");
    EXPECT_TRUE(crash->obs_version.starts_with("29.")) << crash->obs_version;
    EXPECT_FALSE(crash->gpu.empty());
    EXPECT_FALSE(crash->crash_loop);
    // Told how the run ended, the check can tell this crash from others.
    auto again = obs_crash::check_obs_crash(1001, logs, {.signal = WTERMSIG(*status)});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->frames, std::vector<std::string>{"signal SIGSEGV"});
    EXPECT_EQ(obs_crash::CrashHistory::load().obs_timeline.size(), 1u);

    // OBS itself now and then dies of a signal in its own teardown on a busy machine. Such a run is
    // a crash and must be reported as one; a run that exits must not be. Of three close requests
    // at most, one must end in an exit.
    std::size_t crashes = 1;
    bool exited = false;
    for (int attempt = 0; attempt < 3 && !exited; ++attempt) {
        std::this_thread::sleep_for(1s);  // OBS names its logs by the second
        status = run_obs_and_end_with(xvfb.display(), obs_home.path(), 0);
        ASSERT_TRUE(status);
        exited = WIFEXITED(*status);
        if (exited) {
            EXPECT_FALSE(obs_crash::check_obs_crash(1002 + attempt, logs));
        } else {
            EXPECT_TRUE(obs_crash::check_obs_crash(1002 + attempt, logs, {.signal = WTERMSIG(*status)}))
                << "OBS ended by signal " << WTERMSIG(*status);
            ++crashes;
        }
        EXPECT_EQ(obs_crash::CrashHistory::load().obs_timeline.size(), crashes);
    }
    EXPECT_TRUE(exited) << "OBS never ended in order on a close request";
}

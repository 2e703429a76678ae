// One Korvane per user, with the real programs under Xvfb and Korvane's own OBS: a second start on
// the same home brings the first to the front and ends without touching OBS, the show or the log;
// the new instance the panic hook starts after a crash still takes the first's place, and a
// Korvane killed outright leaves nothing that refuses the next start.
#include "gui/korvane_window.h"
#include "korvane_with_obs.h"
#include "private_obs/process.h"
#include "process/child_process.h"
#include "support/eventually.h"
#include "support/processes_with.h"
#include "support/program_run.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

using namespace test_support;
using namespace std::chrono_literals;

namespace {

constexpr const char* korvane_connected = "Connected to OBS — Studio Mode enabled.";
constexpr const char* korvane_session_start = "--- session start: korvane v";

// The Korvane processes of this test's home, by their log folder.
std::map<pid_t, std::string> korvanes(const KorvaneWithObs& k) {
    std::map<pid_t, std::string> found;
    for (auto& [pid, command] : processes_with("KORVANE_LOG_DIR=" + k.logs.string()))
        if (command.find(built_program("Korvane")) == 0) found[pid] = command;
    return found;
}

// The log of every start of this home, the part rotated away at a start included.
std::string whole_log(const KorvaneWithObs& k) {
    const auto rotated = k.logs / "app.log.1";
    return (std::filesystem::exists(rotated) ? read_file(rotated) : std::string()) + k.log();
}

bool logged(const KorvaneWithObs& k, const std::string& line, std::size_t times, std::chrono::seconds limit) {
    return eventually([&] { return KorvaneWithObs::count(whole_log(k), line) >= times; }, limit);
}

// Whether a Korvane could take this home's lock now. A killed process lets go of its files only
// once its last thread has ended, which can be well after its main thread is a zombie.
bool lock_free(const KorvaneWithObs& k) {
    const auto file = k.home.path() / ".local/share/korvane/korvane.lock";
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

}  // namespace

TEST(OneKorvanePerUser, ASecondStartHandsOverACrashedOneIsTakenOverAndAKilledOneRefusesNothing) {
    KorvaneWithObs k;
    // The panic hook's instance is no child of the test's: it goes by its home's log folder.
    struct Sweep {
        const KorvaneWithObs& k;
        ~Sweep() {
            for (const auto& [pid, command] : korvanes(k)) ::kill(pid, SIGKILL);
        }
    } sweep{k};
    k.start();
    ASSERT_FALSE(gui_test::wait_for_window(gui_test::untitled_title, k.xvfb.display()).empty());
    ASSERT_TRUE(logged(k, korvane_connected, 1, 150s)) << whole_log(k);
    const auto obs_pid = private_obs::running_pid();
    ASSERT_TRUE(obs_pid);
    const auto recovery = k.home.path() / ".local/share/korvane/recovery.json";
    const bool had_recovery = std::filesystem::exists(recovery);

    // The second start, as a desktop's launcher makes it: the same user, home and display.
    auto second = run_program({built_program("Korvane")},
                              {{"DISPLAY", k.xvfb.display()},
                               {"KORVANE_LOG_DIR", k.logs.string()},
                               {"KORVANE_UPDATE_MANIFEST", ""},
                               {"LIBGL_ALWAYS_SOFTWARE", "1"}},
                              60s);
    EXPECT_EQ(second.exit_code, 0) << second.err;
    EXPECT_NE(second.err.find("Korvane is running already for this user (process " + std::to_string(*k.korvane) +
                              "): its window was brought to the front."),
              std::string::npos)
        << second.err;
    EXPECT_TRUE(k.wait_for_line("window: another start of Korvane brought this window to the front", 1, 10s))
        << whole_log(k);
    EXPECT_TRUE(process::is_running(*k.korvane)) << "the first Korvane must keep running";
    EXPECT_EQ(KorvaneWithObs::count(whole_log(k), korvane_session_start), 1u) << "the second start wrote to the log:\n" << whole_log(k);
    EXPECT_EQ(KorvaneWithObs::count(whole_log(k), korvane_connected), 1u) << whole_log(k);
    EXPECT_EQ(private_obs::running_pid(), obs_pid) << "the second start touched OBS";
    EXPECT_EQ(std::filesystem::exists(recovery), had_recovery);

    // A crash: the panic hook starts a new instance, which takes the lock once the crashed one
    // has let go, opens its window and connects to the OBS still running.
    ::kill(*k.korvane, SIGSEGV);
    ASSERT_TRUE(process::wait_for(*k.korvane, 30s)) << "the crashed Korvane never ended";
    k.korvane.reset();
    ASSERT_TRUE(logged(k, korvane_session_start, 2, 30s)) << "the panic hook's new instance never started:\n" << whole_log(k);
    ASSERT_TRUE(logged(k, korvane_connected, 2, 150s)) << whole_log(k);
    auto running = korvanes(k);
    ASSERT_EQ(running.size(), 1u);
    const pid_t recovered = running.begin()->first;
    EXPECT_NE(running.begin()->second.find("--recovered-from-crash"), std::string::npos) << running.begin()->second;

    // Killed outright: the next start is not refused.
    ::kill(recovered, SIGKILL);
    EXPECT_TRUE(eventually([&] { return lock_free(k); }, 10s)) << "the killed Korvane's lock stayed";
    k.start();
    ASSERT_TRUE(logged(k, korvane_session_start, 3, 30s)) << "the start after a kill was refused:\n" << whole_log(k);
    EXPECT_TRUE(logged(k, korvane_connected, 3, 150s)) << whole_log(k);
    EXPECT_TRUE(process::is_running(*k.korvane));
}

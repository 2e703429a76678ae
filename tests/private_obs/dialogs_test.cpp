// OBS's own dialogs on a real X server (Xvfb): while Korvane's OBS runs out of sight its messages
// are hidden as they appear and their titles kept for the status line, its other windows (a
// projector) and other programs' windows stay, nothing is hidden while OBS is to be seen, and
// Show OBS brings a hidden message back.
#include "private_obs/desktop.h"
#include "private_obs/hiding_again.h"
#include "private_obs/watchdog.h"
#include "process/process_end.h"
#include "support/eventually.h"
#include "support/obs_instance.h"
#include "support/temp_dir.h"
#include "support/x11_windows.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Looks until `done` or a bound of rounds, as the watcher does while OBS runs.
std::vector<std::string> watch(private_obs::Desktop& desktop, bool hiding, const std::function<bool()>& done) {
    std::vector<std::string> hidden;
    int rounds = 0;
    private_obs::keep_dialogs_hidden(
        ::getpid(), desktop, [&] { return !done() && ++rounds <= 500; }, [hiding] { return hiding; }, 5ms, {},
        [&](const std::string& title) { hidden.push_back(title); });
    return hidden;
}

}  // namespace

TEST(ObsDialogs, AreKeptOutOfSightWithTheirTitlesWhileItsOtherWindowsStay) {
    test_support::Xvfb xvfb;
    test_support::ScopedEnv display("DISPLAY", xvfb.display());
    auto desktop = private_obs::open_desktop();
    ASSERT_TRUE(desktop->sees_windows());
    const int self = ::getpid();
    test_support::OwnWindow projector(xvfb.display(), self, "Windowed Projector (Preview)", false);
    test_support::OwnWindow message(xvfb.display(), self, "Failed to connect — server", true);
    test_support::OwnWindow elsewhere(xvfb.display(), self + 1, "Another program's question", true);
    ASSERT_TRUE(message.viewable());

    const auto hidden = watch(*desktop, true, [&] { return !message.viewable(); });
    EXPECT_EQ(hidden, std::vector<std::string>{"Failed to connect — server"});
    EXPECT_FALSE(message.viewable());
    EXPECT_TRUE(projector.viewable()) << "a projector is OBS's window to show";
    EXPECT_TRUE(elsewhere.viewable()) << "another program's window";

    // While OBS is to be seen (Show OBS, a source's properties asked for) its dialogs stay.
    test_support::OwnWindow properties(xvfb.display(), self, "Properties for 'Camera'", true);
    int looks = 0;
    EXPECT_TRUE(watch(*desktop, false, [&] { return ++looks > 5; }).empty());
    EXPECT_TRUE(properties.viewable());

    // Show OBS brings back what was hidden.
    EXPECT_TRUE(desktop->show_windows(self));
    EXPECT_TRUE(message.viewable());
}

// A dialog that comes up while the watch runs is hidden as it is mapped: it comes up after the
// watch's looks at its start (about 0.75 s of rounds in), and the watch ends (after about 2 s of
// rounds) before it would look again of its own accord.
TEST(ObsDialogs, OneThatComesUpDuringTheWatchIsHiddenAsItAppears) {
    test_support::Xvfb xvfb;
    test_support::ScopedEnv display("DISPLAY", xvfb.display());
    auto desktop = private_obs::open_desktop();
    const int self = ::getpid();
    std::unique_ptr<test_support::OwnWindow> message;
    int rounds = 0;
    std::vector<std::string> hidden;
    private_obs::keep_dialogs_hidden(
        self, *desktop,
        [&] {
            if (++rounds == 150)
                message = std::make_unique<test_support::OwnWindow>(xvfb.display(), self, "Output error", true);
            return !(message && !message->viewable()) && rounds < 400;
        },
        [] { return true; }, 5ms, {}, [&](const std::string& title) { hidden.push_back(title); });
    EXPECT_EQ(hidden, std::vector<std::string>{"Output error"});
    ASSERT_TRUE(message);
    EXPECT_FALSE(message->viewable());
}

// The watch of a running OBS sleeps with no bound on its waits, as Korvane runs it: it wakes when
// Korvane puts OBS out of sight again (and hides the dialog that was let show meanwhile, though
// no window was mapped since) and when OBS ends (and stops).
TEST(ObsDialogs, TheSleepingWatchWakesWhenHidingBeginsAgainAndWhenOBSEnds) {
    test_support::Xvfb xvfb;
    test_support::ScopedEnv display("DISPLAY", xvfb.display());
    auto desktop = private_obs::open_desktop();
    ASSERT_TRUE(desktop->sees_windows());
    const pid_t obs = ::fork();
    ASSERT_GE(obs, 0);
    if (obs == 0) {
        ::pause();
        ::_exit(0);
    }
    const process::ProcessEnd obs_end(obs);
    if (obs_end.ready_fd() < 0) {
        ::kill(obs, SIGKILL);
        GTEST_SKIP() << "no pidfd here: the watch looks at OBS on a clock";
    }
    const private_obs::HidingAgain again;
    std::atomic<bool> hiding{false}, stop{false}, ended{false};
    std::atomic<int> rounds{0};
    test_support::OwnWindow properties(xvfb.display(), obs, "Properties for 'Camera'", true);
    std::thread watch([&] {
        const int wakes[] = {obs_end.ready_fd(), again.ready_fd()};
        private_obs::keep_dialogs_hidden(
            obs, *desktop, [&] { return !stop && !obs_end.ended(); },
            [&] {
                again.take();
                ++rounds;
                return hiding.load();
            },
            std::nullopt, wakes, [](const std::string&) {});
        ended = true;
    });
    // Its first looks (as it begins, and once it is told of maps), then it sleeps.
    EXPECT_TRUE(test_support::eventually([&] { return rounds >= 2; }, 10s));
    EXPECT_TRUE(properties.viewable()) << "a dialog let show was hidden";

    hiding = true;
    private_obs::HidingAgain::tell_all();
    EXPECT_TRUE(test_support::eventually([&] { return !properties.viewable(); }, 10s))
        << "the dialog stayed up after OBS was put out of sight again";

    ::kill(obs, SIGKILL);
    EXPECT_TRUE(test_support::eventually([&] { return ended.load(); }, 10s)) << "the watch outlived OBS";

    // A watch that did not wake is woken by a window's map, to end.
    stop = true;
    test_support::OwnWindow wake(xvfb.display(), ::getpid(), "wake", false);
    watch.join();
    int status = 0;
    ::waitpid(obs, &status, 0);
}

// OBS can outlive the X server the watcher looks at (a session's end, or a test's display gone
// while a hung OBS lives on): the watcher stops, and Korvane carries on.
TEST(ObsDialogs, TheWatcherStopsWhenItsXServerEndsAndKorvaneCarriesOn) {
    std::optional<test_support::Xvfb> xvfb(std::in_place);
    test_support::ScopedEnv display("DISPLAY", xvfb->display());
    auto desktop = private_obs::open_desktop();
    ASSERT_TRUE(desktop->sees_windows());
    EXPECT_TRUE(watch(*desktop, true, [] { return false; }).empty());
    xvfb.reset();
    EXPECT_TRUE(watch(*desktop, true, [] { return false; }).empty());
    EXPECT_FALSE(desktop->sees_windows());
    EXPECT_FALSE(desktop->show_windows(::getpid()));
    desktop.reset();
    SUCCEED() << "still running after the server ended";
}

// What the watcher hid waits for the status line, oldest first, and is taken once.
TEST(ObsDialogs, TheirTitlesAreTakenOnceInOrder) {
    private_obs::take_hidden_dialogs();
    private_obs::note_hidden_dialog("Failed to connect");
    private_obs::note_hidden_dialog("");
    EXPECT_EQ(private_obs::take_hidden_dialogs(), (std::vector<std::string>{"Failed to connect", ""}));
    EXPECT_TRUE(private_obs::take_hidden_dialogs().empty());
}

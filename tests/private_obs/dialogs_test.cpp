// OBS's own dialogs on a real X server (Xvfb): while Korvane's OBS runs out of sight its messages
// are hidden as they appear and their titles kept for the status line, its other windows (a
// projector) and other programs' windows stay, nothing is hidden while OBS is to be seen, and
// Show OBS brings a hidden message back.
#include "private_obs/desktop.h"
#include "private_obs/watchdog.h"
#include "support/obs_instance.h"
#include "support/temp_dir.h"
#include "support/x11_windows.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <optional>

using namespace std::chrono_literals;

namespace {

// Looks until `done` or a bound of rounds, as the watcher does while OBS runs.
std::vector<std::string> watch(private_obs::Desktop& desktop, bool hiding, const std::function<bool()>& done) {
    std::vector<std::string> hidden;
    int rounds = 0;
    private_obs::keep_dialogs_hidden(
        ::getpid(), desktop, [&] { return !done() && ++rounds <= 500; }, [hiding] { return hiding; }, 5ms,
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

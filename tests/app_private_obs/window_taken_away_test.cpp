// Korvane itself under Xvfb with its private OBS: the Teleprompter's window destroyed from outside
// (as a window manager may) is closed as a closed window is, and Korvane goes on: its window
// keeps drawing, the Teleprompter opens again from the Monitors menu. Xlib's own error handler
// would have ended Korvane at the first request on the vanished window, leaving its OBS running.
#include "support/build_paths.h"
#include "gui/korvane_window.h"
#include "korvane_with_obs.h"
#include "process/child_process.h"
#include "settings/app_settings.h"
#include "support/eventually.h"
#include "support/obs_instance.h"
#include "support/temp_dir.h"
#include "support/x11_windows.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>

using namespace test_support;
using namespace std::chrono_literals;
using gui_test::run;

namespace {

const WidgetQuery teleprompter = widget_in("📢 Teleprompter", "Popup");

struct KorvaneWithTeleprompter : KorvaneWithObs {
    // The Teleprompter's window id once Monitors › Teleprompter has opened it; empty when it never did.
    std::string open_teleprompter() {
        std::string id;
        eventually(
            [&] {
                if (monitors_menu_shows(teleprompter) && window.click(teleprompter))
                    eventually([&] { return !(id = window_id("Teleprompter")).empty(); }, 10s);
                return !id.empty();
            },
            90s);
        return id;
    }
    // Korvane's log and the crash reports its panic hook wrote.
    std::string log_and_crashes() const {
        std::string text = log();
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(logs, ec))
            if (entry.path().filename().string().starts_with("crash-")) text += "\n" + read_file(entry.path());
        return text;
    }
    std::string window_id(const std::string& title) {
        std::smatch id;
        const auto info = run({"xwininfo", "-name", title}, xvfb.display());
        if (!std::regex_search(info, id, std::regex(R"(Window id: (0x[0-9a-f]+))"))) return {};
        return id[1];
    }
};

}  // namespace

TEST(WindowTakenAway, ADestroyedTeleprompterWindowClosesAndKorvaneGoesOn) {
    KorvaneWithTeleprompter k;
    // Local network access granted before, so no Preflight window opens over the menu; the
    // Teleprompter opens clear of the main window's menu bar.
    const auto settings_path = settings::AppSettings::path();
    ASSERT_TRUE(settings_path);
    write_file(*settings_path, R"({"local_network_asked": true,
        "window_geometry": {"teleprompter": {"pos": [860.0, 100.0], "size": [400.0, 500.0]}}})");
    k.start();
    ASSERT_FALSE(gui_test::wait_for_window(gui_test::untitled_title, k.xvfb.display()).empty());
    ASSERT_TRUE(k.wait_for_line("Connected to OBS — Studio Mode enabled.", 1, 150s)) << k.log();
    run({"xdotool", "search", "--name", "^Untitled show", "windowfocus"}, k.xvfb.display());

    // Three times, the window taken away at another moment of a frame each time.
    std::string previous;
    for (std::size_t round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        const auto window = k.open_teleprompter();
        ASSERT_FALSE(window.empty()) << k.log_and_crashes();
        EXPECT_NE(window, previous) << "a window of its own each time the menu opens it";
        std::this_thread::sleep_for(std::chrono::milliseconds(150 * round));  // a later moment of a frame
        ASSERT_TRUE(destroy_window(k.xvfb.display(), window));
        // The next requests on it fail and are logged; Korvane lives on and closes the
        // Teleprompter as its close button does, so the menu opens it again.
        ASSERT_TRUE(k.wait_for_line("on " + window + "; carrying on", 1, 30s)) << k.log();
        ASSERT_TRUE(process::is_running(*k.korvane)) << "Korvane ended: " << k.log_and_crashes();
        ASSERT_EQ(k.log().find("PANIC"), std::string::npos) << k.log_and_crashes();
        EXPECT_EQ(k.window_id("Teleprompter"), "");
        previous = window;
    }
    EXPECT_FALSE(k.open_teleprompter().empty()) << k.log();
    EXPECT_TRUE(process::is_running(*k.korvane));
    EXPECT_EQ(k.log().find("PANIC"), std::string::npos) << k.log_and_crashes();
    EXPECT_FALSE(gui_test::wait_for_window(gui_test::untitled_title, k.xvfb.display()).empty());
}

#pragma once
// Korvane itself under Xvfb in a home of the test's own, connecting by itself to its private OBS
// as soon as its window is up; its log read back, and its window driven at the places it drew its
// widgets. The private OBS quits with the fixture.
#include "gui/korvane_window.h"
#include "support/build_paths.h"
#include "private_obs/process.h"
#include "process/child_process.h"
#include "support/obs_instance.h"
#include "support/private_obs_profile.h"
#include "support/real_window.h"
#include "support/temp_dir.h"

#include <signal.h>

#include <map>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A widget by its label in a window whose name holds `window`.
inline test_support::WidgetQuery widget_in(std::string label, std::string window) {
    test_support::WidgetQuery query;
    query.label = std::move(label);
    query.window = std::move(window);
    return query;
}

struct KorvaneWithObs {
    IsolatedHome home;
    test_support::PrivateObsAtTenFrames ten_frames;
    Xvfb xvfb;
    ScopedEnv display{"DISPLAY", xvfb.display()};
    std::filesystem::path logs = home.path() / "logs";
    test_support::RealWindow window{xvfb.display(), home.path() / "drawn-items.tsv"};
    std::optional<pid_t> korvane;

    ~KorvaneWithObs() {
        if (korvane) process::stop(*korvane, SIGKILL, 5s);
        if (auto pid = private_obs::running_pid()) {
            private_obs::quit();
            for (int i = 0; i < 100 && private_obs::running_pid(); ++i) std::this_thread::sleep_for(100ms);
            if (auto left = private_obs::running_pid()) ::kill(*left, SIGKILL);
        }
    }

    // The start-up switch makes Korvane connect once by itself, as soon as its window is up.
    void start(const std::map<std::string, std::string>& extra_env = {}) {
        std::map<std::string, std::string> env{{"DISPLAY", xvfb.display()},
                                               {"KORVANE_LOG_DIR", logs.string()},
                                               {"KORVANE_DRAWN_ITEMS", (home.path() / "drawn-items.tsv").string()},
                                               {"KORVANE_AUDIO_EXPANDED", "1"},
                                               {"KORVANE_WINDOW_SIZE", "1280x720"},
                                               // No update check leaves the machine.
                                               {"KORVANE_UPDATE_MANIFEST", ""},
                                               {"LIBGL_ALWAYS_SOFTWARE", "1"}};
        env.insert(extra_env.begin(), extra_env.end());
        auto pid = process::spawn({.argv = {test_support::built_program("Korvane")},
                                   .env = {env.begin(), env.end()},
                                   .parent_death_signal = SIGKILL,
                                   .quiet = true});
        ASSERT_TRUE(pid) << pid.error();
        korvane = *pid;
    }

    std::string log() const { return read_file(logs / "app.log"); }

    // The Monitors menu open with `entry` drawn in it. A press on the bar in the frame a window
    // appears may open and close the menu at once: it is opened again until the entry is there.
    bool monitors_menu_shows(const test_support::WidgetQuery& entry) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (window.wait_for(entry, 0ms, false)) return true;
            if (!window.click(widget_in("Monitors", "top"))) return false;
            if (window.wait_for(entry, 5s, false)) return true;
        }
        return false;
    }

    static std::size_t count(const std::string& text, const std::string& line) {
        std::size_t n = 0;
        for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
        return n;
    }

    // Waits until the application log holds `line` at least `times` times.
    bool wait_for_line(const std::string& line, std::size_t times, std::chrono::seconds limit) const {
        auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            if (count(log(), line) >= times) return true;
            std::this_thread::sleep_for(200ms);
        }
        return false;
    }
};

}  // namespace

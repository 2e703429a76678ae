#pragma once
// The operator's road: Korvane itself in a real window under Xvfb, with its own private OBS, driven
// by the real pointer and keyboard at the places it drew its widgets. Every step names itself; a
// step that fails says which and leaves a screenshot beside the test program.
#include "private_obs/process.h"
#include "private_obs/websocket_config.h"
#include "support/eventually.h"
#include "support/obs_test_client.h"
#include "process/child_process.h"
#include "support/build_paths.h"
#include "support/obs_instance.h"
#include "support/private_obs_profile.h"
#include "support/real_window.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>

namespace road {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using test_support::WidgetQuery;

inline WidgetQuery item(std::string label, std::string window = {}) {
    WidgetQuery q;
    q.label = std::move(label);
    q.window = std::move(window);
    return q;
}
inline WidgetQuery of_kind(std::string label, std::string kind, std::string window = {}) {
    WidgetQuery q = item(std::move(label), std::move(window));
    q.kind = std::move(kind);
    return q;
}
inline WidgetQuery hovering(std::string label, std::string hover) {
    WidgetQuery q = item(std::move(label));
    q.hover = std::move(hover);
    return q;
}

class Road {
public:
    Road() : window_(xvfb_.display(), home_.path() / "drawn-items.tsv") {}
    ~Road() { stop(); }

    const fs::path& home() const { return home_.path(); }
    test_support::RealWindow& window() { return window_; }
    fs::path shows_folder() const { return home() / "Documents/Korvane Shows"; }
    std::string log() const { return test_support::read_file(home() / "logs/app.log"); }
    nlohmann::json settings() const {
        return nlohmann::json::parse(test_support::read_file(home() / ".local/share/korvane/settings.json"), nullptr,
                                     false);
    }
    // The show file the App has open, as its settings name it.
    std::optional<fs::path> open_show_file() const {
        const auto s = settings();
        if (!s.is_object() || !s.contains("last_show_path") || !s["last_show_path"].is_string()) return std::nullopt;
        return fs::path(s["last_show_path"].get<std::string>());
    }
    nlohmann::json show_on_disk() const {
        const auto file = open_show_file();
        if (!file || !fs::exists(*file)) return nullptr;
        return nlohmann::json::parse(test_support::read_file(*file), nullptr, false);
    }
    // Korvane's own OBS, looked at beside the App with a client of the test's own; connected
    // again once the last connection failed, as OBS may have ended and been started again.
    test_support::ObsTestClient& obs() {
        if (obs_ && obs_->lost()) obs_.reset();
        if (!obs_) {
            auto access = private_obs::strict_connection_settings();
            if (!access) throw std::runtime_error("Korvane's OBS has no WebSocket settings: " + access.error());
            obs_ = std::make_unique<test_support::ObsTestClient>(access->port, access->password);
        }
        return *obs_;
    }

    // Another client of the test's own, reading OBS's events of these subscriptions from now on.
    std::unique_ptr<test_support::ObsTestClient> obs_events(int subscriptions) {
        auto access = private_obs::strict_connection_settings();
        if (!access) throw std::runtime_error("Korvane's OBS has no WebSocket settings: " + access.error());
        return std::make_unique<test_support::ObsTestClient>(access->port, access->password, subscriptions);
    }

    // Drops the test's own connection to Korvane's OBS (before that OBS is ended): the next call
    // connects to the OBS running then.
    void forget_obs() { obs_.reset(); }

    // What the log took in since the Korvane running now started (all of it once it was rotated).
    std::string log_since_start() const {
        auto text = log();
        return text.size() >= log_at_start_ ? text.substr(log_at_start_) : text;
    }

    // Starts Korvane (again, after a quit) and waits for its first drawn frame.
    void start() {
        note_log_at_start();
        std::map<std::string, std::optional<std::string>> env{
            {"DISPLAY", xvfb_.display()},
            {"KORVANE_DRAWN_ITEMS", (home() / "drawn-items.tsv").string()},
            {"KORVANE_LOG_DIR", (home() / "logs").string()},
            {"KORVANE_WINDOW_SIZE", "1280x800"},
            // Nothing leaves the machine: no update check, no reachability probe, no upload test.
            {"KORVANE_UPDATE_MANIFEST", ""},
            {"KORVANE_REACH_TARGETS", ""},
            {"KORVANE_SPEED_TEST_URL", ""},
            {"LIBGL_ALWAYS_SOFTWARE", "1"}};
        for (const auto& [name, value] : extra_env_) env[name] = value;
        fs::remove(home() / "drawn-items.tsv");
        auto pid = process::spawn({.argv = {test_support::built_program("Korvane")},
                                   .env = env,
                                   .parent_death_signal = SIGKILL,
                                   .quiet = true});
        ASSERT_TRUE(pid) << pid.error();
        korvane_ = *pid;
        started_.push_back(*pid);
        ASSERT_TRUE(test_support::eventually([&] { return fs::exists(home() / "drawn-items.tsv"); }, 60s))
            << "Korvane drew no frame within a minute";
    }

    // More environment for Korvane and the OBS it starts (a sound server), from the next start on.
    void set_env(const std::string& name, std::optional<std::string> value) { extra_env_[name] = std::move(value); }

    bool running() const { return korvane_ && process::is_running(*korvane_); }
    std::optional<pid_t> korvane_pid() const { return korvane_ ? korvane_ : adopted_; }
    // Every Korvane this road started, the one running now last.
    const std::vector<pid_t>& started_korvanes() const { return started_; }
    // The Korvane that the one running now started in its place (after a crash), found by the
    // drawn-items file it was handed; not a child of the test's, so it is ended by its id alone.
    std::optional<pid_t> adopt_restarted(std::chrono::seconds limit) {
        note_log_at_start();
        const std::string wanted = "KORVANE_DRAWN_ITEMS=" + (home() / "drawn-items.tsv").string();
        const auto program = fs::weakly_canonical(test_support::built_program("Korvane"));
        std::optional<pid_t> found;
        test_support::eventually([&] {
            for (const auto& entry : fs::directory_iterator("/proc")) {
                const auto name = entry.path().filename().string();
                if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) continue;
                const auto pid = static_cast<pid_t>(std::stol(name));
                if (std::find(started_.begin(), started_.end(), pid) != started_.end()) continue;
                std::error_code error;
                if (fs::read_symlink(entry.path() / "exe", error) != program) continue;
                const auto environ = test_support::read_file(entry.path() / "environ");
                if (environ.find(wanted + '\0') == std::string::npos) continue;
                found = pid;
                return true;
            }
            return false;
        }, limit);
        if (!found) return std::nullopt;
        korvane_.reset();
        adopted_ = *found;
        started_.push_back(*found);
        return found;
    }

    // Waits for Korvane to end by itself (after the operator quit it).
    bool ended_within(std::chrono::seconds limit) {
        if (!korvane_) return true;
        if (!process::wait_for(*korvane_, limit)) return false;
        korvane_.reset();
        return true;
    }

    // A failed step: its name, what went wrong and where its screenshot is.
    std::string failed(const std::string& step, const std::string& why) {
        const fs::path shot = test_support::built_program("road-" + sanitized(step) + ".png");
        window_.screenshot(shot);
        // A step that fails only on another machine is told by what the App logged before it.
        return "step \"" + step + "\": " + why + "\n  screenshot: " + shot.string() + "\n  the App's log ends:\n" +
               test_support::last_lines(log(), 40);
    }

    void stop() {
        obs_.reset();
        if (korvane_) {
            process::stop(*korvane_, SIGKILL, 5s);
            korvane_.reset();
        }
        if (adopted_) {
            ::kill(*adopted_, SIGKILL);
            adopted_.reset();
        }
        if (private_obs::running_pid()) {
            private_obs::quit();
            for (int i = 0; i < 100 && private_obs::running_pid(); ++i) std::this_thread::sleep_for(100ms);
            if (auto left = private_obs::running_pid()) ::kill(*left, SIGKILL);
        }
    }

private:
    void note_log_at_start() { log_at_start_ = log().size(); }

    static std::string sanitized(std::string text) {
        for (char& c : text)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
        return text;
    }
    test_support::Xvfb xvfb_;
    test_support::IsolatedHome home_;
    test_support::PrivateObsAtTenFrames ten_frames_;
    test_support::RealWindow window_;
    std::optional<pid_t> korvane_;
    std::vector<pid_t> started_;
    std::optional<pid_t> adopted_;
    std::unique_ptr<test_support::ObsTestClient> obs_;
    std::map<std::string, std::optional<std::string>> extra_env_;
    std::size_t log_at_start_ = 0;
};

}  // namespace road

// A step of the road: stops the test with the step's name and a screenshot when it fails.
#define ROAD_STEP(road, name, condition, why)                                  \
    do {                                                                       \
        if (!(condition)) FAIL() << (road).failed((name), (why));              \
    } while (0)

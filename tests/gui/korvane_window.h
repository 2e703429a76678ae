#pragma once
#include <cctype>
// Starting the real Korvane under Xvfb with a home of its own, and waiting for its window.
#include "support/build_paths.h"
#include "process/child_process.h"
#include "support/obs_instance.h"
#include "support/temp_dir.h"

#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

namespace gui_test {

inline std::string run(const std::vector<std::string>& argv, const std::string& display) {
    test_support::ScopedEnv env("DISPLAY", display);
    return process::capture_output(argv).value_or("");
}

// `wrapper` runs Korvane (a tracer, with its arguments before the program's).
inline korvane::Result<pid_t> start_korvane(const test_support::Xvfb& xvfb, const test_support::TempDir& home,
                                            const std::string& size, std::vector<std::string> wrapper = {}) {
    wrapper.push_back(test_support::built_program("Korvane"));
    return process::spawn({.argv = std::move(wrapper),
                           .env = {{"DISPLAY", xvfb.display()},
                                   {"HOME", home.path().string()},
                                   {"XDG_DATA_HOME", (home / "data").string()},
                                   {"XDG_CONFIG_HOME", (home / "config").string()},
                                   {"KORVANE_LOG_DIR", (home / "logs").string()},
                                   {"KORVANE_WINDOW_SIZE", size},
                                   // No update check leaves the machine: an empty manifest asks nothing.
                                   {"KORVANE_UPDATE_MANIFEST", ""},
                                   {"LIBGL_ALWAYS_SOFTWARE", "1"}},
                           .parent_death_signal = SIGKILL,
                           .quiet = true});
}

// xwininfo's answer for the window of that title, once it exists (empty after 30 s).
inline std::string wait_for_window(const std::string& title, const std::string& display) {
    using namespace std::chrono_literals;
    auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline) {
        std::string info = run({"xwininfo", "-name", title}, display);
        if (info.find("Width:") != std::string::npos) return info;
        // A show with views of its own has its shape after its name ("Untitled show ▭ — Korvane …").
        if (const auto dash = title.find(" — "); dash != std::string::npos) {
            std::string rest;
            for (char c : title.substr(dash)) rest += c == '.' ? std::string("\\.") : std::string(1, c);
            const auto ids = run({"xdotool", "search", "--name", "^" + title.substr(0, dash) + " [^ ]+" + rest + "$"}, display);
            if (const auto id = ids.substr(0, ids.find('\n')); !id.empty() && std::isdigit(static_cast<unsigned char>(id[0]))) {
                info = run({"xwininfo", "-id", id}, display);
                if (info.find("Width:") != std::string::npos) return info;
            }
        }
        std::this_thread::sleep_for(200ms);
    }
    return "";
}

inline constexpr const char* untitled_title = "Untitled show — Korvane 1.1.17";

}  // namespace gui_test

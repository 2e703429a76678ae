// Start Stream with nothing to stream to: korvane-dev runs the real App headless on Korvane's
// private OBS (Debian's OBS 29 under Xvfb) with no destination for the show and OBS's stream
// service as a fresh OBS has it (no server). OBS's main window is brought forward first, as
// "Show OBS" leaves it: an OBS whose start fails then puts its own error box over everything.
#include "private_obs/folders.h"
#include "private_obs_display.h"
#include "process/child_process.h"
#include "support/build_paths.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace std::chrono_literals;
using namespace test_support;

namespace {

constexpr const char* refusal =
    "status (error): Nothing to stream to: switch on a ▭ destination in Monitors > Preflight Checklist > Streaming, "
    "or set a server in OBS's stream settings.";

// The names of the windows showing on the display: the root's children that xwininfo finds
// viewable (Xvfb has no window manager, so these are the programs' own top-level windows).
std::vector<std::string> showing_windows(const std::string& display) {
    std::vector<std::string> names;
    auto tree = process::capture_output({"xwininfo", "-display", display, "-root", "-children"}).value_or("");
    std::istringstream lines(tree);
    for (std::string line; std::getline(lines, line);) {
        auto start = line.find("0x");
        if (start == std::string::npos || line.find_first_not_of(' ') != start) continue;
        auto id = line.substr(start, line.find(' ', start) - start);
        auto info = process::capture_output({"xwininfo", "-display", display, "-id", id}).value_or("");
        if (info.find("Map State: IsViewable") == std::string::npos) continue;
        auto quote = line.find('"');
        names.push_back(quote == std::string::npos ? id : line.substr(quote));
    }
    return names;
}

std::string obs_logs() {
    std::string text;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(*private_obs::config_dir() / "logs", ec))
        text += read_file(entry.path());
    return text;
}

}  // namespace

TEST(StreamStart, WithNothingToStreamToKorvaneRefusesAndObsShowsNothingOfItsOwn) {
    IsolatedHome home;
    stream_obs::PrivateObsDisplay screen;

    // OBS stays up after the run (no exit step), so whatever it showed is still on the display.
    auto run = run_program({built_program("korvane-dev"), "app", "--connect", "--seconds", "120", "--no-exit", "--do",
                            "press=🖥 Show OBS", "--do", "wait=2", "--do", "press=🔴 Start Stream", "--do", "wait=5"},
                           {}, 180s);
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    ASSERT_NE(run.out.find("do press=🔴 Start Stream"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(refusal), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Stream connection failed"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Stream ended"), std::string::npos) << run.out;

    // OBS started no stream output: its log tells of none starting or stopping.
    ASSERT_TRUE(private_obs::running_pid());
    auto logs = obs_logs();
    EXPECT_NE(logs.find("Loaded Modules"), std::string::npos) << "OBS's log wasn't found";
    EXPECT_EQ(logs.find("==== Streaming"), std::string::npos) << logs;
    EXPECT_EQ(logs.find("[rtmp stream"), std::string::npos) << logs;

    // Only OBS's main window, brought forward on purpose, shows: no box of OBS's own.
    auto showing = showing_windows(screen.xvfb.display());
    ASSERT_FALSE(showing.empty()) << "Show OBS brought OBS's main window forward";
    for (const auto& name : showing) EXPECT_NE(name.find("Profile: Korvane"), std::string::npos) << name;
}

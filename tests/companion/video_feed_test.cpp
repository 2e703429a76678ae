// The monitor video feeds in a real OBS with the companion plugin: the developer tool starts
// them as Korvane does, reads a red Program back out of its frame ring, watches the counters
// grow and stops them again; and the browser render check on an OBS without browser sources.
#include "video_feeds/shm_ring.h"
#include "support/build_paths.h"
#include "support/eventually.h"
#include "support/obs_instance.h"
#include "support/obs_test_client.h"
#include "support/own_sound_server.h"
#include "support/processes_with.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "obs/render_probe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

using namespace test_support;
using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

bool wait_for_companion(const ObsInstance& obs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (obs.log_text().find("[korvane] registered vendor request \"set_scale_filters\"") != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

ProgramRun dev(const ObsInstance& obs, std::vector<std::string> args,
               std::map<std::string, std::optional<std::string>> env = {}) {
    std::vector<std::string> argv = {built_program("korvane-dev")};
    argv.insert(argv.end(), args.begin(), args.end());
    if (args[0] == "obs") {
        argv.insert(argv.end(), {"--port", std::to_string(obs.port())});
    }
    env["KORVANE_OBS_PASSWORD"] = obs.password();
    return run_program(argv, env);
}

std::map<std::string, std::string> key_values(const std::string& text) {
    std::map<std::string, std::string> values;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (auto eq = line.find('='); eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
    return values;
}

// A red colour source filling Program.
void make_program_red(ObsTestClient& client) {
    json video = client.call("GetVideoSettings");
    client.call("CreateScene", {{"sceneName", "Feed Red"}});
    client.call("CreateInput", {{"sceneName", "Feed Red"},
                                {"inputName", "Feed Red Fill"},
                                {"inputKind", "color_source_v3"},
                                {"inputSettings",
                                 {{"color", 0xFF0000FF}, {"width", video["baseWidth"]}, {"height", video["baseHeight"]}}}});
    client.call("SetCurrentProgramScene", {{"sceneName", "Feed Red"}});
}

}  // namespace

TEST(CompanionVideoFeeds, ProgramReachesItsFrameRingRedAndStops) {
    auto& obs = ObsInstance::shared_with_companion();
    ASSERT_TRUE(wait_for_companion(obs)) << obs.log_text();
    ObsTestClient client(obs.port(), obs.password());
    make_program_red(client);

    auto started = dev(obs, {"obs", "feed", "start", "--width", "320", "--height", "180"});
    ASSERT_EQ(started.exit_code, 0) << started.err << obs.log_text();
    EXPECT_EQ(started.out, "feed started\n");

    for (const char* feed : {"preview", "program"}) {
        auto path = shm_ring::ring_path(feed);
        ASSERT_TRUE(path);
        ASSERT_TRUE(fs::exists(*path)) << *path;
        EXPECT_EQ(fs::status(*path).permissions(), fs::perms::owner_read | fs::perms::owner_write) << feed;
    }

    // The view renders a moment after it starts.
    std::string line;
    std::smatch read;
    const std::regex shape(R"(feed=program 320x180 frames_written=(\d+) centre Y=(\d+) Cb=(\d+) Cr=(\d+) rgb=(\d+),(\d+),(\d+)\n)");
    ASSERT_TRUE(eventually([&] {
        auto run = dev(obs, {"ring", "read", "program"});
        line = run.out;
        // Red all through: a frame read while Program still fades in is on its way, not the answer.
        return run.exit_code == 0 && std::regex_match(line, read, shape) && std::stoi(read[4].str()) >= 236 &&
               std::stoi(read[5].str()) >= 240;
    })) << line;
    EXPECT_NEAR(std::stoi(read[2].str()), 63, 4) << line;
    EXPECT_NEAR(std::stoi(read[3].str()), 102, 4) << line;
    EXPECT_NEAR(std::stoi(read[4].str()), 240, 4) << line;
    EXPECT_GE(std::stoi(read[5].str()), 240) << line;

    auto first = key_values(dev(obs, {"obs", "feed", "status"}).out);
    ASSERT_TRUE(eventually([&] {
        auto second = key_values(dev(obs, {"obs", "feed", "status"}).out);
        return std::stoll(second["program_frames_in"]) > std::stoll(first["program_frames_in"]);
    }));
    auto now = key_values(dev(obs, {"obs", "feed", "status"}).out);
    EXPECT_EQ(now["program_active"], "true");
    EXPECT_EQ(now["program_path"], "view");
    EXPECT_EQ(now["program_transport"], "shm");
    EXPECT_FALSE(now["program_source"].empty());  // OBS's output channel 0: its transition
    EXPECT_EQ(now["program_width"], "320");
    EXPECT_EQ(now["program_frames_in"], now["program_frames_sent"]);
    EXPECT_EQ(now["program_ring"], *shm_ring::ring_path("program"));

    auto stopped = dev(obs, {"obs", "feed", "stop"});
    EXPECT_EQ(stopped.exit_code, 0) << stopped.err;
    for (const char* feed : {"preview", "program"}) EXPECT_FALSE(fs::exists(*shm_ring::ring_path(feed))) << feed;
    EXPECT_EQ(key_values(dev(obs, {"obs", "feed", "status"}).out)["program_active"], "false");
    EXPECT_EQ(obs.log_text().find("PANIC"), std::string::npos);
}

TEST(CompanionVideoFeeds, ProgramShowsTheSceneOBSStartedWithWithoutASceneChange) {
    // Korvane connects to an OBS whose Program already shows the show: no scene change is sent,
    // and the Program feed must still carry that picture.
    auto& obs = ObsInstance::shared_with_companion();
    ASSERT_TRUE(wait_for_companion(obs)) << obs.log_text();
    ObsTestClient client(obs.port(), obs.password());
    json video = client.call("GetVideoSettings");
    const std::string scene = client.call("GetCurrentProgramScene")["currentProgramSceneName"];
    client.call("CreateInput", {{"sceneName", scene},
                                {"inputName", "Feed Blue Fill"},
                                {"inputKind", "color_source_v3"},
                                {"inputSettings",
                                 {{"color", 0xFFFF0000}, {"width", video["baseWidth"]}, {"height", video["baseHeight"]}}}});
    auto started = dev(obs, {"obs", "feed", "start", "--width", "320", "--height", "180"});
    ASSERT_EQ(started.exit_code, 0) << started.err << obs.log_text();
    std::string line;
    std::smatch read;
    const std::regex shape(R"(feed=program 320x180 frames_written=(\d+) centre Y=(\d+) Cb=(\d+) Cr=(\d+) rgb=(\d+),(\d+),(\d+)\n)");
    EXPECT_TRUE(eventually([&] {
        auto run = dev(obs, {"ring", "read", "program"});
        line = run.out;
        return run.exit_code == 0 && std::regex_match(line, read, shape) && std::stoi(read[7].str()) > 200;
    })) << line;
    dev(obs, {"obs", "feed", "stop"});
    client.call("RemoveInput", {{"inputName", "Feed Blue Fill"}});
}

TEST(CompanionVideoFeeds, EachTokenGetsRingsOfItsOwnAndTheFeedsMoveToANewOne) {
    auto& obs = ObsInstance::shared_with_companion();
    ASSERT_TRUE(wait_for_companion(obs)) << obs.log_text();
    ObsTestClient client(obs.port(), obs.password());
    auto start = [&](const std::string& token) {
        return client.call("CallVendorRequest", {{"vendorName", "korvane"},
                                                 {"requestType", "start_video_feed"},
                                                 {"requestData", {{"width", 320}, {"height", 180}, {"ring_token", token}}}});
    };
    auto first = start("111x1")["responseData"];
    ASSERT_TRUE(first.value("ok", false)) << first.dump();
    EXPECT_EQ(first["program_ring"], *shm_ring::ring_path("program", "111x1"));
    EXPECT_TRUE(fs::exists(*shm_ring::ring_path("program", "111x1")));
    EXPECT_FALSE(fs::exists(*shm_ring::ring_path("program"))) << "the plain name is another OBS's";

    // The same size under another token: the feeds move, the first token's files go.
    auto second = start("111x2")["responseData"];
    ASSERT_TRUE(second.value("ok", false)) << second.dump();
    for (const char* feed : {"preview", "program"}) {
        EXPECT_TRUE(fs::exists(*shm_ring::ring_path(feed, "111x2"))) << feed;
        EXPECT_FALSE(fs::exists(*shm_ring::ring_path(feed, "111x1"))) << feed;
    }
    EXPECT_TRUE(eventually([&] {
        auto run = dev(obs, {"ring", "read", "program", "--token", "111x2"});
        return run.exit_code == 0 && run.out.starts_with("feed=program 320x180");
    }));
    dev(obs, {"obs", "feed", "stop"});
    EXPECT_FALSE(fs::exists(*shm_ring::ring_path("program", "111x2")));
}

TEST(CompanionVideoFeeds, PortraitFeedsStartedBeforeTheirScenesShowThemOnceThePluginMakesThem) {
    auto& obs = ObsInstance::shared_with_companion();
    ASSERT_TRUE(wait_for_companion(obs)) << obs.log_text();
    ObsTestClient client(obs.port(), obs.password());
    auto vendor = [&](const std::string& type, json data) {
        return client.call("CallVendorRequest",
                           {{"vendorName", "korvane"}, {"requestType", type}, {"requestData", std::move(data)}})["responseData"];
    };
    auto started = vendor("start_video_feed", {{"width", 320}, {"height", 180}, {"portrait", true}});
    ASSERT_TRUE(started.value("ok", false)) << started.dump();
    auto status = [&] { return vendor("video_feed_status", {{"detail", true}}); };
    EXPECT_EQ(status().value("portrait_b_source", std::string("?")), "") << "no scene of that name yet";

    // The App makes both scenes through the plugin; making them raises no frontend event.
    for (const char* scene : {"Korvane A · Portrait", "Korvane B · Portrait"})
        ASSERT_TRUE(vendor("create_scene", {{"name", scene}}).value("ok", false)) << scene;
    json now;
    EXPECT_TRUE(eventually([&] {
        now = status();
        return now.value("portrait_a_source", std::string()) == "Korvane A · Portrait" &&
               now.value("portrait_b_source", std::string()) == "Korvane B · Portrait";
    })) << now.dump();
    dev(obs, {"obs", "feed", "stop"});
    for (const char* scene : {"Korvane A · Portrait", "Korvane B · Portrait"}) client.call("RemoveScene", {{"sceneName", scene}});
}

TEST(CompanionVideoFeeds, TheDevToolRefusesBadFeedArguments) {
    auto& obs = ObsInstance::shared_with_companion();
    EXPECT_EQ(dev(obs, {"obs", "feed", "start", "--width", "wide"}).exit_code, 1);
    EXPECT_EQ(dev(obs, {"obs", "feed", "rewind"}).exit_code, 2);
    auto unknown = dev(obs, {"ring", "read", "sideways"});
    EXPECT_EQ(unknown.exit_code, 1);
    EXPECT_NE(unknown.err.find("no feed is called 'sideways'"), std::string::npos) << unknown.err;
    EXPECT_EQ(dev(obs, {"ring", "read"}).exit_code, 2);
}

// Debian's OBS has no browser source: the check runs its test page in a page host of the
// command's own and finds it magenta in OBS's capture, saying whether the pages have sound; where
// that page host lacks a program it needs, the verdict names what is missing.
TEST(CompanionVideoFeeds, TheBrowserCheckShowsItsPageInKorvanesOwnWindowWhereItCan) {
    auto& obs = ObsInstance::shared_with_companion();
    OwnSoundServer sound;
    // PATHs each of which lacks one program: links to the others only; and ones whose Chromium
    // ends at once, as a broken one does, crashes, or ends at its first start only, as one
    // starved of processor time may.
    TempDir without_chromium, without_xvfb, broken_chromium, crashing_chromium, once_ending_chromium;
    for (const char* program : {"Xvfb", "pactl"})
        for (const TempDir* folder : {&without_chromium, &broken_chromium, &crashing_chromium, &once_ending_chromium})
            fs::create_symlink(fs::path("/usr/bin") / program, *folder / program);
    for (const char* program : {"chromium", "pactl"}) fs::create_symlink(fs::path("/usr/bin") / program, without_xvfb / program);
    std::ofstream(broken_chromium / "chromium") << "#!/bin/sh\nexit 1\n";
    std::ofstream(crashing_chromium / "chromium") << "#!/bin/sh\nkill -SEGV $$\n";
    // Its first start leaves a mark (the pages' user may write there) and ends; the next is
    // Chromium. (Its PATH holds only the programs above.)
    const auto starts = once_ending_chromium / "starts";
    fs::create_directory(starts);
    fs::permissions(starts, fs::perms::all);
    std::ofstream(once_ending_chromium / "chromium")
        << "#!/bin/sh\n/bin/mkdir " << (starts / "first").string() << " 2>/dev/null && exit 1\nexec /usr/bin/chromium \"$@\"\n";
    // Run as root, the pages' browser runs as a user of its own, which must reach these programs.
    const auto everyone_runs = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec;
    for (const TempDir* folder : {&broken_chromium, &crashing_chromium, &once_ending_chromium})
        fs::permissions(*folder / "chromium", everyone_runs);
    for (const TempDir* folder : {&without_chromium, &without_xvfb, &broken_chromium, &crashing_chromium, &once_ending_chromium})
        fs::permissions(folder->path(), everyone_runs);
    const std::string no_sound_server = "unix:" + (without_xvfb / "no-such-socket").string();
    struct Case {
        const char* what;
        std::map<std::string, std::optional<std::string>> env;
        int exit_code;
        std::string said;
    };
    const Case cases[] = {
        {"with a sound server", {{"PULSE_SERVER", sound.address()}}, 0, std::string(obs::page_host_verdict)},
        {"without a sound server", {{"PULSE_SERVER", no_sound_server}}, 0,
         std::string(obs::page_host_verdict) + " " + obs::pages_play_no_sound},
        {"without Chromium", {{"PATH", without_chromium.path().string()}}, 1,
         obs::nowhere_to_show_verdict({"this computer has no Chromium (Debian's chromium package)"})},
        {"without Xvfb", {{"PATH", without_xvfb.path().string()}}, 1,
         obs::nowhere_to_show_verdict({"this computer has no Xvfb (Debian's xvfb package)"})},
        {"with a Chromium that ends at once", {{"PATH", broken_chromium.path().string()}}, 1,
         obs::pages_not_showing_verdict("the browser ended before it showed the page (exit code 1)")},
        {"with a Chromium that ends at its first start",
         {{"PATH", once_ending_chromium.path().string()}, {"PULSE_SERVER", sound.address()}}, 0,
         std::string(obs::page_host_verdict)},
        {"with a Chromium that crashes at once", {{"PATH", crashing_chromium.path().string()}}, 1,
         obs::pages_not_showing_verdict("the browser ended before it showed the page (signal SIGSEGV)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto env = c.env;
        env["KORVANE_PROBE_TEST"] = c.what;  // the mark of every process the command starts
        auto run = dev(obs, {"obs", "probe-browser"}, env);
        EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
        // The verdict on standard output, or, as a failure, on standard error.
        EXPECT_EQ(c.exit_code == 0 ? run.out : run.err, c.said + "\n") << run.out << run.err;
        // The test page's browser and display, and OBS's capture of it, end with the check.
        for (const auto& [pid, command] : processes_with(std::string("KORVANE_PROBE_TEST=") + c.what))
            ADD_FAILURE() << "still running after the check: " << pid << " " << command;
        ObsTestClient client(obs.port(), obs.password());
        auto inputs = client.call("GetInputList")["inputs"];
        for (const auto& input : inputs) EXPECT_NE(input["inputName"], "__korvane_render_probe");
    }
    EXPECT_EQ(dev(obs, {"obs", "probe-browser", "again"}).exit_code, 2);
}

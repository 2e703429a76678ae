// Web-page shots on Debian's OBS, which has no browser source: the page runs in Chromium on a
// display of its own, OBS's screen capture shows that display under the shot's input name, and the browser ends with the
// shot, with its host, and (restarted once) when it dies by itself. Tests run as root: only
// pages on 127.0.0.1 load.
#include "obs_shots/shots_fixture.h"

#include "obs/event_intake.h"
#include "obs/guest_sources.h"
#include "app/ptz/light_sweep_page.h"
#include "obs/hosted_guest_tiles.h"
#include "obs/ptz_in_obs.h"
#include "obs/stills.h"
#include "obs/hosted_pages.h"
#include "obs/plugin_commands.h"
#include "obs/resync.h"
#include "obs/shots/shot_batch.h"
#include "obs/shots/shot_updates.h"
#include "graphics/scroll_page.h"
#include "page_host/page_address.h"
#include "page_host/page_host.h"
#include "page_host/page_sound.h"
#include "platform/files.h"
#include "process/child_process.h"
#include "support/elsewhere_page.h"
#include "support/http_serving.h"
#include "support/own_sound_server.h"
#include "support/eventually.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <stb_image.h>

#include <fmt/format.h>
#include <netdb.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>
#include <sstream>

namespace {

using shots_test::ShotsInObs;
using test_support::eventually;
using test_support::ObsInstance;
using test_support::ObsTestClient;

// A page on 127.0.0.1 that paints itself one colour; its server answers `answer_after` after it is asked.
class ColourPage {
public:
    explicit ColourPage(const std::string& colour, const std::string& script = {},
                        std::chrono::milliseconds answer_after = {}) {
        server_.Get("/page.html", [this, colour, script, answer_after](const httplib::Request&, httplib::Response& res) {
            ++asked_;
            std::this_thread::sleep_for(answer_after);
            res.set_content("<!doctype html><html><head><title>colour</title><style>html,body{margin:0;height:100%;"
                            "background:" + colour + ";}</style></head><body><script>" + script +
                                "</script></body></html>",
                            "text/html");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = test_support::serve_in_background(server_);
    }
    ~ColourPage() {
        server_.stop();
        thread_.join();
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/page.html"; }
    int asked() const { return asked_; }

private:
    std::atomic<int> asked_{0};
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// A page script that plays a 440 Hz tone.
constexpr const char* tone_script =
    "const c=new AudioContext();const o=c.createOscillator();o.frequency.value=440;"
    "o.connect(c.destination);o.start();setInterval(()=>{if(c.state!=='running')c.resume();},200);";

// The processes whose command line holds `part`.
int processes_naming(const std::string& part) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (text.str().find(part) != std::string::npos) ++count;
    }
    return count;
}

// The processes whose command line holds `part` and that belong to none of `groups`, with their
// command lines.
std::vector<std::pair<pid_t, std::string>> naming_outside(const std::string& part, const std::vector<pid_t>& groups) {
    std::vector<std::pair<pid_t, std::string>> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const auto pid = static_cast<pid_t>(std::atoi(entry.path().filename().c_str()));
        if (pid <= 0 || pid == ::getpid()) continue;
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (text.str().find(part) == std::string::npos) continue;
        const pid_t group = ::getpgid(pid);
        if (group < 0 || std::ranges::find(groups, group) != groups.end()) continue;
        auto line = text.str();
        std::ranges::replace(line, '\0', ' ');
        found.emplace_back(pid, std::move(line));
    }
    return found;
}

// This program's own child processes of that name (the pages' displays are Xvfb, as OBS's is).
int own_children_named(const std::string& name) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "stat");
        std::string pid, comm, state;
        long parent = 0;
        if (in >> pid >> comm >> state >> parent && comm == "(" + name + ")" && parent == ::getpid()) ++count;
    }
    return count;
}

// Every browser of this program's pages has a window class naming this program.
std::string profiles_part() { return "--class=korvane-page-" + std::to_string(::getpid()) + "-"; }

// This program's OBS, with the sound server up before it and its pages on its display.
ObsInstance& page_obs() {
    static test_support::OwnSoundServer sound;
    auto& instance = ObsInstance::shared();
    ::setenv("DISPLAY", instance.display().c_str(), 1);
    return instance;
}

class WebPagesInObs : public ShotsInObs {
protected:
    static void SetUpTestSuite() {
        page_obs();
        ShotsInObs::SetUpTestSuite();
    }

    // A test stopped part way leaves its page in the host, where the next tests would find its
    // browser and its sink: they start with none.
    void TearDown() override {
        auto& pages = *obs_handle->hosted_pages();
        if (pages.host->has_pages()) {
            pages.host->close_all();
            std::lock_guard lock(pages.owners_lock);
            pages.owners.clear();
            pages.sound_inputs.clear();
        }
        ShotsInObs::TearDown();
    }

    // The centre of the input's own picture as OBS renders it (none while it has none).
    static std::optional<std::array<int, 3>> centre_of(const std::string& input) {
        auto rgba = centre_rgba(input);
        if (!rgba) return std::nullopt;
        return std::array<int, 3>{(*rgba)[0], (*rgba)[1], (*rgba)[2]};
    }
    // The source's picture as OBS renders it, at a fraction of its width and height (none while it has none).
    // The source's picture as OBS renders it, row by row (empty while it has none).
    static std::vector<std::array<int, 4>> picture_of(const std::string& source, int width, int height) {
        auto reply = inspect->request("GetSourceScreenshot", {{"sourceName", source}, {"imageFormat", "png"},
                                                              {"imageWidth", width}, {"imageHeight", height}});
        if (!reply["requestStatus"].value("result", false)) return {};
        auto data = reply["responseData"].value("imageData", std::string());
        if (data.empty()) return {};
        auto base64 = data.substr(data.find(',') + 1);
        std::vector<unsigned char> bytes(base64.size());
        int length = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(base64.data()),
                                     static_cast<int>(base64.size()));
        int w = 0, h = 0, n = 0;
        auto* pixels = stbi_load_from_memory(bytes.data(), length, &w, &h, &n, 4);
        if (!pixels) return {};
        std::vector<std::array<int, 4>> out;
        if (w == width && h == height)
            for (int i = 0; i < w * h; ++i) out.push_back({pixels[i * 4], pixels[i * 4 + 1], pixels[i * 4 + 2], pixels[i * 4 + 3]});
        stbi_image_free(pixels);
        return out;
    }
    static std::optional<std::array<int, 4>> rgba_at(const std::string& source, int width, int height, double fx,
                                                     double fy) {
        auto picture = picture_of(source, width, height);
        if (picture.empty()) return std::nullopt;
        return picture[static_cast<std::size_t>(fy * (height - 1)) * width + static_cast<std::size_t>(fx * (width - 1))];
    }
    static std::optional<std::array<int, 4>> centre_rgba(const std::string& input) {
        return rgba_at(input, 64, 36, 0.5, 0.5);
    }
    static std::optional<std::array<int, 3>> scene_at(const std::string& scene, double fx, double fy) {
        auto rgba = rgba_at(scene, 128, 72, fx, fy);
        if (!rgba) return std::nullopt;
        return std::array<int, 3>{(*rgba)[0], (*rgba)[1], (*rgba)[2]};
    }

    static bool shows_magenta(const std::string& input) {
        auto rgb = centre_of(input);
        return rgb && (*rgb)[0] > 200 && (*rgb)[1] < 60 && (*rgb)[2] > 200;
    }
    // (Blue, not green: a page's green is its see-through key, taken out in OBS.)
    static bool shows_blue(const std::string& input) {
        auto rgb = centre_of(input);
        return rgb && (*rgb)[0] < 60 && (*rgb)[1] < 60 && (*rgb)[2] > 200;
    }

    // Pushes the edited shot to OBS as the App does, and hands over what its update reported.
    static std::vector<obs::UiEvent> update(const obs::ObsShot& shot) {
        obs::update_shot_sources_both(*obs_handle, shot);
        return connected->collect_until(
            [&](const auto& seen) {
                for (const auto& event : seen) {
                    if (auto* u = std::get_if<obs::ui_event::ShotUpdated>(&event); u && u->shot == shot.id) return true;
                    if (auto* e = std::get_if<obs::ui_event::Error>(&event); e && e->text.starts_with("update shot"))
                        return true;
                }
                return false;
            },
            40s);
    }

    // OBS's screen capture only reads its display while the input shows: the shot goes on air.
    static void show_in_program(const obs::ObsShot& shot) {
        inspect->call("SetCurrentProgramScene", {{"sceneName", "Korvane A"}});
        inspect->call("SetSceneItemEnabled", {{"sceneName", "Korvane A"}, {"sceneItemId", *shot.item_a}, {"sceneItemEnabled", true}});
        // The page's sound goes with it, as the App's staging shows a shot's second item.
        if (shot.second_item_a)
            inspect->call("SetSceneItemEnabled",
                          {{"sceneName", "Korvane A"}, {"sceneItemId", *shot.second_item_a}, {"sceneItemEnabled", true}});
    }

    // A shot of a magenta page, made and on Program, showing it.
    obs::ObsShot magenta_on_air(const std::string& address, std::uint8_t byte) {
        auto shot = page_shot(address, byte);
        EXPECT_TRUE(create(shot).item_a);
        show_in_program(shot);
        EXPECT_TRUE(eventually([&] { return shows_magenta(shot.input_name); }, 30s));
        return shot;
    }

    obs::ObsShot page_shot(const std::string& address, std::uint8_t byte) {
        auto shot = shot_of(show::SourceType::BrowserSource, "Colour page", byte);
        shot.source_ref = address;
        shot.placement = show::Placement::Fullscreen{};
        return shot;
    }
};

TEST_F(WebPagesInObs, ALoopbackPageIsCapturedFromItsOwnBrowserWindowAndEndsWithItsShot) {
    ASSERT_FALSE(obs_handle->input_kinds().contains(obs::InputRole::BrowserSource)) << "this OBS has a browser source";
    ColourPage page("#ff00ff");
    const int displays = own_children_named("Xvfb");
    auto shot = page_shot(page.address(), 0x61);
    auto made = create(shot);
    EXPECT_EQ(own_children_named("Xvfb"), displays + 1);
    ASSERT_TRUE(made.item_a);
    auto settings = inspect->call("GetInputSettings", {{"inputName", shot.input_name}});
    // OBS's screen capture reads the page's own display, not the one OBS and the operator see.
    EXPECT_EQ(settings["inputKind"], "xshm_input");
    EXPECT_EQ(settings["inputSettings"]["advanced"], true);
    EXPECT_NE(settings["inputSettings"]["server"], page_obs().display());
    EXPECT_EQ(items_of("Korvane A", shot.input_name), 1);
    EXPECT_EQ(items_of("Korvane B", shot.input_name), 1);
    show_in_program(shot);
    EXPECT_TRUE(eventually([&] { return shows_magenta(shot.input_name); }, 30s)) << [&] {
        auto rgb = centre_of(shot.input_name);
        return rgb ? std::to_string((*rgb)[0]) + "," + std::to_string((*rgb)[1]) + "," + std::to_string((*rgb)[2])
                   : std::string("no picture");
    }();
    EXPECT_GT(processes_naming(profiles_part()), 0);

    obs::remove_shot(*obs_handle, shot.input_name, shot.item_a, shot.item_b,
                     obs::SecondInput{shot.second_input_name, shot.second_item_a, shot.second_item_b});
    settle();
    EXPECT_FALSE(obs_handle->hosted_pages()->host->has_pages());
    EXPECT_TRUE(eventually([] { return processes_naming(profiles_part()) == 0; }, 10s))
        << processes_naming(profiles_part()) << " browser processes left";
    EXPECT_EQ(own_children_named("Xvfb"), displays);
}

// A show opened makes its shots together: the page among them is still captured from its own
// display (not made as a browser source this OBS lacks), and both builds are kept for the next edit.
TEST_F(WebPagesInObs, APageAmongAShowsShotsMadeTogetherIsCapturedFromItsOwnDisplay) {
    ColourPage page("#ff00ff");
    auto shot = page_shot(page.address(), 0x6a);
    auto box = shot_of(show::SourceType::Image, "Box", 0x6b);
    box.image_mode = show::ImageMode::SolidColor;
    obs::create_shots(*obs_handle, {box, shot});
    auto reports = settle();
    ASSERT_EQ(reports.created.size(), 2u) << (reports.errors.empty() ? "" : reports.errors.front());
    EXPECT_TRUE(reports.errors.empty()) << reports.errors.front();
    for (const auto& made : reports.created)
        if (made.shot == shot.id) {
            shot.item_a = made.item_a;
            shot.item_b = made.item_b;
        }
    ASSERT_TRUE(shot.item_a);
    auto settings = inspect->call("GetInputSettings", {{"inputName", shot.input_name}});
    EXPECT_EQ(settings["inputKind"], "xshm_input");
    EXPECT_NE(settings["inputSettings"]["server"], page_obs().display());
    EXPECT_EQ(items_of("Korvane B", shot.input_name), 1);
    const auto serial = obs_handle->client()->serial();
    EXPECT_TRUE(obs_handle->shot_ledger()->sent(serial, shot.id));
    EXPECT_TRUE(obs_handle->shot_ledger()->sent(serial, box.id));
    show_in_program(shot);
    EXPECT_TRUE(eventually([&] { return shows_magenta(shot.input_name); }, 30s));

    obs::remove_shot(*obs_handle, shot.input_name, shot.item_a, shot.item_b);
    settle();
    EXPECT_FALSE(obs_handle->hosted_pages()->host->has_pages());
}

// A page whose browser dies is started again each time on the display it had, so OBS's capture
// holds and shows it again, until it has ended more often than the limit within a minute.
TEST_F(WebPagesInObs, APageThatDiesIsStartedAgainOnItsDisplayEachTimeUntilItsLimitWithAStatusLine) {
    ColourPage page("#ff00ff");
    auto shot = page_shot(page.address(), 0x62);
    ASSERT_TRUE(create(shot).item_a);
    show_in_program(shot);
    auto& host = *obs_handle->hosted_pages()->host;
    auto server = [&] {
        return inspect->call("GetInputSettings", {{"inputName", shot.input_name}})["inputSettings"].value("server", "");
    };
    const auto display = server();
    auto said = [](const std::vector<obs::UiEvent>& seen, const std::string& part) {
        for (const auto& event : seen)
            if (auto* s = std::get_if<obs::ui_event::Status>(&event); s && s->text.find(part) != std::string::npos)
                return true;
        return false;
    };
    for (std::size_t time = 1; time <= page_host::restarts_per_minute; ++time) {
        ASSERT_EQ(host.process_ids().size(), 1u);
        const auto before = host.process_ids().front();
        ::kill(-before, SIGKILL);  // the browser and its helpers, as a crash would end them
        auto seen = connected->collect_until([&](const auto& events) { return said(events, "stopped by itself"); }, 40s);
        ASSERT_TRUE(said(seen, "Web page 'Colour page' stopped by itself and was started again.")) << "time " << time;
        ASSERT_EQ(host.process_ids().size(), 1u);
        EXPECT_NE(host.process_ids().front(), before);
        EXPECT_EQ(server(), display) << "the page's display changed its number";
        // Once is enough to see the page back in OBS: the kills must all fall within the minute
        // the limit counts, which a wait for the picture each time can outlast on a loaded machine.
        if (time == 1) EXPECT_TRUE(eventually([&] { return shows_magenta(shot.input_name); }, 30s)) << "time " << time;
    }

    ::kill(-host.process_ids().front(), SIGKILL);
    auto seen = connected->collect_until([&](const auto& events) { return said(events, "stopped by itself"); }, 40s);
    EXPECT_TRUE(said(seen, "Web page 'Colour page' stopped by itself " +
                               std::to_string(page_host::restarts_per_minute + 1) +
                               " times within a minute and was not started again."));
    EXPECT_FALSE(host.has_pages());
    EXPECT_TRUE(eventually([] { return processes_naming(profiles_part()) == 0; }, 10s));
    obs::remove_shot(*obs_handle, shot.input_name, shot.item_a, shot.item_b,
                     obs::SecondInput{shot.second_input_name, shot.second_item_a, shot.second_item_b});
    settle();
}

// The resync of a connection (after OBS's relaunch, a reconnect, a restarted Korvane taking
// over) and Tools' resync run the page host's pages with this OBS: the shot is not refused, its
// running page is kept, a page that ended runs again, and a capture left on a display that is
// gone is pointed at the page's own again.
TEST_F(WebPagesInObs, AResyncRunsThePageWithThisObsAndPointsItsCaptureAtItAgain) {
    ColourPage page("#ff00ff");
    auto shot = magenta_on_air(page.address(), 0x66);
    auto& host = *obs_handle->hosted_pages()->host;
    ASSERT_EQ(host.process_ids().size(), 1u);
    const auto browser = host.process_ids();
    auto server = [&] {
        return inspect->call("GetInputSettings", {{"inputName", shot.input_name}})["inputSettings"].value("server", "");
    };
    const auto display = server();
    auto lose_display = [&] {
        inspect->call("SetInputSettings",
                      {{"inputName", shot.input_name}, {"inputSettings", {{"server", ":987"}}}, {"overlay", true}});
    };

    // A shot on Program has its settings sent again anyway; one the resync finds unstaged (its
    // item still shown in OBS) gets its capture back only by being pointed at its page again.
    for (const bool staged : {true, false}) {
        SCOPED_TRACE(staged ? "staged" : "unstaged");
        lose_display();
        std::set<decltype(shot.id)> program;
        if (staged) program.insert(shot.id);
        obs::resync_after_connect(*obs_handle, {shot}, program, {}, false);
        auto seen = connected->collect_until(
            [](const auto& events) {
                return std::any_of(events.begin(), events.end(), [](const obs::UiEvent& event) {
                    return std::holds_alternative<obs::ui_event::LevelsRestored>(event);
                });
            },
            60s);
        for (const auto& event : seen)
            if (auto* refused = std::get_if<obs::ui_event::ShotRefused>(&event))
                ADD_FAILURE() << "the resync refused the page: " << refused->reason;
        EXPECT_EQ(server(), display);
        EXPECT_EQ(host.process_ids(), browser) << "the running page was not kept";
        EXPECT_TRUE(eventually([&] { return shows_magenta(shot.input_name); }, 30s));
    }

    // Tools › Resync all shots to OBS, the page on air, its capture lost.
    lose_display();
    EXPECT_EQ(obs::resync_hosted_pages(*obs_handle, {shot}), std::set<std::string>{shot.input_name});
    settle();
    EXPECT_EQ(server(), display);
    EXPECT_EQ(host.process_ids(), browser);

    // A page that ended with its OBS runs again, and the capture shows its new display.
    host.close(shot.input_name);
    lose_display();
    obs::resync_hosted_pages(*obs_handle, {shot});
    settle();
    ASSERT_EQ(host.process_ids().size(), 1u);
    EXPECT_TRUE(server().starts_with(":"));
    EXPECT_NE(server(), ":987");
    EXPECT_TRUE(eventually([&] { return shows_magenta(shot.input_name); }, 30s));

    obs::remove_shot(*obs_handle, shot.input_name, shot.item_a, shot.item_b,
                     obs::SecondInput{shot.second_input_name, shot.second_item_a, shot.second_item_b});
    settle();
    EXPECT_FALSE(host.has_pages());
}

// Whether the program, run as `user` (none: as this process's), connects to the X display.
bool reaches_display(const std::string& display, std::optional<uid_t> user = std::nullopt) {
    std::vector<std::string> argv = {"xdpyinfo", "-display", display};
    if (user) {
        const auto id = std::to_string(*user);
        argv.insert(argv.begin(), {"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups"});
    }
    auto pid = process::spawn({.argv = argv, .quiet = true, .stdin_null = true});
    if (!pid) return false;
    auto status = process::wait_for(*pid, 20s);
    if (!status) process::stop(*pid, SIGKILL, 1s);
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

// A page's display lets in its browser (the pages' own user, run as root) and OBS, whose capture
// shows the page; no other local user can watch the page or type into it.
TEST_F(WebPagesInObs, APagesDisplayLetsInItsBrowserAndObsAndNoOtherUser) {
    ColourPage page("#ff00ff");
    auto shot = magenta_on_air(page.address(), 0x68);
    ASSERT_FALSE(HasFailure()) << "OBS's capture did not show the page";
    const auto display =
        inspect->call("GetInputSettings", {{"inputName", shot.input_name}})["inputSettings"].value("server", "");
    ASSERT_TRUE(display.starts_with(":")) << display;
    EXPECT_TRUE(reaches_display(display)) << "Korvane's own user";
    if (page_host::running_as_root()) {
        EXPECT_FALSE(reaches_display(display, 65534)) << "another local user reached the page's display";
        // Still shown: the refused client changed nothing.
        EXPECT_TRUE(eventually([&] { return shows_magenta(shot.input_name); }, 30s));
    }
    obs::remove_shot(*obs_handle, shot.input_name, shot.item_a, shot.item_b,
                     obs::SecondInput{shot.second_input_name, shot.second_item_a, shot.second_item_b});
    settle();
}

// "Send to OBS again" on a page whose shot was renamed since (as a restarted Korvane's shots are
// at their first update, named anew from their new identifiers): the page goes on under the new
// name in its one browser on its one display, and nothing of it is left running beside.
TEST_F(WebPagesInObs, APageSentAgainAfterItsShotWasRenamedKeepsOneBrowserAndOneDisplay) {
    ColourPage page("#ff00ff", tone_script);
    const int displays = own_children_named("Xvfb");
    auto shot = magenta_on_air(page.address(), 0x67);
    ASSERT_FALSE(HasFailure());
    auto& host = *obs_handle->hosted_pages()->host;
    const auto browser = host.process_ids();
    ASSERT_EQ(browser.size(), 1u);

    shot.name = "Renamed page";
    for (int time = 1; time <= 2; ++time) {
        for (const auto& event : update(shot))
            if (auto* renamed = std::get_if<obs::ui_event::ShotRenamed>(&event)) {
                // As the App takes the names OBS now has.
                shot.input_name = renamed->input;
                if (renamed->second_input) shot.second_input_name = *renamed->second_input;
            }
        EXPECT_EQ(shot.input_name, obs::shot_input_name(shot.id, shot.name)) << "time " << time;
        EXPECT_TRUE(host.has_page(shot.input_name)) << "time " << time;
        EXPECT_EQ(host.process_ids(), browser) << "time " << time << ": another browser for the page";
        EXPECT_EQ(own_children_named("Xvfb"), displays + 1) << "time " << time << ": another display for the page";
    }
    EXPECT_TRUE(eventually([&] { return shows_magenta(shot.input_name); }, 30s));

    obs::remove_shot(*obs_handle, shot.input_name, shot.item_a, shot.item_b,
                     obs::SecondInput{shot.second_input_name, shot.second_item_a, shot.second_item_b});
    settle();
    EXPECT_FALSE(host.has_pages());
    EXPECT_TRUE(eventually([] { return processes_naming(profiles_part()) == 0; }, 10s));
    EXPECT_EQ(own_children_named("Xvfb"), displays);
}

// A restarted Korvane's resync finds the page's capture in OBS but not its sound input (taken
// away meanwhile, as a restart's clean-up took it for another run's): the sound input is made
// again with the shot, on Program with the page, and the page keeps its one browser.
TEST_F(WebPagesInObs, AResyncMakesAgainThePagesSoundInputThatOBSLacks) {
    ColourPage page("#ff00ff", tone_script);
    auto shot = magenta_on_air(page.address(), 0x68);
    ASSERT_TRUE(shot.second_item_a) << "the page's sound has no input";
    auto& host = *obs_handle->hosted_pages()->host;
    const auto browser = host.process_ids();
    inspect->call("RemoveSceneItem", {{"sceneName", "Korvane A"}, {"sceneItemId", *shot.second_item_a}});
    inspect->call("RemoveSceneItem", {{"sceneName", "Korvane B"}, {"sceneItemId", *shot.second_item_b}});
    // OBS drops an input with its last item once nothing else holds it (its mixer's hold goes with
    // its UI thread's turn): the input may be gone already.
    const auto removed = inspect->request("RemoveInput", {{"inputName", shot.second_input_name}});
    const auto& status = removed["requestStatus"];
    ASSERT_TRUE(status.value("result", false) || status.value("code", 0) == 600) << removed.dump();
    ASSERT_TRUE(eventually([&] { return !listed_now(shot.second_input_name); }, 10s));

    // The shot as a restarted Korvane has it: names, no items, no page of its own yet.
    auto restarted = shot;
    restarted.item_a.reset();
    restarted.item_b.reset();
    restarted.second_item_a.reset();
    restarted.second_item_b.reset();
    restarted.mic_device.reset();
    restarted.capture_window.reset();
    obs::resync_after_connect(*obs_handle, {restarted}, {shot.id}, {}, false, true);
    auto seen = connected->collect_until(
        [](const auto& events) {
            return std::any_of(events.begin(), events.end(), [](const obs::UiEvent& event) {
                return std::holds_alternative<obs::ui_event::LevelsRestored>(event);
            });
        },
        60s);
    std::optional<obs::ItemId> sound_item;
    for (const auto& event : seen) {
        if (auto* created = std::get_if<obs::ui_event::ShotCreated>(&event); created && created->shot == shot.id)
            sound_item = created->second_item_a;
        if (auto* error = std::get_if<obs::ui_event::Error>(&event)) ADD_FAILURE() << error->text;
    }
    ASSERT_TRUE(listed_now(shot.second_input_name)) << "the page's sound input was not made again";
    const auto sound = inspect->call("GetInputSettings", {{"inputName", shot.second_input_name}});
    EXPECT_EQ(sound["inputKind"], "pulse_output_capture");
    EXPECT_TRUE(sound["inputSettings"].value("device_id", "").starts_with("korvane-page-")) << sound.dump();
    ASSERT_TRUE(sound_item) << "the resync reported no item of the page's sound";
    const auto items = inspect->call("GetSceneItemList", {{"sceneName", "Korvane A"}})["sceneItems"];
    const bool on_program = std::any_of(items.begin(), items.end(), [&](const nlohmann::json& item) {
        return item.value("sceneItemId", obs::ItemId{0}) == *sound_item && item.value("sceneItemEnabled", false);
    });
    EXPECT_TRUE(on_program) << items.dump();
    EXPECT_EQ(host.process_ids(), browser) << "the running page was not kept";

    obs::remove_shot(*obs_handle, shot.input_name, shot.item_a, shot.item_b,
                     obs::SecondInput{shot.second_input_name, sound_item, std::nullopt});
    settle();
    EXPECT_FALSE(host.has_pages());
}

TEST_F(WebPagesInObs, AsRootARemotePageIsRefusedWithoutStartingABrowser) {
    if (obs_handle->hosted_pages()->host->own_user()) GTEST_SKIP() << "the pages run as a user of their own";
    auto shot = page_shot("https://example.com/", 0x63);
    obs::create_shot(*obs_handle, shot);
    auto reports = settle();
    EXPECT_TRUE(reports.created.empty());
    bool refused = false;
    for (const auto& event : reports.all)
        if (auto* r = std::get_if<obs::ui_event::ShotRefused>(&event))
            refused = r->reason.find("loads only pages on this computer (127.0.0.1)") != std::string::npos;
    EXPECT_TRUE(refused);
    EXPECT_FALSE(listed_now(shot.input_name));
    EXPECT_EQ(processes_naming(profiles_part()), 0);
}

TEST(PageHostEnd, EndingTheHostEndsEveryBrowserItStarted) {
    page_obs();
    ColourPage page("#00ff00");
    test_support::TempDir folder;
    auto profiles = folder.path() / "pages";
    {
        // (A user of no such name: the pages keep to the folder they are given.)
        page_host::PageHost host(profiles, std::chrono::seconds(20), "korvane-no-such-user");
        for (const char* key : {"one", "two"}) {
            auto opened = host.open({key, key, page.address(), 640, 360});
            ASSERT_TRUE(opened) << opened.error();
            EXPECT_GT(opened->id, 0u);
            EXPECT_TRUE(opened->display.starts_with(":"));
        }
        EXPECT_EQ(std::filesystem::status(profiles).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all);
        EXPECT_GT(processes_naming("--user-data-dir=" + profiles.string()), 0);
        // Chromium's crash handler starts in a session of its own, out of its browser's group. Held
        // still, as a starved one on a busy machine is, it would not end by itself with its browser.
        for (const auto& [pid, line] : naming_outside(profiles.string(), host.process_ids())) ::kill(pid, SIGSTOP);
    }
    std::vector<std::string> left;
    for (const auto& [pid, line] : naming_outside(profiles.string(), {})) {
        ::kill(pid, SIGKILL);
        left.push_back(line);
    }
    EXPECT_EQ(left, std::vector<std::string>{}) << "nothing of a page's outlives the host";
    EXPECT_TRUE(eventually([&] { return processes_naming("--user-data-dir=" + profiles.string()) == 0; }, 10s));
    EXPECT_TRUE(std::filesystem::is_empty(profiles));
    EXPECT_EQ(test_support::OwnSoundServer::sinks().find("korvane-page-"), std::string::npos) << test_support::OwnSoundServer::sinks();
}

// OBS's screen capture of an ended page may still hold its connection to that page's display for
// a moment: the next page's display must not come up under the same name meanwhile.
TEST(PageHostEnd, TheNextPageDoesNotTakeTheDisplayNumberTheLastOneLetGo) {
    page_obs();
    ColourPage page("#00ff00");
    test_support::TempDir folder;
    page_host::PageHost host(folder.path() / "pages", std::chrono::seconds(20), "korvane-no-such-user");
    std::set<std::string> shown_on;
    for (const char* key : {"one", "two", "three"}) {
        auto opened = host.open({key, key, page.address(), 640, 360});
        ASSERT_TRUE(opened) << opened.error();
        EXPECT_TRUE(shown_on.insert(opened->display).second) << key << " took " << opened->display << " again";
        host.close(key);
    }
}

TEST_F(WebPagesInObs, APagePlaysIntoItsOwnSinkWhoseMonitorIsTheShotsSecondInputAndGoesWithTheShot) {
    ColourPage page("#ff00ff", tone_script);
    auto shot = page_shot(page.address(), 0x64);
    auto made = create(shot);
    ASSERT_TRUE(made.second_item_a) << "the page's sound has no input";
    show_in_program(shot);
    auto sound = inspect->call("GetInputSettings", {{"inputName", shot.second_input_name}});
    EXPECT_EQ(sound["inputKind"], "pulse_output_capture");
    auto device = sound["inputSettings"]["device_id"].get<std::string>();
    EXPECT_TRUE(device.starts_with("korvane-page-") && device.ends_with(".monitor")) << device;
    EXPECT_NE(test_support::OwnSoundServer::sinks().find(device.substr(0, device.size() - 8)), std::string::npos);
    // The browser plays into the page's own sink (named by its index in the server's list).
    auto sink_index = [&] {
        auto sinks = test_support::OwnSoundServer::sinks();
        auto at = sinks.find(device.substr(0, device.size() - 8));
        if (at == std::string::npos) return std::string("?");
        auto line = sinks.rfind('\n', at);
        line = line == std::string::npos ? 0 : line + 1;
        return sinks.substr(line, sinks.find('\t', line) - line);
    }();
    EXPECT_TRUE(eventually([&] {
        auto inputs = process::capture_output({"pactl", "list", "sink-inputs"});
        return inputs && inputs->find("Sink: " + sink_index + "\n") != std::string::npos &&
               inputs->find("application.process.binary = \"chromium\"") != std::string::npos;
    }, 60s)) << process::capture_output({"pactl", "list", "sink-inputs"}).value_or("") << test_support::OwnSoundServer::sinks();
    // The tone reaches OBS's meters under the sound input's name, which the page's strip reads
    // (as every strip reads its shot's sound input), read as the App's connection reads them.
    ObsTestClient meters(page_obs().port(), page_obs().password(), 1 << 16);
    float loudest = -100.0f;
    EXPECT_TRUE(eventually([&] {
        auto event = meters.wait_event("InputVolumeMeters", 2s);
        if (!event) return false;
        for (const auto& [input, level] : obs::parse_input_peaks(event->value("eventData", nlohmann::json())))
            if (input == shot.second_input_name) loudest = std::max(loudest, level);
        return loudest > -30.0f;
    }, 60s)) << "loudest " << loudest << " dB";

    obs::remove_shot(*obs_handle, shot.input_name, shot.item_a, shot.item_b,
                     obs::SecondInput{shot.second_input_name, shot.second_item_a, shot.second_item_b});
    settle();
    EXPECT_EQ(test_support::OwnSoundServer::sinks().find("korvane-page-"), std::string::npos) << test_support::OwnSoundServer::sinks();
}

TEST_F(WebPagesInObs, AnEditedAddressTakesTheRunningPageThereAndARefusedOneTakesThePageOffAir) {
    ColourPage first("#ff00ff");
    ColourPage second("#0000ff");
    auto shot = magenta_on_air(first.address(), 0x66);
    ASSERT_FALSE(HasFailure());
    auto& host = *obs_handle->hosted_pages()->host;
    const auto browser = host.process_ids();
    const auto display = inspect->call("GetInputSettings", {{"inputName", shot.input_name}})["inputSettings"]["server"];

    shot.source_ref = second.address();
    update(shot);
    EXPECT_TRUE(eventually([&] { return shows_blue(shot.input_name); }, 30s));
    // The same browser went there: its display and its sink stay the capture's.
    EXPECT_EQ(host.process_ids(), browser);
    EXPECT_EQ(inspect->call("GetInputSettings", {{"inputName", shot.input_name}})["inputSettings"]["server"], display);

    // Run as root with no user for the pages, a remote address is refused, and the page it
    // showed does not stay on air.
    if (host.own_user()) {
        obs::remove_shot(*obs_handle, shot.input_name, shot.item_a, shot.item_b,
                         obs::SecondInput{shot.second_input_name, shot.second_item_a, shot.second_item_b});
        settle();
        return;
    }
    shot.source_ref = "https://example.com/";
    auto seen = update(shot);
    bool said = false;
    for (const auto& event : seen)
        if (auto* e = std::get_if<obs::ui_event::Error>(&event))
            said = said || e->text.find("loads only pages on this computer (127.0.0.1)") != std::string::npos;
    EXPECT_TRUE(said);
    EXPECT_FALSE(host.has_pages());
    EXPECT_TRUE(eventually([] { return processes_naming(profiles_part()) == 0; }, 10s));
    EXPECT_TRUE(eventually([&] { return !shows_blue(shot.input_name); }, 10s));

    // Back on a page of this computer, a new browser shows it and the capture follows it.
    shot.source_ref = first.address();
    update(shot);
    EXPECT_TRUE(eventually([&] { return shows_magenta(shot.input_name); }, 30s));
    EXPECT_EQ(host.process_ids().size(), 1u);
    obs::remove_shot(*obs_handle, shot.input_name, shot.item_a, shot.item_b,
                     obs::SecondInput{shot.second_input_name, shot.second_item_a, shot.second_item_b});
    settle();
    EXPECT_EQ(test_support::OwnSoundServer::sinks().find("korvane-page-"), std::string::npos) << test_support::OwnSoundServer::sinks();
}

TEST_F(WebPagesInObs, AGuestShotsPageFollowsItsGuestsLinkAndParksOnABlankPage) {
    ColourPage waiting("#ff00ff");
    ColourPage guest("#0000ff");
    auto shot = magenta_on_air(waiting.address(), 0x67);
    ASSERT_FALSE(HasFailure());
    obs::set_guest_page(*obs_handle, shot.id, shot.input_name, guest.address());
    EXPECT_TRUE(eventually([&] { return shows_blue(shot.input_name); }, 30s));
    obs::set_guest_page(*obs_handle, shot.id, shot.input_name, std::nullopt);
    EXPECT_TRUE(eventually([&] { return !shows_blue(shot.input_name) && !shows_magenta(shot.input_name); }, 30s));
    EXPECT_EQ(obs_handle->hosted_pages()->host->process_ids().size(), 1u) << "the same browser went there";
    obs::remove_shot(*obs_handle, shot.input_name, shot.item_a, shot.item_b,
                     obs::SecondInput{shot.second_input_name, shot.second_item_a, shot.second_item_b});
    settle();
}

TEST_F(WebPagesInObs, ALiveGuestsTileShowsItsGuestsPageWithItsSoundInTheOperatorsEarsOnly) {
    ColourPage guest("#ff00ff", tone_script);
    const auto input = obs::live_tile_input(0);
    const auto sound = obs::live_tile_sound_input(0);
    obs::show_live_guest_tile(*obs_handle, 0, guest.address());
    auto reports = settle();
    EXPECT_TRUE(reports.errors.empty()) << reports.errors.front();
    EXPECT_EQ(inspect->call("GetInputSettings", {{"inputName", input}})["inputKind"], "xshm_input");
    EXPECT_EQ(inspect->call("GetInputSettings", {{"inputName", sound}})["inputKind"], "pulse_output_capture");
    EXPECT_EQ(inspect->call("GetInputMute", {{"inputName", sound}})["inputMuted"], true) << "a tile starts muted";
    EXPECT_EQ(inspect->call("GetInputAudioMonitorType", {{"inputName", sound}})["monitorType"],
              "OBS_MONITORING_TYPE_MONITOR_ONLY");
    // Its still is taken of the hidden input, which shows the guest's page (while it shows).
    inspect->call("SetCurrentProgramScene", {{"sceneName", "Korvane Required"}});
    const auto items = inspect->call("GetSceneItemList", {{"sceneName", "Korvane Required"}});
    for (const auto& item : items["sceneItems"])
        if (item["sourceName"] == input)
            inspect->call("SetSceneItemEnabled", {{"sceneName", "Korvane Required"},
                                                  {"sceneItemId", item["sceneItemId"]},
                                                  {"sceneItemEnabled", true}});
    EXPECT_TRUE(eventually([&] { return shows_magenta(input); }, 30s));

    obs::set_live_guest_listen(*obs_handle, 0, true);
    settle();
    EXPECT_EQ(inspect->call("GetInputMute", {{"inputName", sound}})["inputMuted"], false);

    obs::remove_live_guest_tile(*obs_handle, 0);
    settle();
    EXPECT_FALSE(listed_now(input));
    EXPECT_FALSE(listed_now(sound));
    EXPECT_FALSE(obs_handle->hosted_pages()->host->has_pages());
    EXPECT_TRUE(eventually([] { return processes_naming(profiles_part()) == 0; }, 10s));
    inspect->call("SetCurrentProgramScene", {{"sceneName", "Korvane A"}});
}

TEST_F(WebPagesInObs, TheGreenRoomShowsItsGuestFromThePageHostAndHearsIt) {
    ColourPage guest("#ff00ff", tone_script);
    const std::string input = obs::green_room_input;
    obs::open_green_room(*obs_handle, guest.address());
    auto reports = settle();
    EXPECT_TRUE(reports.errors.empty()) << reports.errors.front();
    EXPECT_EQ(inspect->call("GetInputSettings", {{"inputName", input}})["inputKind"], "xshm_input");
    const auto sound = obs::hidden_page_sound_input(input);
    EXPECT_EQ(inspect->call("GetInputMute", {{"inputName", sound}})["inputMuted"], false);
    EXPECT_TRUE(eventually([&] { return guest.asked() > 0; }, 30s));
    obs::close_green_room(*obs_handle);
    settle();
    EXPECT_FALSE(listed_now(input));
    EXPECT_FALSE(listed_now(sound));
    EXPECT_TRUE(eventually([] { return processes_naming(profiles_part()) == 0; }, 10s));
}

TEST_F(WebPagesInObs, TheGuestRoomsDirectorPagesRunInThePageHostUntilTheRoomStops) {
    ColourPage director("#0000ff");
    const std::string input = "__korvane_director";
    obs::open_director_pages(*obs_handle, obs::GuestSeatService{},
                             {{input, director.address()}, {"__korvane_waiting_director", test_support::elsewhere_page}});
    auto& host = *obs_handle->hosted_pages()->host;
    auto seen = connected->collect_until(
        [&](const auto& events) {
            for (const auto& event : events)
                if (auto* e = std::get_if<obs::ui_event::Error>(&event); e && e->text.find("guest room page") != std::string::npos)
                    return true;
            return host.own_user() && host.has_page("__korvane_waiting_director");
        },
        40s);
    bool refused = false;
    for (const auto& event : seen)
        if (auto* e = std::get_if<obs::ui_event::Error>(&event))
            refused = refused || e->text.find("Couldn't start the guest room page: web page \"" +
                                              std::string(test_support::elsewhere_page) + "\" not loaded") !=
                                                     std::string::npos;
    // Run as root, a remote guest page loads in the pages' own user's sandboxed browser; only
    // without that user is it refused.
    EXPECT_EQ(refused, !host.own_user()) << "a remote guest page as root";
    ASSERT_TRUE(eventually([&] { return host.has_page(input) && director.asked() > 0; }, 30s));
    EXPECT_EQ(host.has_page("__korvane_waiting_director"), host.own_user());
    EXPECT_FALSE(listed_now(input)) << "the page needs no input in OBS";

    obs_handle->remove_hidden_sources({input, "__korvane_waiting_director"});
    EXPECT_TRUE(eventually([&] { return !host.has_pages() && processes_naming(profiles_part()) == 0; }, 20s));
}

// The light sweep over a camera's move: the cover sits on top of both show scenes, shows nothing
// until the sweep comes in, covers the picture while it holds, and opens again.
TEST_F(WebPagesInObs, TheLightSweepCoversThePictureFromThePageHostBetweenInAndOut) {
    test_support::TempDir folder;
    auto page = app::light_sweep_page(1280, 720, folder.path());
    ASSERT_TRUE(page);
    obs::place_move_cover(*obs_handle, page->string());
    auto reports = settle();
    bool ready = false;
    for (const auto& event : reports.all)
        if (auto* r = std::get_if<obs::ui_event::MoveCoverReady>(&event)) ready = r->ready;
    ASSERT_TRUE(ready) << (reports.errors.empty() ? "" : reports.errors.front());
    const std::string cover = "korvane-move-cover";
    EXPECT_EQ(inspect->call("GetInputSettings", {{"inputName", cover}})["inputKind"], "xshm_input");
    EXPECT_EQ(items_of("Korvane A", cover), 1);
    EXPECT_EQ(items_of("Korvane B", cover), 1);
    inspect->call("SetCurrentProgramScene", {{"sceneName", "Korvane A"}});
    auto alpha = [&] {
        auto rgba = centre_rgba(cover);
        return rgba ? (*rgba)[3] : -1;
    };
    EXPECT_TRUE(eventually([&] { return alpha() == 0; }, 20s)) << "idle, the cover shows nothing: " << alpha();

    obs::emit_stinger_event(*obs_handle, true);
    EXPECT_TRUE(eventually([&] {
        auto rgba = centre_rgba(cover);
        // The field: opaque, dark violet.
        return rgba && (*rgba)[3] == 255 && (*rgba)[2] > (*rgba)[1] && (*rgba)[0] < 160;
    }, 10s)) << [&] {
        auto rgba = centre_rgba(cover);
        if (!rgba) return std::string("none");
        return std::to_string((*rgba)[0]) + "," + std::to_string((*rgba)[1]) + "," + std::to_string((*rgba)[2]) + "," +
               std::to_string((*rgba)[3]);
    }();
    obs::emit_stinger_event(*obs_handle, false);
    EXPECT_TRUE(eventually([&] { return alpha() == 0; }, 10s)) << "the cover opened again: " << alpha();

    // The cover stays while Korvane runs; the test takes it out of both scenes and ends its page.
    for (const char* scene : {"Korvane A", "Korvane B"}) {
        const auto items = inspect->call("GetSceneItemList", {{"sceneName", scene}});
        for (const auto& item : items["sceneItems"])
            if (item["sourceName"] == cover)
                inspect->call("RemoveSceneItem", {{"sceneName", scene}, {"sceneItemId", item["sceneItemId"]}});
    }
    inspect->request("RemoveInput", {{"inputName", cover}});
    obs::close_hosted_pages(*obs_handle, {cover});
    EXPECT_TRUE(eventually([&] { return !obs_handle->hosted_pages()->host->has_pages(); }, 20s));
    EXPECT_TRUE(eventually([] { return processes_naming(profiles_part()) == 0; }, 10s));
}

TEST_F(WebPagesInObs, AScrollCommandReachesThePageThroughItsBrowsersOwnControlPort) {
    // The page turns blue on the scroll command "top" meant for it, as a scroll page moves.
    ColourPage page("#ff00ff",
                    "window.addEventListener('korvane-scroll',e=>{if(e.detail.id==='words'&&e.detail.cmd==='top')"
                    "document.body.style.background='#0000ff';});");
    auto shot = page_shot(page.address(), 0x65);
    ASSERT_TRUE(create(shot).item_a);
    show_in_program(shot);
    ASSERT_TRUE(eventually([&] { return shows_magenta(shot.input_name); }, 30s));
    obs::emit_browser_event(*obs_handle, "words", "top", std::nullopt);
    EXPECT_TRUE(eventually([&] { return shows_blue(shot.input_name); }, 15s));
    obs::remove_shot(*obs_handle, shot.input_name, shot.item_a, shot.item_b,
                     obs::SecondInput{shot.second_input_name, shot.second_item_a, shot.second_item_b});
    settle();
}

// A page a browser source would show see-through (its body has no background) shows what is
// under it: the red below around its box, not the browser's white.
TEST_F(WebPagesInObs, APageWithNoBackgroundShowsTheShotUnderItAroundItsWords) {
    ColourPage page("transparent", "document.body.innerHTML='<div style=\"position:absolute;left:40%;top:40%;"
                                   "width:20%;height:20%;background:#ff00ff\"></div>';");
    auto red = shot_of(show::SourceType::Image, "Red", 0x71);
    red.image_mode = show::ImageMode::SolidColor;
    red.solid_color = {255, 0, 0};
    red.placement = show::Placement::Fullscreen{};
    ASSERT_TRUE(create(red).item_a);
    auto shot = page_shot(page.address(), 0x72);
    ASSERT_TRUE(create(shot).item_a);
    show_in_program(red);
    show_in_program(shot);
    auto filters = inspect->call("GetSourceFilterList", {{"sourceName", shot.input_name}});
    ASSERT_EQ(filters["filters"].size(), 1u) << filters.dump();
    EXPECT_EQ(filters["filters"][0]["filterKind"], "chroma_key_filter_v2");
    auto is_red = [](const std::optional<std::array<int, 3>>& rgb) {
        return rgb && (*rgb)[0] > 200 && (*rgb)[1] < 60 && (*rgb)[2] < 60;
    };
    auto is_magenta = [](const std::optional<std::array<int, 3>>& rgb) {
        return rgb && (*rgb)[0] > 200 && (*rgb)[1] < 60 && (*rgb)[2] > 200;
    };
    EXPECT_TRUE(eventually([&] { return is_magenta(scene_at("Korvane A", 0.5, 0.5)); }, 30s));
    EXPECT_TRUE(eventually([&] { return is_red(scene_at("Korvane A", 0.1, 0.1)) && is_red(scene_at("Korvane A", 0.9, 0.8)); },
                           10s))
        << [&] {
               auto rgb = scene_at("Korvane A", 0.1, 0.1);
               return rgb ? fmt::format("{},{},{}", (*rgb)[0], (*rgb)[1], (*rgb)[2]) : std::string("none");
           }();
    for (auto* gone : {&shot, &red})
        obs::remove_shot(*obs_handle, gone->input_name, gone->item_a, gone->item_b,
                         obs::SecondInput{gone->second_input_name, gone->second_item_a, gone->second_item_b});
    settle();
}

// Scrolling words with Backdrop 0 % over a red shot: the red shows around the words (not the
// browser's white), and the words show on it.
TEST_F(WebPagesInObs, ScrollingWordsWithNoBackdropShowTheShotUnderThem) {
    test_support::TempDir folder;
    auto words = shot_of(show::SourceType::ScrollText, "Words", 0x73);
    show::ScrollSettings settings;
    settings.backdrop_opacity = 0.0f;
    std::string text;
    for (int i = 0; i < 12; ++i) text += "WORDS ON RED WORDS ON RED\n";
    auto page = scroll_page::write_page_in(folder.path(), "words73", text, words.title_style, settings, 1280, 720);
    ASSERT_TRUE(page);
    words.scroll_page = page->string();
    words.source_ref = text;
    words.placement = show::Placement::Fullscreen{};
    auto red = shot_of(show::SourceType::Image, "Red", 0x74);
    red.image_mode = show::ImageMode::SolidColor;
    red.solid_color = {255, 0, 0};
    red.placement = show::Placement::Fullscreen{};
    ASSERT_TRUE(create(red).item_a);
    ASSERT_TRUE(create(words).item_a);
    show_in_program(red);
    show_in_program(words);
    auto count = [&](auto&& wanted) {
        auto picture = picture_of("Korvane A", 128, 72);
        return std::ranges::count_if(picture, wanted);
    };
    auto red_pixel = [](const std::array<int, 4>& p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; };
    auto white_pixel = [](const std::array<int, 4>& p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
    // Mostly red around the words, and some of the words' white.
    EXPECT_TRUE(eventually([&] { return count(red_pixel) > 128 * 72 / 2 && count(white_pixel) > 20; }, 30s))
        << count(red_pixel) << " red, " << count(white_pixel) << " white";
    for (auto* gone : {&words, &red})
        obs::remove_shot(*obs_handle, gone->input_name, gone->item_a, gone->item_b,
                         obs::SecondInput{gone->second_input_name, gone->second_item_a, gone->second_item_b});
    settle();
}

// A page's file is shown from a whole copy of the page's own (which the pages' user may read):
// the file rewritten or gone after the page took it leaves the page as it was, and a file that
// can't be read is refused with its reason, never loaded into the browser's error page.
TEST(PageFiles, APageShowsACopyOfItsFileAndAFileGoneIsRefusedNotShownAsAnError) {
    page_obs();
    test_support::TempDir folder;
    page_host::PageHost host(folder.path() / "pages");
    const auto file = folder.path() / "words.html";
    const std::string address = "file://" + file.string();
    ASSERT_TRUE(files::replace(file, "<!doctype html><title>first</title>"));
    ASSERT_TRUE(host.open({"words", "Words", address, 640, 360}));
    EXPECT_TRUE(host.run_until_true("words", "document.title==='first'", 20s));
    EXPECT_TRUE(host.run_until_true("words", "location.href!==" + nlohmann::json(address).dump(), 2s))
        << "the browser reads Korvane's file itself";

    ASSERT_TRUE(files::replace(file, "<!doctype html><title>second</title>"));
    ASSERT_TRUE(host.open({"words", "Words", address, 640, 360, true}));
    EXPECT_TRUE(host.run_until_true("words", "document.title==='second'", 20s));

    std::filesystem::remove(file);
    auto again = host.open({"words", "Words", address, 640, 360, true});
    ASSERT_FALSE(again) << "a page whose file is gone was loaded again";
    EXPECT_NE(again.error().find("its file can't be read"), std::string::npos) << again.error();
}

// This machine's own name when it is 127.0.0.1 for the resolver but no loopback name to the page
// host (a page under it is no page "on this computer" by its address alone).
std::optional<std::string> own_name_on_loopback() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || std::string_view(name) == "localhost") return std::nullopt;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &found) != 0) return std::nullopt;
    bool loopback = false;
    for (auto* at = found; at; at = at->ai_next)
        loopback = loopback || reinterpret_cast<sockaddr_in*>(at->ai_addr)->sin_addr.s_addr == htonl(INADDR_LOOPBACK);
    ::freeaddrinfo(found);
    if (!loopback) return std::nullopt;
    return std::string(name);
}

// Pages on 127.0.0.1 that lead away under another name: a redirect, and a picture.
class LeadingPages {
public:
    explicit LeadingPages(std::string name) : name_(std::move(name)) {
        server_.Get("/colour.html", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<!doctype html><title>colour</title><body style=\"background:#ff00ff\"></body>", "text/html");
        });
        server_.Get("/leave.html", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(elsewhere("/away.html"));
        });
        server_.Get("/picture.html", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content("<!doctype html><title>picture</title><img src=\"" + elsewhere("/picture.png") + "\">",
                            "text/html");
        });
        server_.Get("/away.html", [this](const httplib::Request&, httplib::Response& res) {
            ++away_;
            res.set_content("<!doctype html><title>away</title>", "text/html");
        });
        server_.Get("/picture.png", [this](const httplib::Request&, httplib::Response& res) {
            ++away_;
            res.set_content("", "image/png");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = test_support::serve_in_background(server_);
    }
    ~LeadingPages() {
        server_.stop();
        thread_.join();
    }
    std::string here(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::string elsewhere(const std::string& path) const { return "http://" + name_ + ":" + std::to_string(port_) + path; }
    int away() const { return away_; }

private:
    std::string name_;
    std::atomic<int> away_{0};
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

std::string proc_file(pid_t pid, const char* file) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The value of a "Name:" line of /proc/PID/status.
std::string status_line(pid_t pid, const std::string& name) {
    std::istringstream lines(proc_file(pid, "status"));
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with(name + ":")) {
            auto value = line.substr(name.size() + 1);
            return value.substr(value.find_first_not_of(" \t") == std::string::npos ? value.size()
                                                                                     : value.find_first_not_of(" \t"));
        }
    return {};
}

// The TCP ports the processes of the process group listen on, and how many processes it has.
struct GroupListening {
    std::vector<std::string> ports;  // "address:port" in /proc/net/tcp's hexadecimal
    int processes = 0;
};
GroupListening tcp_listening_of_group(pid_t group) {
    std::set<std::string> inodes;
    GroupListening out;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const auto pid = static_cast<pid_t>(std::atoi(entry.path().filename().c_str()));
        if (pid <= 0) continue;
        std::istringstream stat(proc_file(pid, "stat"));
        std::string skip;
        long pgrp = 0;
        // pid (comm) state ppid pgrp: comm has no spaces in a browser's processes.
        if (!(stat >> skip >> skip >> skip >> skip >> pgrp) || pgrp != group) continue;
        ++out.processes;
        std::error_code error;
        for (std::filesystem::directory_iterator fd(entry.path() / "fd", error), end; !error && fd != end; fd.increment(error)) {
            std::error_code link_error;
            const auto target = std::filesystem::read_symlink(fd->path(), link_error).string();
            if (target.starts_with("socket:[")) inodes.insert(target.substr(8, target.size() - 9));
        }
    }
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
            if (state == "0A" && inodes.contains(inode)) out.ports.push_back(local);
        }
    }
    return out;
}

// Wherever the page host runs (as root with the pages' own user, as root without one, as another
// user), a page's browser listens on no port: DevTools go over its pipe. Its address, and a key in
// it, is on no command line.
TEST(PageHostBrowser, APagesBrowserOpensNoDevToolsPortAndKeepsItsAddressOffCommandLines) {
    page_obs();
    const std::string secret = "korvane-test-director-key";
    ColourPage page("#ff00ff");
    std::vector<const char*> users = {"korvane-no-such-user"};
    if (page_host::running_as_root() && page_host::find_page_user()) users.push_back(page_host::page_user_name);
    for (const char* user : users) {
        SCOPED_TRACE(user);
        test_support::TempDir folder;
        page_host::PageHost host(folder.path() / "pages", std::chrono::seconds(20), user);
        auto opened = host.open({"room", "Director", page.address() + "?api=" + secret, 640, 360});
        ASSERT_TRUE(opened) << opened.error();
        EXPECT_TRUE(host.run_until_true("room", "document.title==='colour'", 20s));
        const pid_t browser = host.process_ids().at(0);
        const auto line = proc_file(browser, "cmdline");
        EXPECT_NE(line.find("--remote-debugging-pipe"), std::string::npos);
        EXPECT_EQ(line.find("remote-debugging-port"), std::string::npos);
        const auto listening = tcp_listening_of_group(browser);
        EXPECT_GT(listening.processes, 1) << "the browser's helpers share its process group";
        EXPECT_TRUE(listening.ports.empty()) << "the browser listens on " << listening.ports.front();
        EXPECT_EQ(processes_naming(secret), 0) << "the key is on a command line";
    }
}

// A page whose server takes longer to answer than the browser is given for its answers still
// opens, and shows once its server answers: the browser answers a navigation only then.
TEST(PageHostBrowser, APageWhoseServerAnswersLateOpensAndShowsOnceItAnswers) {
    page_obs();
    ColourPage page("#ff00ff", {}, 10s);
    test_support::TempDir folder;
    page_host::PageHost host(folder.path() / "pages", std::chrono::seconds(20), "korvane-no-such-user");
    auto opened = host.open({"slow", "Slow", page.address(), 640, 360});
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_TRUE(host.run_until_true("slow", "document.title==='colour'", 30s));
    EXPECT_EQ(page.asked(), 1);
}

// Run as root, a page runs as the pages' own user with Chromium's sandbox on, so a page that is
// no page on this computer by its address loads.
TEST(PageUser, AsRootAPageRunsAsThePagesOwnUserWithItsSandboxOn) {
    page_obs();
    auto user = page_host::find_page_user();
    if (!page_host::running_as_root() || !user) GTEST_SKIP() << "not root, or no korvane-pages user (scripts/setup)";
    auto name = own_name_on_loopback();
    if (!name) GTEST_SKIP() << "this machine's name is not 127.0.0.1";
    LeadingPages pages(*name);
    test_support::TempDir folder;
    page_host::PageHost host(folder.path() / "pages");
    ASSERT_TRUE(host.own_user());
    const std::string secret = "korvane-test-director-key";
    auto opened = host.open({"room", "Director", pages.elsewhere("/colour.html?api=" + secret), 640, 360});
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_TRUE(host.run_until_true("room", "document.title==='colour'", 20s));
    const pid_t browser = host.process_ids().at(0);
    const auto uid = std::to_string(user->uid), gid = std::to_string(user->gid);
    EXPECT_EQ(status_line(browser, "Uid"), uid + "\t" + uid + "\t" + uid + "\t" + uid);
    EXPECT_EQ(status_line(browser, "Gid"), gid + "\t" + gid + "\t" + gid + "\t" + gid);
    EXPECT_EQ(status_line(browser, "Groups"), "");
    const auto line = proc_file(browser, "cmdline");
    EXPECT_EQ(line.find("--no-sandbox"), std::string::npos);
    EXPECT_EQ(processes_naming(secret), 0) << "the key is on a command line";
    // The sandbox: the page's renderer runs in a process namespace of its own.
    bool sandboxed_renderer = false;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const auto pid = static_cast<pid_t>(std::atoi(entry.path().filename().c_str()));
        if (pid <= 0 || status_line(pid, "Uid").substr(0, uid.size() + 1) != uid + "\t") continue;
        if (proc_file(pid, "cmdline").find("--type=renderer") == std::string::npos) continue;
        const auto ids = status_line(pid, "NSpid");
        sandboxed_renderer = sandboxed_renderer || ids.find('\t') != std::string::npos;
    }
    EXPECT_TRUE(sandboxed_renderer);
    // Its profile is the user's own.
    const auto at = line.find("--user-data-dir=");
    ASSERT_NE(at, std::string::npos);
    const std::string profile = line.substr(at + 16, line.find('\0', at) - at - 16);
    struct stat facts {};
    ASSERT_EQ(::stat(profile.c_str(), &facts), 0) << profile;
    EXPECT_EQ(facts.st_uid, user->uid);
}

// The pages' folder a Korvane left behind when it ended without removing it (a crash) is swept
// when the next one starts its first page; the folder of a process still running is kept.
TEST(PageUser, APagesFolderLeftByAProcessThatIsGoneIsSweptAtTheNextStart) {
    page_obs();
    if (!page_host::running_as_root() || !page_host::find_page_user()) GTEST_SKIP() << "not root, or no korvane-pages user";
    auto gone = process::spawn({.argv = {"true"}, .quiet = true});
    ASSERT_TRUE(gone);
    process::wait_for(*gone, 10s);
    const auto temp = std::filesystem::temp_directory_path();
    const auto left = temp / ("korvane-pages-" + std::to_string(*gone) + "-test01");
    const auto running = temp / "korvane-pages-1-test01";
    for (const auto& folder : {left, running}) {
        std::filesystem::create_directories(folder / "page-1-1/profile");
        std::ofstream(folder / "page-1-1/profile/Local State") << "{}";
    }
    ColourPage page("#ff00ff");
    {
        page_host::PageHost host(std::nullopt);
        ASSERT_TRUE(host.open({"one", "One", page.address(), 640, 360}));
    }
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_TRUE(std::filesystem::exists(running)) << "a running process's folder was swept";
    std::filesystem::remove_all(running);
}

// Run as root where the pages have no user of their own, the browser keeps to this computer:
// a loopback page that redirects elsewhere, or loads a picture from elsewhere, gets nowhere.
TEST(PageUser, AsRootWithoutAUserOfTheirOwnAPageCannotLeaveLoopback) {
    page_obs();
    if (!page_host::running_as_root()) GTEST_SKIP() << "not root";
    auto name = own_name_on_loopback();
    if (!name) GTEST_SKIP() << "this machine's name is not 127.0.0.1";
    LeadingPages pages(*name);
    test_support::TempDir folder;
    page_host::PageHost host(folder.path() / "pages", std::chrono::seconds(20), "korvane-no-such-user");
    ASSERT_FALSE(host.own_user());
    ASSERT_TRUE(host.open({"leave", "Leave", pages.here("/leave.html"), 640, 360}));
    EXPECT_TRUE(host.run_until_true("leave", "document.readyState==='complete'&&!location.href.endsWith('/leave.html')", 20s));
    ASSERT_TRUE(host.open({"picture", "Picture", pages.here("/picture.html"), 640, 360}));
    EXPECT_TRUE(host.run_until_true("picture", "document.readyState==='complete'&&document.title==='picture'", 20s));
    EXPECT_EQ(pages.away(), 0) << "the browser left loopback";
}

// Scrolling words make no sound: the capture of their page gets no sound requests (it has no
// sound, and OBS refuses them), and no sound input is made for it.
TEST_F(WebPagesInObs, ScrollingWordsGetNoSoundRequests) {
    test_support::TempDir folder;
    const auto page = folder.path() / "words.html";
    test_support::write_file(page, "<html><body style='background:#ff00ff'>Line one</body></html>");
    auto shot = shot_of(show::SourceType::ScrollText, "Words", 0x66);
    shot.source_ref = "Line one";
    shot.scroll_page = page.string();
    shot.placement = show::Placement::Fullscreen{};
    shots_test::Reports reports;
    const auto made = create(shot, &reports);
    ASSERT_TRUE(made.item_a);
    EXPECT_TRUE(made.problems.empty()) << made.problems.front();
    EXPECT_TRUE(reports.errors.empty()) << reports.errors.front();
    EXPECT_FALSE(made.second_item_a);
    obs::remove_shot(*obs_handle, shot.input_name, shot.item_a, shot.item_b,
                     obs::SecondInput{shot.second_input_name, shot.second_item_a, shot.second_item_b});
    settle();
}

}  // namespace

namespace {

// Chromium's own folders in the temporary folder this program's children are given.
std::set<std::string> chromium_temp_folders() {
    std::set<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
        if (entry.path().filename().string().find("org.chromium.") != std::string::npos) out.insert(entry.path().string());
    return out;
}

}  // namespace

// Chromium writes its crash reports under the user's settings and its singleton folders in the
// temporary folder: a page's browser has its own of each, inside the page's folder, and they go
// with the page.
TEST(PageHostFolders, EverythingAPagesBrowserWritesStaysInThePagesFolder) {
    page_obs();
    ColourPage page("#00ff00");
    test_support::TempDir folder;
    const auto profiles = folder.path() / "pages";
    // A temporary folder of this test's own: other programs' browsers come and go in the
    // machine's, and a browser that ignored its page's would write here.
    test_support::TempDir machine_temp;
    test_support::ScopedEnv temp("TMPDIR", machine_temp.path().string());
    const auto temp_before = chromium_temp_folders();
    const auto user_chromium = std::filesystem::path(std::getenv("HOME")) / ".config" / "chromium";
    const bool had_user_chromium = std::filesystem::exists(user_chromium);
    std::filesystem::path singleton;
    {
        // The pages' folders under `profiles`: without a user of their own for the pages.
        page_host::PageHost host(profiles, std::chrono::seconds(20), "korvane-no-such-user");
        auto opened = host.open({"one", "one", page.address(), 640, 360});
        ASSERT_TRUE(opened) << opened.error();
        const auto page_folder = std::filesystem::directory_iterator(profiles)->path().string();
        // Its crash reports' database is in the page's folder.
        EXPECT_TRUE(eventually([&] { return std::filesystem::exists(page_folder + "/crash-dumps/settings.dat"); }, 10s));
        // The browser's singleton socket lives in a temporary folder of the page's own.
        std::error_code error;
        singleton = std::filesystem::read_symlink(page_folder + "/profile/SingletonSocket", error);
        const auto own_temp = std::filesystem::temp_directory_path() / ("korvane-page-" + std::to_string(::getpid()) + "-");
        EXPECT_TRUE(singleton.string().starts_with(own_temp.string())) << singleton << " " << error.message();
        EXPECT_EQ(chromium_temp_folders(), temp_before);
    }
    EXPECT_TRUE(std::filesystem::is_empty(profiles));
    EXPECT_FALSE(singleton.empty() || std::filesystem::exists(singleton.parent_path().parent_path())) << singleton;
    EXPECT_EQ(chromium_temp_folders(), temp_before);
    if (!had_user_chromium) EXPECT_FALSE(std::filesystem::exists(user_chromium));
}

// A Korvane that was killed left its pages' folders and sinks: the next page host sweeps them,
// and leaves a running Korvane's, and what is not a page's.
TEST(PageHostFolders, WhatAKilledKorvaneLeftIsSweptAtTheNextStart) {
    page_obs();
    test_support::TempDir folder;
    const auto profiles = folder.path() / "pages";
    auto ended = process::spawn({.argv = {"true"}});
    ASSERT_TRUE(ended) << ended.error();
    process::wait_for(*ended, 10s);
    const auto gone = std::to_string(*ended), running = std::to_string(::getppid());
    std::filesystem::create_directories(profiles / ("page-" + gone + "-1") / "Default");
    std::filesystem::create_directories(profiles / ("page-" + running + "-1"));
    std::filesystem::create_directories(profiles / "notes");
    const auto temp = std::filesystem::temp_directory_path();
    std::filesystem::create_directories(temp / ("korvane-page-" + gone + "-1") / "org.chromium.Chromium.x");
    for (const auto& sink : {"korvane-page-" + gone + "-1", "korvane-page-" + running + "-2"})
        ASSERT_TRUE(process::capture_output({"pactl", "load-module", "module-null-sink", "sink_name=" + sink}));

    { page_host::PageHost host(profiles); }
    EXPECT_FALSE(std::filesystem::exists(profiles / ("page-" + gone + "-1")));
    EXPECT_TRUE(std::filesystem::exists(profiles / ("page-" + running + "-1")));
    EXPECT_TRUE(std::filesystem::exists(profiles / "notes"));
    EXPECT_FALSE(std::filesystem::exists(temp / ("korvane-page-" + gone + "-1")));
    const auto sinks = test_support::OwnSoundServer::sinks();
    EXPECT_EQ(sinks.find("korvane-page-" + gone + "-1"), std::string::npos) << sinks;
    EXPECT_NE(sinks.find("korvane-page-" + running + "-2"), std::string::npos) << sinks;
    page_host::remove_page_sinks_if([&](const std::string& name) { return name == "korvane-page-" + running + "-2"; });
    EXPECT_EQ(test_support::OwnSoundServer::sinks().find("korvane-page-"), std::string::npos);
}

// A display number is free only when no server has its socket or its lock file there: inside a
// network namespace another server's socket may stand without a lock file.
TEST(PageDisplays, ANumberWithAnotherServersSocketOrLockFileIsNotTaken) {
    test_support::TempDir folder;
    const page_host::XServerFolders folders{folder.path() / "sockets", folder.path() / "locks"};
    struct Case {
        std::vector<std::string> present;
        unsigned from;
        unsigned free;
    };
    const Case cases[] = {{{}, 0, 0},
                          {{"sockets/X0"}, 0, 1},
                          {{"locks/.X0-lock"}, 0, 1},
                          {{"sockets/X0", "locks/.X1-lock", "sockets/X2"}, 0, 3},
                          {{"sockets/X5"}, 5, 6}};
    for (const auto& c : cases) {
        std::filesystem::remove_all(folder.path() / "sockets");
        std::filesystem::remove_all(folder.path() / "locks");
        std::filesystem::create_directories(folders.sockets);
        std::filesystem::create_directories(folders.locks);
        for (const auto& file : c.present) std::ofstream(folder.path() / file) << "";
        EXPECT_EQ(page_host::free_display_number(folders, c.from), c.free) << c.present.size() << " files";
    }
}

namespace {

// Runs `job` on a thread of its own in a mount and network namespace of its own, with an empty
// /tmp: the X servers it starts (its children, which share them) have their sockets, lock files
// and display numbers apart from the machine's. Answers why it could not, or none.
std::optional<std::string> in_own_x_folders(const std::function<void()>& job) {
    std::optional<std::string> why;
    std::thread([&] {
        if (::unshare(CLONE_NEWNS | CLONE_NEWNET) != 0) {
            why = std::string("no namespace of its own: ") + std::strerror(errno);
            return;
        }
        // Nothing mounted here reaches the machine's namespace.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("korvane-test-tmp", "/tmp", "tmpfs", 0, "mode=1777") != 0) {
            why = std::string("no /tmp of its own: ") + std::strerror(errno);
            return;
        }
        job();
    }).join();
    return why;
}

}  // namespace

// Xvfb takes the number it is given and puts its socket in the X socket folder, over one another
// server left there without a lock file (inside a network namespace the other's abstract socket is
// apart): a page's display keeps off that number, and the other's socket stays.
TEST(PageDisplays, APageDisplayKeepsOffANumberWhoseSocketStandsWithoutALockFile) {
    const page_host::XServerFolders folders;
    struct Seen {
        std::string error;
        std::string name;
        bool kept = false;
    } seen;
    auto why = in_own_x_folders([&] {
        std::filesystem::create_directories(folders.sockets);
        const auto socket = folders.sockets / "X0";
        std::ofstream(socket) << "another server's";
        auto display = page_host::start_page_display(320, 240);
        if (!display) {
            seen.error = display.error();
            return;
        }
        seen.name = display->name;
        seen.kept = std::filesystem::is_regular_file(socket);
        page_host::stop_page_display(*display);
    });
    if (why && !page_host::running_as_root()) GTEST_SKIP() << *why;
    ASSERT_FALSE(why) << *why;
    ASSERT_TRUE(seen.error.empty()) << seen.error;
    EXPECT_EQ(seen.name, ":1");
    EXPECT_TRUE(seen.kept) << "the page's display replaced another server's socket";
}

// A number another server took at the last try doesn't hide why the tries before it failed.
TEST(PageDisplays, ANumberTakenAtTheLastTryDoesNotHideWhyTheOthersFailed) {
    const page_host::XServerFolders machine;
    auto free_from = [&](unsigned n) { return page_host::free_display_number(machine, n) == n; };
    unsigned first = 600;
    while (first < 990 && !(free_from(first) && free_from(first + 1) && free_from(first + 2) && free_from(first + 3)))
        ++first;
    ASSERT_LT(first, 990u) << "no four free display numbers in a row";
    const auto held = first + 3;
    auto server = process::spawn({.argv = {"Xvfb", fmt::format(":{}", held), "-nolisten", "tcp"},
                                  .parent_death_signal = SIGTERM,
                                  .quiet = true,
                                  .stdin_null = true});
    ASSERT_TRUE(server) << server.error();
    const auto lock = machine.locks / fmt::format(".X{}-lock", held);
    EXPECT_TRUE(test_support::eventually([&] { return std::filesystem::exists(lock); }, 10s));
    // Every number below the first is another's here, so the four tries are first … held.
    test_support::TempDir folder;
    const page_host::XServerFolders pretended{folder.path() / "sockets", folder.path() / "locks"};
    std::filesystem::create_directories(pretended.sockets);
    std::filesystem::create_directories(pretended.locks);
    for (unsigned n = 0; n < first; ++n) std::ofstream(pretended.locks / fmt::format(".X{}-lock", n)) << "";

    auto display = page_host::start_page_display(0, 240, pretended);
    process::stop(*server, SIGTERM, std::chrono::seconds(3));
    ASSERT_FALSE(display);
    EXPECT_NE(display.error().find("signal"), std::string::npos) << display.error();
}

// A display that never comes up is tried again, then said in the server's own words.
TEST(PageDisplays, ADisplayThatNeverComesUpIsSaidInTheServersOwnWords) {
    const int displays = own_children_named("Xvfb");
    // A screen no wider than nothing: Xvfb gives up on it every time.
    auto display = page_host::start_page_display(0, 240);
    ASSERT_FALSE(display);
    EXPECT_TRUE(display.error().starts_with("the page's display (Xvfb) did not start: ")) << display.error();
    EXPECT_NE(display.error().find("signal"), std::string::npos) << display.error();
    EXPECT_EQ(own_children_named("Xvfb"), displays);
}

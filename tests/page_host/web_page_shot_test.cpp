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
#include "obs/shots/shot_batch.h"
#include "obs/shots/shot_updates.h"
#include "page_host/page_host.h"
#include "process/child_process.h"
#include "support/own_sound_server.h"
#include "support/eventually.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <signal.h>
#include <stb_image.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using shots_test::ShotsInObs;
using test_support::eventually;
using test_support::ObsInstance;
using test_support::ObsTestClient;

// A page on 127.0.0.1 that paints itself one colour.
class ColourPage {
public:
    explicit ColourPage(const std::string& colour, const std::string& script = {}) {
        server_.Get("/page.html", [this, colour, script](const httplib::Request&, httplib::Response& res) {
            ++asked_;
            res.set_content("<!doctype html><html><head><title>colour</title><style>html,body{margin:0;height:100%;"
                            "background:" + colour + ";}</style></head><body><script>" + script +
                                "</script></body></html>",
                            "text/html");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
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

// Every browser of this program's pages runs with a profile in this folder.
std::string profiles_part() {
    return "--user-data-dir=" + (std::filesystem::path(std::getenv("HOME")) / ".local/share/korvane/web-pages").string();
}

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

    // The centre of the input's own picture as OBS renders it (none while it has none).
    static std::optional<std::array<int, 3>> centre_of(const std::string& input) {
        auto rgba = centre_rgba(input);
        if (!rgba) return std::nullopt;
        return std::array<int, 3>{(*rgba)[0], (*rgba)[1], (*rgba)[2]};
    }
    static std::optional<std::array<int, 4>> centre_rgba(const std::string& input) {
        auto reply = inspect->request("GetSourceScreenshot", {{"sourceName", input}, {"imageFormat", "png"},
                                                              {"imageWidth", 64}, {"imageHeight", 36}});
        if (!reply["requestStatus"].value("result", false)) return std::nullopt;
        auto data = reply["responseData"].value("imageData", std::string());
        if (data.empty()) return std::nullopt;
        auto base64 = data.substr(data.find(',') + 1);
        std::vector<unsigned char> bytes(base64.size());
        int length = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(base64.data()),
                                     static_cast<int>(base64.size()));
        int w = 0, h = 0, n = 0;
        auto* pixels = stbi_load_from_memory(bytes.data(), length, &w, &h, &n, 4);
        if (!pixels) return std::nullopt;
        auto* at = pixels + (static_cast<std::size_t>(h / 2) * w + w / 2) * 4;
        std::array<int, 4> rgba{at[0], at[1], at[2], at[3]};
        stbi_image_free(pixels);
        return rgba;
    }

    static bool shows_magenta(const std::string& input) {
        auto rgb = centre_of(input);
        return rgb && (*rgb)[0] > 200 && (*rgb)[1] < 60 && (*rgb)[2] > 200;
    }
    static bool shows_green(const std::string& input) {
        auto rgb = centre_of(input);
        return rgb && (*rgb)[0] < 60 && (*rgb)[1] > 200 && (*rgb)[2] < 60;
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

TEST_F(WebPagesInObs, APageThatDiesIsStartedAgainOnceAndThenGivenUpWithAStatusLine) {
    ColourPage page("#ff00ff");
    auto shot = page_shot(page.address(), 0x62);
    ASSERT_TRUE(create(shot).item_a);
    show_in_program(shot);
    auto& host = *obs_handle->hosted_pages()->host;
    ASSERT_EQ(host.process_ids().size(), 1u);
    auto first = host.process_ids().front();
    ::kill(-first, SIGKILL);  // the browser and its helpers, as a crash would end them

    auto said = [](const std::vector<obs::UiEvent>& seen, const std::string& part) {
        for (const auto& event : seen)
            if (auto* s = std::get_if<obs::ui_event::Status>(&event); s && s->text.find(part) != std::string::npos)
                return true;
        return false;
    };
    auto seen = connected->collect_until([&](const auto& events) { return said(events, "was started again"); }, 40s);
    ASSERT_TRUE(said(seen, "Web page 'Colour page' stopped by itself and was started again."));
    ASSERT_EQ(host.process_ids().size(), 1u);
    EXPECT_NE(host.process_ids().front(), first);
    // The capture follows the new window.
    EXPECT_TRUE(eventually([&] { return shows_magenta(shot.input_name); }, 30s));

    ::kill(-host.process_ids().front(), SIGKILL);
    seen = connected->collect_until([&](const auto& events) { return said(events, "was not restarted"); }, 40s);
    EXPECT_TRUE(said(seen, "Web page 'Colour page' stopped by itself again and was not restarted"));
    EXPECT_FALSE(host.has_pages());
    EXPECT_TRUE(eventually([] { return processes_naming(profiles_part()) == 0; }, 10s));
    obs::remove_shot(*obs_handle, shot.input_name, shot.item_a, shot.item_b,
                     obs::SecondInput{shot.second_input_name, shot.second_item_a, shot.second_item_b});
    settle();
}

TEST_F(WebPagesInObs, AsRootARemotePageIsRefusedWithoutStartingABrowser) {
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
        page_host::PageHost host(profiles);
        for (const char* key : {"one", "two"}) {
            auto opened = host.open({key, key, page.address(), 640, 360});
            ASSERT_TRUE(opened) << opened.error();
            EXPECT_GT(opened->id, 0u);
            EXPECT_TRUE(opened->display.starts_with(":"));
        }
        EXPECT_EQ(std::filesystem::status(profiles).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all);
        EXPECT_GT(processes_naming("--user-data-dir=" + profiles.string()), 0);
    }
    EXPECT_TRUE(eventually([&] { return processes_naming("--user-data-dir=" + profiles.string()) == 0; }, 10s));
    EXPECT_TRUE(std::filesystem::is_empty(profiles));
    EXPECT_EQ(test_support::OwnSoundServer::sinks().find("korvane-page-"), std::string::npos) << test_support::OwnSoundServer::sinks();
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
    }, 20s)) << process::capture_output({"pactl", "list", "sink-inputs"}).value_or("") << test_support::OwnSoundServer::sinks();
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
    }, 30s)) << "loudest " << loudest << " dB";

    obs::remove_shot(*obs_handle, shot.input_name, shot.item_a, shot.item_b,
                     obs::SecondInput{shot.second_input_name, shot.second_item_a, shot.second_item_b});
    settle();
    EXPECT_EQ(test_support::OwnSoundServer::sinks().find("korvane-page-"), std::string::npos) << test_support::OwnSoundServer::sinks();
}

TEST_F(WebPagesInObs, AnEditedAddressTakesTheRunningPageThereAndARefusedOneTakesThePageOffAir) {
    ColourPage first("#ff00ff");
    ColourPage second("#00ff00");
    auto shot = magenta_on_air(first.address(), 0x66);
    ASSERT_FALSE(HasFailure());
    auto& host = *obs_handle->hosted_pages()->host;
    const auto browser = host.process_ids();
    const auto display = inspect->call("GetInputSettings", {{"inputName", shot.input_name}})["inputSettings"]["server"];

    shot.source_ref = second.address();
    update(shot);
    EXPECT_TRUE(eventually([&] { return shows_green(shot.input_name); }, 30s));
    // The same browser went there: its display and its sink stay the capture's.
    EXPECT_EQ(host.process_ids(), browser);
    EXPECT_EQ(inspect->call("GetInputSettings", {{"inputName", shot.input_name}})["inputSettings"]["server"], display);

    // Run as root, a remote address is refused, and the page it showed does not stay on air.
    shot.source_ref = "https://example.com/";
    auto seen = update(shot);
    bool said = false;
    for (const auto& event : seen)
        if (auto* e = std::get_if<obs::ui_event::Error>(&event))
            said = said || e->text.find("loads only pages on this computer (127.0.0.1)") != std::string::npos;
    EXPECT_TRUE(said);
    EXPECT_FALSE(host.has_pages());
    EXPECT_TRUE(eventually([] { return processes_naming(profiles_part()) == 0; }, 10s));
    EXPECT_TRUE(eventually([&] { return !shows_green(shot.input_name); }, 10s));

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
    ColourPage guest("#00ff00");
    auto shot = magenta_on_air(waiting.address(), 0x67);
    ASSERT_FALSE(HasFailure());
    obs::set_guest_page(*obs_handle, shot.id, shot.input_name, guest.address());
    EXPECT_TRUE(eventually([&] { return shows_green(shot.input_name); }, 30s));
    obs::set_guest_page(*obs_handle, shot.id, shot.input_name, std::nullopt);
    EXPECT_TRUE(eventually([&] { return !shows_green(shot.input_name) && !shows_magenta(shot.input_name); }, 30s));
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
                             {{input, director.address()}, {"__korvane_waiting_director", "https://example.com/"}});
    auto& host = *obs_handle->hosted_pages()->host;
    auto seen = connected->collect_until(
        [&](const auto& events) {
            for (const auto& event : events)
                if (auto* e = std::get_if<obs::ui_event::Error>(&event); e && e->text.find("guest room page") != std::string::npos)
                    return true;
            return false;
        },
        40s);
    bool refused = false;
    for (const auto& event : seen)
        if (auto* e = std::get_if<obs::ui_event::Error>(&event))
            refused = refused || e->text.find("Couldn't start the guest room page: web page \"https://example.com/\" not "
                                              "loaded") != std::string::npos;
    EXPECT_TRUE(refused) << "run as root, a remote guest page is refused";
    ASSERT_TRUE(eventually([&] { return host.has_page(input) && director.asked() > 0; }, 30s));
    EXPECT_FALSE(host.has_page("__korvane_waiting_director"));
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
    // The page turns green on the scroll command "top" meant for it, as a scroll page moves.
    ColourPage page("#ff00ff",
                    "window.addEventListener('korvane-scroll',e=>{if(e.detail.id==='words'&&e.detail.cmd==='top')"
                    "document.body.style.background='#00ff00';});");
    auto shot = page_shot(page.address(), 0x65);
    ASSERT_TRUE(create(shot).item_a);
    show_in_program(shot);
    ASSERT_TRUE(eventually([&] { return shows_magenta(shot.input_name); }, 30s));
    obs::emit_browser_event(*obs_handle, "words", "top", std::nullopt);
    EXPECT_TRUE(eventually([&] { return shows_green(shot.input_name); }, 15s));
    obs::remove_shot(*obs_handle, shot.input_name, shot.item_a, shot.item_b,
                     obs::SecondInput{shot.second_input_name, shot.second_item_a, shot.second_item_b});
    settle();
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

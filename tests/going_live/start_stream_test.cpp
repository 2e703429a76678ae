// Start Stream through the App's frames, with OBS a scripted obs-websocket server whose companion
// plugin vendor answers as the plugin does, stream keys in a keyring held in memory and a clock
// the test moves: what is handed to OBS, when the portrait stream and the site outputs start,
// what each failure says, and that the key goes back out of OBS when the stream ends.
#include "../app/fakes.h"
#include "app/going_live/going_live_desk.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/onboarding/onboarding.h"
#include "app/onboarding/onboarding_desk.h"
#include "../app/scripted_obs.h"
#include "app/texts.h"
#include "destinations/key_store.h"
#include "destinations/platforms.h"
#include "json/json.h"
#include "platform/files.h"
#include "support/scripted_handle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>

using namespace app_test;
using namespace test_support;
using namespace std::chrono_literals;
using Json = nlohmann::json;

namespace {

// Shared by the default start_portrait_out handler and the test that expects the App to repeat the
// plugin's words at the end of its status line, so the two can't drift apart.
constexpr const char* not_in_this_version =
    "\"start_portrait_out\" is not available in this version of the Korvane companion plugin";

// OBS's stream service as the server keeps it.
struct ServiceCell {
    // Held by both service handlers and by test code that reads or changes `settings` directly,
    // since requests are answered while the test goes on running.
    std::mutex mutex;
    // The server is filled in so that a show without a landscape site still has somewhere to
    // stream. The portrait case of the exit test relies on this default; tests about a missing
    // server replace it.
    Json settings = {{"server", "rtmp://old/app"}, {"key", ""}};
};

struct StreamRig : ScriptedAppRig {
    // Shared because the handlers keep their own copy of the pointer. The server belongs to the
    // base rig and is destroyed after this member, so a handler that held a plain reference could
    // outlive the cell.
    std::shared_ptr<ServiceCell> service = std::make_shared<ServiceCell>();
    MemoryKeyring stream_keyring;
    // Declared after the keyring because it is built from it: members are initialised in this
    // order and destroyed in reverse. The folder comes from the base, so it already exists here.
    destinations::KeyStore keys{stream_keyring, folder.path() / "stream-keys.json"};

    // `older` gives the records of the settings file the one shape older versions wrote.
    // `adjust` changes the settings the App starts with.
    // `stored` are keys already in the keyring when the App starts.
    explicit StreamRig(std::vector<show::Destination> list, std::vector<std::optional<std::string>> older = {},
                       const std::function<void(settings::AppSettings&)>& adjust = {},
                       const std::map<std::string, std::string>& stored = {}) {
        // Done before start() so that the entries are there for the App's first look at the
        // keyring. They are written under raw names, without going through `keys`.
        for (const auto& [name, key] : stored) (void)stream_keyring.set(name, key);
        isolate_logs();
        settings::AppSettings s;
        s.private_obs = true;
        // Runs before the two destination lists are set, so whatever it does to `destinations` or
        // `last_destinations` is overwritten below.
        if (adjust) adjust(s);
        s.destinations = list;
        s.last_destinations = {};
        for (const auto& d : list) s.last_destinations.push_back(d.id);
        settings_file.save(s);
        // The file is first saved in today's form and then patched as JSON, because the settings
        // type is not used to write the older field. Entry i belongs to the record at the same
        // index, so `older` must not be longer than the list; nullopt leaves a record as it was
        // saved.
        if (!older.empty()) {
            auto file = folder.path() / "settings.json";
            auto text = *json::parse(*files::read_text(file));
            for (std::size_t i = 0; i < older.size(); ++i)
                if (older[i]) text["destinations"][i]["shape"] = *older[i];
            write_file(file, text.dump(2));
        }
        auto cell = service;
        server.on("GetStreamServiceSettings", [cell](const Json&) {
            std::lock_guard lock(cell->mutex);
            return FakeReply::ok({{"streamServiceType", "rtmp_custom"}, {"streamServiceSettings", cell->settings}});
        });
        // The whole settings object is replaced, so a later GetStreamServiceSettings returns
        // exactly what the App last handed over. The service type is not kept: the reply above
        // gives a fixed one.
        server.on("SetStreamServiceSettings", [cell](const Json& d) {
            std::lock_guard lock(cell->mutex);
            cell->settings = d["streamServiceSettings"];
            return FakeReply::ok();
        });
        server.on("StartStream", [](const Json&) { return FakeReply::ok(); });
        server.on("StopStream", [](const Json&) { return FakeReply::ok(); });
        // Asking OBS for its status finds no stream by default, even after StartStream was
        // accepted. A test brings the stream up by injecting a report with stream_reported() or by
        // replacing this handler.
        server.on("GetStreamStatus", [](const Json&) { return FakeReply::ok({{"outputActive", false}}); });
        server.on_vendor("korvane", "stream_keyframes", [](const Json&) { return FakeReply::ok({{"ok", true}}); });
        // Portrait outputs are refused unless a test registers its own handler for the same
        // request. A test that needs a running portrait or test output has to do that before the
        // App asks for one.
        server.on_vendor("korvane", "start_portrait_out", [](const Json&) {
            return FakeReply::ok({{"ok", false}, {"error", not_in_this_version}});
        });
        server.on_vendor("korvane", "start_site_out", [](const Json&) { return FakeReply::ok({{"ok", true}}); });
        server.on_vendor("korvane", "stop_portrait_out", [](const Json&) { return FakeReply::ok({{"ok", true}}); });

        start([this](app::Services& s) { s.stream_keys = &keys; });
        // The App carries the last show's destinations over; the list is this show's in any case.
        // Records an older shape merged away at start stay out.
        auto chosen = app->going_live_desk().going_live().show_destinations;
        const auto& kept = app->settings().destinations;
        // Appends just the ids that are not chosen yet and that the App still has in its settings.
        // With an older pair merged at start, `list` holds wide and tall but `kept` has wide
        // alone, so tall's id is not put back.
        for (const auto& d : list)
            if (std::find(chosen.begin(), chosen.end(), d.id) == chosen.end() &&
                std::any_of(kept.begin(), kept.end(), [&](const show::Destination& k) { return k.id == d.id; }))
                chosen.push_back(d.id);
        app->going_live_desk().take_show_destinations(std::move(chosen));
    }

    // Puts the event in the App's incoming queue and runs one frame, so tests can check its
    // effects straight after the call. It bypasses the server: GetStreamStatus goes on answering
    // as before.
    void stream_reported(bool active) {
        obs::ui_event::StreamStatus status;
        status.active = active;
        obs->injected.push_back(status);
        ui.frame(*app);
    }
    // Frames until the server has `n` requests of the type (the App's requests run on OBS's runtime).
    bool frames_until_requests(std::size_t n, const std::string& type) {
        // The count covers all requests of the type since the rig was made. To wait for a new one,
        // pass the number already there plus the new ones expected.
        return frames_until([&] { return server.requests_of(type).size() >= n; });
    }
    // Frames until `done`, for up to 20 s: a loaded machine runs OBS's side slowly.
    bool frames_until(const std::function<bool()>& done) {
        // This is real time, not the clock the App is given. However long the wait takes,
        // `rig.clock` stands still, so waiting can't run the App into its own 2, 5 or 8 second
        // limits.
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < deadline) {
            ui.frame(*app);
            if (done()) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    // Vendor calls all reach the server as CallVendorRequest, with the plugin's own request name
    // inside. The result holds just the inner data, in order of arrival, so tests can compare it
    // with the JSON the plugin would see.
    std::vector<Json> vendor_requests(const std::string& type) {
        std::vector<Json> out;
        for (const auto& r : server.requests_of("CallVendorRequest"))
            if (r.data.value("requestType", "") == type) out.push_back(r.data["requestData"]);
        return out;
    }
    bool frames_until_vendor(std::size_t n, const std::string& type) {
        return frames_until([&] { return vendor_requests(type).size() >= n; });
    }
    // The App's keyring work is done before the key store it reads goes.
    ~StreamRig() { app.reset(); }
    // Start Stream as the control bar presses it; the keyring answers before the next frame.
    void start_stream() {
        // The key read begins in this call and its answer is taken up in the frame after it. A
        // test that looks at what Start Stream decided needs both.
        app->going_live_desk().start_stream();
        ui.frame(*app);
    }
    std::vector<std::string> statuses() const {
        std::vector<std::string> out;
        // The error flag is folded into the text so that one string comparison checks the wording
        // and the kind of line together.
        for (const auto& e : app->status().history) out.push_back((e.is_error ? "(error) " : "") + e.text);
        return out;
    }
    // A status line that says `text`: the line itself, or within one line of the OBS errors of
    // one second, which the status line joins.
    bool frames_until_status(const std::string& text) {
        const std::string error = "(error) ";
        // A plain line must match in full. For an error the prefix is cut from the wanted text and
        // the rest may stand anywhere in an error line, so "(error) X" is found in "(error) Y X"
        // but not in a plain line that contains X.
        auto says = [&](const std::string& line) {
            if (line == text) return true;
            return text.starts_with(error) && line.starts_with(error) &&
                   line.find(text.substr(error.size())) != std::string::npos;
        };
        // Up to 200 rounds with 10 ms pauses, so at least 2 s of real time before giving up. The
        // whole history is searched each round, which means that a line said before the call also
        // counts.
        for (int i = 0; i < 200; ++i) {
            ui.frame(*app);
            auto all = statuses();
            if (std::any_of(all.begin(), all.end(), says)) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
};

// By default a landscape-only site. The name matters to the tests, as status lines quote it, and
// the server is stored as given, blanks included.
show::Destination custom(std::string name, std::string server, bool landscape = true, bool portrait = false) {
    auto d = destinations::new_destination(show::StreamPlatform::Custom);
    d.name = std::move(name);
    d.server = std::move(server);
    d.landscape = landscape;
    d.portrait = portrait;
    return d;
}

}  // namespace

// The first landscape site is the one OBS's own stream would carry. Without its key there is
// nothing for the others to ride on, so Second's key being present doesn't help.
TEST(StartStream, AFirstLandscapeSiteWithoutAKeyStartsNothing) {
    auto first = custom("First", "rtmp://127.0.0.1/live");
    auto second = custom("Second", "rtmp://127.0.0.2/live");
    StreamRig rig({first, second});
    ASSERT_TRUE(rig.keys.save_key(second.id, show::StreamShape::Landscape, "second-key"));
    rig.start_stream();
    for (int i = 0; i < 5; ++i) rig.ui.frame(*rig.app);
    // Other lines may follow (this OBS has no companion plugin for the monitors' feeds).
    EXPECT_THAT(rig.statuses(), ::testing::Contains("(error) First: no landscape stream key yet. Add it in Destinations."));
    EXPECT_TRUE(rig.server.requests_of("SetStreamServiceSettings").empty());
    EXPECT_TRUE(rig.server.requests_of("StartStream").empty());
    EXPECT_FALSE(rig.app->settings().stream_key_in_obs);
    // A request time left behind would later be taken for a stream that failed to come up, so a
    // refused start must leave none.
    EXPECT_FALSE(rig.app->going_live_desk().going_live().stream_requested_at);
}

TEST(StartStream, TheLandscapeSiteGoesToOBSAndItsKeyComesBackWhenTheStreamEnds) {
    // The blanks around the server here and around the key below must be gone from what OBS is
    // handed. The extra text is joined on after trimming: " sekrit " and "?x=1" become
    // "sekrit?x=1".
    auto site = custom("Local", " rtmp://127.0.0.1:1935/live ");
    site.stream_extra = "?x=1";
    StreamRig rig({site});
    ASSERT_TRUE(rig.keys.save_key(site.id, show::StreamShape::Landscape, " sekrit "));
    rig.start_stream();
    ASSERT_TRUE(rig.frames_until_requests(1, "StartStream"));
    auto handed = rig.server.requests_of("SetStreamServiceSettings").at(0).data;
    EXPECT_EQ(handed["streamServiceType"], "rtmp_custom");
    EXPECT_EQ(handed["streamServiceSettings"], (Json{{"server", "rtmp://127.0.0.1:1935/live"}, {"key", "sekrit?x=1"}}));
    EXPECT_TRUE(rig.app->settings().stream_key_in_obs);

    // The report that the stream is up ends the wait for it. Without it the inactive report that
    // follows would not be the end of a stream that had run.
    rig.stream_reported(true);
    EXPECT_FALSE(rig.app->going_live_desk().going_live().stream_requested_at);
    rig.stream_reported(false);
    ASSERT_TRUE(rig.frames_until_requests(2, "SetStreamServiceSettings"));
    EXPECT_EQ(rig.server.requests_of("SetStreamServiceSettings").at(1).data["streamServiceSettings"],
              (Json{{"server", "rtmp://127.0.0.1:1935/live"}, {"key", ""}}));
    EXPECT_FALSE(rig.app->settings().stream_key_in_obs);
    // Nothing the App showed carries the key.
    for (const auto& line : rig.statuses()) EXPECT_EQ(line.find("sekrit"), std::string::npos) << line;
}

TEST(StartStream, AYouTubePortraitSiteStartsFiveSecondsAfterTheStreamIsUp) {
    auto wide = custom("Wide", "rtmp://127.0.0.1/live");
    auto tall = destinations::new_destination(show::StreamPlatform::YouTube);
    // The destination is turned to portrait only, so Wide is the one landscape site and this one
    // must go out through the plugin.
    tall.landscape = false;
    tall.portrait = true;
    StreamRig rig({wide, tall});
    ASSERT_TRUE(rig.keys.save_key(wide.id, show::StreamShape::Landscape, "wide-key"));
    ASSERT_TRUE(rig.keys.save_key(tall.id, show::StreamShape::Portrait, "tall-key"));
    rig.start_stream();
    ASSERT_TRUE(rig.frames_until_requests(1, "StartStream"));
    rig.stream_reported(true);
    // The five seconds count from the active report. 4900 ms is still too early; the 100 ms added
    // below make exactly 5000, and the start is due at that value, not after it.
    rig.clock += 4900ms;
    rig.ui.frame(*rig.app);
    EXPECT_FALSE(rig.app->going_live_desk().going_live().portrait_streaming);
    rig.clock += 100ms;
    ASSERT_TRUE(rig.frames_until_vendor(1, "start_portrait_out"));
    // The test gives this site no server, so the address in the request comes from its platform.
    // `follow_program` asks for the program picture, where destination tests name a scene instead.
    EXPECT_EQ(rig.vendor_requests("start_portrait_out").at(0),
              (Json{{"id", "portrait"}, {"server", "rtmp://a.rtmp.youtube.com/live2"}, {"key", "tall-key"},
                    {"bitrate", 6000}, {"width", 1080}, {"height", 1920}, {"follow_program", true}}));
    // This plugin has no portrait output yet: that is said, and the landscape stream goes on.
    ASSERT_TRUE(rig.frames_until_status(std::string("(error) The portrait stream didn't start: ") + not_in_this_version));
    EXPECT_FALSE(rig.app->going_live_desk().going_live().portrait_streaming);
    // A refused portrait output must not take the landscape stream down with it.
    EXPECT_TRUE(rig.server.requests_of("StopStream").empty());
}

// Three landscape sites with their keys: A goes to OBS's stream, B and C ride on it as site
// outputs, and the plugin refuses C.
struct ThreeSites {
    // The three sites have to stand before `rig`, whose initialiser copies them into the App's
    // settings. Their order also matters: the first one is handed to OBS, the others become site
    // outputs.
    show::Destination a = custom("A", "rtmp://127.0.0.1/live");
    show::Destination b = custom("B", "rtmp://127.0.0.2/live");
    show::Destination c = custom("C", "rtmp://127.0.0.3/live");
    StreamRig rig{{a, b, c}};
    ThreeSites() {
        for (const auto* d : {&a, &b, &c})
            EXPECT_TRUE(rig.keys.save_key(d->id, show::StreamShape::Landscape, d->name + "-key"));
        // The handler tells the sites apart by address. Its refusal quotes C's stream key on
        // purpose, so that the status line has a key to hide.
        rig.server.on_vendor("korvane", "start_site_out", [](const Json& d) {
            if (d.value("server", "").find("127.0.0.3") != std::string::npos)
                return FakeReply::ok({{"ok", false}, {"error", "refused rtmp://127.0.0.3/live/C-key"}});
            return FakeReply::ok({{"ok", true}});
        });
    }
};
// The five characters of "C-key" come out as eight dots, and so does the longer key in the OBS
// error test: the mask does not give away a key's length.
constexpr const char* c_refused = "(error) ▭ C didn't start: refused rtmp://127.0.0.3/live/••••••••";

TEST(StartStream, FurtherLandscapeSitesRideOnOBSsStreamAndStopWithIt) {
    ThreeSites sites;
    auto& rig = sites.rig;
    const auto& b = sites.b;
    rig.start_stream();
    // Outputs for B and C are listed as soon as Start Stream is pressed, but no request for them
    // is sent until OBS reports its stream up. Being in this list therefore doesn't mean an output
    // is running.
    ASSERT_EQ(rig.app->going_live_desk().going_live().site_outputs.size(), 2u);
    EXPECT_EQ(rig.app->going_live_desk().going_live().site_outputs[0].id, "site-" + b.id.to_string() + "-wide");
    ASSERT_TRUE(rig.frames_until_requests(1, "StartStream"));
    EXPECT_TRUE(rig.vendor_requests("start_site_out").empty()) << "site outputs wait for the stream";

    rig.stream_reported(true);
    ASSERT_TRUE(rig.frames_until_vendor(2, "start_site_out"));
    auto sent = rig.vendor_requests("start_site_out");
    // An output that shares OBS's stream names no bitrate, size or scene, as the picture is
    // already encoded. B comes first because requests follow the order of the destination list.
    EXPECT_EQ(sent[0], (Json{{"id", "site-" + b.id.to_string() + "-wide"}, {"share", "obs"},
                             {"server", "rtmp://127.0.0.2/live"}, {"key", "B-key"}}));
    ASSERT_TRUE(rig.frames_until_status(c_refused));
    EXPECT_FALSE(rig.app->going_live_desk().going_live().site_outputs[0].key) << "a started output doesn't keep its key";

    rig.stream_reported(false);
    ASSERT_TRUE(rig.frames_until_vendor(2, "stop_portrait_out"));
    // The wait above ends the moment the second stop arrives. The pause and the extra frame give a
    // surplus stop time to show itself before the count is checked.
    std::this_thread::sleep_for(100ms);
    rig.ui.frame(*rig.app);
    EXPECT_EQ(rig.vendor_requests("stop_portrait_out").size(), 2u) << "one stop per started output";
    EXPECT_TRUE(rig.app->going_live_desk().going_live().site_outputs.empty());
}

// Started site outputs are asked how they do every 2 s, a failed one no more; what the plugin
// says of them reaches the status line once per change.
TEST(StartStream, SiteOutputsAreAskedEveryTwoSecondsAndTheirChangesSaidOnce) {
    ThreeSites sites;
    auto& rig = sites.rig;
    // Atomic because the test flips it while the server may be reading it, and shared so that the
    // handler keeps it alive.
    auto sending = std::make_shared<std::atomic<bool>>(false);
    // The output is reported active all along and just the bytes change, 0 and then 8192. So what
    // makes the App say "connected" is data moving, not the active flag.
    rig.server.on_vendor("korvane", "portrait_out_status", [sending](const Json&) {
        return FakeReply::ok({{"ok", true}, {"known", true}, {"active", true}, {"bytes", sending->load() ? 8192 : 0}});
    });
    rig.start_stream();
    ASSERT_TRUE(rig.frames_until_requests(1, "StartStream"));
    rig.stream_reported(true);
    ASSERT_TRUE(rig.frames_until_status(c_refused));
    ASSERT_TRUE(rig.frames_until_vendor(1, "portrait_out_status"));
    // Lets the answer to the first question be taken in before the count is read. The App's clock
    // stands still meanwhile, so no further question falls due and the count is a firm baseline.
    std::this_thread::sleep_for(100ms);
    rig.ui.frame(*rig.app);
    const auto b_output = rig.app->going_live_desk().going_live().site_outputs.at(0).id;
    const auto asked_before = rig.vendor_requests("portrait_out_status").size();
    sending->store(true);
    // 1900 ms since the last question must bring no new one, over several frames. The 100 ms added
    // next make exactly 2000, when the next is due.
    rig.clock += 1900ms;
    for (int i = 0; i < 5; ++i) rig.ui.frame(*rig.app);
    EXPECT_EQ(rig.vendor_requests("portrait_out_status").size(), asked_before) << "not before 2 s";
    rig.clock += 100ms;
    ASSERT_TRUE(rig.frames_until_status("▭ B connected."));
    rig.clock += 2s;
    // Two more questions, one at 2 s and one at 4 s, both about B. Were C still asked, each round
    // would add two and the count would be four higher.
    ASSERT_TRUE(rig.frames_until_vendor(asked_before + 2, "portrait_out_status"));
    std::this_thread::sleep_for(100ms);
    rig.ui.frame(*rig.app);
    auto asked = rig.vendor_requests("portrait_out_status");
    ASSERT_EQ(asked.size(), asked_before + 2) << "C failed: only B is asked";
    for (std::size_t i = asked_before; i < asked.size(); ++i) EXPECT_EQ(asked[i]["id"], b_output);
    auto all = rig.statuses();
    // B was reported sending in two rounds, so a second line here would mean that the state isn't
    // remembered between answers.
    EXPECT_EQ(std::count(all.begin(), all.end(), "▭ B connected."), 1);
}

TEST(StartStream, AStreamThatDoesntComeUpIn8SecondsIsGivenUpAndItsKeyTakenBack) {
    auto a = custom("A", "rtmp://127.0.0.1/live");
    StreamRig rig({a});
    ASSERT_TRUE(rig.keys.save_key(a.id, show::StreamShape::Landscape, "a-key"));
    rig.start_stream();
    ASSERT_TRUE(rig.frames_until_requests(1, "StartStream"));
    // Exactly 8 s is still within the wait and the request stands. One millisecond more ends it,
    // so this limit has to be passed, unlike the 5 s portrait delay, which is met at its exact
    // value.
    rig.clock += 8s;
    rig.ui.frame(*rig.app);
    EXPECT_TRUE(rig.app->going_live_desk().going_live().stream_requested_at);
    rig.clock += 1ms;
    ASSERT_TRUE(rig.frames_until_status("(error) Stream connection failed. Check OBS's stream settings."));
    // Giving up on the stream must also undo the loan of the key: both the mark for the running
    // show and the saved one are cleared.
    EXPECT_FALSE(rig.app->going_live_desk().going_live().stream_service_swapped);
    EXPECT_FALSE(rig.app->settings().stream_key_in_obs);
}

// OBS's word that its stream runs, by the stream's status and its bytes, when no state event
// about it comes (OBS sends none for a stream already running): the stream is not called failed
// 8 seconds on. "500 OutputRunning" to the start means it already ran.
TEST(StartStream, AStreamThatMovesBytesIsNeverCalledFailed) {
    for (const bool already_running : {true, false}) {
        auto a = custom("A", "rtmp://127.0.0.1/live");
        StreamRig rig({a});
        ASSERT_TRUE(rig.keys.save_key(a.id, show::StreamShape::Landscape, "a-key"));
        // In the first pass StartStream is refused with 500, in the second the rig's default
        // accepts it. In both, the status reply below is the only sign that the stream runs, as no
        // event is injected.
        if (already_running)
            rig.server.on("StartStream", [](const Json&) { return FakeReply::refused(500, ""); });
        rig.server.on("GetStreamStatus", [](const Json&) {
            return FakeReply::ok({{"outputActive", true}, {"outputBytes", 12'000'000}, {"outputDuration", 40'000}});
        });
        rig.app->going_live_desk().start_stream();
        ASSERT_TRUE(rig.frames_until_requests(1, "StartStream"));
        bool up = false;
        // Up to 400 rounds of 10 ms in real time, with the App's clock held still. The stream must
        // be recognised as up before the clock is moved past the limit below.
        for (int i = 0; i < 400 && !up; ++i) {
            rig.ui.frame(*rig.app);
            up = rig.app->going_live_desk().going_live().stream_active;
            std::this_thread::sleep_for(10ms);
        }
        EXPECT_TRUE(up) << already_running;
        // Past the 8 s limit. Had the request still been pending, the next frame would call the
        // stream failed.
        rig.clock += 9s;
        rig.ui.frame(*rig.app);
        rig.ui.frame(*rig.app);
        const auto said = rig.statuses();
        EXPECT_THAT(said, ::testing::Not(::testing::Contains("(error) Stream connection failed. Check OBS's stream settings.")))
            << already_running;
        // The refusal's name is for the program to act on. The user gets the plain sentence
        // counted below instead, and just in the pass where the stream was already running.
        for (const auto& line : said) EXPECT_EQ(line.find("OutputRunning"), std::string::npos) << line;
        EXPECT_EQ(std::count(said.begin(), said.end(), "OBS was already streaming: that stream goes on."),
                  already_running ? 1 : 0)
            << ::testing::PrintToString(said);
        EXPECT_TRUE(rig.app->going_live_desk().going_live().stream_service_swapped) << "the key is taken back when that stream ends";
    }
}

// With no ▭ site for the show OBS streams on its own stream settings, which need a server: with
// none (a fresh OBS has none) nothing starts, nothing is left waiting for the stream (the
// portrait site neither) and the status line says what to set up, not later that it failed.
TEST(StartStream, WithoutALandscapeSiteOBSsOwnSettingsNeedAServer) {
    // `service` becomes OBS's own settings, `portrait_site` adds a portrait-only destination and
    // `starts` tells whether StartStream may be sent. A server of blanks counts as none, even with
    // a key beside it.
    struct Case {
        const char* name;
        Json service;
        bool portrait_site;
        bool starts;
    } cases[] = {
        {"OBS's own server", {{"server", "rtmp://127.0.0.1/own"}, {"key", ""}}, false, true},
        {"a portrait site and OBS's own server", {{"server", "rtmp://127.0.0.1/own"}}, true, true},
        {"a fresh OBS", Json::object(), false, false},
        {"a blank server", {{"server", " \t"}, {"key", "k"}}, false, false},
        {"a portrait site and no server", Json::object(), true, false},
    };
    const std::string refusal = std::string("(error) ") + app::texts::nothing_to_stream_to;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto tall = custom("Tall", "rtmp://127.0.0.1/tall", false, true);
        StreamRig rig(c.portrait_site ? std::vector<show::Destination>{tall} : std::vector<show::Destination>{});
        if (c.portrait_site) ASSERT_TRUE(rig.keys.save_key(tall.id, show::StreamShape::Portrait, "tall-key"));
        {
            // Done after the App has started and before Start Stream is pressed, because the App
            // reads these settings as part of the start.
            std::lock_guard lock(rig.service->mutex);
            rig.service->settings = c.service;
        }
        rig.start_stream();
        // The portrait site is put on hold at the press, before OBS has said whether it has a
        // server. That is why a refusal has to clear it again, as checked further down.
        EXPECT_EQ(rig.app->going_live_desk().going_live().pending_portrait.has_value(), c.portrait_site);
        if (c.starts) {
            ASSERT_TRUE(rig.frames_until_requests(1, "StartStream"));
            EXPECT_THAT(rig.statuses(), ::testing::Not(::testing::Contains(refusal)));
            continue;
        }
        ASSERT_TRUE(rig.frames_until_status(refusal));
        EXPECT_TRUE(rig.server.requests_of("StartStream").empty());
        EXPECT_TRUE(rig.server.requests_of("SetStreamServiceSettings").empty());
        EXPECT_FALSE(rig.app->going_live_desk().going_live().stream_requested_at);
        EXPECT_FALSE(rig.app->going_live_desk().going_live().pending_portrait);
        // Beyond the 8 s limit, so a request time that was wrongly kept would now bring up the
        // failure line.
        rig.clock += 9s;
        rig.ui.frame(*rig.app);
        EXPECT_THAT(rig.statuses(), ::testing::Not(::testing::Contains(
                                        "(error) Stream connection failed. Check OBS's stream settings.")));
    }
}

// A key an earlier session lent and never took back (it crashed) goes at OBS's first report of
// no stream, with one line saying so.
TEST(StartStream, AKeyAnEarlierSessionLeftInOBSIsTakenBackOnce) {
    // The saved flag is the one trace of the earlier session that the App can see. With no
    // destinations in the list, nothing in this session can have lent a key.
    StreamRig rig({}, {}, [](settings::AppSettings& s) { s.stream_key_in_obs = true; });
    {
        std::lock_guard lock(rig.service->mutex);
        rig.service->settings["key"] = "left-behind";
    }
    rig.stream_reported(false);
    ASSERT_TRUE(rig.frames_until_status("Took back a stream key an earlier session left in OBS."));
    ASSERT_TRUE(rig.frames_until_requests(1, "SetStreamServiceSettings"));
    {
        std::lock_guard lock(rig.service->mutex);
        EXPECT_EQ(rig.service->settings["key"], "");
    }
    EXPECT_FALSE(rig.app->settings().stream_key_in_obs);
    // Read from the file, not from the App: if the cleared flag weren't saved, the next session
    // would take back a key that is no longer there and say so again.
    EXPECT_FALSE(rig.settings_file.load().stream_key_in_obs);
    // A second report of no stream finds the flag cleared and must stay silent, so the count below
    // is 1.
    rig.stream_reported(false);
    auto all = rig.statuses();
    EXPECT_EQ(std::count(all.begin(), all.end(), "Took back a stream key an earlier session left in OBS."), 1);
}

TEST(StartStream, KeysLeftInTheLegacyFileOrRefusedByTheKeyringAreUsed) {
    auto a = custom("A", "rtmp://127.0.0.1/live");
    auto b = custom("B", "rtmp://127.0.0.2/live");
    StreamRig rig({a, b});
    // A's key stands in the file alone and the keyring knows nothing of it. The file is written
    // after the App has started, so it must still be looked up when the stream starts.
    ASSERT_TRUE(destinations::save_key_file(rig.folder.path() / "stream-keys.json",
                                            {{destinations::key_name(a.id, false), "file-key"}}));
    // B's key, typed while the keyring refused it, is kept for this session.
    rig.app->going_live_desk().key_save_answered(b.id, show::StreamShape::Landscape, "session-key", std::nullopt,
                                                 korvane::fail("the keyring is locked"));
    EXPECT_THAT(rig.statuses(), ::testing::Contains(::testing::HasSubstr(
                                    "Couldn't save the key (the keyring is locked); it's kept for this session only.")));
    rig.start_stream();
    ASSERT_TRUE(rig.frames_until_requests(1, "StartStream"));
    EXPECT_EQ(rig.server.requests_of("SetStreamServiceSettings").at(0).data["streamServiceSettings"]["key"], "file-key");
    // The key is still in the list because OBS's stream was never reported up here. Once the
    // output starts, its key is dropped.
    EXPECT_EQ(rig.app->going_live_desk().going_live().site_outputs.at(0).key, "session-key");
}

TEST(MergeDestinationKeys, OlderOneShapeRecordsMergeOnceAndTheirKeysFollow) {
    // Two records of one platform, one written as Landscape and the other as Portrait, are what
    // the merge joins into a single destination with both shapes on.
    auto wide = destinations::new_destination(show::StreamPlatform::YouTube);
    auto tall = destinations::new_destination(show::StreamPlatform::YouTube);
    StreamRig rig({wide, tall}, {"Landscape", "Portrait"}, {},
                  {{wide.id.to_string(), "wide-key"}, {tall.id.to_string(), "tall-key"}});
    rig.app->going_live_desk().merge_destination_keys();
    rig.ui.frame(*rig.app);  // the keyring's answer

    ASSERT_EQ(rig.app->settings().destinations.size(), 1u);
    EXPECT_TRUE(rig.app->settings().destinations[0].landscape);
    EXPECT_TRUE(rig.app->settings().destinations[0].portrait);
    // The first record survives, so its key stays where it was. The second one's key moves from
    // tall's id to the portrait name under wide's id, and the old entry is gone, which the
    // comparison of the whole map proves.
    EXPECT_EQ(rig.stream_keyring.items, (std::map<std::string, std::string, std::less<>>{
                                            {wide.id.to_string(), "wide-key"},
                                            {destinations::key_name(wide.id, true), "tall-key"}}));
    EXPECT_EQ(rig.app->going_live_desk().going_live().show_destinations, std::vector<korvane::Uuid>{wide.id});
    EXPECT_EQ(rig.app->settings().last_destinations, std::vector<korvane::Uuid>{wide.id});
    EXPECT_EQ(rig.settings_file.load().destinations.size(), 1u) << "saved at once";

}

TEST(MergeDestinationKeys, NothingOlderChangesAndSavesNothing) {
    StreamRig rig({custom("A", "rtmp://h/live")});
    // The show's choice is emptied first so that a merge with nothing to do can be seen to leave
    // it empty.
    rig.app->going_live_desk().take_show_destinations({});
    const auto before = std::filesystem::last_write_time(rig.folder.path() / "settings.json");
    // The file's time is set 10 s back, so any write would move it visibly even where file times
    // are coarse. Comparing against the original time could miss a write made within the same
    // tick.
    std::filesystem::last_write_time(rig.folder.path() / "settings.json", before - 10s);
    rig.app->going_live_desk().merge_destination_keys();
    EXPECT_EQ(std::filesystem::last_write_time(rig.folder.path() / "settings.json"), before - 10s);
    EXPECT_TRUE(rig.app->going_live_desk().going_live().show_destinations.empty());
}

namespace {

// The keyring's answer for a destination test of `d`: its landscape and portrait keys.
app::KeyReads test_keys(const show::Destination& d) {
    // The second argument of key_name picks the shape: false for landscape, true for portrait. The
    // two texts differ so that a request shows which key it was given.
    return {{destinations::key_name(d.id, false), std::optional<std::string>("wide-test")},
            {destinations::key_name(d.id, true), std::optional<std::string>("tall-test")}};
}

// Stands in for OBS's statistics on a test output. The byte count is fixed above zero, so the
// output counts as sending; tests vary the frame totals and the dropped ones.
void report_test_output(StreamRig& rig, const std::string& output, std::int64_t frames, std::int64_t dropped) {
    obs::ui_event::OutputStatus status;
    status.name = output;
    status.active = true;
    status.frames = frames;
    status.dropped = dropped;
    status.bytes = 1000;
    rig.obs->injected.push_back(status);
    rig.ui.frame(*rig.app);
}

}  // namespace

TEST(DestinationTest, ThePortraitTestWaitsForTenSteadySecondsAndTheTestEndsAfterSixty) {
    auto site = custom("Kick", "rtmp://127.0.0.1/app", true, true);
    StreamRig rig({site});
    // Both test streams go through start_portrait_out, the landscape one too, and the rig refuses
    // that request by default.
    rig.server.on_vendor("korvane", "start_portrait_out", [](const Json&) { return FakeReply::ok({{"ok", true}}); });
    rig.app->going_live_desk().start_destination_test_with_keys(site.id, test_keys(site));
    ASSERT_TRUE(rig.app->going_live_desk().going_live().destination_test);
    // Taken from the running test, so the expected request below follows whatever bitrate the App
    // chose.
    const auto kbps = rig.app->going_live_desk().going_live().destination_test->streams.at(0).kbps;
    ASSERT_TRUE(rig.frames_until_vendor(1, "start_portrait_out"));
    EXPECT_EQ(rig.vendor_requests("start_portrait_out")[0],
              (Json{{"id", "test-landscape"}, {"server", "rtmp://127.0.0.1/app"}, {"key", "wide-test"}, {"bitrate", kbps},
                    {"width", 1920}, {"height", 1080}, {"scene", "Korvane Test · Landscape"}}));
    // The test card's clock, as the frames set it.
    const auto clock_texts = [&] {
        std::vector<std::string> texts;
        for (const auto& request : rig.server.requests_of("SetInputSettings"))
            if (request.data["inputName"] == "Korvane test L clock")
                texts.push_back(request.data["inputSettings"]["text"].get<std::string>());
        return texts;
    };
    ASSERT_TRUE(rig.frames_until([&] { return !clock_texts().empty(); })) << "the test card's clock was never set";
    // The App's clock has not moved since the test began, so the first text must show the full
    // minute, however long the real wait was.
    EXPECT_NE(clock_texts()[0].find("   ·   60 s left"), std::string::npos) << clock_texts()[0];

    report_test_output(rig, "test-landscape", 300, 0);
    // At 9 s the portrait stream is still waiting. One second more makes the ten steady ones it
    // needs, and it starts in that same frame.
    rig.clock += 9s;
    rig.ui.frame(*rig.app);
    const auto& streams = rig.app->going_live_desk().going_live().destination_test->streams;
    EXPECT_EQ(app::test_stream_line(streams[1], rig.clock), "▯ Kick test: starts when ▭ is steady");
    rig.clock += 1s;
    rig.ui.frame(*rig.app);
    EXPECT_TRUE(rig.app->going_live_desk().going_live().destination_test->streams[1].started_at);
    ASSERT_TRUE(rig.frames_until_vendor(2, "start_portrait_out"));
    EXPECT_EQ(rig.vendor_requests("start_portrait_out")[1]["scene"], "Korvane Test · Portrait");

    // 9 dropped of 1000 frames is 0.9 %, which the outcome still calls steady.
    report_test_output(rig, "test-landscape", 1000, 9);
    // 10 s have passed already, so this makes 60 and ends the whole test. The portrait stream
    // began at 10 s and gets no minute of its own.
    rig.clock += 50s;
    rig.ui.frame(*rig.app);
    EXPECT_FALSE(rig.app->going_live_desk().going_live().destination_test);
    ASSERT_TRUE(rig.app->going_live_desk().going_live().last_test_outcome);
    // No report was ever injected for the portrait output, so it "sent nothing". One such stream
    // is enough to make the outcome not good, although the landscape one was steady.
    EXPECT_EQ(rig.app->going_live_desk().going_live().last_test_outcome->text, "Test finished. ▭ Kick steady · ▯ Kick sent nothing");
    EXPECT_FALSE(rig.app->going_live_desk().going_live().last_test_outcome->good);
    EXPECT_EQ(rig.app->going_live_desk().going_live().tests_finished, 1u);
    ASSERT_TRUE(rig.frames_until_vendor(2, "stop_portrait_out"));
}

TEST(DestinationTest, StartStreamEndsARunningTestFirst) {
    auto site = custom("Local", "rtmp://127.0.0.1/live");
    StreamRig rig({site});
    ASSERT_TRUE(rig.keys.save_key(site.id, show::StreamShape::Landscape, "local-key"));
    // The keys are passed in as if the keyring had just answered, so the test is running when this
    // returns, with no frame in between.
    rig.app->going_live_desk().start_destination_test_with_keys(
        site.id, {{destinations::key_name(site.id, false), std::optional<std::string>("local-key")}});
    ASSERT_TRUE(rig.app->going_live_desk().going_live().destination_test);
    EXPECT_TRUE(rig.app->going_live_desk().going_live().keeps_obs_live()) << "a running test keeps OBS from quitting";
    rig.start_stream();
    // Checked without any further waiting: the test must be over by the time Start Stream has been
    // handled, and its outcome names the reason it was cut short.
    EXPECT_FALSE(rig.app->going_live_desk().going_live().destination_test);
    EXPECT_EQ(rig.app->going_live_desk().going_live().last_test_outcome->text, "Test stopped: Start Stream. ▭ Local sent nothing");
}

TEST(StartStream, OBSsErrorTextsNeverShowTheKey) {
    auto site = custom("Local", "rtmp://127.0.0.1/live");
    StreamRig rig({site});
    // A start that failed (500 OutputRunning would mean the stream already runs).
    rig.server.on("StartStream", [](const Json&) {
        // The reply quotes the key in full, so it reaches the App inside a text that the App
        // didn't write. It has to be masked there as well, with the rest of the message left
        // readable.
        return FakeReply::refused(702, "couldn't connect with key quoted-secret-key");
    });
    ASSERT_TRUE(rig.keys.save_key(site.id, show::StreamShape::Landscape, "quoted-secret-key"));
    rig.start_stream();
    ASSERT_TRUE(rig.frames_until_status(
        "(error) OBS error: start stream: request \"StartStream\" failed: 702 RequestProcessingFailed: couldn't connect with "
        "key ••••••••"))
        << ::testing::PrintToString(rig.statuses());
    // The wait above proves that one masked line exists; this goes through the whole history, so
    // no other line may carry the key either.
    for (const auto& line : rig.statuses()) EXPECT_EQ(line.find("quoted-secret-key"), std::string::npos) << line;
}

TEST(GoingLiveExit, PortraitAndSiteOutputsKeepKorvanesOBSRunning) {
    const auto wide = custom("Wide", "rtmp://127.0.0.1/live");
    const auto site = custom("Site", "rtmp://127.0.0.2/live");
    const auto tall = custom("Tall", "rtmp://127.0.0.3/live", false, true);
    // Start Stream pressed with every site's key kept; OBS's stream reported up when `up`.
    const auto stream_started = [](StreamRig& rig, bool up) {
        // The sites in these cases have one shape each, so one key per site is enough: the
        // landscape name where that shape is on, the portrait name otherwise.
        for (const auto& d : rig.app->settings().destinations)
            EXPECT_TRUE(rig.keys.save_key(d.id, d.landscape ? show::StreamShape::Landscape : show::StreamShape::Portrait,
                                          d.name + "-key"));
        rig.start_stream();
        EXPECT_TRUE(rig.frames_until_requests(1, "StartStream"));
        if (up) rig.stream_reported(true);
    };
    // `make` brings the rig to the state in question, and `quits` tells whether leaving the App
    // may then shut OBS down.
    struct Case {
        const char* what;
        std::vector<show::Destination> sites;
        std::function<void(StreamRig&)> make;
        bool quits;
    };
    const std::vector<Case> cases = {
        {"nothing live", {}, [](StreamRig&) {}, true},
        {"the portrait stream", {tall},
         [&](StreamRig& rig) {
             rig.server.on_vendor("korvane", "start_portrait_out", [](const Json&) { return FakeReply::ok({{"ok", true}}); });
             stream_started(rig, true);
             // The App's clock is not moved here, so this Custom site's portrait stream starts
             // without the five seconds that the YouTube one waits.
             EXPECT_TRUE(rig.frames_until_vendor(1, "start_portrait_out"));
             EXPECT_TRUE(rig.app->going_live_desk().going_live().portrait_streaming);
         },
         false},
        {"a started site output", {wide, site},
         [&](StreamRig& rig) {
             stream_started(rig, true);
             EXPECT_TRUE(rig.frames_until_vendor(1, "start_site_out"));
         },
         false},
        {"a site output that never started", {wide, site},
         [&](StreamRig& rig) {
             // OBS's stream is requested but never reported up, so the site output is listed
             // without having been started. A listed output alone must not keep OBS running.
             stream_started(rig, false);
             EXPECT_EQ(rig.app->going_live_desk().going_live().site_outputs.size(), 1u);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StreamRig rig(c.sites);
        c.make(rig);
        rig.app->on_exit();
        // Counted rather than just looked for, so quitting twice would fail as well.
        EXPECT_EQ(std::count(rig.calls->begin(), rig.calls->end(), "quit_obs"), c.quits ? 1 : 0) << c.what;
    }
}

TEST(SelectDestination, APlatformEntryMakesADestinationOnlyWhereTheListIsEditable) {
    auto site = custom("Local", "rtmp://127.0.0.1/live");
    StreamRig rig({site});
    // A reference to the App's own state, so the checks further down see it as it is after each
    // call, without fetching it again.
    const auto& live = rig.app->going_live_desk().going_live();
    // A key half typed into the site's Setup view.
    rig.app->main_windows_desk().close_start_screen();
    rig.app->main_windows_desk().open_preflight();
    rig.app->onboarding_desk().turn_preflight_to(app::PreflightTab::Streaming);
    rig.app->going_live_desk().select_destination(site.id, true);
    rig.ui.frame(*rig.app);
    // The press opens the key field, and one more frame lets it be drawn before anything is typed
    // into it.
    rig.ui.frame(*rig.app, {"Add key"});
    rig.ui.frame(*rig.app);
    rig.ui.drawn.type = {{"Paste the key", "half-typed"}};
    rig.ui.frame(*rig.app);
    rig.ui.frame(*rig.app);
    // Stops the test if the typing didn't arrive: the later check that the text is cleared would
    // otherwise pass without proving anything.
    ASSERT_EQ(live.key_edit_text, "half-typed");
    rig.app->main_windows_desk().close_preflight();
    rig.ui.frame(*rig.app);
    rig.app->going_live_desk().select_destination(show::StreamPlatform::Twitch, false);
    // Both calls so far count as selections, including the Twitch one that made nothing because
    // the list wasn't editable. The half-typed key is dropped as well, though the selected site
    // stays the same.
    EXPECT_EQ(live.site_selections, 2u);
    EXPECT_TRUE(live.key_edit_text.empty());
    EXPECT_EQ(live.selected_destination, site.id) << "nothing made, nothing else selected";
    EXPECT_EQ(rig.app->settings().destinations.size(), 1u);

    rig.app->going_live_desk().select_destination(show::StreamPlatform::Twitch, true);
    // Must hold before the new entry is read by its index below. The same platform entry as before
    // now makes a destination, because the second argument allows editing.
    ASSERT_EQ(rig.app->settings().destinations.size(), 2u);
    const auto& made = rig.app->settings().destinations[1];
    EXPECT_EQ(made.name, "Twitch");
    EXPECT_EQ(live.selected_destination, made.id);
    EXPECT_TRUE(live.destination_setup_view);
    // A new destination has no key yet, so its setup opens with the landscape key ready to be
    // typed in.
    EXPECT_EQ(live.key_edit, std::pair(made.id, show::StreamShape::Landscape));
    EXPECT_EQ(rig.settings_file.load().destinations.size(), 2u);

    // An existing destination opens its Setup view while it isn't set up.
    // Saved behind the App's back: its key cache is read again.
    ASSERT_TRUE(rig.keys.save_key(site.id, show::StreamShape::Landscape, "local-key"));
    // The cache still says that the site has no key. It has to be emptied before it is filled
    // again, and the answer arrives with the next frame, so selecting the site earlier would open
    // its setup.
    rig.app->going_live_desk().forget_key_cache();
    rig.app->going_live_desk().fill_stream_key_cache();
    rig.ui.frame(*rig.app);  // the keyring's answer
    rig.app->going_live_desk().select_destination(site.id, true);
    EXPECT_FALSE(live.destination_setup_view);
    EXPECT_FALSE(live.key_edit);
}

// The covered TAKE against a scripted obs-websocket server that, unlike Debian's OBS, has the
// browser source: the App's staging desk and camera moves drive a connected OBS handle. The light
// sweep closes ("in"), the cut runs with a 100 ms transition, the camera's stills are compared
// until it settles, the sweep opens ("out") and the transition duration comes back.
#include "app/ptz/camera_move_hooks.h"
#include "app/ptz/camera_moves_on_obs.h"
#include "app/staging/staging_obs_link.h"
#include "app/staging/staging_desk.h"
#include "support/recording_shot_obs.h"
#include "support/picture_data.h"
#include "support/scripted_handle.h"
#include "support/temp_dir.h"
#include "support/ui_events.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <mutex>

using namespace test_support;
using namespace std::chrono_literals;
using Json = nlohmann::json;

namespace {

// A grey PNG of 160 × 90 as OBS's "imageData".
std::string grey_png_data(std::uint8_t value) {
    // One value fills all 160 × 90 × 3 = 43,200 bytes, so the picture is flat grey and two values
    // give stills that differ in every pixel.
    std::vector<std::uint8_t> rgb(160 * 90 * 3, value);
    std::vector<std::uint8_t> png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            // The context is the &png handed over below, so the cast must name that vector's exact
            // type. The encoder may deliver its output in pieces, hence appending rather than
            // assigning.
            auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
            bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &png, 160, 90, 3, rgb.data(), 160 * 3);
    return image_data("image/png", png);
}

// Stands in for the App's side of a TAKE: status texts are kept in the order they were set, and
// the flag that comes with them is dropped. The tests read statuses.back(), which needs at least
// one status to have been set.
class StatusHooks : public app::CameraMoveHooks {
public:
    std::vector<std::string> statuses;
    void set_status(const std::string& text, bool) override { statuses.push_back(text); }
};

// The desk and the camera moves run on one scripted server and one stepped clock. Members are
// declared after what they are built from, and destruction runs backwards: the moves go before the
// desk, both before their ports, and the connection before the server. Moving a member can break
// that.
struct CoveredTake : ::testing::Test {
    TempDir data;
    ScopedEnv data_home{"XDG_DATA_HOME", data.path().string()};
    ScopedEnv log_dir{"KORVANE_LOG_DIR", data.path().string()};
    FakeObsServer obs;
    // Guards program, preview and screenshots, which the server's handlers read and change. The
    // test body takes it too when it looks at program.
    std::mutex mutex;
    std::string program = "Korvane A", preview = "Korvane B";
    int screenshots = 0;
    ConnectedHandle connected;
    testing_support::RecordingShotObs shot_obs;
    app::ShowServices services;
    app::ShowModel model{shot_obs, services};
    std::unique_ptr<app::StagingObsPort> port;
    std::unique_ptr<app::CameraMovesObs> camera_obs;
    StatusHooks hooks;
    // Moves on in frame() and nowhere else, so the time the desk and the moves see is exact
    // however slow the machine is. Starting an hour in keeps the "2 s ago" of SetUp after the
    // clock's epoch.
    app::StagingClock::time_point clock{std::chrono::hours(1)};
    std::unique_ptr<app::StagingDesk> desk;
    std::unique_ptr<app::CameraMoves> moves;
    std::vector<std::string> ptz_sent;

    // The answers are scripted before the handle connects, so requests made during or right after
    // connecting already find them. The desk comes next, since the camera moves are built on it.
    void SetUp() override {
        obs.on("GetCurrentProgramScene", [this](const Json&) {
            std::lock_guard lock(mutex);
            return FakeReply::ok({{"currentProgramSceneName", program}});
        });
        obs.on("GetCurrentPreviewScene", [this](const Json&) {
            std::lock_guard lock(mutex);
            return FakeReply::ok({{"currentPreviewSceneName", preview}});
        });
        obs.on("GetSceneList", [this](const Json&) {
            std::lock_guard lock(mutex);
            return FakeReply::ok({{"currentProgramSceneName", program},
                                  {"currentPreviewSceneName", preview},
                                  {"scenes", Json::array({{{"sceneName", "Korvane B"}, {"sceneIndex", 0}},
                                                          {{"sceneName", "Korvane A"}, {"sceneIndex", 1}}})}});
        });
        // The cut swaps the two names, so every scene query after it agrees with the new state.
        // One cut leaves "Korvane B" on Program, which the test checks at the end; a second would
        // swap it back.
        obs.on("TriggerStudioModeTransition", [this](const Json&) {
            std::lock_guard lock(mutex);
            std::swap(program, preview);
            return FakeReply::ok();
        });
        obs.on("GetSceneItemList", [](const Json&) { return FakeReply::ok({{"sceneItems", Json::array()}}); });
        // The camera's picture: one still before the move, then the moved picture, at rest.
        obs.on("GetSourceScreenshot", [this](const Json&) {
            // The counter is read before it goes up: the first request sees 0 and gets grey 40,
            // the second sees 1 and gets grey 120, as do all later ones. From the second still on
            // the picture is therefore at rest.
            std::lock_guard lock(mutex);
            return FakeReply::ok({{"imageData", grey_png_data(screenshots++ == 0 ? 40 : 120)}});
        });
        for (const char* ok : {"SetSceneItemEnabled", "SetSceneItemIndex", "SetCurrentSceneTransitionDuration",
                               "SetCurrentPreviewScene", "RemoveInput"})
            obs.on(ok, [](const Json&) { return FakeReply::ok(); });
        obs.on_vendor("obs-browser", "emit_event", [](const Json&) { return FakeReply::ok(); });
        connected = connect_scripted_handle(obs);

        // Both ports sit on the same handle, so staging and camera requests arrive in one server
        // list and their order can be compared.
        port = app::staging_obs_on_handle(*connected.handle);
        camera_obs = app::camera_moves_on_handle(*connected.handle);
        desk = std::make_unique<app::StagingDesk>(model, *port, hooks, [this] { return clock; });
        moves = std::make_unique<app::CameraMoves>(
            model, *desk, *camera_obs,
            ptz::PtzHandle{ptz::PtzCommands([this](ptz::PtzCommand c) {
                               // Aim and Lens commands leave a line; any other command passes
                               // unrecorded. A lens command without a focus value reads "lens
                               // auto".
                               if (auto* a = std::get_if<ptz::command::Aim>(&c)) ptz_sent.push_back(fmt::format("aim {},{}", a->pan, a->tilt));
                               if (auto* l = std::get_if<ptz::command::Lens>(&c))
                                   ptz_sent.push_back(l->focus ? fmt::format("lens {}", *l->focus) : "lens auto");
                           }),
                           std::make_shared<Channel<ptz::PtzEvent>>()},
            [this] { return clock; }, [] { return true; }, [] { return false; });
        // The desk already has the hooks, but the moves need the desk to exist first, so the
        // pointer is filled in here, before the first TAKE. The hooks don't own it.
        hooks.camera_moves = moves.get();

        // Both shots use the same device and the same input. Going from "Wide" on Program to
        // "Close" on Preview therefore means moving a camera that is on air, the case the cover is
        // for.
        app::Layer row;
        row.name = "Camera";
        for (const char* name : {"Wide", "Close"}) {
            auto shot = app::Shot::make(name, show::SourceType::Camera, "0x14200000046d085e");
            shot.input_name = "cam input";
            row.shots.push_back(shot);
        }
        row.shots[1].ptz_presets[0] = show::Pair{12, 3};
        row.shots[0].item_a = 11, row.shots[0].item_b = 12;
        row.shots[1].item_a = 13, row.shots[1].item_b = 14;
        model.set_layers({row});
        model.restage_program({row.shots[0].id});
        model.restage_preview({row.shots[1].id});
        // The duration the desk has to return to after the cover's 100 ms. Noting it sends
        // nothing: the request list checked below begins with the sweep.
        desk->note_transition_duration(300);
        moves->set_light_sweep_ready(clock - 2s);
    }

    // One frame: the clock moves on, OBS's reports reach the camera moves and the desk.
    void frame(std::chrono::milliseconds step = 16ms) {
        // The clock goes first, so events and upkeep see the new time. The camera moves get first
        // pick of an event, and the desk sees what they leave. Upkeep comes last and decides on
        // this frame's news.
        clock += step;
        for (auto& event : connected.events->drain()) {
            if (moves->take_event(event)) continue;
            bool push = false;
            desk->handle_event(event, push);
        }
        moves->upkeep();
    }
    // Waits for the stills the cover asked for to come back, so the stepped clock never runs ahead of OBS.
    void stills_back() {
        // The limit runs on the real clock because the stepped one stands still here. No upkeep
        // runs either, so the cover takes no timed step while the answers are awaited.
        const auto until = std::chrono::steady_clock::now() + 10s;
        // The cover is looked up anew in each round, since an event handled below may have changed
        // or ended it.
        while (moves->cover() && std::any_of(moves->cover()->items.begin(), moves->cover()->items.end(),
                                             [](const auto& item) { return item.still_asked; })) {
            ASSERT_LT(std::chrono::steady_clock::now(), until) << "a still never came back";
            for (auto& event : drain_for(*connected.events, 10ms))
                if (!moves->take_event(event)) {
                    bool push = false;
                    desk->handle_event(event, push);
                }
        }
    }
    std::vector<std::string> requests() {
        std::vector<std::string> out;
        for (const auto& r : obs.requests()) {
            if (r.type == "CallVendorRequest" && r.data.value("vendorName", "") == "obs-browser")
                out.push_back("stinger " + r.data["requestData"].dump());
            else if (r.type == "SetCurrentSceneTransitionDuration")
                out.push_back(fmt::format("transition {} ms", r.data["transitionDuration"].get<int>()));
            else if (r.type == "TriggerStudioModeTransition" || r.type == "GetSourceScreenshot")
                out.push_back(r.type);
        }
        // Drops neighbouring repeats, because how many stills are asked depends on timing: three
        // screenshots and then "out" read as one screenshot and "out". A screenshot after "out"
        // would still stand as a line of its own.
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }
};

}  // namespace

TEST_F(CoveredTake, TheSweepClosesTheCutRunsUnderItAndItOpensOnceTheCameraSettled) {
    ASSERT_TRUE(moves->stage_placeholder(model.layers[0].shots[1].id, 1));
    desk->take_pressed();
    EXPECT_EQ(hooks.statuses.back(),
              "TAKE: the light sweep covers the camera's move, and opens on the cue once the camera has settled.");
    // Half a second in, the sweep is still closing, so the second press must be turned down with a
    // status and must not start another cut.
    frame(500ms);
    desk->take_pressed();
    EXPECT_EQ(hooks.statuses.back(), "TAKE is covering the camera's move: TAKE again once it has opened.");
    // The real clock gives the sweep's close 0.9 s to reach OBS before the cut; the stepped one
    // waits for it.
    ASSERT_TRUE(obs.wait_for_requests(1, 10s, "CallVendorRequest"));

    frame(420ms);  // 0.92 s: the cut
    // cut_at is set once the cut has been sent; cut_done_at, awaited below, follows OBS's report.
    // The ASSERT also protects the dereferences after it.
    ASSERT_TRUE(moves->cover() && moves->cover()->cut_at);
    EXPECT_EQ(ptz_sent, (std::vector<std::string>{"lens auto", "lens auto"}))
        << "the camera has not reported: no aim yet, the slot's autofocus, and autofocus on air";
    // The stepped clock waits for OBS to have made the cut, as the real one would in its 350 ms.
    ASSERT_TRUE(obs.wait_for_requests(1, 10s, "TriggerStudioModeTransition"));
    // The stills are compared once OBS has reported the cut made.
    const auto until = std::chrono::steady_clock::now() + 10s;
    // Events are fed without frame(), so the stepped time stays at 0.92 s until the cut is
    // reported.
    while (!moves->cover()->cut_done_at) {
        ASSERT_LT(std::chrono::steady_clock::now(), until) << "OBS never reported the cut";
        for (auto& event : drain_for(*connected.events, 10ms))
            if (!moves->take_event(event)) {
                bool push = false;
                desk->handle_event(event, push);
            }
    }
    // At most 100 frames of 20 ms, which is 2 s of stepped time. Each frame starts with its stills
    // answered, so a slow reply can't pass for a camera that is still moving.
    for (int i = 0; i < 100 && moves->cover() && !moves->cover()->opened_at; ++i) {
        stills_back();
        frame(20ms);
    }
    ASSERT_TRUE(moves->cover() && moves->cover()->opened_at);
    // Follows from the stills: grey 40 first, grey 120 afterwards.
    EXPECT_TRUE(moves->cover()->items.at(0).moved);
    // The hundredths depend on how many frames the settling took, so the start and the end are
    // checked. The leading "0." still demands an opening within a second of the cut.
    EXPECT_TRUE(hooks.statuses.back().starts_with("TAKE: opened on the cue 0.")) << hooks.statuses.back();
    EXPECT_TRUE(hooks.statuses.back().ends_with(" s after the cut (the camera settled).")) << hooks.statuses.back();
    EXPECT_EQ(desk->take_state().transition_duration_ms, 300u);

    // The closing requests reach the server some time after the state changes. Without waiting for
    // the second of each kind, the list below could be read too early.
    ASSERT_TRUE(obs.wait_for_requests(2, 10s, "SetCurrentSceneTransitionDuration"));
    ASSERT_TRUE(obs.wait_for_requests(2, 10s, "CallVendorRequest"));
    const auto in = R"(stinger {"event_data":{"cmd":"in"},"event_name":"korvane-stinger"})";
    const auto out = R"(stinger {"event_data":{"cmd":"out"},"event_name":"korvane-stinger"})";
    EXPECT_EQ(requests(), (std::vector<std::string>{in, "transition 100 ms", "TriggerStudioModeTransition",
                                                    "GetSourceScreenshot", out, "transition 300 ms"}));
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(program, "Korvane B");
    }
    frame(1000ms);
    EXPECT_FALSE(moves->cover()) << "a second after opening, TAKE works normally again";
}

// Edits of shots that already exist in a real OBS: the settings push reaches the inputs (read back
// with GetInputSettings), the items of the asked sides only, the look filters and the media state;
// renames follow the shot's name; the level trim alone; the filter list read back for the panels.
#include "obs/obs_runtime.h"
#include "obsws/client.h"
#include "shots_fixture.h"

#include "obs/filter_list_refresh.h"
#include "obs/shots/settings_push.h"
#include "obs/shots/shot_updates.h"
#include "obs/shots/sound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using shots_test::ShotsInObs;

// What one wait in `updated` gathered. Only `updated` is narrowed to the shot asked about; renames
// and errors of any shot land here too, so the counts the tests check assume no other shot is
// being edited.
struct UpdateReports {
    std::vector<obs::ui_event::ShotUpdated> updated;
    std::vector<obs::ui_event::ShotRenamed> renamed;
    std::vector<std::string> errors;
};

class ShotPushInObs : public ShotsInObs {
protected:
    // Waits for the update task of the shot to report its end (updated or failed).
    static UpdateReports updated(const obs::ObsShot& shot) {
        UpdateReports reports;
        auto deadline = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < deadline) {
            // `ended` is looked at only after the whole drained batch has been sorted. A rename or
            // error that arrived together with the closing event is therefore still in the
            // reports; whatever comes after it stays in the channel for the next drain.
            bool ended = false;
            for (auto& event : (*events)->drain()) {
                if (auto* u = std::get_if<obs::ui_event::ShotUpdated>(&event); u && u->shot == shot.id) {
                    reports.updated.push_back(*u);
                    ended = true;
                }
                if (auto* r = std::get_if<obs::ui_event::ShotRenamed>(&event)) reports.renamed.push_back(*r);
                if (auto* e = std::get_if<obs::ui_event::Error>(&event)) {
                    reports.errors.push_back(e->text);
                    // `rfind(text, 0) == 0` asks whether the message begins with the text. Only an
                    // "update shot" error closes the wait; other errors are collected while it
                    // goes on, because the update may still finish after them.
                    if (e->text.rfind("update shot", 0) == 0) ended = true;
                }
            }
            if (ended) return reports;
            std::this_thread::sleep_for(20ms);
        }
        // `ADD_FAILURE` does not stop the test, so the caller gets whatever came within the 30
        // seconds and its own `ASSERT_EQ` on `updated.size()` does the stopping.
        ADD_FAILURE() << "the update did not end";
        return reports;
    }
    static Json input_settings(const std::string& input) {
        return inspect->call("GetInputSettings", {{"inputName", input}})["inputSettings"];
    }
    // A media input without a file: it carries sound, so OBS takes audio filters and monitoring on it.
    static void sound_input(const std::string& name) {
        input_exists(name);  // OBS lets go of a removed input's name a little later
        // The input is made directly in OBS, not through `create`, so the shot whose name it bears
        // has no scene items of its own. Its item starts disabled.
        inspect->call("CreateInput", {{"sceneName", "Korvane Required"}, {"inputName", name},
                                      {"inputKind", "ffmpeg_source"}, {"sceneItemEnabled", false}});
    }
    // Runs OBS work to its end on the handle's runtime, which outlives every answer OBS sends.
    template <class T>
    static T on_handle(boost::asio::awaitable<T> work) {
        // `get()` blocks the test's thread until the coroutine has ended, and throws here what the
        // coroutine threw. It must be called from outside the runtime's own threads, or the wait
        // could hold up the very work it waits for. T may be void, as with the level task.
        return boost::asio::co_spawn(obs_handle->runtime().executor(), std::move(work), boost::asio::use_future).get();
    }
    // The event's `kind` is compared as a plain number, so the expected enum value has to be cast
    // first.
    static std::uint8_t looping_kind(obs::LoopingCheck check) { return static_cast<std::uint8_t>(check); }
};

TEST_F(ShotPushInObs, ColourShotTakesItsNewColourAndPlacementInBothScenes) {
    auto shot = shot_of(show::SourceType::Image, "Box", 0x91);
    shot.image_mode = show::ImageMode::SolidColor;
    shot.solid_color = {255, 0, 0};
    shot.placement = show::Placement::Fullscreen{};
    auto made = create(shot);

    shot.solid_color = {0, 128, 255};
    shot.placement = show::Placement::Corner{show::Corner::TopRight, 0.25f, {20.0f, 20.0f}};
    shot.opacity = 0.4f;
    obs::update_shot_sources_both(*obs_handle, shot);
    auto reports = updated(shot);
    ASSERT_EQ(reports.updated.size(), 1u) << (reports.errors.empty() ? "" : reports.errors.front());
    EXPECT_EQ(reports.updated[0].kind, looping_kind(obs::LoopingCheck::NotMedia));
    EXPECT_TRUE(reports.renamed.empty());  // the name did not change: nothing renamed

    // OBS keeps a colour as one number with alpha in the highest byte, then blue, green and red.
    // {0, 128, 255} gives FF alpha, FF blue, 80 green and 00 red, which is 0xFFFF8000; mixing up
    // red and blue would give 0xFF0080FF.
    EXPECT_EQ(input_settings(shot.input_name)["color"].get<std::uint32_t>(), 0xFFFF8000u);
    for (auto [scene, item] : {std::pair{"Korvane A", made.item_a}, std::pair{"Korvane B", made.item_b}}) {
        auto t = transform(scene, item);
        // The position is that of the item's aligned corner. With the right edge 20 in from a 1920
        // wide canvas, x is 1920 - 20 = 1900, and y is the 20 from the top.
        EXPECT_FLOAT_EQ(t["positionX"].get<float>(), 1900.0f) << scene;
        EXPECT_FLOAT_EQ(t["positionY"].get<float>(), 20.0f) << scene;
        // OBS adds alignment up from bits: left 1, right 2, top 4, bottom 8. Top right is 4 + 2 =
        // 6.
        EXPECT_EQ(t["alignment"], 6) << scene;
        // A quarter of the canvas width: 0.25 x 1920 = 480.
        EXPECT_FLOAT_EQ(t["boundsWidth"].get<float>(), 480.0f) << scene;
    }
    EXPECT_EQ(filters(shot.input_name), std::vector<std::string>{"Opacity"});
    EXPECT_FLOAT_EQ(filter_settings(shot.input_name, "Opacity")["opacity"].get<float>(), 0.4f);
    EXPECT_EQ(items_of("Korvane A", shot.input_name), 1);  // nothing new was made
}

TEST_F(ShotPushInObs, PictureEditOfOneSidePlacesOnlyThatSidesItem) {
    auto shot = shot_of(show::SourceType::Image, "Logo", 0x92);
    shot.source_ref = write_png("red.png", 64, 64, {255, 0, 0, 255});
    shot.placement = show::Placement::Fullscreen{};
    auto made = create(shot);
    // Read before the edit, since the later checks hold side A against what OBS had then and not
    // against computed numbers.
    auto before_a = transform("Korvane A", made.item_a);

    shot.source_ref = write_png("green.png", 64, 64, {0, 255, 0, 255});
    shot.placement = show::Placement::Corner{show::Corner::BottomLeft, 0.25f, {10.0f, 10.0f}};
    shot.mask_picture = write_png("round.png", 64, 64, {255, 255, 255, 255});
    // Sides go by number: 0 is the item in Korvane A, 1 the one in Korvane B. Here only B may move
    // to the corner.
    obs::update_shot_sources(*obs_handle, shot, {1});
    auto reports = updated(shot);
    ASSERT_EQ(reports.updated.size(), 1u) << (reports.errors.empty() ? "" : reports.errors.front());

    // Settings and filters belong to the input, which both scenes' items show, so the new picture
    // and the mask are not limited to the asked side. Only the placement is.
    EXPECT_EQ(input_settings(shot.input_name)["file"], shot.source_ref);
    auto after_a = transform("Korvane A", made.item_a);
    EXPECT_EQ(after_a["positionX"], before_a["positionX"]);
    EXPECT_EQ(after_a["alignment"], before_a["alignment"]);
    auto b = transform("Korvane B", made.item_b);
    EXPECT_FLOAT_EQ(b["positionX"].get<float>(), 10.0f);
    // Measured up from the bottom edge: 1080 - 10 = 1070. The alignment below is bottom 8 + left 1
    // = 9.
    EXPECT_FLOAT_EQ(b["positionY"].get<float>(), 1070.0f);
    EXPECT_EQ(b["alignment"], 9);
    EXPECT_EQ(filters(shot.input_name), std::vector<std::string>{"Mask"});
    EXPECT_EQ(filter_settings(shot.input_name, "Mask")["image_path"], *shot.mask_picture);
}

TEST_F(ShotPushInObs, TitleTakesItsNewTextAndItsInputFollowsTheNewName) {
    auto shot = shot_of(show::SourceType::Title, "Opening", 0x93);
    shot.source_ref = "Good evening";
    create(shot);
    // Copied before the push, because the check that the old name is gone needs it after the input
    // has been renamed.
    auto old_name = shot.input_name;

    shot.name = "Welcome";
    shot.source_ref = "Welcome back";
    obs::update_shot_sources_both(*obs_handle, shot);
    auto reports = updated(shot);
    ASSERT_EQ(reports.updated.size(), 1u) << (reports.errors.empty() ? "" : reports.errors.front());
    ASSERT_EQ(reports.renamed.size(), 1u);
    // The input's name is worked out from the shot's id and its display name, so the test can tell
    // the expected name without reading it from the event.
    auto new_name = obs::shot_input_name(shot.id, "Welcome");
    EXPECT_EQ(reports.renamed[0].input, new_name);
    // False means the shot's main input was renamed. The flag tells it from the second input that
    // a lower third has.
    EXPECT_FALSE(reports.renamed[0].second_input);
    EXPECT_FALSE(input_exists(old_name));
    EXPECT_EQ(input_settings(new_name)["text"], "Welcome back")
        << input_settings(new_name).dump() << (reports.errors.empty() ? "" : "; " + reports.errors.front());
    EXPECT_EQ(items_of("Korvane A", new_name), 1);

    // Pushed again under its new name: no rename this time.
    shot.input_name = new_name;
    obs::update_shot_sources_both(*obs_handle, shot);
    auto again = updated(shot);
    EXPECT_EQ(again.updated.size(), 1u);
    EXPECT_TRUE(again.renamed.empty());
}

// A lower third has two inputs: `input_name` holds the text and `second_input_name` the band
// picture behind it. Each has its own item in both scenes, so a push has four items to choose from
// and here may place only the two in Korvane A.
TEST_F(ShotPushInObs, LowerThirdTakesNewBandAndTextAndPlacesOnlyTheAskedSide) {
    auto shot = shot_of(show::SourceType::LowerThird, "Guest", 0x94);
    shot.source_ref = write_png("band-a.png", 1000, 100, {30, 30, 90, 255});
    shot.placement = show::Placement::LowerThird{};
    shot.lower_third_text = "Grace Hopper";
    create(shot);
    // Taken while the band still has its lower third placement. If the push also placed side B,
    // this width would change to that of the full screen.
    auto band_b_before = transform("Korvane B", *shot.second_item_b);

    shot.source_ref = write_png("band-b.png", 1000, 100, {90, 30, 30, 255});
    shot.lower_third_text = "Rear Admiral Grace Hopper";
    shot.placement = show::Placement::Fullscreen{};
    shot.opacity = 0.6f;
    obs::update_shot_sources(*obs_handle, shot, {0});
    auto reports = updated(shot);
    ASSERT_EQ(reports.updated.size(), 1u) << (reports.errors.empty() ? "" : reports.errors.front());
    EXPECT_EQ(reports.updated[0].kind, looping_kind(obs::LoopingCheck::NotMedia));

    EXPECT_EQ(input_settings(shot.second_input_name)["file"], shot.source_ref);
    EXPECT_EQ(input_settings(shot.input_name)["text"], "Rear Admiral Grace Hopper");
    auto text_a = transform("Korvane A", *shot.item_a);
    // Full screen puts the text at the middle of the canvas, 1920 / 2 = 960 and 1080 / 2 = 540,
    // with no bounds, so it is not stretched. The band is given bounds as wide as the canvas.
    EXPECT_FLOAT_EQ(text_a["positionX"].get<float>(), 960.0f);
    EXPECT_FLOAT_EQ(text_a["positionY"].get<float>(), 540.0f);
    EXPECT_EQ(text_a["boundsType"], "OBS_BOUNDS_NONE");
    auto band_a = transform("Korvane A", *shot.second_item_a);
    EXPECT_FLOAT_EQ(band_a["boundsWidth"].get<float>(), 1920.0f);
    EXPECT_EQ(transform("Korvane B", *shot.second_item_b)["boundsWidth"], band_b_before["boundsWidth"]);
    // Opacity has to reach both inputs, or the text and its band would fade differently.
    for (const auto& input : {shot.input_name, shot.second_input_name})
        EXPECT_FLOAT_EQ(filter_settings(input, "Opacity")["opacity"].get<float>(), 0.6f) << input;
    // Opaque when built, the band gets its "Opacity" after the corners it already had.
    EXPECT_EQ(filters(shot.second_input_name), (std::vector<std::string>{"Rounded Corners", "Opacity"}));
}

TEST_F(ShotPushInObs, VideoLoopingIsConfirmedAndAStoppedVideoStaysStopped) {
    auto clip = (media->path() / "loop.mp4").string();
    std::string command =
        "ffmpeg -loglevel error -y -f lavfi -i testsrc=size=320x240:rate=10 -t 1 -pix_fmt yuv420p '" + clip + "'";
    // A fatal check: without the clip there is no media for OBS to open, and the later checks
    // would fail for a reason that has nothing to do with the push.
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto shot = shot_of(show::SourceType::Video, "Loop", 0x95);
    shot.source_ref = clip;
    create(shot);
    // Stopped before the edit, because new media settings can make OBS start the file again. The
    // last check of this test is that the push leaves it not playing.
    inspect->call("TriggerMediaInputAction",
                  {{"inputName", shot.input_name}, {"mediaAction", "OBS_WEBSOCKET_MEDIA_INPUT_ACTION_STOP"}});

    shot.looping = true;
    shot.volume = 0.25f;
    shot.audio_monitor = show::AudioMonitor::MonitorOnly;
    obs::update_shot_sources_both(*obs_handle, shot);
    auto reports = updated(shot);
    ASSERT_EQ(reports.updated.size(), 1u) << (reports.errors.empty() ? "" : reports.errors.front());
    EXPECT_EQ(reports.updated[0].kind, looping_kind(obs::LoopingCheck::Confirmed));
    auto settings = input_settings(shot.input_name);
    EXPECT_EQ(settings["looping"], true);
    EXPECT_EQ(settings["local_file"], clip);
    // The volume is a linear multiplier, not decibels: 0.25 is about -12 dB. The small tolerance
    // allows for rounding on the way through OBS.
    EXPECT_NEAR(inspect->call("GetInputVolume", {{"inputName", shot.input_name}})["inputVolumeMul"].get<double>(), 0.25,
                1e-6);
    EXPECT_EQ(inspect->call("GetInputAudioMonitorType", {{"inputName", shot.input_name}})["monitorType"],
              "OBS_MONITORING_TYPE_MONITOR_ONLY");
    // Asks only that it is not playing, so stopped, ended or any other resting state will do.
    EXPECT_NE(inspect->call("GetMediaInputStatus", {{"inputName", shot.input_name}})["mediaState"],
              "OBS_MEDIA_STATE_PLAYING");
}

TEST_F(ShotPushInObs, AShotWhoseInputIsGoneReportsTheFailedUpdate) {
    auto shot = shot_of(show::SourceType::Image, "Ghost", 0x96);
    shot.image_mode = show::ImageMode::SolidColor;
    // `create` is not called, so OBS has no input for this shot, and the item id is one that no
    // scene is expected to hold. The push has to end with an error, not with `ShotUpdated`.
    shot.item_a = 999999;
    obs::update_shot_sources_both(*obs_handle, shot);
    auto reports = updated(shot);
    EXPECT_TRUE(reports.updated.empty());
    ASSERT_FALSE(reports.errors.empty());
    EXPECT_EQ(reports.errors.back().rfind("update shot 'Ghost': ", 0), 0u) << reports.errors.back();
}

TEST_F(ShotPushInObs, LevelTrimIsKeptFirstAndTakenAwayAndAFailureNamesTheInput) {
    auto shot = shot_of(show::SourceType::Image, "Levelled", 0x97);
    // An image input carries no sound, so a media input is made under the shot's name for the
    // level filter to sit on.
    sound_input(shot.input_name);
    // Another sound filter to come before: OBS 29 keeps sound filters behind picture filters
    // whatever index is asked, so only their order among themselves can be checked.
    inspect->call("CreateSourceFilter", {{"sourceName", shot.input_name}, {"filterName", "Limiter"},
                                         {"filterKind", "limiter_filter"}});

    auto client = obs_handle->client();
    auto sender = obs_handle->events();
    on_handle(obs::shot_level_task(shot.input_name, 6.0f, client, sender));
    // The limiter was there first, yet the level comes before it: the trim changes what the
    // limiter receives. A filter merely added at the end would give the opposite order.
    EXPECT_EQ(filters(shot.input_name), (std::vector<std::string>{"Korvane level", "Limiter"}));
    EXPECT_FLOAT_EQ(filter_settings(shot.input_name, "Korvane level")["db"].get<float>(), 6.0f);
    // No value means no trim: the filter is removed, not set to 0 dB, and the other filter stays.
    on_handle(obs::shot_level_task(shot.input_name, std::nullopt, client, sender));
    EXPECT_EQ(filters(shot.input_name), std::vector<std::string>{"Limiter"});
    // The failure comes back as an `Error` event and not as an exception, so `on_handle` returns
    // as usual.
    on_handle(obs::shot_level_task("shot-nothere", 3.0f, client, sender));

    std::vector<std::string> errors;
    for (auto& event : (*events)->drain())
        if (auto* e = std::get_if<obs::ui_event::Error>(&event)) errors.push_back(e->text);
    // The drain covers all three level calls, so exactly one error also shows that setting and
    // removing the trim reported none.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("level for 'shot-nothere': ", 0), 0u) << errors[0];
}

TEST_F(ShotPushInObs, MonitorTypeIsWrittenOnlyWhenItDiffersAndSaysWhatItWas) {
    auto shot = shot_of(show::SourceType::Image, "Monitor", 0x98);
    sound_input(shot.input_name);
    // Puts the input in a known state that differs from the one asked for next, so the first call
    // has something to write.
    inspect->call("SetInputAudioMonitorType",
                  {{"inputName", shot.input_name}, {"monitorType", "OBS_MONITORING_TYPE_NONE"}});
    auto client = obs_handle->client();
    auto first = on_handle(
        obs::set_audio_monitor_if_needed(*client, shot.input_name, show::AudioMonitor::MonitorAndOutput));
    ASSERT_TRUE(first) << first.error().text();
    EXPECT_TRUE(first->changed);
    // `before` holds the type OBS had ahead of the write, in OBS's own wording, which would let a
    // caller put it back.
    EXPECT_EQ(first->before, "OBS_MONITORING_TYPE_NONE");
    auto second = on_handle(
        obs::set_audio_monitor_if_needed(*client, shot.input_name, show::AudioMonitor::MonitorAndOutput));
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->changed);
    auto missing = on_handle(
        obs::set_audio_monitor_if_needed(*client, "shot-nothere", show::AudioMonitor::MonitorOnly));
    EXPECT_FALSE(missing);  // the read failed, the write was tried and refused
}

TEST_F(ShotPushInObs, FilterListComesBackInOrderOrAsAFailureNamingTheSource) {
    auto shot = shot_of(show::SourceType::Image, "Filtered", 0x99);
    shot.image_mode = show::ImageMode::SolidColor;
    create(shot);
    auto client = obs_handle->client();
    auto sender = obs_handle->events();

    // The last argument comes back in the answer as `request`, which ties each list or note to the
    // call that asked for it. The tests use 7, 8 and 9 to tell the three apart.
    on_handle(obs::refresh_filter_list(*client, sender, shot.input_name, 7));
    inspect->call("CreateSourceFilter", {{"sourceName", shot.input_name}, {"filterName", "Tint"},
                                         {"filterKind", "color_filter_v2"}, {"filterSettings", {{"opacity", 0.3}}}});
    inspect->call("CreateSourceFilter", {{"sourceName", shot.input_name}, {"filterName", "Sharp"},
                                         {"filterKind", "color_filter_v2"}});
    // Switched off to show that a disabled filter still appears in the list, with its state.
    inspect->call("SetSourceFilterEnabled", {{"sourceName", shot.input_name}, {"filterName", "Sharp"},
                                             {"filterEnabled", false}});
    on_handle(obs::refresh_filter_list(*client, sender, shot.input_name, 8));
    on_handle(obs::refresh_filter_list(*client, sender, "shot-nothere", 9));

    std::vector<obs::ui_event::InputFilters> lists;
    std::vector<obs::ui_event::FilterEditorNote> notes;
    for (auto& event : (*events)->drain()) {
        if (auto* l = std::get_if<obs::ui_event::InputFilters>(&event)) lists.push_back(*l);
        if (auto* n = std::get_if<obs::ui_event::FilterEditorNote>(&event)) notes.push_back(*n);
    }
    // Two lists for three calls: a source without filters gives an empty list (7), while a failed
    // read gives a note (9) and no list. A panel can so tell "no filters" from "could not read
    // them".
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].request, 7u);
    EXPECT_TRUE(lists[0].filters.empty());
    EXPECT_EQ(lists[1].request, 8u);
    ASSERT_EQ(lists[1].filters.size(), 2u);
    // Tint was made first and comes first, so the list keeps the order OBS holds.
    EXPECT_EQ(lists[1].filters[0].name, "Tint");
    EXPECT_EQ(lists[1].filters[0].kind, "color_filter_v2");
    EXPECT_DOUBLE_EQ(lists[1].filters[0].settings["opacity"].get<double>(), 0.3);
    EXPECT_TRUE(lists[1].filters[0].enabled);
    EXPECT_EQ(lists[1].filters[1].name, "Sharp");
    EXPECT_FALSE(lists[1].filters[1].enabled);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].request, 9u);
    EXPECT_EQ(notes[0].text.rfind("Refresh filters failed on 'shot-nothere': ", 0), 0u) << notes[0].text;
}

// A plain `TEST` without the fixture, so it needs no running OBS. The handle is made here and
// never connected.
TEST(ShotPushWithoutObs, AnUpdateWithoutAConnectionSaysSo) {
    auto [handle, channel] = obs::ObsHandle::create();
    obs::ObsShot shot;
    shot.name = "Offline";
    obs::update_shot_sources_both(*handle, shot);
    obs::set_shot_level(*handle, "shot-x", 1.0f);  // silent
    // Drained once, without waiting: the message must already be in the channel when the update
    // call returns.
    auto all = channel->drain();
    // Exactly one event for two calls: the update speaks up, the level change adds nothing.
    ASSERT_EQ(all.size(), 1u);
    auto* error = std::get_if<obs::ui_event::Error>(&all[0]);
    ASSERT_NE(error, nullptr);
    // The whole text is compared. It lacks the "update shot" beginning, so
    // `ShotPushInObs::updated` would not take it as the end of an update.
    EXPECT_EQ(error->text, "Not connected to OBS");
}

}  // namespace

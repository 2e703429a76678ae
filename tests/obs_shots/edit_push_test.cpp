// Edits of shots that a real OBS holds whole: a size or crop change moves both scenes' items
// (with the fill crop of the picture's real size) and leaves a playing video playing where the
// whole settings push would start it again; a title's new words and style reach its text; edits made in
// quick succession, some of them whole pushes, leave OBS with the last one; after other work
// placed the items, the next edit places them where the shot says. A size click whose picture size
// is known asks OBS nothing first; the whole push lands with its reads and placements batched;
// an item OBS refuses to place is reported, never shown done.
#include "obs/obs_runtime.h"
#include "obsws/client.h"
#include "shots_fixture.h"

#include "obs/shots/shot_jobs.h"
#include "obs/shots/shot_ledger.h"
#include "obs/shots/shot_updates.h"
#include "obsws/request_tap.h"
#include "support/eventually.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

using shots_test::ShotsInObs;
using test_support::eventually;

class EditPushInObs : public ShotsInObs {
protected:
    // Waits until `count` updates of the shot have ended; the errors met on the way.
    static std::vector<std::string> updates_end(const obs::ObsShot& shot, int count = 1) {
        std::vector<std::string> errors;
        int ended = 0;
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (ended < count && std::chrono::steady_clock::now() < deadline) {
            for (auto& event : (*events)->drain()) {
                if (auto* u = std::get_if<obs::ui_event::ShotUpdated>(&event); u && u->shot == shot.id) ++ended;
                if (auto* e = std::get_if<obs::ui_event::Error>(&event)) errors.push_back(e->text);
            }
            std::this_thread::sleep_for(10ms);
        }
        if (ended < count) ADD_FAILURE() << "the updates did not end";
        return errors;
    }
    static std::string clip(const std::string& name, int seconds) {
        auto path = (media->path() / name).string();
        std::string command = "ffmpeg -loglevel error -y -f lavfi -i testsrc=size=320x240:rate=10 -preset ultrafast "
                              "-t " + std::to_string(seconds) + " -pix_fmt yuv420p '" + path + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return path;
    }
    static show::Placement box(float w) { return show::Placement::Custom{0.3f, 0.25f, w, w}; }
    // A looping 320 x 240 video in a box, made in OBS (where it does not play yet). It is longer
    // than the test's own limits add up to: a loaded machine's test must not see it loop back to
    // its start, which reads as the edit starting it again.
    static obs::ObsShot looping_video(const std::string& name, std::uint8_t id) {
        auto shot = shot_of(show::SourceType::Video, name, id);
        shot.source_ref = clip(name + ".mp4", 120);
        shot.looping = true;
        shot.placement = box(0.4f);
        create(shot);
        return shot;
    }
    static void show_on_program(const obs::ObsShot& shot) {
        inspect->call("SetCurrentProgramScene", {{"sceneName", "Korvane A"}});
        inspect->call("SetSceneItemEnabled",
                      {{"sceneName", "Korvane A"}, {"sceneItemId", *shot.item_a}, {"sceneItemEnabled", true}});
    }
    // A playing video on Program whose picture size the first size click learnt.
    static obs::ObsShot playing_video_of_known_size(const std::string& name, std::uint8_t id) {
        auto shot = looping_video(name, id);
        show_on_program(shot);
        EXPECT_TRUE(eventually([&] { return transform("Korvane A", *shot.item_a)["sourceWidth"].get<double>() > 0; }, 10s))
            << "the video never showed a picture";
        shot.placement = box(0.45f);
        obs::update_shot_sources_both(*obs_handle, shot);
        auto errors = updates_end(shot);
        EXPECT_TRUE(errors.empty()) << errors.front();
        return shot;
    }
    static void off_program(const obs::ObsShot& shot) {
        inspect->call("SetSceneItemEnabled",
                      {{"sceneName", "Korvane A"}, {"sceneItemId", *shot.item_a}, {"sceneItemEnabled", false}});
    }
    static double media_cursor(const std::string& input) {
        auto status = inspect->call("GetMediaInputStatus", {{"inputName", input}});
        return status["mediaCursor"].is_number() ? status["mediaCursor"].get<double>() : -1;
    }
    // What OBS's log says of opening and playing media, and all it logged from the moment it was
    // given `file` on: why a video it was given never played.
    static std::string media_log_lines(const std::string& file) {
        std::istringstream log(test_support::ObsInstance::shared().log_text());
        std::string lines;
        bool given = false;
        for (std::string line; std::getline(log, line);) {
            given = given || line.find(file) != std::string::npos;
            if (given || line.find("MP:") != std::string::npos || line.find("ffmpeg") != std::string::npos ||
                line.find(media->path().string()) != std::string::npos)
                lines += line + "\n";
        }
        return lines;
    }
    // Whether OBS plays the input past `ms`, waited for as long as a loaded machine's OBS takes to
    // open and start a new video; a failure says what OBS last said of it.
    static testing::AssertionResult plays_past(const std::string& input, const std::string& file, double ms) {
        nlohmann::json status;
        const bool played = eventually(
            [&] {
                status = inspect->call("GetMediaInputStatus", {{"inputName", input}});
                return status["mediaCursor"].is_number() && status["mediaCursor"].get<double>() > ms;
            },
            30s);
        if (played) return testing::AssertionSuccess();
        // Whether the picture moves all the same: OBS may name a state that its player left.
        const auto still = [&] {
            const auto reply =
                inspect->request("GetSourceScreenshot", {{"sourceName", input}, {"imageFormat", "png"}, {"imageWidth", 64}});
            return reply.contains("responseData") ? reply["responseData"].value("imageData", std::string()) : std::string();
        };
        const auto first = still();
        std::this_thread::sleep_for(1s);
        const bool moves = !first.empty() && still() != first;
        return testing::AssertionFailure() << "OBS last said " << status.dump() << " (its picture "
                                           << (moves ? "moves" : "stands still") << "); its log of media:\n"
                                           << media_log_lines(file);
    }
};

TEST_F(EditPushInObs, ASizeClickMovesBothItemsWithTheFillCropAndLeavesThePlayingVideoPlaying) {
    auto shot = looping_video("test video", 0xa1);
    // On Program: it plays, and OBS knows its picture's size.
    show_on_program(shot);
    ASSERT_TRUE(plays_past(shot.input_name, shot.source_ref, 1500)) << "the video never played on";

    for (float width : {0.45f, 0.5f}) {  // the first edit learns the size, the second knows it
        shot.placement = box(width);
        const double before = media_cursor(shot.input_name);
        obs::update_shot_sources_both(*obs_handle, shot);
        auto errors = updates_end(shot);
        ASSERT_TRUE(errors.empty()) << errors.front();
        EXPECT_GE(media_cursor(shot.input_name), before) << "the edit started the video again";
        EXPECT_EQ(inspect->call("GetMediaInputStatus", {{"inputName", shot.input_name}})["mediaState"],
                  "OBS_MEDIA_STATE_PLAYING");
        for (auto [scene, item] : {std::pair{"Korvane A", *shot.item_a}, std::pair{"Korvane B", *shot.item_b}}) {
            auto t = transform(scene, item);
            EXPECT_FLOAT_EQ(t["boundsWidth"].get<float>(), 1920.0f * width) << scene;
            EXPECT_FLOAT_EQ(t["boundsHeight"].get<float>(), 1080.0f * width) << scene;
            // 320 x 240 into a 16:9 box: cut at the top and bottom to fill it.
            EXPECT_EQ(t["cropLeft"], 0) << scene;
            EXPECT_EQ(t["cropTop"], 30) << scene;
            EXPECT_EQ(t["cropBottom"], 30) << scene;
        }
    }
    inspect->call("SetSceneItemEnabled", {{"sceneName", "Korvane A"}, {"sceneItemId", *shot.item_a}, {"sceneItemEnabled", false}});
}

// A video that has shown no picture has no size in OBS: its size clicks place it uncut (its size
// is asked in the batch that places it). Once it plays, the next click cuts it to fill its box.
// OBS may read a file's first picture before it plays, so the shot's file is only made after the
// uncut clicks; choosing it is a whole push that opens it.
TEST_F(EditPushInObs, AVideoThatBeginsToPlayIsCutToItsBoxAtTheNextSizeClick) {
    auto shot = shot_of(show::SourceType::Video, "unplayed video", 0xa5);
    shot.source_ref = (media->path() / "not there yet.mp4").string();
    shot.looping = true;
    shot.placement = box(0.4f);
    create(shot);
    const auto crop_top = [&](const char* scene, obs::ItemId item) { return transform(scene, item)["cropTop"]; };
    for (float width : {0.45f, 0.5f}) {  // the first edit learns it has no size, the second knows it
        shot.placement = box(width);
        obs::update_shot_sources_both(*obs_handle, shot);
        auto errors = updates_end(shot);
        ASSERT_TRUE(errors.empty()) << errors.front();
        EXPECT_FLOAT_EQ(transform("Korvane B", *shot.item_b)["boundsWidth"].get<float>(), 1920.0f * width);
        EXPECT_EQ(crop_top("Korvane B", *shot.item_b), 0) << "no size, nothing to cut by";
    }
    shot.source_ref = clip("unplayed video.mp4", 20);
    obs::update_shot_sources_both(*obs_handle, shot);
    auto chosen = updates_end(shot);
    ASSERT_TRUE(chosen.empty()) << chosen.front();
    show_on_program(shot);
    ASSERT_TRUE(eventually([&] { return transform("Korvane A", *shot.item_a)["sourceWidth"].get<double>() > 0; }, 10s))
        << "the video never showed a picture";
    for (float width : {0.55f, 0.6f}) {  // the first finds the size in its batch, the second knows it
        shot.placement = box(width);
        obs::update_shot_sources_both(*obs_handle, shot);
        auto errors = updates_end(shot);
        ASSERT_TRUE(errors.empty()) << errors.front();
        for (auto [scene, item] : {std::pair{"Korvane A", *shot.item_a}, std::pair{"Korvane B", *shot.item_b}}) {
            EXPECT_FLOAT_EQ(transform(scene, item)["boundsWidth"].get<float>(), 1920.0f * width) << scene;
            EXPECT_EQ(crop_top(scene, item), 30) << scene << ": 320 x 240 cut to fill a 16:9 box";
        }
    }
    inspect->call("SetSceneItemEnabled", {{"sceneName", "Korvane A"}, {"sceneItemId", *shot.item_a}, {"sceneItemEnabled", false}});
}

TEST_F(EditPushInObs, ATitlesNewWordsReachItsText) {
    auto shot = shot_of(show::SourceType::Title, "Opening", 0xa2);
    shot.source_ref = "Good evening";
    create(shot);
    shot.source_ref = "Welcome back";
    obs::update_shot_sources_both(*obs_handle, shot);
    auto errors = updates_end(shot);
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(inspect->call("GetInputSettings", {{"inputName", shot.input_name}})["inputSettings"]["text"],
              "Welcome back");

    // A new style takes the whole text settings; the words stay.
    shot.title_style.font_size += 12;
    obs::update_shot_sources_both(*obs_handle, shot);
    errors = updates_end(shot);
    ASSERT_TRUE(errors.empty()) << errors.front();
    auto settings = inspect->call("GetInputSettings", {{"inputName", shot.input_name}})["inputSettings"];
    EXPECT_EQ(settings["font"]["size"], shot.title_style.font_size);
    EXPECT_EQ(settings["text"], "Welcome back");
}

TEST_F(EditPushInObs, EditsInQuickSuccessionLeaveOBSWithTheLastOne) {
    auto shot = shot_of(show::SourceType::Image, "Logo", 0xa3);
    shot.source_ref = write_png("logo.png", 64, 64, {255, 0, 0, 255});
    shot.placement = box(0.1f);
    create(shot);
    // Size clicks, and among them whole pushes (an opacity change), sent without waiting.
    float width = 0.1f;
    for (int i = 1; i <= 12; ++i) {
        width = 0.1f + 0.02f * static_cast<float>(i);
        shot.placement = box(width);
        if (i % 4 == 0) shot.opacity = 1.0f - 0.05f * static_cast<float>(i);
        obs::update_shot_sources_both(*obs_handle, shot);
    }
    auto last_box = [&] {
        for (auto [scene, item] : {std::pair{"Korvane A", *shot.item_a}, std::pair{"Korvane B", *shot.item_b}})
            if (transform(scene, item)["boundsWidth"].get<float>() != 1920.0f * width) return false;
        return true;
    };
    ASSERT_TRUE(eventually(last_box, 20s)) << transform("Korvane A", *shot.item_a).dump();
    connected->settle();
    std::this_thread::sleep_for(300ms);  // nothing older may come after it
    EXPECT_TRUE(last_box()) << transform("Korvane A", *shot.item_a).dump();
    EXPECT_FLOAT_EQ(filter_settings(shot.input_name, "Opacity")["opacity"].get<float>(), shot.opacity);
}

TEST_F(EditPushInObs, AfterALookPlacedTheItemsElsewhereTheNextEditPlacesThemAgain) {
    auto shot = shot_of(show::SourceType::Title, "Held", 0xa4);
    shot.source_ref = "Good evening";
    shot.placement = show::Placement::Fullscreen{};
    create(shot);
    const auto where = transform("Korvane B", *shot.item_b);
    // A look for Preview alone (as a box held on Program puts one there).
    obs::apply_shot_look(*obs_handle, shot, {1}, show::Placement::Corner{show::Corner::TopLeft, 0.25f, {10.0f, 10.0f}},
                         false);
    connected->settle();
    ASSERT_NE(transform("Korvane B", *shot.item_b)["positionX"], where["positionX"]);

    shot.source_ref = "Welcome back";  // words alone: the box is the one OBS had before the look
    obs::update_shot_sources_both(*obs_handle, shot);
    auto errors = updates_end(shot);
    ASSERT_TRUE(errors.empty()) << errors.front();
    auto now = transform("Korvane B", *shot.item_b);
    EXPECT_EQ(now["positionX"], where["positionX"]);
    EXPECT_EQ(now["positionY"], where["positionY"]);
}

// What the handle asks of OBS while it runs, by request type (a batch's requests each).
struct AskedOfObs {
    std::mutex mutex;
    std::vector<std::pair<std::string, Json>> requests;
    AskedOfObs() {
        obsws::set_request_tap([this](const std::string& type, const Json& data) {
            std::lock_guard lock(mutex);
            requests.emplace_back(type, data);
        });
    }
    ~AskedOfObs() { obsws::set_request_tap({}); }
    int count(const std::string& type, const char* scene, obs::ItemId item) {
        std::lock_guard lock(mutex);
        return static_cast<int>(std::count_if(requests.begin(), requests.end(), [&](const auto& r) {
            return r.first == type && r.second.value("sceneName", Json()) == scene &&
                   r.second.value("sceneItemId", Json()) == item;
        }));
    }
};

TEST_F(EditPushInObs, ASizeClickOnAVideoOfKnownSizeAsksOBSNothingBeforePlacingIt) {
    auto shot = playing_video_of_known_size("sized video", 0xa6);
    shot.placement = box(0.5f);
    {
        AskedOfObs asked;
        obs::update_shot_sources_both(*obs_handle, shot);
        auto errors = updates_end(shot);
        ASSERT_TRUE(errors.empty()) << errors.front();
        for (auto [scene, item] : {std::pair{"Korvane A", *shot.item_a}, std::pair{"Korvane B", *shot.item_b}}) {
            EXPECT_EQ(asked.count("GetSceneItemTransform", scene, item), 0) << scene;
            EXPECT_EQ(asked.count("SetSceneItemTransform", scene, item), 1) << scene;
        }
    }
    for (auto [scene, item] : {std::pair{"Korvane A", *shot.item_a}, std::pair{"Korvane B", *shot.item_b}}) {
        auto t = transform(scene, item);
        EXPECT_FLOAT_EQ(t["boundsWidth"].get<float>(), 1920.0f * 0.5f) << scene;
        EXPECT_EQ(t["cropTop"], 30) << scene << ": 320 x 240 cut to fill a 16:9 box";
    }
    off_program(shot);
}

// The whole push (what OBS holds of the shot not known) reads the filter lists and the picture's
// size in batches and places both items in one: each of its steps still reaches OBS.
TEST_F(EditPushInObs, AWholePushLandsItsSettingsPlacementsAndFiltersInOBS) {
    auto shot = playing_video_of_known_size("pushed video", 0xa7);
    shot.placement = box(0.55f);
    shot.opacity = 0.6f;
    shot.looping = false;
    obs_handle->shot_ledger()->forget(shot.id);
    obs::update_shot_sources_both(*obs_handle, shot);
    auto errors = updates_end(shot);
    ASSERT_TRUE(errors.empty()) << errors.front();
    for (auto [scene, item] : {std::pair{"Korvane A", *shot.item_a}, std::pair{"Korvane B", *shot.item_b}}) {
        auto t = transform(scene, item);
        EXPECT_FLOAT_EQ(t["boundsWidth"].get<float>(), 1920.0f * 0.55f) << scene;
        EXPECT_EQ(t["cropTop"], 30) << scene << ": 320 x 240 cut to fill a 16:9 box";
        EXPECT_EQ(t["cropBottom"], 30) << scene;
    }
    EXPECT_FLOAT_EQ(filter_settings(shot.input_name, "Opacity")["opacity"].get<float>(), 0.6f);
    EXPECT_EQ(inspect->call("GetInputSettings", {{"inputName", shot.input_name}})["inputSettings"]["looping"], false);
    off_program(shot);
}

// An item gone from Preview's scene (removed in OBS behind Korvane's back): the size click's batch
// and the whole push's both have OBS refuse its placement, and the operator is told which shot.
TEST_F(EditPushInObs, AnItemOBSRefusesToPlaceIsReportedAndTheEditIsNotShownDone) {
    for (bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "the whole push" : "a size click");
        auto shot = playing_video_of_known_size(whole ? "half gone pushed" : "half gone clicked", whole ? 0xa9 : 0xa8);
        inspect->call("RemoveSceneItem", {{"sceneName", "Korvane B"}, {"sceneItemId", *shot.item_b}});
        shot.placement = box(0.6f);
        if (whole) obs_handle->shot_ledger()->forget(shot.id);
        (*events)->drain();
        obs::update_shot_sources_both(*obs_handle, shot);
        std::vector<std::string> errors;
        bool shown_done = false;
        eventually([&] {
            for (auto& event : (*events)->drain()) {
                if (auto* u = std::get_if<obs::ui_event::ShotUpdated>(&event); u && u->shot == shot.id) shown_done = true;
                if (auto* e = std::get_if<obs::ui_event::Error>(&event)) errors.push_back(e->text);
            }
            return !errors.empty() || shown_done;
        }, 30s);
        connected->settle();
        for (auto& event : (*events)->drain())
            if (auto* u = std::get_if<obs::ui_event::ShotUpdated>(&event); u && u->shot == shot.id) shown_done = true;
        EXPECT_FALSE(shown_done) << "an edit OBS refused was reported as done";
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors.front().find("update shot '" + shot.name + "'"), std::string::npos) << errors.front();
        EXPECT_NE(errors.front().find("SetSceneItemTransform"), std::string::npos) << errors.front();
        off_program(shot);
    }
}

}  // namespace

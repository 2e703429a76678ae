// "Level the show's sound" in the App: the live sounds it lists, its guidance, and a Set level run
// from the window answered by the plugin's probe events through the real event intake.
#include "app/audio/audio_desk.h"
#include "app/show/edited_copies.h"
#include "app/audio/level_window.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/audio/set_level_runs.h"
#include "app/show/show_model.h"
#include "fakes.h"
#include "headless.h"
#include "status_history.h"

#include <gtest/gtest.h>

#include <functional>

using namespace app_test;

namespace {

// A connected App with the start screen closed and two empty rows, 0 "Mics" and 1 "Cameras".
// Members are built in the order declared and destroyed in reverse, so the App in rig is gone
// before the drawing context in ui.
struct LevelRig {
    Headless ui;
    Rig rig;
    LevelRig() {
        ui.frame(*rig.app);
        rig.connect_now();
        ui.frame(*rig.app);
        rig.app->main_windows_desk().close_start_screen();
        std::vector<app::Layer> rows(2);
        rows[0].name = "Mics";
        rows[1].name = "Cameras";
        rig.app->show().set_layers(std::move(rows));
    }
    // Each answers the new shot's id: a later shot in the row moves the earlier ones.
    app::ShotId add(std::size_t row, std::string name, show::SourceType kind, std::string ref,
                    const std::function<void(app::Shot&)>& adjust = {}) {
        auto shot = app::Shot::make(std::move(name), kind, std::move(ref));
        // Adjusted before it enters the show, so the model receives the finished shot. Later
        // changes go through edit_shot_copy.
        if (adjust) adjust(shot);
        rig.app->show().add_shot(row, shot);
        return shot.id;
    }
    app::ShotId mic(std::size_t row, std::string name, std::string device,
                    const std::function<void(app::Shot&)>& adjust = {}) {
        return add(row, std::move(name), show::SourceType::Audio, std::move(device), [&](app::Shot& shot) {
            // Set before the caller's own adjustment, which can therefore still override it. The
            // lambda may hold adjust by reference because add() runs it before returning.
            shot.audio_capture_mode = show::AudioCaptureMode::MicInput;
            if (adjust) adjust(shot);
        });
    }
    // The id must be in the show, as the lookup's pointer is dereferenced unchecked. Use the
    // reference at once or copy from it: adding another shot to the row can move this one.
    const app::Shot& shot(const app::ShotId& id) { return *rig.app->show().shot_by_id(id); }
    // Worked out straight from the show, the runs and the rig's clock, so no frame has to be drawn
    // first.
    std::vector<app::LevelRow> rows() {
        return app::level_rows(rig.app->show(), rig.app->audio_desk().set_levels(), rig.clock);
    }
    // Queues both events and then runs a single frame, which takes them in that order. The result
    // is passed by value because the id and input name are written into it here, so the two events
    // agree.
    void probe_answer(const std::string& input, std::uint64_t id, nlohmann::json result) {
        // As the plugin answers: the listen accepted under an id, then its result.
        rig.obs->news.push_back(app::obs_news::Event{obs::ui_event::MicCheckStarted{input, id, std::nullopt}});
        result["probe_id"] = id;
        result["input_name"] = input;
        rig.obs->news.push_back(app::obs_news::Event{obs::ui_event::MicCheckResult{std::move(result)}});
        ui.frame(*rig.app);
    }
};

// Only the loudness and the time spent loud vary between tests; the frame count is fixed and the
// channel list stays empty.
nlohmann::json probe_heard(double lufs, int loud_ms) {
    return {{"frames", 48000}, {"channels", nlohmann::json::array()}, {"loudness_lufs", lufs}, {"loud_ms", loud_ms}};
}

}  // namespace

// Eight shots go in and four rows come out. The music file, the camera without a microphone, the
// camera OBS hasn't placed and the second shot on Pastor's input are left out.
TEST(LevelWindow, ListsEachLiveInputOnceInRowOrderWithItsState) {
    LevelRig l;
    const auto pastor = l.mic(0, "Pastor", "usb-mic-1");
    l.add(0, "Song", show::SourceType::Audio, "/media/song.mp3");  // a file levels itself
    // The last value names the device the level was measured for. It matches this shot's device,
    // so the row counts as levelled and shows the first value, the trim.
    l.mic(0, "Desk", "usb-mic-2", [](app::Shot& s) { s.level = show::Level{-3.0f, -13.0f, "usb-mic-2"}; });
    // Levelled for another device: not levelled for this one; the operator skipped it.
    const auto moved = l.mic(0, "Moved", "usb-mic-3", [](app::Shot& s) { s.level = show::Level{2.0f, -18.0f, "usb-mic-old"}; });
    const auto camera = l.add(1, "Cam", show::SourceType::Camera, "/dev/video0", [](app::Shot& s) {
        s.mic_device = "cam-mic";
        s.background_item_a = 7;  // OBS has placed its microphone
    });
    l.add(1, "Bare cam", show::SourceType::Camera, "/dev/video2");
    // A microphone OBS hasn't placed yet can't be listened to: not listed until it is.
    l.add(1, "New cam", show::SourceType::Camera, "/dev/video4", [](app::Shot& s) { s.mic_device = "cam-mic-2"; });
    // A copy, not a reference, since the shots added after this could move the one it is read
    // from.
    const std::string pastor_input = l.shot(pastor).input_name;
    // Sharing the input name makes this the same input as the first shot. The list keeps the
    // earlier row's entry, so the name "Pastor again" never appears.
    l.mic(1, "Pastor again", "usb-mic-1", [&](app::Shot& s) { s.input_name = pastor_input; });
    // A skip is kept by input name, not by shot id.
    l.rig.app->audio_desk().skip_level_input(l.shot(moved).input_name);
    const auto rows = l.rows();
    struct Expect {
        std::string name, label;
        app::LevelTone tone;
    };
    const std::vector<Expect> expected{{"Pastor", "Not levelled", app::LevelTone::Warn},
                                       {"Desk", "Levelled -3.0 dB", app::LevelTone::Ok},
                                       {"Moved", "Skipped: nobody there yet", app::LevelTone::Plain},
                                       {"Cam", "Not levelled", app::LevelTone::Warn}};
    // Asserted, because the loop indexes both lists by the same position.
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].name, expected[i].name) << i;
        EXPECT_EQ(rows[i].label, expected[i].label) << i;
        EXPECT_EQ(rows[i].tone, expected[i].tone) << i;
    }
    EXPECT_EQ(rows[3].input, l.shot(camera).background_input_name) << "a camera is heard through its microphone's input";
    // The answer is an index into rows: 0 is Pastor, the first that is neither levelled nor
    // skipped.
    EXPECT_EQ(app::next_row_to_level(rows, l.rig.app->audio_desk().set_levels().skipped), 0u);
}

// One window is taken through its messages in turn: no live sound, one to level, the rest skipped,
// all levelled. Each step builds on the state the previous one left.
TEST(LevelWindow, GuidanceFollowsWhatIsLeftToLevel) {
    LevelRig l;
    l.rig.app->audio_desk().open_level_window();
    l.ui.frame(*l.rig.app);
    ASSERT_TRUE(l.ui.drawn.find("Level the show's sound", "window"));
    EXPECT_TRUE(l.ui.drawn.has("This show has no live sound: its music and videos level themselves."));

    const auto pastor = l.mic(0, "Pastor", "usb-mic-1");
    l.ui.frame(*l.rig.app);
    EXPECT_TRUE(l.ui.drawn.has("Next: Pastor. Play the game or talk as you will in the show, then click 🎚 Set level: "
                               "Korvane listens 8 s."));
    // The click is handled during this frame; the next one draws the window with its result.
    l.ui.frame(*l.rig.app, {"Skip"});
    l.ui.frame(*l.rig.app);
    EXPECT_TRUE(l.ui.drawn.has("The rest are skipped: level each once someone can talk into it."));
    EXPECT_FALSE(l.ui.drawn.find("Skip", "button")) << "a skipped row offers no Skip";
    // The device matches the shot's, so the level counts. The skip is never taken back, yet the
    // guidance says every sound is levelled: a valid level outweighs a skip.
    app::edit_shot_copy(l.rig.app->show(), pastor, [](app::Shot& s) { s.level = show::Level{1.0f, -17.0f, "usb-mic-1"}; });
    l.ui.frame(*l.rig.app);
    EXPECT_TRUE(l.ui.drawn.has("✓ Every sound is levelled."));
}

TEST(LevelWindow, ASetLevelFromTheWindowStoresTheTrimAndPutsTheFaderBack) {
    LevelRig l;
    // The fader starts away from 1.0, otherwise the check that the run resets it would prove
    // nothing.
    const auto id = l.mic(0, "Pastor", "usb-mic-1", [](app::Shot& s) { s.volume = 0.5f; });
    const std::string input = l.shot(id).input_name;
    l.rig.app->audio_desk().open_level_window();
    l.ui.frame(*l.rig.app, {"🎚 Set level"});
    l.ui.frame(*l.rig.app);
    EXPECT_TRUE(l.ui.drawn.has("Listening… 8 s"));
    const auto* button = l.ui.drawn.find("🎚 Set level", "button");
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->enabled) << "no second run while it listens";
    // One second past the 8 s of listening. The countdown stops at 0 instead of going below it,
    // and the run stays open until the plugin answers.
    l.rig.clock += std::chrono::seconds(9);
    l.ui.frame(*l.rig.app);
    EXPECT_TRUE(l.ui.drawn.has("Listening… 0 s"));

    // Too little sound: the run keeps the outcome and the row offers Set level again.
    l.probe_answer(input, 7, probe_heard(-20.0, 1500));
    l.ui.frame(*l.rig.app);
    EXPECT_TRUE(l.ui.drawn.has("⚠ Heard too little to level"));
    // 1.5 s of loud sound is too little, so no level may be stored; the 5 s in the second run are
    // enough.
    EXPECT_FALSE(l.rig.app->show().shot_by_id(id)->level);

    // The failed run has ended, so the button starts a new one, answered under an id of its own.
    l.ui.frame(*l.rig.app, {"🎚 Set level"});
    l.probe_answer(input, 8, probe_heard(-20.0, 5000));
    const auto* shot = l.rig.app->show().shot_by_id(id);
    ASSERT_TRUE(shot->level);
    // Heard at -20 LUFS and trimmed by +4 dB, the sound comes to -16. The levels written by hand
    // in these tests keep the same sum, such as -3 with -13.
    EXPECT_FLOAT_EQ(shot->level->trim_db, 4.0f);
    EXPECT_EQ(shot->level->measured_for, "usb-mic-1");
    EXPECT_FLOAT_EQ(shot->volume, 1.0f) << "a run from the window puts the fader back to 0 dB";
    EXPECT_TRUE(status_said(*l.rig.app, "Levelled \"Pastor\" +4.0 dB: heard -20.0 LUFS over 5.0 s.", false));
    l.ui.frame(*l.rig.app);
    EXPECT_TRUE(l.ui.drawn.has("✓ Levelled +4.0 dB"));

    // An answer no run waits for changes nothing.
    l.probe_answer(input, 99, probe_heard(-30.0, 5000));
    // Run 8 is finished and nothing was started under 99. Had the answer been taken, -30 LUFS
    // would have given another trim than the one for -20.
    EXPECT_FLOAT_EQ(l.rig.app->show().shot_by_id(id)->level->trim_db, 4.0f);
}

// Build's side panel in the running App: the Source tab's controls raise requests that the frame
// carries out after the side areas (a screen capture switched to one window keeps its identity;
// a picture copied into the show's media folder plays the copy).
#include "app/audio/audio_desk.h"
#include "app/pictures/picture_desk.h"
#include "app/show/edited_copies.h"
#include "app/build/build_desk.h"
#include "app/titles/title_desk.h"
#include "app/ui/properties_tabs.h"
#include "app/staging/staging_desk.h"
#include "app/ui/title_tabs.h"
#include "fakes.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace app_test;

// Runs Build's side panel in headless frames against a show with one layer. A test rewrites shot 0
// into the kind it needs, selects it so that its properties are drawn, opens a tab and presses a
// control. It then checks the shot, the desks' state, the status line or the calls recorded by the
// staging OBS. frame() draws the app and then calls run_staging_obs(), so calls are looked up
// after it returns. The rig starts in Build mode, and a test that needs Show's behaviour switches
// over before selecting.
struct SideRig : Rig {
    Headless ui;
    explicit SideRig(std::optional<settings::AppSettings> settings = std::nullopt) : Rig(std::move(settings)) {
        ui.frame(*app);
        connect_now();
        ui.frame(*app);
        std::vector<app::Layer> rows(1);
        rows[0].name = "Screens";
        // The tests edit shot 0 of this layer without adding it themselves, so they count on this
        // call to leave a shot there.
        set_rows_with_shots(std::move(rows));
        app->build().set_build_mode(true);
        frame();
    }
    app::ShowModel& show() { return app->show(); }
    // Looks the shot up anew on each call, so it reflects the latest edit. Values to compare
    // across an edit, such as id and input_name, are copied out by the tests beforehand.
    const app::Shot& shot(std::size_t i) { return show().layers[0].shots[i]; }
    void frame(std::set<std::string> press = {}) {
        ui.frame(*app, std::move(press));
        run_staging_obs();
    }
    // Two frames follow the selection, so the properties pane has been through a full pass before
    // a test looks for its controls.
    void select(std::size_t i) {
        show().select_shot(0, i);
        frame();
        frame();
    }
    // The empty check comes first because back() on an empty container is undefined.
    std::string last_status() const { return app->status().history.empty() ? "" : app->status().history.back().text; }
};

TEST(SideRequestsInApp, TheSourceTabSwitchesAScreenCaptureToOneWindowKeepingItsIdentity) {
    SideRig rig;
    app::edit_shot_copy(rig.show(), 0, 0, [&](app::Shot& s) {
        s.source_type = show::SourceType::ScreenCapture;
    });
    const auto id = rig.shot(0).id;
    const auto input = rig.shot(0).input_name;
    rig.select(0);
    ASSERT_NE(rig.ui.drawn.find("One window", "choice"), nullptr);
    rig.frame({"One window"});
    // The press is carried out after the side areas were drawn, so the window row can first appear
    // in this frame, and drawing it is what asks for the window list.
    rig.frame();
    EXPECT_EQ(rig.shot(0).capture_mode, show::CaptureMode::Window);
    EXPECT_EQ(rig.shot(0).id, id);
    EXPECT_EQ(rig.shot(0).input_name, input);
    // The picker asked OBS for its windows once it showed the window row.
    EXPECT_TRUE(rig.app->build().state().window_list_pending);
}

TEST(SideRequestsInApp, APictureCopiedIntoTheMediaFolderPlaysTheCopy) {
    test_support::TempDir media;
    test_support::TempDir elsewhere;
    const auto original = elsewhere.path() / "logo.png";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the app is asked to copy the file.
    std::ofstream(original) << "picture";
    settings::AppSettings settings;
    settings.media_folder = media.path().string();
    // The media folder has to be in the settings by now, since the rig's constructor already runs
    // frames.
    SideRig rig(settings);
    app::edit_shot_copy(rig.show(), 0, 0, [&](app::Shot& s) {
        s.source_ref = original.string();
    });
    rig.select(0);
    rig.frame({app::tab_label(app::PropertiesTab::Source)});
    rig.frame({"📥"});
    const auto copy = rig.shot(0).source_ref;
    EXPECT_NE(copy, original.string());
    // The original lies in a separate temporary directory, so a path under the media folder means
    // the shot now points to the copy.
    EXPECT_TRUE(copy.starts_with(media.path().string())) << copy;
    EXPECT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(rig.last_status(), "Added to the Media Library: " + copy);
}

TEST(SideRequestsInApp, EditTextOpensTheTitlesWordsInTheTextTabAfterTheSideAreas) {
    SideRig rig;
    app::edit_shot_copy(rig.show(), 0, 0, [&](app::Shot& s) {
        s.source_type = show::SourceType::Title;
        s.source_ref = "Good evening";
    });
    rig.app->build().set_build_mode(false);  // a cue's Build types the words in place instead
    rig.select(0);
    rig.frame({app::tab_label(app::PropertiesTab::Source)});
    ASSERT_TRUE(rig.ui.drawn.has("🅰 Edit text…")) << "in Show the words open in the Text tab";
    rig.frame({"🅰 Edit text…"});
    // The tab has already changed when the press's frame returns, but its body is drawn in the
    // frame after, which is why Apply is looked for later.
    EXPECT_EQ(rig.app->picture_desk().side_tab(), app::SideTab::Text);
    ASSERT_TRUE(rig.app->title_desk().titles_if_made()->text.target);
    EXPECT_EQ(rig.app->title_desk().titles_if_made()->text.words, "Good evening");
    rig.frame();
    EXPECT_TRUE(rig.ui.drawn.has("✅ Apply")) << "the Text tab shows the title's words";
}

TEST(SideRequestsInApp, TheAudioTabsMonoIsWrittenByItsRequest) {
    SideRig rig;
    app::edit_shot_copy(rig.show(), 0, 0, [&](app::Shot& s) {
        s.source_type = show::SourceType::Video;
        s.source_ref = "/clips/talk.mp4";
    });
    rig.select(0);
    rig.frame({app::tab_label(app::PropertiesTab::Audio)});
    rig.frame({"Mono"});
    EXPECT_TRUE(rig.shot(0).mono);
    EXPECT_EQ(rig.last_status().find("not available"), std::string::npos) << rig.last_status();
    // The same button turns mono off again, so the pair of presses covers both directions.
    rig.frame({"Mono"});
    EXPECT_FALSE(rig.shot(0).mono);
}

TEST(SideRequestsInApp, TheLevelRowChecksTheMicrophoneAndStartsSetLevel) {
    SideRig rig;
    app::edit_shot_copy(rig.show(), 0, 0, [&](app::Shot& s) {
        s.source_type = show::SourceType::Audio;
        s.audio_capture_mode = show::AudioCaptureMode::MicInput;
        // This device name is what the check must note under the shot's id, next to the pending
        // state.
        s.source_ref = "alsa_input.usb";
    });
    const auto id = rig.shot(0).id;
    rig.select(0);
    rig.frame({app::tab_label(app::PropertiesTab::Audio)});
    rig.frame({"🎙 Check again"});
    // Asserted before the lookups below, because at() throws when the key is missing.
    ASSERT_TRUE(rig.app->audio_desk().mic_checks().checks.contains(id));
    EXPECT_EQ(rig.app->audio_desk().mic_checks().checks.at(id).state, app::MicCheck::State::Pending);
    EXPECT_EQ(rig.app->audio_desk().mic_checks().devices.at(id), "alsa_input.usb");
    rig.frame();
    EXPECT_TRUE(rig.ui.drawn.find("Checking…")) << "the check line shows it under the fader";
    // The microphone check is still shown as running here, so this also covers starting a level
    // run for the same shot meanwhile.
    rig.frame({"🎚 Set level"});
    EXPECT_TRUE(rig.app->audio_desk().set_levels().runs.contains(id));
    rig.frame();
    EXPECT_TRUE(rig.ui.drawn.find("Listening 8 s… speak or play normally"));
}

// A scrolling text's Roll and Hold reach its page as browser events after the side areas, and
// tell the transport keys whether the words are held.
TEST(SideRequestsInApp, ScrollingWordsRollAndHoldGoToThePageAsEvents) {
    SideRig rig;
    app::edit_shot_copy(rig.show(), 0, 0, [&](app::Shot& s) {
        s.source_type = show::SourceType::ScrollText;
    });
    const auto id = rig.shot(0).id;
    rig.select(0);
    rig.frame({app::tab_label(app::PropertiesTab::Source)});
    ASSERT_TRUE(rig.ui.drawn.find("▶ Roll", "button"));
    // Counts exact call lines, shot id included, so an event sent twice gives 2 and one for
    // another shot gives 0.
    auto sent = [&](const std::string& command) {
        const auto line = "emit_browser_event " + id.to_string() + " " + command;
        return std::count(rig.staging_obs->calls.begin(), rig.staging_obs->calls.end(), line);
    };
    rig.frame({"Hold"});
    // A further frame without a press would reveal an event that is sent again on each draw. Hold
    // goes out as "pause" and Roll as "play".
    rig.frame();
    EXPECT_EQ(sent("pause"), 1);
    EXPECT_TRUE(rig.app->staging().take_state().held_scrolling_words.contains(id));
    rig.frame({"▶ Roll"});
    rig.frame();
    EXPECT_EQ(sent("play"), 1);
    // The id stays in the held set from Hold until Roll takes it out, so the set tells the current
    // state and not what was once pressed.
    EXPECT_FALSE(rig.app->staging().take_state().held_scrolling_words.contains(id));
}

}  // namespace

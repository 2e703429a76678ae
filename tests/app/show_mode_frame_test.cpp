// Show mode in the App's own frame: the control column and the rundown's cards over a show with
// a cue on air and the next in Preview, the rundown menu's new rundown, and a cue's properties
// row whose Background audio "Off" lets its TAKE silence the song on air.
#include "app/cues/cue_desk.h"
#include "app/build/build_desk.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/staging/staging_desk.h"
#include "fakes.h"
#include "support/reported_transitions.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace app_test;
using namespace std::chrono_literals;

// A connected App in Show mode: a Camera row (Wide, Close) and an AUDIO row holding the song
// "Bed"; the rundown "Intro" (Wide) then "Talk" (Close), Intro taken to air and Talk in Preview.
struct ShowRig : Rig {
    Headless ui;
    app::ShotId intro, talk;
    ShowRig() {
        ui.frame(*app);
        connect_now();
        ui.frame(*app);
        app->main_windows_desk().close_start_screen();
        std::vector<app::Layer> rows(2);
        rows[0].name = "Camera";
        rows[1].name = "AUDIO";
        set_rows_with_shots(std::move(rows));
        auto layers = app->show().layers;
        layers[0].shots[0].name = "Wide";
        layers[0].shots[1].name = "Close";
        layers[1].audio = true;
        layers[1].shots.resize(1);
        layers[1].shots[0].name = "Bed";
        layers[1].shots[0].source_type = show::SourceType::Audio;
        layers[1].shots[0].source_ref = "/media/bed.wav";
        for (auto& row : layers)
            for (auto& shot : row.shots) shot.refresh_input_names();
        app->show().update_layers(layers);
        test_support::report_transitions(app->staging(), {{"Cut", false}, {"Fade", false}}, "Fade", 300);

        app::Rundown rundown;
        rundown.name = "Rundown 1";
        rundown.cues.resize(2);
        rundown.cues[0].name = "Intro";
        rundown.cues[0].picks = {{app::CuePick::Kind::Shot, layers[0].shots[0].id}};
        rundown.cues[1].name = "Talk";
        rundown.cues[1].picks = {{app::CuePick::Kind::Shot, layers[0].shots[1].id}};
        intro = rundown.cues[0].id;
        talk = rundown.cues[1].id;
        app->show().set_rundowns({rundown});

        app->build().set_build_mode(false);
        frame();
        app->cues().open_cue(intro);
        frame();
        frame({"⏺ TAKE"});
        frame();  // OBS's TakeDone reaches the pump; the fade ends 300 ms later
        clock += 1s;
        frame();
        app->staging().play_or_fade_song(1, 0);
        app->cues().open_cue(talk);
        frame();
        frame();
    }
    void frame(std::set<std::string> press = {}) {
        ui.frame(*app, std::move(press));
        run_staging_obs();
    }
    // A press, then the frame that draws what it opened.
    void press(const std::string& label) {
        ASSERT_TRUE(ui.drawn.find(label)) << "no \"" << label << "\" drawn";
        frame({label});
        frame();
    }
    const app::ui::DrawnItem* item(const std::string& kind, const std::string& label) const {
        return ui.drawn.find(label, kind);
    }
};

TEST(ShowModeFrame, TheColumnAndTheCardsShowWhatIsOnAirAndInPreview) {
    ShowRig rig;
    struct Expected {
        const char* kind;
        const char* label;
        bool enabled;
        const char* value;
    };
    const Expected column[] = {
        {"button", "⏺ TAKE", true, ""},          {"button", "🔴 Start Stream", true, ""},
        {"button", "⏺ Start Record", true, ""},  {"button", "🎬 Start Replay Buffer", true, ""},
        {"button", "⇄ Swap", false, ""},         {"button", "⏸ Hold", false, ""},
        // No slide show on air: the slide keys wait for one.
        {"button", "⏮ Reset", false, ""},        {"button", "⏴ Prev", false, ""},
        {"button", "⏵ Next", false, ""},         {"button", "⟳ Auto", false, ""},
        {"combo", "transition_combo", true, "Fade"}, {"drag", "transition_duration", true, "300 ms"},
        {"button", "Rundown 1 ▾", true, ""},     {"card", "1 Intro", true, "ON AIR"},
        {"card", "2 Talk", true, "PREVIEW"},
    };
    for (const auto& want : column) {
        const auto* drawn = rig.item(want.kind, want.label);
        ASSERT_TRUE(drawn) << want.kind << " " << want.label;
        EXPECT_EQ(drawn->enabled, want.enabled) << want.label;
        if (*want.value) EXPECT_EQ(drawn->value, want.value) << want.label;
    }
    EXPECT_TRUE(rig.item("card", "2 Talk")->selected) << "the cue in Preview is the chosen card";
}

TEST(ShowModeFrame, TheRundownMenuMakesASecondEmptyRundown) {
    ShowRig rig;
    rig.press("Rundown 1 ▾");
    rig.press("+ New rundown");
    EXPECT_TRUE(rig.item("button", "Rundown 2 ▾"));
    EXPECT_EQ(rig.app->show().rundowns.size(), 2u);
    EXPECT_TRUE(rig.ui.drawn.has("Stage a picture in Preview, then + saves it as a cue.")) << "the new rundown is empty";
}

TEST(ShowModeFrame, TheCueRowSetsTheBackgroundOffAndItsTakeSilencesTheSong) {
    ShowRig rig;
    rig.press("⚙ Cue properties");
    for (const auto& [kind, label] : std::vector<std::pair<std::string, std::string>>{
             {"text", "CUE"}, {"field", "Name"}, {"field", "Length"}, {"text", "Background audio"},
             {"button", "Full ▾"}, {"selectable", "▸ Notes"}})
        EXPECT_TRUE(rig.item(kind, label)) << kind << " " << label;
    EXPECT_EQ(rig.item("field", "Name")->value, "Talk");

    rig.press("Full ▾");
    rig.press("Off");
    rig.staging_obs->calls.clear();
    rig.frame({"⏺ TAKE"});
    rig.clock += 2s;
    rig.frame();
    rig.frame();
    const auto& calls = rig.staging_obs->calls;
    const auto bed = rig.app->show().layers[1].shots[0].input_name;
    EXPECT_NE(std::find(calls.begin(), calls.end(), "set_volume " + bed + " 0.000"), calls.end())
        << "the song is silenced by the TAKE of a cue without background audio";
    EXPECT_EQ(rig.item("card", "2 Talk")->value, "ON AIR");
}

}  // namespace

// The TAKE road through the App's frame: the button and key, the prompt, the event pump's
// staging events and the Preview clear once the transition has ended; the transition's duration
// box beside it; what an OBS that ended on air took with it, said under Start Stream and Start
// Record (the status row beside the indicators is too narrow for it on a 1280-point window).
#include "app/desk_hooks/outputs_cut.h"
#include "app/build/build_desk.h"
#include "app/going_live/going_live_desk.h"
#include "app/show/edited_copies.h"
#include "app/staging/staging_desk.h"
#include "app/ui/show_control_column.h"
#include "fakes.h"
#include "support/reported_transitions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace app_test;
using namespace std::chrono_literals;

// A connected App whose show has two rows of two shots, each shot made in OBS.
struct TakeRig : Rig {
    Headless ui;
    TakeRig() {
        ui.frame(*app);
        connect_now();
        ui.frame(*app);
        std::vector<app::Layer> rows(2);
        rows[0].name = "Cameras";
        rows[0].priority = 2;
        rows[1].name = "Titles";
        rows[1].priority = 1;
        set_rows_with_shots(std::move(rows));
    }
    app::ShotId id(std::size_t row, std::size_t i) { return app->show().layers[row].shots[i].id; }
    void frame(std::set<std::string> press = {}) {
        ui.frame(*app, std::move(press));
        run_staging_obs();
    }
};

TEST(TakeRoad, TheTakeButtonPutsPreviewOnAirAndTheNextFramesClearPreview) {
    TakeRig rig;
    test_support::report_transitions(rig.app->staging(), {{"Fade", false}}, "Fade", 300);
    rig.app->staging().stage_shot(0, 1);
    rig.run_staging_obs();

    rig.frame({"⏺ TAKE"});
    EXPECT_TRUE(rig.ui.drawn.has("⏺ TAKE"));
    EXPECT_EQ(rig.app->show().program().rows[0], rig.id(0, 1));
    EXPECT_TRUE(rig.staging_obs->program_b);

    rig.frame();  // TakeDone reaches the pump; the clear waits for the 300 ms fade
    EXPECT_EQ(rig.app->show().preview().rows[0], rig.id(0, 1));
    rig.clock += 300ms;
    rig.frame();
    EXPECT_FALSE(rig.app->show().preview().rows[0]);
    EXPECT_EQ(rig.staging_obs->shown(app::scene_b), (std::vector<app::ObsItemId>{*rig.app->show().layers[0].shots[1].item_b}));
    EXPECT_TRUE(rig.staging_obs->shown(app::scene_a).empty());
}

TEST(TakeRoad, ATakeDuringTheTransitionIsRefused) {
    TakeRig rig;
    rig.app->staging().note_transition_duration(300);
    rig.app->staging().stage_shot(0, 0);
    rig.frame({"⏺ TAKE"});
    rig.app->staging().stage_shot(1, 0);
    rig.frame({"⏺ TAKE"});
    EXPECT_EQ(rig.app->status().history.back().text,
              "The last TAKE is still in its transition: TAKE again once it has ended.");
    EXPECT_FALSE(rig.app->status().history.back().is_error);
    EXPECT_EQ(rig.app->staging().take_state().take_count, 1u);
}

TEST(TakeRoad, UnfilledPlaceholdersOpenThePromptAndASecondPressGoesOn) {
    TakeRig rig;
    auto& show = rig.app->show();
    app::edit_layer_copy(show, 0, [&](app::Layer& layer_copy) {
        layer_copy.role = show::LayerRole{show::LayerRole::Host{}};
    });
    app::edit_shot_copy(show, 0, 0, [&](app::Shot& shot_copy) { shot_copy.box_wants = show::SourceType::Camera; });
    app::LayoutGroup group;
    group.preset = "Solo";
    app::GroupPart part;
    part.part = show::LayoutPart::Host{};
    part.shot = rig.id(0, 0);
    group.parts.push_back(part);
    group.order.push_back(part.part);
    show.pin_group(group.id);
    show.add_group(group);
    rig.app->staging().stage_shot(0, 0);
    rig.app->staging().stage_shot(1, 1);

    rig.frame({"⏺ TAKE"});
    rig.frame();
    EXPECT_TRUE(rig.ui.drawn.has("⚠ Cameras 0: no camera chosen"));
    EXPECT_EQ(rig.app->staging().take_state().take_count, 0u);

    rig.frame({"⏺ TAKE"});
    EXPECT_EQ(rig.app->staging().take_state().take_count, 1u);
    EXPECT_EQ(show.program().rows, (std::vector<app::StagingSlot>{std::nullopt, rig.id(1, 1)}));
    rig.frame();
    EXPECT_FALSE(rig.ui.drawn.has("⚠ Cameras 0: no camera chosen"));
}

TEST(TakeRoad, ShotsCreatedInOneFrameArePushedOnce) {
    TakeRig rig;
    for (std::size_t row = 0; row < 2; ++row) {
        obs::ui_event::ShotCreated created;
        created.shot = rig.id(row, 0).bytes;
        created.item_a = 100 + static_cast<app::ObsItemId>(row);
        created.item_b = 200 + static_cast<app::ObsItemId>(row);
        rig.obs->news.push_back(app::obs_news::Event{created});
    }
    const auto before = rig.staging_obs->calls.size();
    rig.frame();
    EXPECT_EQ(rig.app->show().layers[1].shots[0].item_b, 201);
    const auto& calls = rig.staging_obs->calls;
    EXPECT_EQ(std::count_if(calls.begin() + static_cast<std::ptrdiff_t>(before), calls.end(),
                            [](const std::string& c) { return c.rfind("restack_scene", 0) == 0; }),
              1);
}

// The duration box takes 0 to 20000 ms, a typed value below 1 as 0, and none for a transition
// of fixed length.
TEST(TakeRoad, TheDurationBoxHoldsWhatIsTypedTo0Through20000Milliseconds) {
    struct Case {
        double typed;
        std::uint64_t ms;
    } cases[] = {{-5, 0}, {0.4, 0}, {1, 1}, {750.4, 750}, {20000, 20000}, {25000, 20000}, {std::nan(""), 0}};
    for (const auto& c : cases) EXPECT_EQ(app::transition_duration_value(c.typed), c.ms) << c.typed;

    TakeRig rig;
    const auto& take = rig.app->staging().take_state();
    test_support::report_transitions(rig.app->staging(), {{"Fade", false}, {"Cut", true}}, "Fade", 300);
    for (const auto& [typed, ms] : {std::pair{-5.0f, 0u}, {750.0f, 750u}, {25000.0f, 20000u}}) {
        rig.ui.drawn.enter["transition_duration"] = typed;
        rig.frame();
        EXPECT_EQ(take.transition_duration_ms, ms) << typed;
    }
    const auto* box = rig.ui.drawn.find("transition_duration");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->hover, "How long the transition takes");
    EXPECT_TRUE(box->enabled);
    test_support::report_transitions(rig.app->staging(), {{"Fade", false}, {"Cut", true}}, "Cut");
    rig.ui.drawn.enter["transition_duration"] = 500;
    rig.frame();
    EXPECT_EQ(take.transition_duration_ms, 20000u) << "a fixed transition has no duration to set";
    EXPECT_FALSE(rig.ui.drawn.find("transition_duration")->enabled);
}

// The column says what stopped and what to press until both are started again.
bool drawn_text(const app::ui::Recorder& drawn, const std::string& text) {
    for (const auto& item : drawn.items)
        if (item.kind == "text" && item.label == text) return true;
    return false;
}

TEST(OutputsCutColumn, TheShowColumnSaysWhatStoppedAndWhatToPressUntilBothAreStartedAgain) {
    Rig rig;
    Headless ui;
    ui.frame(*rig.app);
    rig.connect_now();
    rig.app->build().set_build_mode(false);
    ui.frame(*rig.app);
    EXPECT_FALSE(drawn_text(ui.drawn, "⚠ STREAM AND RECORDING STOPPED — OBS crashed"));

    // OBS's process ended while it streamed and recorded, as the loss of its connection finds, and
    // its crash was found.
    rig.obs->news.push_back(app::obs_news::Outputs{true, true});
    ui.frame(*rig.app);
    auto& live = rig.app->going_live_desk();
    ASSERT_TRUE(live.note_outputs_at_connection_loss()) << "OBS has ended: told at once";
    live.note_obs_crash();
    ASSERT_TRUE(live.going_live().outputs_cut);
    const auto cut = *live.going_live().outputs_cut;
    ui.frame(*rig.app);
    EXPECT_TRUE(drawn_text(ui.drawn, "⚠ STREAM AND RECORDING STOPPED — OBS crashed"));
    EXPECT_TRUE(drawn_text(ui.drawn, app::outputs_cut_banner(cut)->hover)) << "what to press is not said";

    live.outputs_started_again(true, false);
    ui.frame(*rig.app);
    EXPECT_TRUE(drawn_text(ui.drawn, "⚠ RECORDING STOPPED — OBS crashed")) << "the recording is still off";
    live.outputs_started_again(false, true);
    ui.frame(*rig.app);
    EXPECT_FALSE(drawn_text(ui.drawn, "⚠ STREAM AND RECORDING STOPPED — OBS crashed"));
}

}  // namespace

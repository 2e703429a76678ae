// Rows that move on by themselves: images on auto-advance rows, clips that play to their end,
// and lower thirds that fade out after their hide time and come back when they leave.
#include "fixture.h"
#include "app/show/edited_copies.h"

#include "app/show/group_staging.h"

#include <gtest/gtest.h>

namespace {

using namespace staging_test;
using namespace std::chrono_literals;

// Time in these tests is the fixture's clock, moved by hand: no test waits. Two rows and the
// dividers are set up before each test, and the helpers move the clock, run the desk and read back
// what was sent to OBS.
class RowTimersTest : public StagingFixture {
protected:
    void SetUp() override {
        plain_rows(2);
        add_dividers();
    }
    // The clock moves before the tick, so the desk finds the whole step already gone by when it
    // looks at its timers. settle() then lets the tick's results through before the test checks
    // anything.
    void frame_after(app::StagingClock::duration step) {
        clock += step;
        desk.frame_tick();
        settle();
    }
    // The opacities sent for lower thirds since the last look.
    std::vector<std::string> opacities() {
        std::vector<std::string> sent;
        // The exchange empties the whole call record, not only its opacity calls. A second look
        // therefore finds only what was sent after the first, and an empty result means that
        // nothing new was sent.
        for (const auto& call : std::exchange(obs.calls, {}))
            if (call.rfind("set_lower_third_opacity", 0) == 0) sent.push_back(call);
        return sent;
    }
    // Stages a shot and takes it, then runs one tick without moving the clock, so the desk has
    // seen the shot on air at the moment the test starts counting from. The record is cleared
    // last: whatever the TAKE itself sent must not be counted as a timer's work.
    void on_program(std::size_t row, std::size_t index) {
        desk.stage_shot(row, index);
        desk.take();
        settle();
        desk.frame_tick();
        settle();
        obs.calls.clear();
    }
    const app::Shot& shot(std::size_t row, std::size_t i) const { return model.layers[row].shots[i]; }
};

// The hide time is 5 s. The tick at 4.9 s sends nothing, the one at 5.0 s sends opacity 0, and 3 s
// later nothing is sent again although the time is long past.
TEST_F(RowTimersTest, ALowerThirdFadesOutAfterItsHideTimeAndComesBackWhenItLeavesProgram) {
    const app::Shot& band = add(0, "Name", show::SourceType::LowerThird);
    app::edit_shot_copy(model, band.id, [&](app::Shot& edited) { edited.lower_third_hide_after_secs = 5; });
    // An opacity other than 1 lets the end of the test tell the shot's own value being restored
    // from a fixed full opacity.
    app::edit_shot_copy(model, band.id, [&](app::Shot& edited) { edited.opacity = 0.8f; });
    const auto input = band.input_name;
    on_program(0, 0);
    frame_after(4900ms);
    EXPECT_TRUE(opacities().empty()) << "not yet at 4.9 s";
    frame_after(100ms);
    EXPECT_EQ(opacities(), std::vector<std::string>{"set_lower_third_opacity " + input + " 0"});
    frame_after(3s);
    EXPECT_TRUE(opacities().empty()) << "hidden once";
    ASSERT_FALSE(hooks.logs.empty());
    // Only the start of the log line is compared. The log counts layers from 1, so row 0 reads as
    // layer 1.
    EXPECT_NE(std::find_if(hooks.logs.begin(), hooks.logs.end(),
                           [](const std::string& l) { return l.rfind("lower third auto-hide: layer 1 \"Name\"", 0) == 0; }),
              hooks.logs.end());

    // Once the row is cleared, the next tick has to give the input its own opacity back, or it
    // would still be invisible when next used. Only the last call counts, since it decides what
    // OBS is left with.
    desk.clear_row(0);
    settle();
    frame_after(33ms);
    const auto sent = opacities();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), "set_lower_third_opacity " + input + " 0.8");
}

// A hide time of 0 means never. The test uses it both ways: on a lower third that has it from the
// start, and on one that is already hidden when its time is set to 0.
TEST_F(RowTimersTest, HideTimesThatNeverFireOrThatAreSwitchedOffBringTheLowerThirdBack) {
    const app::Shot& never = add(0, "Never", show::SourceType::LowerThird);
    app::edit_shot_copy(model, never.id, [&](app::Shot& edited) { edited.lower_third_hide_after_secs = 0; });
    const app::Shot& later = add(1, "Later", show::SourceType::LowerThird);
    app::edit_shot_copy(model, later.id, [&](app::Shot& edited) { edited.lower_third_hide_after_secs = 2; });
    app::edit_shot_copy(model, later.id, [&](app::Shot& edited) { edited.opacity = 1.0f; });
    desk.stage_shot(0, 0);
    desk.stage_shot(1, 0);
    desk.take();
    settle();
    obs.calls.clear();
    // One tick straight after the TAKE, then a jump far past the 2 s of the second lower third.
    frame_after(1ms);
    frame_after(10s);
    const auto hidden = opacities();
    ASSERT_FALSE(hidden.empty()) << "Later hides; Never never does";
    // Both lower thirds are on air, so a single call naming row 0's input would fail here.
    for (const auto& call : hidden) EXPECT_EQ(call, "set_lower_third_opacity " + shot(1, 0).input_name + " 0");

    // The shot stays on air while its hide time is switched off. The next tick alone must bring it
    // back to opacity 1, without a TAKE or a cleared row.
    app::edit_shot_copy(model, 1, 0, [&](app::Shot& shot_copy) { shot_copy.lower_third_hide_after_secs = 0; });
    frame_after(33ms);
    const auto back = opacities();
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(back.back(), "set_lower_third_opacity " + shot(1, 0).input_name + " 1");
}

// Each image stays 4.5 s. Counted from the first tick, the second look comes at 4.4 s and still
// finds the first image, and the third comes at 4.5 s and finds the next one.
TEST_F(RowTimersTest, AnImageOnAnAutoAdvanceRowStepsOnAfterItsTimeInPreviewOnly) {
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.auto_advance = true; });
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) {
        layer_copy.auto_advance_target = show::AutoAdvanceTarget::Preview;
    });
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.auto_advance_loop = false; });
    app::edit_shot_copy(model, add(0, "One").id, [&](app::Shot& edited) { edited.auto_advance_seconds = 4.5f; });
    app::edit_shot_copy(model, add(0, "Two").id, [&](app::Shot& edited) { edited.auto_advance_seconds = 4.5f; });
    desk.stage_shot(0, 0);
    settle();
    frame_after(1ms);
    frame_after(4400ms);
    EXPECT_EQ(model.preview().rows[0], id(0, 0));
    frame_after(100ms);
    EXPECT_EQ(model.preview().rows[0], id(0, 1));
    // More than two image times go by. With auto_advance_loop off, the row has nowhere to go after
    // its last image.
    frame_after(10s);
    EXPECT_EQ(model.preview().rows[0], id(0, 1)) << "the last image stays without the wrap";
}

// A video moves on by its MediaEnded event and not by the clock. After 60 s the first clip is
// still on Program, and an end reported for another input leaves it there too.
TEST_F(RowTimersTest, AClipPlayedToItsEndPutsTheNextClipOnAirAndAVideoNeverAdvancesByTime) {
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.auto_advance = true; });
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) {
        layer_copy.auto_advance_target = show::AutoAdvanceTarget::Program;
    });
    add(0, "First", show::SourceType::Video);
    add(0, "Second", show::SourceType::Video);
    on_program(0, 0);
    frame_after(60s);
    EXPECT_EQ(model.program().rows[0], id(0, 0));
    channel->send(obs::ui_event::MediaEnded{"someone else's clip"});
    settle();
    EXPECT_EQ(model.program().rows[0], id(0, 0));
    // The event is matched by input name. The tick after it gives the desk the chance to put the
    // next clip on Program.
    channel->send(obs::ui_event::MediaEnded{shot(0, 0).input_name});
    settle();
    frame_after(33ms);
    EXPECT_EQ(model.program().rows[0], id(0, 1));
}

// The row is marked as audio, which is what sets this apart from the clips above: the song's end
// takes it off air instead of bringing up a following shot. The test reads this from the log line.
TEST_F(RowTimersTest, ASongThatPlayedToItsEndLeavesTheAir) {
    app::edit_layer_copy(model, 1, [&](app::Layer& layer_copy) { layer_copy.audio = true; });
    add(1, "Song", show::SourceType::Audio);
    // Program is set in the model directly, row 0 empty and the song on row 1, so no TAKE has to
    // run first.
    model.restage_program({std::nullopt, id(1, 0)});
    channel->send(obs::ui_event::MediaEnded{shot(1, 0).input_name});
    settle();
    EXPECT_NE(std::find(hooks.logs.begin(), hooks.logs.end(), "[fade] \"Song\" played to its end: off air"),
              hooks.logs.end());
}

}  // namespace

namespace {

// Steps a row through its layout groups in Preview, using the clock helpers of the base class. The
// groups have the positions 1 to 3 and names to match, so the name shown tells how far the
// rotation has come.
class GroupRotationTest : public RowTimersTest {
protected:
    // Row 0 holds three whole-layout groups and no shots of its own. The groups pick no shots,
    // so staging one shows it at once and the test looks at the rotation alone.
    void SetUp() override {
        // This replaces the base class's SetUp, which isn't called, so the rows and dividers have
        // to be made here. There are four rows in place of two.
        plain_rows(4);
        add_dividers();
        for (std::size_t i = 1; i <= 3; ++i) {
            const app::LayoutGroup& group = add_group("", 0, {});
            app::edit_group_copy(model, group.id, [&](app::LayoutGroup& edited) {
                edited.name = "Group " + std::to_string(i);
            });
            app::edit_group_copy(model, group.id, [&](app::LayoutGroup& edited) { edited.position = i; });
        }
        app::edit_layer_copy(model, 0, [](app::Layer& layer) {
            layer.auto_advance = true;
            layer.auto_advance_target = show::AutoAdvanceTarget::Preview;
            // The time each group stays belongs to the row, not to the group: 10 s for all three.
            layer.group_advance_secs = 10;
        });
    }
    // Asks the staging code about each group in the model's order and names the first one it
    // reports as staged, or gives "-" if there is none. Reading it this way checks what Preview
    // holds, not a counter of the rotation.
    std::string shown_group() {
        for (const auto& group : model.layout_groups)
            if (app::layout_group_staging(model, desk.groups(), group).first) return group.name;
        return "-";
    }
};

// Counted from the first tick, Group 1 is still there at 9.9 s, Group 2 comes at 10 s and Group 3
// at 20 s. Two more dwell times follow and change nothing.
TEST_F(GroupRotationTest, ARowOfGroupsStepsThroughThemAtItsDwellTimeAndStaysOnTheLastWithoutTheWrap) {
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.auto_advance_loop = false; });
    desk.stage_layout_group(model.layout_groups[0].id);
    settle();
    ASSERT_EQ(shown_group(), "Group 1");
    frame_after(1ms);
    frame_after(9900ms);
    EXPECT_EQ(shown_group(), "Group 1");
    frame_after(100ms);
    EXPECT_EQ(shown_group(), "Group 2");
    frame_after(10s);
    EXPECT_EQ(shown_group(), "Group 3");
    frame_after(10s);
    frame_after(10s);
    EXPECT_EQ(shown_group(), "Group 3");
}

// Starting on the last group, a single dwell time is enough to show the wrap from Group 3 to Group
// 1.
TEST_F(GroupRotationTest, WithTheWrapTheFirstGroupComesBackAndARowWithShotsNeverRotates) {
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.auto_advance_loop = true; });
    desk.stage_layout_group(model.layout_groups[2].id);
    settle();
    frame_after(1ms);
    frame_after(10s);
    EXPECT_EQ(shown_group(), "Group 1");

    // A shot on the row itself ends the rotation, even though auto-advance is still on and the
    // groups are still there.
    add(0, "A shot of its own");
    frame_after(1ms);
    frame_after(30s);
    EXPECT_EQ(shown_group(), "Group 1");
}

}  // namespace

namespace {

TEST_F(RowTimersTest, AMaskedCameraWithoutItsSizeHasItsTransformsSentEveryTwoSecondsUntilOBSTellsIt) {
    const app::Shot& cam = add(0, "Cam", show::SourceType::Camera);
    app::edit_shot_copy(model, cam.id, [&](app::Shot& edited) { edited.mask = show::MaskShape::Circle; });
    const auto id = cam.id;
    // The count covers the whole test and is never reset, so each expectation below is a running
    // total.
    auto sends = [&] {
        return std::count_if(shot_obs.calls.begin(), shot_obs.calls.end(),
                             [](const auto& call) { return call.op == "set_item_transforms"; });
    };
    // The first tick sends at once. At 1.5 s after it the total is still 1, at 2.0 s it becomes 2,
    // and once a source size is noted 5 s more add nothing.
    frame_after(1ms);
    EXPECT_EQ(sends(), 1);
    frame_after(1500ms);
    EXPECT_EQ(sends(), 1);
    frame_after(500ms);
    EXPECT_EQ(sends(), 2);
    model.note_source_size(id, {1280, 720});
    frame_after(5s);
    EXPECT_EQ(sends(), 2) << "never again once the size is known";
}

}  // namespace

// Items switched on or off in OBS itself: the staging follows them, except while a TAKE settles.
#include "app/staging/visibility_adoption.h"
#include "app/show/edited_copies.h"
#include "fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace staging_test;

// The fixture holds one picture row with two shots and one audio row. Each shot has an item per
// show scene, numbered so that a test reads at a glance: Logo is 11 in "Korvane A" and 21 in
// "Korvane B", Clock is 12 and 22, and Song has only 13 in "Korvane A". An entry of a read is {is
// it in Korvane B, item id, input name, visible}, so {true, 22, "", false} says that the Clock is
// hidden in "Korvane B".
class VisibilityAdoption : public StagingFixture {
protected:
    VisibilityAdoption() {
        plain_rows(2);
        app::edit_layer_copy(model, 1, [&](app::Layer& layer_copy) { layer_copy.audio = true; });
        app::edit_shot_copy(model, add(0, "Logo").id, [&](app::Shot& edited) { edited.item_a = 11; });
        app::edit_shot_copy(model, 0, 0, [&](app::Shot& shot_copy) { shot_copy.item_b = 21; });
        app::edit_shot_copy(model, add(0, "Clock").id, [&](app::Shot& edited) { edited.item_a = 12; });
        app::edit_shot_copy(model, 0, 1, [&](app::Shot& shot_copy) { shot_copy.item_b = 22; });
        const app::Shot& song = add(1, "Song", show::SourceType::Audio);
        app::edit_shot_copy(model, song.id, [&](app::Shot& edited) { edited.source_ref = "/music/song.mp3"; });
        app::edit_shot_copy(model, song.id, [&](app::Shot& edited) { edited.item_a = 13; });
    }
    // Sends the read through the desk as an event, the way a real one arrives, and answers whether
    // the desk handled it. That is not the same as adopting it: a refused read also answers true,
    // so the tests must look at the model or the log as well. The two defaults describe a read
    // with no scene job queued before it or still running.
    bool read(std::vector<obs::ui_event::ItemVisibility> items, std::uint64_t jobs_queued = 0, bool jobs_idle = true) {
        obs::UiEvent event = obs::ui_event::SceneVisibility{std::move(items), jobs_queued, jobs_idle};
        bool push = false;
        const bool taken = desk.handle_event(event, push);
        EXPECT_FALSE(push) << "OBS already shows it";
        return taken;
    }
};

TEST_F(VisibilityAdoption, TheStagingOfEachSceneFollowsWhatOBSShows) {
    obs.program_b = true;  // "Korvane A" is Preview
    desk.stage_shot(0, 1);
    const auto logo = id(0, 0), clock_shot = id(0, 1);
    // Item 11 is in "Korvane A", here Preview, so the Logo takes row 0 from the staged Clock. The
    // entry for 22 only confirms that Program is empty, 13 belongs to the audio row, and 99
    // belongs to no shot. Four entries therefore end in a single change.
    EXPECT_TRUE(read({{false, 11, "", true}, {true, 22, "", false}, {false, 13, "", true}, {false, 99, "", true}}));
    EXPECT_EQ(model.preview().rows[0], logo);
    EXPECT_FALSE(model.program().rows[0]);
    EXPECT_FALSE(model.preview().rows[1]) << "an audio row's file player is not its sound";
    EXPECT_EQ(hooks.last(), "Changed in OBS: Logo is up on Preview.");

    model.put_on_program(0, clock_shot);
    const auto said = hooks.statuses.size();
    // Item 12 is hidden in Preview, but row 0 there holds the Logo, so hiding the Clock must not
    // clear the row. Item 22 is already on Program.
    EXPECT_TRUE(read({{true, 22, "", true}, {false, 12, "", false}}));
    EXPECT_EQ(hooks.statuses.size(), said) << "nothing changed, nothing said";
    EXPECT_TRUE(read({{true, 22, "", false}}));
    EXPECT_FALSE(model.program().rows[0]);
    EXPECT_EQ(hooks.last(), "Changed in OBS: Clock was cleared from Program.");
}

// The TakeDone event alone is enough to start the settling time: the read that follows at once is
// handled and logged, yet leaves both stagings as they were.
TEST_F(VisibilityAdoption, AReadDuringATakeIsNotAdopted) {
    obs::UiEvent done = obs::ui_event::TakeDone{};  // OBS has just made the cut
    bool push = false;
    desk.handle_event(done, push);
    EXPECT_TRUE(read({{false, 11, "", true}, {false, 12, "", true}}));
    EXPECT_FALSE(model.preview().rows[0]);
    EXPECT_FALSE(model.program().rows[0]);
    ASSERT_FALSE(hooks.logs.empty());
    EXPECT_EQ(hooks.logs.back(), "Visibility read during a TAKE, not adopted: 2 item(s)");
}

// Korvane staged the Logo, then at once the Clock: a read taken between the two jobs shows the
// Logo alone, and adopting it would put the Clock off Preview behind the operator's back.
TEST_F(VisibilityAdoption, AReadOlderThanKorvanesOwnSceneJobsIsNotAdopted) {
    obs.program_b = true;
    // The count carried by a read is compared with this one. A read that saw 1 of 2 jobs queued is
    // too old, and one that saw both but while a job was still running may show a half-made
    // change. Only {2, idle} is adopted.
    obs.jobs_queued = 2;
    const struct {
        std::uint64_t queued_at_read;
        bool idle;
        bool adopted;
    } cases[] = {{1, true, false}, {2, false, false}, {2, true, true}};
    for (const auto& c : cases) {
        // Empties the row before each case, so that a value found in it afterwards can only come
        // from this read.
        model.put_in_preview(0, std::nullopt);
        EXPECT_TRUE(read({{false, 11, "", true}}, c.queued_at_read, c.idle));
        EXPECT_EQ(model.preview().rows[0].has_value(), c.adopted) << c.queued_at_read << (c.idle ? " idle" : " busy");
        if (!c.adopted)
            EXPECT_EQ(hooks.logs.back(),
                      "Visibility read older than Korvane's own scene changes, not adopted: 1 item(s)");
    }
}

// Both scenes read back whole (after a scene change ran out of time, or by a restarted Korvane):
// every row of Program and Preview becomes what OBS shows, also rows OBS shows nothing in.
TEST_F(VisibilityAdoption, BothScenesReadBackWholeReplaceTheStagings) {
    // The model starts out the opposite of OBS: Logo on Program and Clock in Preview, while OBS
    // has the Clock on Program.
    const auto logo = id(0, 0), clock_shot = id(0, 1);
    model.restage_program({logo, std::nullopt});
    model.restage_preview({clock_shot, std::nullopt});
    // "Korvane B" on Program: OBS shows the Clock there, and nothing in Preview ("Korvane A").
    const std::vector<obs::ui_event::ItemVisibility> read = {
        {false, 11, "", false}, {false, 12, "", false}, {false, 13, "", true},
        {true, 21, "", false},  {true, 22, "", true},   {false, 99, "guest page", true}};
    // The second argument says that "Korvane B" is Program. A row that changes gives one note,
    // naming what is there now: the Clock replacing the Logo reads "Clock is up on Program", with
    // no note that the Logo went. Program's notes come before Preview's.
    auto notes = app::adopt_scenes(model, true, read);
    EXPECT_EQ(model.program().rows[0], clock_shot);
    EXPECT_FALSE(model.preview().rows[0]);
    EXPECT_FALSE(model.preview().rows[1]) << "an audio row's file player is not its sound";
    EXPECT_EQ(notes, (std::vector<std::string>{"Clock is up on Program", "Clock was cleared from Preview"}));
    EXPECT_TRUE(app::adopt_scenes(model, true, read).empty()) << "read again: nothing changes";
}

TEST_F(VisibilityAdoption, AShotWhoseItemsArentKnownIsFoundByItsInputsName) {
    const app::Shot& shot = model.layers[0].shots[0];
    // Without item ids, the input name in the read is the only way left to match an entry to the
    // shot.
    app::edit_shot_copy(model, shot.id, [&](app::Shot& edited) { edited.item_a.reset(); });
    app::edit_shot_copy(model, shot.id, [&](app::Shot& edited) { edited.item_b.reset(); });
    const auto logo = shot.id;
    auto notes = app::adopt_scenes(model, false, {{false, 41, shot.input_name, true}, {true, 42, shot.input_name, false}});
    EXPECT_EQ(model.program().rows[0], logo);
    // The ids found by name are stored on the shot, on the side the entry came from: 41 from
    // "Korvane A" and 42 from "Korvane B". The hidden item's id is kept too, not only that of the
    // visible one.
    EXPECT_EQ(model.layers[0].shots[0].item_a, 41);
    EXPECT_EQ(model.layers[0].shots[0].item_b, 42);
    EXPECT_EQ(notes, std::vector<std::string>{"Logo is up on Program"});
}

// A shot left unnamed is named by its row, not by a gap ("Took what OBS shows as Korvane's own:
//  is up on Program.").
TEST_F(VisibilityAdoption, AShotWithoutANameIsNamedByItsRow) {
    app::edit_shot_copy(model, 0, 1, [&](app::Shot& clock_copy) { clock_copy.name.clear(); });
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.name = "Cameras"; });
    EXPECT_EQ(app::adopt_scenes(model, true, {{true, 22, "", true}}),
              std::vector<std::string>{"a shot on Cameras is up on Program"});
    // With no row name either, the row's number is used, counted from 1: row 0 becomes "Layer 1".
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.name.reset(); });
    EXPECT_EQ(app::adopt_scenes(model, true, {{true, 22, "", false}}),
              std::vector<std::string>{"a shot on Layer 1 was cleared from Program"});
    obs.program_b = true;  // "Korvane A" is Preview
    EXPECT_TRUE(read({{false, 12, "", true}}));
    EXPECT_EQ(hooks.last(), "Changed in OBS: a shot on Layer 1 is up on Preview.");
}

TEST_F(VisibilityAdoption, TheCueAStagingShowsWholeIsFound) {
    // Row 1 already holds the Song, so Talk is its second shot, id(1, 1).
    add(1, "Talk");
    app::edit_layer_copy(model, 1, [&](app::Layer& layer_copy) { layer_copy.audio = false; });
    app::Rundown rundown;
    app::Cue logo_only{.name = "Logo"}, logo_and_talk{.name = "Logo and talk"}, clock_only{.name = "Clock"};
    logo_only.picks = {{app::CuePick::Kind::Shot, id(0, 0)}};
    logo_and_talk.picks = {{app::CuePick::Kind::Shot, id(0, 0)}, {app::CuePick::Kind::Shot, id(1, 1)}};
    clock_only.picks = {{app::CuePick::Kind::Shot, id(0, 1)}};
    // The rundown takes copies of the cues, which keep their ids, so the local cues can still be
    // compared with the answer below. The smaller cue stands first on purpose: rows showing Logo
    // and Talk also show all of "Logo", and the larger cue has to win in spite of the order.
    rundown.cues = {logo_only, logo_and_talk, clock_only};
    model.set_rundowns({rundown});
    app::Staging staging;
    staging.rows = {id(0, 0), id(1, 1)};
    EXPECT_EQ(app::cue_shown_by(model, staging), logo_and_talk.id) << "the cue with the most shots shown";
    staging.rows = {id(0, 0), std::nullopt};
    EXPECT_EQ(app::cue_shown_by(model, staging), logo_only.id);
    // Talk alone is only half of "Logo and talk", and a cue that is partly shown does not count.
    staging.rows = {std::nullopt, id(1, 1)};
    EXPECT_FALSE(app::cue_shown_by(model, staging));
}

}  // namespace

// A show opened while a cue was open: the old show's cue markers go, and once OBS is connected the
// new show's first cue opens again, unless Preview already holds a cue of the rundown.
#include "fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace staging_test;

class CueReopenTest : public StagingFixture {
protected:
    CueReopenTest() {
        plain_rows(2);
        add(0, "Welcome");
        add(1, "Sermon");
        app::Rundown rundown{app::ShotId::new_v4(), "Rundown 1", {}};
        app::Cue guests;
        guests.name = "Guests";
        guests.live_guests = true;
        app::Cue first;
        first.name = "Welcome";
        first.picks = {{app::CuePick::Kind::Shot, id(0, 0)}};
        app::Cue second;
        second.name = "Sermon";
        second.picks = {{app::CuePick::Kind::Shot, id(1, 0)}};
        rundown.cues = {guests, first, second};
        model.add_rundown(rundown);
    }
    const app::ShotId& cue_id(std::size_t at) const { return model.rundowns[0].cues[at].id; }
};

TEST_F(CueReopenTest, TheFirstCueOpensOnceOBSIsConnectedAndOnlyOnce) {
    // The cue after the one on air is next; then another show opens.
    desk.mark_program_cue(cue_id(1));
    cues.after_take();
    ASSERT_EQ(cues.next_cue(), cue_id(2));
    desk.mark_program_cue(std::nullopt);
    cues.mark_preview_cue(app::ShotId::new_v4());  // the closed show's cue
    cues.forget_closed_show_cues();
    EXPECT_TRUE(cues.reopen_cue_flag());
    EXPECT_FALSE(cues.preview_cue());
    EXPECT_FALSE(cues.next_cue());

    obs.connected = false;
    cues.reopen_open_cue();
    EXPECT_TRUE(cues.reopen_cue_flag()) << "it waits for OBS";
    EXPECT_FALSE(cues.preview_cue());

    obs.connected = true;
    cues.reopen_open_cue();
    settle();
    EXPECT_FALSE(cues.reopen_cue_flag());
    EXPECT_EQ(cues.preview_cue(), cue_id(1)) << "the Live guests cue is passed over";
    EXPECT_EQ(model.preview().rows, (std::vector<app::StagingSlot>{id(0, 0), std::nullopt}));

    // Taken once: a later frame leaves what the operator opened since.
    cues.open_cue(cue_id(2));
    cues.reopen_open_cue();
    EXPECT_EQ(cues.preview_cue(), cue_id(2));
}

TEST_F(CueReopenTest, NothingReopensWithoutAnOpenCueOrWithACueInPreview) {
    cues.forget_closed_show_cues();
    EXPECT_FALSE(cues.reopen_cue_flag()) << "no cue was open";
    cues.reopen_open_cue();
    EXPECT_FALSE(cues.preview_cue());

    cues.restore_build_cue(app::ShotId::new_v4(), std::nullopt);
    cues.forget_closed_show_cues();
    EXPECT_TRUE(cues.reopen_cue_flag()) << "the cue open in Build counts";
    EXPECT_FALSE(cues.build_cue());
    cues.open_cue(cue_id(2));
    cues.reopen_open_cue();
    EXPECT_FALSE(cues.reopen_cue_flag());
    EXPECT_EQ(cues.preview_cue(), cue_id(2)) << "Preview holds a cue of the rundown already";
}

}  // namespace

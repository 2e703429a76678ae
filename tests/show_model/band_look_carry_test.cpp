// A name band's change of look goes to the other bands outlined with it: only the fields the edit
// changed, never the words; a band on Program keeps its look there and gets the change in
// Preview through the on-air routing.
#include "app/build/band_look_carry.h"
#include "app/show/edited_copies.h"
#include "app/ui/edit_commits.h"
#include "fixture.h"

#include <gtest/gtest.h>

namespace {

using show::SourceType;
using BandLookCarry = show_model_test::ShowFixture;

TEST_F(BandLookCarry, TheChangedLookFieldsGoToTheOutlinedBandsAndNothingElse) {
    for (int i = 0; i < 3; ++i) add(0, "Person", SourceType::Camera);
    for (int i = 0; i < 3; ++i) {
        add(1, "Band", SourceType::LowerThird);
        app::edit_shot_copy(model, 1, i, [&](app::Shot& shot_copy) { shot_copy.band_of = at(0, i).id; });
        app::edit_shot_copy(model, 1, i, [&](app::Shot& shot_copy) {
            shot_copy.lower_third_text = "Name " + std::to_string(i);
        });
    }
    app::edit_shot_copy(model, 1, 1, [&](app::Shot& shot_copy) { shot_copy.title_style.face = "Own Face"; });
    app::edit_shot_copy(model, 1, 2, [&](app::Shot& shot_copy) { shot_copy.title_style.face = "Own Face"; });
    const std::vector<app::ShotId> outlined{at(1, 1).id, at(1, 2).id, at(0, 0).id};
    put_on_air(1, at(1, 2).id);
    const auto on_air_before = at(1, 2);

    const app::Shot before = at(1, 0);
    app::Shot after = before;
    after.banner.color = {10, 20, 30};
    after.banner.corners = 0.5f;
    after.opacity = 0.75f;
    after.lower_third_text = "Someone else";
    const auto edit = app::shot_edit_pair(after, before);
    EXPECT_EQ(edit.before, before);
    EXPECT_EQ(edit.after, after);
    obs.calls.clear();
    EXPECT_EQ(app::carry_band_look(model, outlined, edit), 2u);

    const auto& peer = at(1, 1);
    EXPECT_EQ(peer.banner.color, (show::Rgb{10, 20, 30}));
    EXPECT_EQ(peer.banner.corners, 0.5f);
    EXPECT_EQ(peer.opacity, 0.75f);
    EXPECT_EQ(peer.title_style.face, "Own Face");  // the edit left the face alone
    EXPECT_EQ(peer.lower_third_text, "Name 1");    // words are never copied
    EXPECT_EQ(at(0, 0).opacity, 1.0f);             // the outlined person is no band
    // The band on air keeps its place in the row as it was; its new look waits in Preview.
    const auto* live = model.shot_by_id(on_air_before.id);
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->banner, on_air_before.banner);
    EXPECT_FALSE(obs.calls.empty());
    EXPECT_TRUE(model.show_changed());

    // An edit that changed no look field changes no band.
    app::Shot words_only = at(1, 0);
    words_only.lower_third_text = "Other words";
    EXPECT_EQ(app::carry_band_look(model, outlined, app::shot_edit_pair(words_only, at(1, 0))), 0u);
}

TEST(BandEditPair, OnlyAPersonsBandCommittedAgainHandsOnItsBeforeAndAfter) {
    const auto now = app::Clock::time_point{} + std::chrono::hours(1);
    struct Case {
        const char* what;
        SourceType kind;
        bool band_of, backing, first_commit;
        bool pair;
    };
    const Case cases[] = {
        {"a person's band", SourceType::LowerThird, true, false, false, true},
        {"its first commit has nothing before it", SourceType::LowerThird, true, false, true, false},
        {"a backing card", SourceType::LowerThird, true, true, false, false},
        {"a lower third of no one", SourceType::LowerThird, false, false, false, false},
        {"a title", SourceType::Title, true, false, false, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        auto shot = app::Shot::make("Band", k.kind, "");
        if (k.band_of) shot.band_of = app::ShotId::new_v4();
        shot.backing = k.backing;
        app::EditCommitState state;
        if (!k.first_commit) state.snapshot = shot;
        const auto before = shot;
        shot.banner.opacity = 0.5f;
        state.dirty = true;
        const auto frame = app::edit_commit_step(state, shot, app::EditFocus::None, false, now);
        ASSERT_TRUE(frame.commit);
        ASSERT_EQ(frame.band_edit.has_value(), k.pair);
        if (k.pair) {
            EXPECT_EQ(frame.band_edit->before, before);
            EXPECT_EQ(frame.band_edit->after, shot);
        }
    }
}

}  // namespace

// A new sound or badge on a row: a full audio or badge row hands it to the first empty row of its
// kind or to a new one, up to 12 sound rows and 8 badge rows; the new shot takes the shape its row
// wants and opens as the pending new shot, as "+" on the row reaches it.
#include "app/audio/audio_desk.h"
#include "app/pictures/picture_desk.h"
#include "fakes.h"
#include "status_history.h"

#include "app/show/sound_badge_slots.h"

#include <gtest/gtest.h>

using namespace app_test;

// Each case builds a fresh App, fills its rows, asks for one more slot on row 1 and then checks
// either the refusal or the pending shot.
TEST(SoundAndBadgeSlots, AddingToAFullSoundOrBadgeRowTakesAnEmptyOneOrANewOneUpToTheLimit) {
    struct Case {
        const char* what;
        bool badge;
        std::size_t full_rows;
        bool one_empty;
        std::optional<std::string> refusal;
    };
    const std::vector<Case> cases{
        {"11 full audio rows: a 12th", false, 11, false, std::nullopt},
        {"12 full audio rows", false, 12, false, "A show holds up to 12 sounds. Delete one first."},
        {"an empty audio row is taken", false, 12, true, std::nullopt},
        {"7 full badge rows: an 8th", true, 7, false, std::nullopt},
        {"8 full badge rows", true, 8, false, "A show holds up to 8 badges. Delete one first."},
    };
    for (const auto& c : cases) {
        // The App's own show services: what "+" on a row reaches.
        Rig rig(std::nullopt, {}, std::nullopt, [](app::Services& s) { s.show_services.reset(); });
        auto& model = rig.app->show();
        // Row 0 stays a plain row, so the full rows start at index 1, the row the new slot is
        // asked for on.
        std::vector<app::Layer> rows(1);
        for (std::size_t i = 0; i < c.full_rows; ++i) {
            app::Layer row;
            (c.badge ? row.badge : row.audio) = true;
            row.shots.push_back(app::Shot::make("Full", c.badge ? show::SourceType::Image : show::SourceType::Audio, "/x"));
            rows.push_back(std::move(row));
        }
        // The empty row goes last. With 12 full audio rows there are 14 rows in all and the slot
        // must land on index 13: the limit refuses a new row, not the use of an empty one.
        if (c.one_empty) {
            app::Layer row;
            (c.badge ? row.badge : row.audio) = true;
            rows.push_back(std::move(row));
        }
        model.set_layers(std::move(rows));
        const auto before = model.layers.size();
        rig.app->audio_desk().show_global_filters(false);
        // Starting on Feeds gives the Library check below its meaning, since only the added sound
        // can have turned the panel.
        rig.app->picture_desk().show_side_tab(app::SideTab::Feeds);
        model.services().add_sound_or_badge_slot(1);
        if (c.refusal) {
            EXPECT_TRUE(status_said(*rig.app, *c.refusal, false)) << c.what;
            // A refusal must leave nothing behind: no pending shot and no extra row.
            EXPECT_FALSE(model.shot_draft()) << c.what;
            EXPECT_EQ(model.layers.size(), before) << c.what;
            continue;
        }
        ASSERT_TRUE(model.shot_draft()) << c.what;
        const auto taken = model.shot_draft()->row;
        // With 11 full audio rows `before` is 12, so a new row lands on index 12 and the count
        // becomes 13.
        EXPECT_EQ(taken, c.one_empty ? before - 1 : before) << c.what;
        EXPECT_EQ(model.layers.size(), c.one_empty ? before : before + 1) << c.what;
        // The new shot lives in the draft only; its row holds no shots yet.
        EXPECT_TRUE(model.layers[taken].shots.empty()) << c.what;
        EXPECT_EQ(c.badge ? model.layers[taken].badge : model.layers[taken].audio, true) << c.what;
        EXPECT_FALSE(rig.app->audio_desk().global_filters_open()) << c.what;
        const auto& shot = model.shot_draft()->shot;
        if (c.badge) {
            EXPECT_EQ(shot.source_type, show::SourceType::Image);
            EXPECT_EQ(shot.placement, show::Placement(show::Placement::Corner{show::Corner::TopRight, 0.15f, {20.0f, 20.0f}}));
        } else {
            EXPECT_EQ(shot.source_type, show::SourceType::Audio);
            EXPECT_EQ(rig.app->picture_desk().side_tab(), app::SideTab::Library);
        }
    }
}

// Calls new_slot_shot directly, without an App. The row is neither audio nor badge, so the shot is
// an image with no source yet, and it takes the row's default placement.
TEST(SoundAndBadgeSlots, ANewShotFollowsItsRow) {
    app::Layer custom;
    custom.group = "Show Custom";
    custom.default_placement = show::Placement::LowerThird{};
    auto shot = app::new_slot_shot(custom);
    EXPECT_EQ(shot.custom_stack, show::CustomStack::InFrontOfTitles);
    EXPECT_EQ(shot.placement, show::Placement(show::Placement::LowerThird{}));
    EXPECT_EQ(shot.source_type, show::SourceType::Image);
    EXPECT_TRUE(shot.source_ref.empty());
}

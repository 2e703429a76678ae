// Slide shows on air in the running App: a show that ends in standby clears its row once its
// last slide's time is up, or holds the slide while something else waits in Preview.
#include "intake_rig.h"
#include "app/main_windows/main_windows_desk.h"
#include "status_history.h"

#include <gtest/gtest.h>

namespace {

using namespace app_test;
using namespace std::chrono_literals;

// A rig whose single row holds two shots: the one set_rows_with_shots gave it, kept as `other`,
// and a slide show already on Program. The show has one slide of 4 seconds and doesn't loop, so it
// ends 4 seconds in.
struct SlidesOnAir : IntakeRig {
    app::ShotId slides;
    app::ShotId other;
    SlidesOnAir() {
        app->main_windows_desk().close_start_screen();
        std::vector<app::Layer> rows(1);
        rows[0].name = "Pictures";
        set_rows_with_shots(std::move(rows));
        auto shot = app::Shot::make("Hymn words", show::SourceType::SlideShow, "one.png");
        shot.slideshow.slides = {{"one.png", 4}};
        shot.slideshow.loops = false;
        shot.slideshow.standby_at_end = true;
        // These ids must match the items added to the fake OBS below, 40 in scene A and 41 in
        // scene B.
        shot.item_a = 40;
        shot.item_b = 41;
        staging_obs->add_item(app::scene_a, 40, shot.name);
        staging_obs->add_item(app::scene_b, 41, shot.name);
        // Both ids are read before the shot is moved into the row.
        slides = shot.id;
        other = app->show().layers[0].shots[0].id;
        app->show().add_shot(0, std::move(shot));
        app->show().put_on_program(0, slides);
    }
    void frames_until(std::chrono::seconds at) {
        ui.frame(*app);
        // `at` is a step, not a point in time: calls of 3s and then 2s leave the clock at 5s, past
        // the slide's 4.
        clock += at;
        ui.frame(*app);
        run_staging_obs();
        ui.frame(*app);
    }
};

TEST(SlideShowsOnAir, AShowThatEndsInStandbyClearsItsRow) {
    SlidesOnAir rig;
    rig.frames_until(3s);
    EXPECT_EQ(rig.app->show().program().rows.at(0), rig.slides) << "its slide's time isn't up yet";
    rig.frames_until(2s);
    EXPECT_TRUE(status_said(*rig.app, "Slideshow finished - its layer is on standby.", false));
    EXPECT_FALSE(rig.app->show().program().rows.at(0)) << "the row went to standby";
}

TEST(SlideShowsOnAir, AShowThatEndsWithAnotherShotInPreviewHoldsItsLastSlide) {
    SlidesOnAir rig;
    // Staged before the time runs out, and on the show's own row, so clearing that row would lose
    // it.
    rig.app->show().put_in_preview(0, rig.other);
    rig.frames_until(5s);
    EXPECT_TRUE(status_said(*rig.app,
                            "Slideshow finished, but another shot is staged on its layer - holding the last slide "
                            "rather than clearing your staging.",
                            false));
    EXPECT_EQ(rig.app->show().program().rows.at(0), rig.slides);
    EXPECT_EQ(rig.app->show().preview().rows.at(0), rig.other);
}

}  // namespace

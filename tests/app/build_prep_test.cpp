// What the frame settles before the Build areas: a draft complete on its own joins the show in
// the frame its file is chosen (a camera draft never does), and a show in Build gets its first
// rundown once OBS is connected, without counting as an unsaved change.
#include "app/cues/cue_desk.h"
#include "app/build/build_desk.h"
#include "app/show_files/show_file_desk.h"
#include "app/desk_hooks/show_file_state.h"
#include "app/show/edited_copies.h"
#include "fakes.h"

#include <gtest/gtest.h>

namespace {

using namespace app_test;

struct PrepRig : Rig {
    Headless ui;
    PrepRig() {
        ui.frame(*app);
        std::vector<app::Layer> rows(1);
        rows[0].name = "Clips";
        set_rows_with_shots(std::move(rows));
    }
    app::ShowModel& show() { return app->show(); }
    void frame() {
        ui.frame(*app);
        run_staging_obs();
    }
    void draft(show::SourceType kind) {
        app::ShotDraft d;
        d.shot = app::Shot::make("", kind, "");
        d.kind_chosen = true;
        show().start_draft(d);
    }
};

TEST(BuildPrep, ACompleteDraftJoinsTheShowOnceAndACameraDraftWaits) {
    PrepRig rig;
    rig.connect_now();  // before OBS is ready the set-up screen ends each frame
    rig.draft(show::SourceType::Video);
    rig.frame();
    ASSERT_TRUE(rig.show().shot_draft()) << "no file yet";
    app::edit_draft_copy(rig.show(), [](app::ShotDraft& draft) { draft.shot.source_ref = "/clips/opening.mp4"; });
    rig.frame();
    EXPECT_FALSE(rig.show().shot_draft());
    ASSERT_EQ(rig.show().layers[0].shots.size(), 3u);
    EXPECT_EQ(rig.show().layers[0].shots[2].source_ref, "/clips/opening.mp4");

    rig.draft(show::SourceType::Camera);
    app::edit_draft_copy(rig.show(), [](app::ShotDraft& draft) { draft.shot.source_ref = "/dev/video0"; });
    rig.frame();
    rig.frame();
    EXPECT_TRUE(rig.show().shot_draft()) << "a camera is added with its Create button";
    EXPECT_EQ(rig.show().layers[0].shots.size(), 3u);
}

TEST(BuildPrep, TheFirstRundownComesOnceOBSIsConnectedAndIsNoUnsavedChange) {
    PrepRig rig;
    rig.show().set_rundowns({});
    rig.app->build().set_build_mode(true);
    rig.frame();
    EXPECT_TRUE(rig.show().rundowns.empty()) << "OBS is not connected yet";
    rig.connect_now();
    rig.frame();
    rig.frame();
    EXPECT_EQ(rig.show().rundowns.size(), 1u);
    EXPECT_FALSE(rig.app->show_file_desk().show_has_unsaved_changes());
}

}  // namespace

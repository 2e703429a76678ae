// The box editor over Build's Preview in the running App: a shot selected in Build brings its
// box up over Preview, and Escape with no field taking keys drops the selection.
#include "app/pictures/picture_desk.h"
#include "app/ui/picture_editors.h"
#include "app/build/build_desk.h"
#include "app/show/edited_copies.h"
#include "fakes.h"

#include <gtest/gtest.h>
#include <imgui.h>

namespace {

using namespace app_test;

TEST(PreviewOverlay, BuildsSelectionBringsItsBoxUpAndEscapeDropsIt) {
    Rig rig;
    Headless ui;
    ui.frame(*rig.app);
    rig.connect_now();
    ui.frame(*rig.app);
    std::vector<app::Layer> rows(1);
    rows[0].name = "Pictures";
    rig.set_rows_with_shots(std::move(rows));
    auto& show = rig.app->show();
    app::edit_shot_copy(show, 0, 0, [&](app::Shot& shot_copy) {
        shot_copy.placement = show::Placement::Custom{0.1f, 0.1f, 0.3f, 0.3f};
    });
    rig.app->build().set_build_mode(true);
    ui.frame(*rig.app);
    show.select_shot(0, 0);
    ui.frame(*rig.app);
    ui.frame(*rig.app);
    const auto& picture = rig.app->picture_desk().picture_editors().pip.picture;
    ASSERT_TRUE(picture) << "the box editor took the selected shot up";
    ASSERT_TRUE(picture->selected_item());
    EXPECT_EQ(picture->selected_item()->shot_id, show.layers[0].shots[0].id);

    ui.escape(*rig.app);
    EXPECT_FALSE(show.selection().is_shot());
    EXPECT_FALSE(rig.app->picture_desk().picture_editors().pip.picture);
}

}  // namespace

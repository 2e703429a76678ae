// A shot renamed in the window renames its OBS input once: the App takes the name OBS now uses
// from the report, so the next update of the same shot asks for no rename.
#include "app/show/obs_shot_form.h"
#include "app/show/edited_copies.h"
#include "obs/shots/names.h"
#include "support/app_on_fake_obs.h"

#include <gtest/gtest.h>

namespace {

using test_support::FakeReply;
using Json = nlohmann::json;

}  // namespace

TEST(ShotRenameOnFakeObs, TheRenamedInputNameIsTakenSoTheNextUpdateRenamesNothing) {
    test_support::AppOnFakeObs rig;
    auto& server = rig.server;
    server.on("SetInputName", [](const Json&) { return FakeReply::ok(); });
    server.on("SetInputSettings", [](const Json&) { return FakeReply::ok(); });
    rig.start({});
    auto& show = rig.a().show();
    auto shot = app::Shot::make("Intro", show::SourceType::Image, "/media/intro.png");
    shot.item_a = 21;
    shot.item_b = 22;
    app::edit_layer_copy(show, 0, [&](app::Layer& layer_copy) { layer_copy.shots = {shot}; });
    const auto old_name = shot.input_name;
    const auto new_name = obs::shot_input_name(app::obs_shot_id(shot.id), "Opening");
    ASSERT_NE(old_name, new_name);

    auto edited = shot;
    edited.name = "Opening";
    show.update_shot(edited);  // as the editor keeps it
    show.commit_shot_edit(edited);
    ASSERT_TRUE(rig.ui.frames_until(rig.a(), [&] { return show.shot_by_id(shot.id)->input_name == new_name; },
                                    std::chrono::seconds(10)));
    auto renames = server.requests_of("SetInputName");
    ASSERT_EQ(renames.size(), 1u);
    EXPECT_EQ(renames[0].data["inputName"], old_name);
    EXPECT_EQ(renames[0].data["newInputName"], new_name);

    // Another edit: its settings go to the input by its new name, and nothing is renamed.
    const auto pushes = server.requests_of("SetInputSettings").size();
    auto again = *show.shot_by_id(shot.id);
    again.source_ref = "/media/intro-2.png";
    show.update_shot(again);
    show.commit_shot_edit(again);
    ASSERT_TRUE(rig.ui.frames_until(rig.a(), [&] { return server.requests_of("SetInputSettings").size() > pushes; },
                                    std::chrono::seconds(10)));
    EXPECT_EQ(server.requests_of("SetInputSettings").back().data["inputName"], new_name);
    EXPECT_EQ(server.requests_of("SetInputName").size(), 1u);
}

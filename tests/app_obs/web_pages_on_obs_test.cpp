// Debian's OBS has no browser source: a web-page shot the operator commits in Build is refused at
// once, not left "Still creating in OBS…", and says why in Properties and in the show's
// structure; nothing of it reaches OBS and no status line of its own is said.
#include "app_on_obs.h"
#include "app/onboarding/show_structure.h"

namespace {

using namespace app_obs_test;

bool input_listed(ObsTestClient& inspect, const std::string& name) {
    const auto reply = inspect.call("GetInputList");
    for (const auto& input : reply["inputs"])
        if (input["inputName"] == name) return true;
    return false;
}

TEST_F(AppOnObs, AWebPageShotOnAnObsWithoutABrowserSourceEndsRefused) {
    ASSERT_FALSE(obs->handle()->input_kinds().contains(obs::InputRole::BrowserSource));
    app->set_build_mode(true);
    app::ShotDraft draft;
    draft.shot = app::Shot::make("Page", show::SourceType::BrowserSource, "https://example.com");
    draft.row = 0;
    show().shot_draft = draft;
    show().commit_draft_shot();
    const auto index = show().layers[0].shots.size() - 1;
    const auto id = *show().shot_id_at(0, index);
    ASSERT_TRUE(frames_until([&] { return show().shot_by_id(id) && show().shot_by_id(id)->obs_refusal; }))
        << "the shot was left creating";
    const auto& shot = *show().shot_by_id(id);
    EXPECT_EQ(shot.obs_refusal, std::optional<std::string>("this OBS has no browser source"));
    EXPECT_FALSE(shot.item_a);
    EXPECT_FALSE(input_listed(*inspect, shot.input_name));

    show().selection = app::BuildSelection::of_shot(0, index);
    frame();
    frame();
    const std::string said = "OBS didn't make this shot: this OBS has no browser source.";
    EXPECT_TRUE(ui.drawn.has(said));
    EXPECT_FALSE(ui.drawn.has("Still creating in OBS…"));
    const auto structure = app::show_structure({}, show());
    ASSERT_FALSE(structure.layers.empty());
    EXPECT_EQ(structure.layers[0].shots.back(), "Page (not made in OBS)");
    EXPECT_TRUE(obs->errors.empty()) << obs->errors.front();
}

}  // namespace

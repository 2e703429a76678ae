// A double-click in the Library puts the file into the selected shot, and OBS's input plays it.
#include "app/library/media_library.h"
#include "app_on_obs.h"
#include "support/media_fixtures.h"

namespace {

using namespace app_obs_test;

TEST_F(AppOnObs, ADoubleClickedFileIsWhatTheSelectedShotsInputShows) {
    const auto folder = app->show_media_folder();
    ASSERT_TRUE(folder);
    std::filesystem::create_directories(*folder);
    library_test::make_picture(*folder / "first.png", 64, 36);
    library_test::make_picture(*folder / "second.png", 64, 36);
    app->rescan_media_library();

    app::ShotDraft draft;
    draft.shot = app::Shot::make("first", show::SourceType::Image, (*folder / "first.png").string());
    draft.shot.placement = show::Placement::Custom{0.0f, 0.0f, 0.5f, 0.5f};
    draft.row = 0;
    show().shot_draft = draft;
    show().commit_draft_shot();
    const auto id = *show().shot_id_at(0, show().layers[0].shots.size() - 1);
    ASSERT_TRUE(frames_until([&] { return show().shot_by_id(id) && show().shot_by_id(id)->item_a; }));
    show().selection = app::BuildSelection::of_shot(0, show().layers[0].shots.size() - 1);
    ASSERT_TRUE(frames_until([&] { return app->media_library().tab.items.size() == 2; }));

    frame({"📚 Library"});
    frame({"double-click:second"});
    const auto& input = show().shot_by_id(id)->input_name;
    EXPECT_EQ(app->status().history.back().text, "first now plays second");
    EXPECT_TRUE(frames_until([&] { return settings_of(input).value("file", "") == (*folder / "second.png").string(); }))
        << settings_of(input).dump();
    EXPECT_TRUE(obs->errors.empty()) << obs->errors.front();
}

}  // namespace

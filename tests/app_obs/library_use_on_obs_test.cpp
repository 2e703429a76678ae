// A double-click in the Library puts the file into the selected shot, and OBS's media input plays
// the new file.
#include "app/library/media_library.h"
#include "app_on_obs.h"
#include "support/media_fixtures.h"

namespace {

using namespace app_obs_test;

class LibraryOnObs : public AppOnObs {
protected:
    void SetUp() override {
        settings::AppSettings settings;
        settings.media_folder = (folder / "media").string();
        settings_file.save(settings);
        AppOnObs::SetUp();
    }
};

TEST_F(LibraryOnObs, ADoubleClickedClipIsWhatTheSelectedShotsMediaInputPlays) {
    const auto media = app->show_media_folder();
    ASSERT_TRUE(media);
    std::filesystem::create_directories(*media);
    library_test::make_clip(*media / "first.mp4", 160, 90, 1);
    library_test::make_clip(*media / "second-take.mp4", 160, 90, 1);
    app->rescan_media_library();

    app::ShotDraft draft;
    draft.shot = app::Shot::make("first", show::SourceType::Video, (*media / "first.mp4").string());
    draft.shot.placement = show::Placement::Custom{0.0f, 0.0f, 0.5f, 0.5f};
    draft.row = 0;
    show().shot_draft = draft;
    show().commit_draft_shot();
    const auto id = *show().shot_id_at(0, show().layers[0].shots.size() - 1);
    ASSERT_TRUE(frames_until([&] { return show().shot_by_id(id) && show().shot_by_id(id)->item_a; }))
        << "OBS never reported the clip's shot made";
    const auto input = show().shot_by_id(id)->input_name;
    ASSERT_EQ(inspect->call("GetInputSettings", {{"inputName", input}})["inputKind"], "ffmpeg_source");
    ASSERT_EQ(settings_of(input).value("local_file", ""), (*media / "first.mp4").string());

    show().selection = app::BuildSelection::of_shot(0, show().layers[0].shots.size() - 1);
    // With a shot selected the side panel shows its Properties; the Library is one click away.
    ASSERT_TRUE(frames_until([&] {
        frame({"📚 Library"});
        return ui.drawn.find("second-take", "row") != nullptr;
    })) << "the Library never listed the second clip";
    // The list shows the file's stem; the shot takes the file's readable name.
    frame({"double-click:second-take"});
    ASSERT_FALSE(app->status().history.empty());
    EXPECT_EQ(app->status().history.back().text, "first now plays second take");
    EXPECT_EQ(show().shot_by_id(id)->source_ref, (*media / "second-take.mp4").string());
    // The shot's input may take the shot's new name; whichever it has, it plays the new file.
    const auto played = [&] { return settings_of(show().shot_by_id(id)->input_name).value("local_file", ""); };
    EXPECT_TRUE(frames_until([&] { return played() == (*media / "second-take.mp4").string(); })) << played();
    EXPECT_TRUE(obs->errors.empty()) << obs->errors.front();
}

}  // namespace


// A double-click in the Library puts the file into the selected shot, and OBS's media input plays
// the new file. A program of its own, so its OBS holds no other test's shots.
#include "app/build/build_desk.h"
#include "app/library/library_desk.h"
#include "app/library/media_library.h"
#include "app/show_files/show_file_desk.h"
#include "app_obs/app_on_obs.h"
#include "obs/shots/settings_push.h"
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

    // A level that set off before the rename fails on the old name; the App sends it again under
    // the new one and the operator hears nothing of it. Any other error is a fault.
    void expect_no_errors_but_the_resent_level(const std::string& old_input) {
        std::erase_if(obs->errors, [&](const std::string& e) { return e.starts_with(obs::level_failure_prefix(old_input)); });
        EXPECT_TRUE(obs->errors.empty()) << obs->errors.front();
        for (const auto& said : app->status().history) EXPECT_FALSE(said.text.starts_with("level for")) << said.text;
    }
};

TEST_F(LibraryOnObs, ADoubleClickedClipIsWhatTheSelectedShotsMediaInputPlays) {
    const auto media = app->show_file_desk().show_media_folder();
    ASSERT_TRUE(media);
    std::filesystem::create_directories(*media);
    library_test::make_clip(*media / "first.mp4", 160, 90, 1);
    library_test::make_clip(*media / "second-take.mp4", 160, 90, 1);
    app->library_desk().rescan_media_library();

    const auto id = commit_clip("first", *media / "first.mp4");
    ASSERT_FALSE(HasFailure()) << "OBS never reported the clip's shot made";
    // What OBS's input of the shot plays ("" while OBS has no such input).
    const auto played = [&] {
        const auto reply = inspect->request("GetInputSettings", {{"inputName", show().shot_by_id(id)->input_name}});
        return reply.value("responseData", Json::object()).value("inputSettings", Json::object()).value("local_file", "");
    };
    ASSERT_TRUE(frames_until([&] { return played() == (*media / "first.mp4").string(); })) << played();
    EXPECT_EQ(inspect->call("GetInputSettings", {{"inputName", show().shot_by_id(id)->input_name}})["inputKind"],
              "ffmpeg_source");

    // The clip levels itself once ffmpeg has measured it, whenever that lands: a trim that meets
    // the new file's rename of the input on the way still reaches the input, and says nothing.
    // The Library is Build's: Show's compact side strip has none.
    app->build().set_build_mode(true);
    show().select_shot(0, show().layers[0].shots.size() - 1);
    // With a shot selected the side panel shows its Properties; the Library is one click away.
    ASSERT_TRUE(frames_until([&] {
        frame({"📚 Library"});
        return ui.drawn.find("second-take", "row") != nullptr;
    })) << "the Library never listed the second clip";
    // The list shows the file's stem; the shot takes the file's readable name.
    const std::string old_input = show().shot_by_id(id)->input_name;
    frame({"double-click:second-take"});
    ASSERT_FALSE(app->status().history.empty());
    EXPECT_EQ(app->status().history.back().text, "first now plays second take");
    EXPECT_EQ(show().shot_by_id(id)->source_ref, (*media / "second-take.mp4").string());
    EXPECT_TRUE(frames_until([&] { return played() == (*media / "second-take.mp4").string(); })) << played();
    expect_no_errors_but_the_resent_level(old_input);
    // The trim ends on the input under its new name.
    ASSERT_TRUE(frames_until([&] { return show().shot_by_id(id)->level.has_value(); })) << "the clip was never levelled";
    if (show().shot_by_id(id)->level->trim_db != 0.0f) ASSERT_TRUE(frames_until([&] {
        const auto filters = inspect->request("GetSourceFilterList", {{"sourceName", show().shot_by_id(id)->input_name}});
        for (const auto& f : filters.value("responseData", Json::object()).value("filters", Json::array()))
            if (f.value("filterName", "") == "Korvane level") return true;
        return false;
    })) << "the level filter never reached the renamed input";
    expect_no_errors_but_the_resent_level(old_input);
}

}  // namespace


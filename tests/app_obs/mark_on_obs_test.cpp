// The Korvane mark picture saved in Settings › Advanced, against Debian's OBS without the
// companion plugin: OBS can't make the filter, so the failure is said once and asked again; a
// picture that is no absolute path to a file is refused before anything is sent.
#include "app_on_obs.h"
#include "app/settings_window/settings_window_desk.h"
#include "support/build_paths.h"

namespace app_obs_test {
namespace {

std::size_t statuses_saying(const App& app, std::string_view words) {
    std::size_t count = 0;
    for (const auto& line : app.status().history)
        if (line.text.find(words) != std::string::npos) ++count;
    return count;
}

class MarkOnObs : public AppOnObs {
protected:
    void save_mark_picture(const std::string& typed) {
        app->settings_window_desk().open_settings_window(app::SettingsTab::Advanced);
        frame();
        ui.drawn.type = {{"mark-picture", typed}};
        frame();
        frame({"Save"});
    }
};

TEST_F(MarkOnObs, AFailureIsSaidOnceAndAskedAgainWhileARefusedPictureIsNeverSent) {
    const std::string picture = test_support::test_data_dir() + "/companion/fixtures/mark-400x100.png";
    save_mark_picture(picture);
    EXPECT_EQ(app->settings().mark_picture, picture);
    const std::string failed = "The Korvane mark couldn't be set on the program yet:";
    ASSERT_TRUE(frames_until([&] { return statuses_saying(*app, failed) == 1; })) << "no mark failure said";
    // The change asked for a re-take so that Program would show it.
    EXPECT_TRUE(app->staging().take_state().mark_retake_pending);
    ASSERT_TRUE(app->obs_connection_desk().obs_view().mark_retry);
    EXPECT_TRUE(app->obs_connection_desk().obs_view().mark_error_shown);
    // The retry 5 s later fails again without saying so a second time.
    const auto due = app->obs_connection_desk().obs_view().mark_retry->at;
    EXPECT_TRUE(frames_until([&] { return app->obs_connection_desk().obs_view().mark_retry && app->obs_connection_desk().obs_view().mark_retry->at > due; }, 20s));
    EXPECT_EQ(statuses_saying(*app, failed), 1u);

    save_mark_picture("pictures/mark.png");
    EXPECT_EQ(statuses_saying(*app, "The Korvane mark picture “pictures/mark.png” was not sent to OBS: it is not an "
                                    "absolute path."),
              1u);
    EXPECT_FALSE(app->obs_connection_desk().obs_view().mark_retry) << "nothing is asked of OBS for a refused picture";

    // No picture: nothing to remove here, and that is no failure.
    save_mark_picture("");
    EXPECT_EQ(app->settings().mark_picture, std::nullopt);
    EXPECT_TRUE(frames_until([&] { return !app->obs_connection_desk().obs_view().mark_retry; }));
    EXPECT_FALSE(app->obs_connection_desk().obs_view().mark_error_shown);
    EXPECT_TRUE(inspect->call("GetSourceFilterList", {{"sourceName", "Korvane A"}})["filters"].empty());
}

}  // namespace
}  // namespace app_obs_test

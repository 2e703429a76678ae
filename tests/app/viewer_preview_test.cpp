// The media viewer through the App: the transport's gestures applied by the Library's item
// actions, the viewer ticked by the frame while its file is the Library's focused file, and the
// viewer's two settings kept.
#include "app/library/library_desk.h"
#include "app/library/media_library.h"
#include "fakes.h"
#include "headless.h"
#include "media_viewer/viewer_sound.h"
#include "ndi/audio_output.h"
#include "support/media_fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <thread>

using namespace app_test;

namespace {

namespace fs = std::filesystem;
namespace va = media_viewer::viewer_action;

struct NoOutputs : ndi::AudioHost {
    std::shared_ptr<ndi::OutputDevice> default_output() override { return nullptr; }
    std::expected<std::vector<std::shared_ptr<ndi::OutputDevice>>, std::string> devices() override {
        return std::vector<std::shared_ptr<ndi::OutputDevice>>{};
    }
};

TEST(ViewerPreview, TheTransportsGesturesPlayPauseAndKeepTheSettings) {
    ndi::install_audio_host_for_tests(std::make_shared<NoOutputs>());
    test_support::TempDir media;
    const auto clip = media / "clip.mp4";
    library_test::make_clip(clip, 160, 90, 3);
    Headless ui;
    Rig rig;
    auto& app = *rig.app;
    using library_table::action::Viewer;
    const media_viewer::MediaOpen open{clip.string(), 3.0, 10.0, 160, 90, true, true};

    (void)app.library_desk().focus_library_file(clip);
    app.library_desk().library_item_actions(Viewer{va::Play{open}});
    ASSERT_NE(app.library_desk().media_viewer(), nullptr);
    EXPECT_TRUE(app.library_desk().media_viewer()->playing());
    EXPECT_TRUE(ui.frames_until(app, [&] { return app.library_desk().media_viewer() && app.library_desk().media_viewer()->position() > 0.5; },
                                std::chrono::seconds(10)));
    ASSERT_TRUE(app.library_desk().viewer_view());
    EXPECT_NE(app.library_desk().viewer_view()->texture, nullptr) << "the frame put a picture on the viewer's texture";
    EXPECT_EQ(app.library_desk().viewer_view()->sound_note, "No sound output on this machine");

    app.library_desk().library_item_actions(Viewer{va::Pause{}});
    EXPECT_FALSE(app.library_desk().media_viewer()->playing());
    const double kept = app.library_desk().media_viewer()->position();
    EXPECT_GT(kept, 0.5);

    // The volume follows a drag at once and is saved when the drag ends.
    app.library_desk().library_item_actions(Viewer{va::SetVolume{-6.0f, false}});
    EXPECT_NEAR(media_viewer::viewer_gain().load(), 0.501f, 0.001f);
    EXPECT_EQ(settings::SettingsFile(rig.folder.path() / "settings.json", rig.keyring).load().viewer_volume_db, 0.0f);
    app.library_desk().library_item_actions(Viewer{va::SetVolume{-6.0f, true}});
    EXPECT_EQ(settings::SettingsFile(rig.folder.path() / "settings.json", rig.keyring).load().viewer_volume_db, -6.0f);

    // An output that isn't there: saved at once; the next play says so and plays the pictures.
    app.library_desk().library_item_actions(Viewer{va::SetOutput{"Gone speakers"}});
    EXPECT_EQ(settings::SettingsFile(rig.folder.path() / "settings.json", rig.keyring).load().viewer_output_name,
              "Gone speakers");
    app.library_desk().library_item_actions(Viewer{va::Play{open}});
    EXPECT_EQ(app.library_desk().viewer_view()->sound_note, "Gone speakers is not connected");
    EXPECT_GE(app.library_desk().media_viewer()->position(), kept - 0.01) << "playing again goes on from the pause";

    // Another file in focus: the viewer goes, and its ffmpeg with it.
    (void)app.library_desk().focus_library_file(media / "other.mp4");
    ui.frame(app);
    EXPECT_EQ(app.library_desk().media_viewer(), nullptr);
    media_viewer::viewer_gain().store(1.0f);
    ndi::install_audio_host_for_tests(nullptr);
}

}  // namespace

// The monitor windows' progress line of a row: only a video or a sound file OBS reports both
// times of, "m:ss" below an hour and "h:mm:ss" from there.
#include "app/show/edited_copies.h"
#include "app/monitors/row_media_progress.h"
#include "show_model/fixture.h"

#include <gtest/gtest.h>

namespace {

using show::SourceType;

class RowMediaProgress : public show_model_test::ShowFixture {};

TEST_F(RowMediaProgress, OnlyPlayingKindsWithBothTimesGetALine) {
    const auto video = add(0, "Intro", SourceType::Video, "/m/intro.mp4");
    std::map<std::string, app::MediaPlayStatus> status;
    status[video.input_name] = {3599900, 3600000, 1};
    put_in_preview(0, video.id);
    EXPECT_EQ(app::row_media_progress(model.preview(), model, status, 0), "Intro  59:59 / 1:00:00");
    EXPECT_EQ(app::row_media_progress(model.program(), model, status, 0), std::nullopt) << "not on Program";
    status[video.input_name].duration_ms.reset();
    EXPECT_EQ(app::row_media_progress(model.preview(), model, status, 0), std::nullopt) << "no length yet";

    auto song = add(1, "Song", SourceType::Audio, "/m/song.mp3");
    status[song.input_name] = {61000, 200000, 1};
    put_in_preview(1, song.id);
    EXPECT_EQ(app::row_media_progress(model.preview(), model, status, 1), "Song  1:01 / 3:20");
    app::edit_shot_copy(model, 1, 0, [](app::Shot& edited) { edited.audio_capture_mode = show::AudioCaptureMode::MicInput; });
    EXPECT_EQ(app::row_media_progress(model.preview(), model, status, 1), std::nullopt) << "a live microphone";
    EXPECT_EQ(app::row_media_progress(model.preview(), model, status, 9), std::nullopt);
}

}  // namespace

// The file view's viewer transport: what its controls send for a video or a sound, drawn from a
// viewer snapshot that is for this file only.
#include "app/library/file_view.h"
#include "app/desk_hooks/media_host.h"
#include "picture_panels/panel_frames.h"

#include <gtest/gtest.h>

namespace {

using picture_panels_test::PanelFrames;
namespace va = media_viewer::viewer_action;

// Answers the panel's questions with values the test sets. The panel reads view and volume from
// here and puts what it wants done into the events, so no player runs and a test moves playback on
// by assigning a new view.
struct Host : app::MediaHost {
    std::optional<media_viewer::ViewerView> view;
    std::vector<bool> output_asks;  // the refresh flag of each ask
    float volume = 0;
    std::optional<app::CachedTexture> cached_image_texture(const std::filesystem::path&, std::uint32_t) override {
        return std::nullopt;
    }
    std::optional<app::CachedTexture> video_poster(const std::filesystem::path&) override {
        // The handle is a made-up non-null number, good only for being present; nothing may
        // dereference it. The same goes for the texture in the playing view further down.
        return app::CachedTexture{reinterpret_cast<void*>(9), 120, 68};
    }
    std::optional<std::pair<std::uint32_t, std::uint32_t>> canvas_size() const override { return std::nullopt; }
    std::string display_path(const std::filesystem::path& path) const override { return path.string(); }
    std::optional<media_viewer::ViewerView> viewer_view() const override { return view; }
    std::pair<std::vector<std::string>, std::optional<std::string>> output_names(bool refresh) override {
        output_asks.push_back(refresh);
        return {{"Desk speakers"}, std::nullopt};
    }
    float viewer_volume_db() const override { return volume; }
};

// Keeps the viewer's actions in the order they were sent and drops other library events, so counts
// and indices in the tests speak of the transport alone.
std::vector<media_viewer::ViewerAction> viewer_events(const app::ui::LibraryEvents& events) {
    std::vector<media_viewer::ViewerAction> out;
    for (const auto& event : events)
        if (const auto* viewer = std::get_if<library_table::action::Viewer>(&event)) out.push_back(viewer->act);
    return out;
}

TEST(FileViewTransport, PlayPauseSeekAndVolumeOfAVideo) {
    Host host;
    library_table::LibraryTab tab;
    library_table::LibraryItem item;
    item.path = "/media/show/intro.mp4";
    item.file_name = "intro.mp4";
    item.kind = media::MediaKind::Video;
    // 75 seconds is what the clock shows as 1:15 and what Play passes on as the duration.
    item.length = 75;
    item.frame_rate = 25;
    item.width = 1920;
    item.height = 1080;
    item.measured = true;
    item.audio = library::AudioInfo{};
    tab.items.push_back(item);
    tab.focused = item.path;
    app::ui::LibraryEvents events;
    std::optional<std::filesystem::path> removal;
    // The lambda holds references, so each frame draws the current host.view and adds to the same
    // events.
    PanelFrames frames([&] { app::ui::file_view(tab, app::ui::FileFor{"Opener"}, 120, removal, events, &host); });

    // The host has no view yet, so "▶" has to send everything needed to open the file: path,
    // length, and whether it has picture and sound.
    frames.frame({"▶"});
    auto sent = viewer_events(events);
    ASSERT_EQ(sent.size(), 1u);
    const auto* play = std::get_if<va::Play>(&sent[0]);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->open.path, "/media/show/intro.mp4");
    EXPECT_EQ(play->open.duration, 75.0);
    EXPECT_TRUE(play->open.has_video);
    EXPECT_TRUE(play->open.has_audio);
    EXPECT_TRUE(frames.drawn.has("0:00 / 1:15"));
    EXPECT_TRUE(frames.drawn.has("viewer_output")) << "a file with sound offers the outputs";

    // A view of another file is not this file's: still "▶".
    events.clear();
    host.view = media_viewer::ViewerView{nullptr, 0, 0, "/media/show/other.mp4", std::nullopt, std::nullopt, 30, true};
    frames.frame();
    // The other file's view is 30 seconds in, so a clock that ignored the path would read 0:30
    // here.
    EXPECT_TRUE(frames.drawn.has("▶"));
    EXPECT_TRUE(frames.drawn.has("0:00 / 1:15"));

    // Its own view, playing with a picture and no sound output: "⏸", the picture, the note.
    host.view = media_viewer::ViewerView{reinterpret_cast<void*>(5), 640, 360, "/media/show/intro.mp4",
                                         "No sound output on this machine", std::nullopt, 62.4, true};
    // The events were last cleared before the previous frame, so the three actions counted below
    // also prove that the frame with the other file's view sent none.
    frames.frame({"⏸"}, {{"Seek", 10.0f}, {"Volume", -6.0f}});
    EXPECT_NE(frames.item("file").value.find("showing 640x360"), std::string::npos);
    // 62.4 seconds reads as 1:02. The size checked above, 640x360, is that of the view's picture,
    // not the file's 1920x1080.
    EXPECT_TRUE(frames.drawn.has("1:02 / 1:15"));
    EXPECT_EQ(frames.item("viewer_output").value, "⚠ System default");
    // The host's note is used as the first sentence of the hover, followed by the advice.
    EXPECT_EQ(frames.item("viewer_output").hover, "No sound output on this machine. Pick another output to hear it.");
    sent = viewer_events(events);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<va::Pause>(sent[0]));
    ASSERT_TRUE(std::holds_alternative<va::Seek>(sent[1]));
    EXPECT_EQ(std::get<va::Seek>(sent[1]).to, 10.0);
    ASSERT_TRUE(std::holds_alternative<va::SetVolume>(sent[2]));
    EXPECT_EQ(std::get<va::SetVolume>(sent[2]).db, -6.0f);
    EXPECT_TRUE(std::get<va::SetVolume>(sent[2]).save);

    // An error: the warning with ffmpeg's words.
    host.view->error = "Invalid data found when processing input";
    frames.frame();
    // The label stays fixed and the cause goes into the hover. The view still has this file's
    // path, which is why its error counts here.
    EXPECT_NE(frames.item("⚠ Can't play this file").hover.find("Invalid data found"), std::string::npos);
}

TEST(FileViewTransport, NoSliderWithoutALengthAndNoOutputsForASilentVideo) {
    Host host;
    // Has no bearing on the checks of the silent video; it is there for the muted sign at the end.
    host.volume = -60;
    library_table::LibraryTab tab;
    library_table::LibraryItem item;
    item.path = "/media/show/silent.mp4";
    item.file_name = "silent.mp4";
    item.kind = media::MediaKind::Video;
    item.measured = true;  // measured, no sound, no length
    tab.items.push_back(item);
    tab.focused = item.path;
    app::ui::LibraryEvents events;
    std::optional<std::filesystem::path> removal;
    PanelFrames frames([&] { app::ui::file_view(tab, app::ui::FileFor{"Opener"}, 120, removal, events, &host); });
    frames.frame();
    // The dash stands where the length would be. Without a length the seek slider has no end to
    // its range, so it is left out.
    EXPECT_TRUE(frames.drawn.has("0:00 / —"));
    EXPECT_FALSE(frames.drawn.has("Seek"));
    EXPECT_FALSE(frames.drawn.has("viewer_output"));

    // A sound file: the outputs, and the muted sign at −60 dB.
    tab.items.front().kind = media::MediaKind::Audio;
    frames.frame();
    // Only the kind was changed and item.audio is still empty, so a sound file gets the outputs by
    // its kind, without any audio details.
    EXPECT_TRUE(frames.drawn.has("viewer_output"));
    EXPECT_TRUE(frames.drawn.has("🔇"));
}

}  // namespace

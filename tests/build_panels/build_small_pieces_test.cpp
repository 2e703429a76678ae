// Small pieces around Build: the guest "Fix…" menu and the live-frame picture files handed to
// OBS.
#include "app/guests/guest_fix_menu.h"
#include "app/show/live_frame_files.h"
#include "picture_panels/panel_frames.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

using picture_panels_test::PanelFrames;
namespace fs = std::filesystem;

// The menu is redrawn on each frame and its answer replaces the last one, so a choice lasts for a
// single frame. The lambda holds the room and the answer by reference, which lets the test change
// one and read the other between frames.
TEST(GuestFixMenu, OffersEachRoomGuestThenDeleteAndIgnoreAndRecordsOneChoice) {
    std::vector<app::ui::RoomGuest> room{{"ana-link", "Ana"}, {"ben-link", "Ben"}};
    app::ui::GuestFixAsk ask;
    PanelFrames frames([&] { ask = app::ui::guest_fix_menu(room); });
    frames.frame();
    EXPECT_EQ(frames.rows(), (std::vector<std::string>{"Show Ana", "Show Ben", "🗑 Delete this shot", "Ignore"}));
    EXPECT_EQ(frames.item("Ignore").hover, "Stop warning about it this session");
    EXPECT_FALSE(ask.any());
    frames.frame({"Show Ben"});
    // The answer carries the guest's link id, not the name shown on the row.
    EXPECT_EQ(ask.relink, "ben-link");
    EXPECT_FALSE(ask.remove || ask.ignore);
    frames.frame({"🗑 Delete this shot"});
    EXPECT_TRUE(ask.remove);
    EXPECT_FALSE(ask.relink || ask.ignore);

    // An empty room puts an explaining row in place of the guests, while deleting and ignoring
    // stay available.
    room.clear();
    frames.frame({"Ignore"});
    EXPECT_EQ(frames.rows(),
              (std::vector<std::string>{"No guest in the room to re-link to", "🗑 Delete this shot", "Ignore"}));
    EXPECT_TRUE(ask.ignore);
}

TEST(LiveFrameFiles, NamesKeepLettersAndDigitsAndNeverShareAFile) {
    struct Case {
        const char* name;
        // Each character other than a letter or digit becomes one underscore. The middle dot takes
        // two bytes in UTF-8 but gives one, so " · " turns into three.
        const char* safe;
    } cases[] = {{"Cam1", "Cam1"}, {"a b", "a_b"}, {"a_b", "a_b"}, {"Host · Guest", "Host___Guest"}, {"", ""}};
    std::set<std::string> files;
    for (const auto& c : cases) {
        const auto file = app::live_frame_file_name(c.name);
        const std::string prefix = std::string("live-frame-") + c.safe + "-";
        EXPECT_TRUE(file.starts_with(prefix)) << file;
        // Eight characters made from the name, then ".png". "Cam1" gives 16 + 8 + 4 = 28. Those
        // eight keep "a b" and "a_b" apart, since their readable parts are equal.
        EXPECT_EQ(file.size(), prefix.size() + 8 + 4) << file;
        EXPECT_TRUE(file.ends_with(".png")) << file;
        EXPECT_EQ(app::live_frame_file_name(c.name), file) << "the same name, the same file";
        files.insert(file);
    }
    EXPECT_EQ(files.size(), std::size(cases)) << "\"a b\" and \"a_b\" have files of their own";
}

TEST(LiveFrameFiles, AHeldStillIsWrittenWholeAndNothingElseGivesAPath) {
    test_support::TempDir dir;
    app::InputStills stills;
    // Two pixels by one at four bytes each make the 8 bytes.
    stills.set("Cam 1", obs::StillPicture{2, 1, std::vector<std::uint8_t>(8, 200)});
    // The test does not create this folder, so the write has to.
    const auto folder = dir / "image_composites";
    const auto written = app::write_live_frame(stills, "Cam 1", folder);
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, folder / app::live_frame_file_name("Cam 1"));
    EXPECT_TRUE(test_support::read_file(*written).starts_with("\x89PNG"));
    std::size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(folder)) (void)entry, ++entries;
    EXPECT_EQ(entries, 1u) << "no temporary file is left beside it";

    EXPECT_FALSE(app::write_live_frame(stills, "Cam 2", folder)) << "no still held";
    // A plain file stands where the folder should be, so nothing can be created under it. The
    // still for "Cam 1" is held, which leaves the path as the only cause of failure.
    test_support::write_file(dir / "a_file", "x");
    EXPECT_FALSE(app::write_live_frame(stills, "Cam 1", dir / "a_file")) << "the write fails";
}

}  // namespace

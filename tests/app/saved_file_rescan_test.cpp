// A recording or replay OBS saved lists the show's media folder again only when the file lies
// inside that folder by path components, never by a text prefix.
#include "app/library/saved_file_rescan.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using test_support::TempDir;

// None of the files in the table are created, and "not yet made" has no folder either, so the
// answer has to come from the path even where its last parts don't exist.
TEST(SavedFileRescan, InsideIsJudgedByComponentsOfCanonicalPaths) {
    TempDir media;
    const auto show = media / "Show 1";
    std::filesystem::create_directories(show / "replays");
    // "Show 10" begins with the text "Show 1", so a bare string prefix test would wrongly take its
    // rec.mkv as inside.
    std::filesystem::create_directories(media / "Show 10");
    // A path through this link doesn't begin with the show folder's text, yet resolves into it, so
    // it must count as inside.
    std::filesystem::create_directory_symlink(show, media / "link to Show 1");
    struct Case {
        std::filesystem::path file;
        bool inside;
    };
    // The folder itself and an empty path both count as outside.
    const Case cases[] = {
        {show / "rec.mkv", true},
        {show / "replays" / "replay.mkv", true},
        {show / "not yet made" / "rec.mkv", true},
        {media / "Show 1" / ".." / "Show 1" / "rec.mkv", true},
        {media / "link to Show 1" / "rec.mkv", true},
        {media / "Show 10" / "rec.mkv", false},
        {media / "Show 1.mkv", false},
        {media / "rec.mkv", false},
        {show / ".." / "Show 10" / "rec.mkv", false},
        {show, false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(app::file_inside_folder(c.file, show), c.inside) << c.file;
}

TEST(SavedFileRescan, OnlyASavedRecordingOrReplayInsideTheShowFolderRescans) {
    TempDir media;
    const auto show = media / "Show 1";
    // The show folder isn't created here.
    const auto inside = (show / "rec.mkv").string();
    EXPECT_TRUE(app::saved_file_rescans(obs::ui_event::RecordingStopped{inside}, show));
    EXPECT_TRUE(app::saved_file_rescans(obs::ui_event::ReplaySaved{inside}, show));
    EXPECT_FALSE(app::saved_file_rescans(obs::ui_event::RecordingStopped{(media / "Show 10" / "rec.mkv").string()}, show));
    // Same path as the passing cases, so only the absent folder can turn the answer.
    EXPECT_FALSE(app::saved_file_rescans(obs::ui_event::RecordingStopped{inside}, std::nullopt)) << "no media folder";
    EXPECT_FALSE(app::saved_file_rescans(obs::ui_event::RecordingSaved{inside}, show)) << "not a saved-file report";
}

}  // namespace

// Which ffmpeg and ffprobe a job starts.
#include "library/ffmpeg_tools.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

// Settles which program a job starts. An override that has a folder serves both tools from that
// folder; without an override, a downloaded copy comes before the bare name, which is left to the
// search path.
TEST(FfmpegPath, OverridesWinAndNameTheFolder) {
    struct Case {
        std::optional<std::string> override_path;
        const char* tool;
        const char* expected;
    };
    const Case cases[] = {
        {" /opt/tools/ffmpeg ", "ffprobe", "/opt/tools/ffprobe"},
        {"/opt/tools/ffmpeg", "ffmpeg", "/opt/tools/ffmpeg"},
        {"myffmpeg", "ffprobe", "myffmpeg"},  // no folder part: as given, for either tool
        {"   ", "ffprobe", "ffprobe"},        // blank: no override
        {std::nullopt, "ffmpeg", "ffmpeg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(library::ffmpeg_path(c.tool, c.override_path), c.expected) << c.override_path.value_or("(none)");
}

TEST(FfmpegPath, DownloadedCopyBeforeTheSearchPath) {
    const auto folder = library::ffmpeg_download_dir();
    std::filesystem::create_directories(folder);
    test_support::write_file(folder / "ffprobe", "");
    EXPECT_EQ(library::ffmpeg_path("ffprobe", std::nullopt), (folder / "ffprobe").string());
    // Each tool is looked up by itself, so a folder holding only ffprobe doesn't change the answer
    // for ffmpeg.
    EXPECT_EQ(library::ffmpeg_path("ffmpeg", std::nullopt), "ffmpeg");
    // Left behind, this file would change what later tests get for ffprobe.
    std::filesystem::remove(folder / "ffprobe");
}

TEST(ToolsAvailable, DebiansToolsOnTheSearchPath) {
    EXPECT_TRUE(library::tools_available(std::nullopt));
    EXPECT_FALSE(library::tools_available("/nonexistent/ffmpeg"));
    test_support::ScopedEnv no_path("PATH", std::nullopt);
    EXPECT_FALSE(library::find_on_path("ffmpeg"));
    // A name with a folder is checked directly and needs no PATH.
    EXPECT_TRUE(library::find_on_path("/usr/bin/ffmpeg"));
}

}  // namespace

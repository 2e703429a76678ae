// korvane-dev's stream health commands: a replayed stream whose GPU falls behind is judged,
// recorded in the history file (an unreadable one kept aside first) and shown by "health show".
#include "support/build_paths.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <fstream>

using namespace test_support;

// Replays recorded statistics through the real program, then lets a second command read what the
// first one stored. Both commands get the same folder through the environment, and that folder is
// all that connects them, so the replay has to come first. The folder starts with a history file
// that isn't JSON, which the replay must move aside before it can record anything.
TEST(HealthCommands, AReplayedStreamIsJudgedRecordedAndShown) {
    TempDir folder;
    { std::ofstream(folder / "stream-health.json") << "{ not json"; }
    const std::map<std::string, std::optional<std::string>> env{{"KORVANE_STREAM_HEALTH_DIR", folder.path().string()}};
    const auto fixtures = std::filesystem::path(test_data_dir()) / "stream_health" / "fixtures";
    auto replay = run_program({built_program("korvane-dev"), "health-replay", (fixtures / "stats-6pct-render.jsonl").string(),
                               "--setup", (fixtures / "setup-1080p30.json").string()},
                              env);
    ASSERT_EQ(replay.exit_code, 0) << replay.err;
    EXPECT_NE(replay.out.find("Your GPU is behind — 6.0% of frames lost rendering. This affects the preview"),
              std::string::npos)
        << replay.out;
    EXPECT_NE(replay.out.find("Stream health recorded for next time (" + (folder / "stream-health.json").string() + ")."),
              std::string::npos)
        << replay.out;
    EXPECT_NE(replay.out.find("Advice: Send 720p instead of 1080p"), std::string::npos) << replay.out;
    // Each comparison adds 0 or 1. The suffix after the last dash isn't fixed, so only the start
    // of the name is matched.
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        kept += entry.path().filename().string().starts_with("stream-health.json.unreadable-");
    // Exactly one copy: the unreadable file was kept, and kept once.
    EXPECT_EQ(kept, 1);

    auto shown = run_program({built_program("korvane-dev"), "health", "show"}, env);
    ASSERT_EQ(shown.exit_code, 0) << shown.err;
    // The count is 1, so the history was begun afresh and holds only the replayed stream.
    EXPECT_NE(shown.out.find("stream-health.json: 1 stream\n"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("1920x1080 at 30.00 fps · 6000 kbps"), std::string::npos) << shown.out;

    // A host name is refused even with a valid port, so this case needs no name lookup and no
    // network.
    auto bad = run_program({built_program("korvane-dev"), "reach", "--targets", "example.org:443"}, env);
    EXPECT_EQ(bad.exit_code, 1);
    EXPECT_NE(bad.err.find("is not an IPv4 address with a port"), std::string::npos) << bad.err;
}

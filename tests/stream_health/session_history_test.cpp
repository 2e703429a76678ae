// The stream health file: its exact form, the strict read, the last 20 kept, setting aside and
// counting again with their roll-back, the folder it lives in, and an unreadable file kept aside.
#include "stream_health/session_history.h"

#include "platform/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using stream_health::Bottleneck;
using stream_health::DipRecord;
using stream_health::SessionHistory;
using stream_health::SessionRecord;

namespace {

// Each test works in its own folder, named from the process id and the test name, so tests running
// at the same time don't share a health file. The setting points at "sub" inside that folder,
// which SetUp doesn't create: a test that saves also exercises the making of the folder.
class HealthDir : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("korvane-health-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id and test name may have left; an old
        // file there would be loaded as history.
        fs::remove_all(dir_);
        ::setenv("KORVANE_STREAM_HEALTH_DIR", (dir_ / "sub").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("KORVANE_STREAM_HEALTH_DIR");
        fs::remove_all(dir_);
    }
    // Spelled out here instead of asking history_path(), so a change of the file's name or place
    // fails the tests.
    fs::path file() const { return dir_ / "sub" / "stream-health.json"; }
    fs::path dir_;
};

// A record without dips whose optional figures stay unset. `ended` also serves as its identity:
// set_aside finds streams by it.
SessionRecord stream(std::int64_t ended) {
    SessionRecord r;
    r.ended = ended;
    r.worst_render_pct = 0.5;
    r.width = 1920;
    r.height = 1080;
    r.fps = 30;
    return r;
}

}  // namespace

TEST_F(HealthDir, TheFirstRecordMakesTheFolderAndTheFileInItsExactForm) {
    SessionHistory history = SessionHistory::load();
    EXPECT_TRUE(history.sessions.empty());
    auto r = stream(1700000000);
    // In order: lowest figure 62.5, 4 seconds long, 3 frames lost, starting 120 seconds into the
    // stream.
    r.dips.push_back({Bottleneck::Render, 62.5, 4, 3, 120});
    auto written = history.record(r);
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(*written, file());
    // The whole text is compared, so key order, indentation and the missing final newline all
    // count. Unset optionals are written as null, a whole-valued double keeps its decimal (30
    // becomes 30.0), and a set_aside of false isn't written.
    EXPECT_EQ(*files::read(file()), R"({
  "sessions": [
    {
      "ended": 1700000000,
      "worst_render_pct": 0.5,
      "worst_encode_pct": 0.0,
      "worst_congestion": 0.0,
      "net_lost_pct": null,
      "peak_cpu": 0.0,
      "video_kbps": null,
      "width": 1920,
      "height": 1080,
      "fps": 30.0,
      "baseline": null,
      "sustained_cpu": null,
      "dips": [
        {
          "part": "Render",
          "low": 62.5,
          "secs": 4.0,
          "frames_lost": 3,
          "at_secs": 120.0
        }
      ]
    }
  ]
})");
    // Reading back must give an equal history, so the nulls return as unset optionals and not as
    // zeros.
    EXPECT_EQ(SessionHistory::load(), history);
}

TEST_F(HealthDir, StrictReadsMakeTheWholeFileUnreadable) {
    const auto one = [](std::string body) { return R"({"sessions":[{)" + body + "}]}"; };
    // Leaves out fps on purpose: each case appends its own ending, and `base` alone is the case of
    // the missing field.
    const std::string base = R"("ended":5,"worst_render_pct":0,"worst_encode_pct":0,"worst_congestion":0,)"
                             R"("peak_cpu":0,"width":1,"height":1)";
    struct Case {
        std::string text;
        bool readable;
    } cases[] = {
        {one(base + R"(,"fps":30)"), true},                      // no dips, no set_aside, no optionals
        {one(base), false},                                      // fps missing
        {one(base + R"(,"fps":30,"fps":30)"), false},            // a key twice
        {one(base + R"(,"fps":"30")"), false},                   // wrong type
        {one(base + R"(,"fps":30,"extra":1)"), true},            // unknown keys ignored
        {one(base + R"(,"fps":30,"dips":[{"part":"render","low":1,"secs":2,"frames_lost":0,"at_secs":0}])"), false},
        {one(base + R"(,"fps":30,"dips":[{"part":"Upload","low":1,"secs":2,"frames_lost":0,"at_secs":0}])"), true},
    };
    for (const auto& c : cases) {
        auto read = stream_health::history_from_text(c.text);
        EXPECT_EQ(read.has_value(), c.readable) << c.text;
    }
    // Readable isn't enough: the absent set_aside and dips must come back as false and an empty
    // list.
    auto ok = stream_health::history_from_text(cases[0].text);
    ASSERT_TRUE(ok);
    EXPECT_FALSE(ok->sessions[0].set_aside);
    EXPECT_TRUE(ok->sessions[0].dips.empty());
}

TEST_F(HealthDir, AnUnreadableFileIsKeptAsideAndANewOneWritten) {
    fs::create_directories(file().parent_path());
    ASSERT_TRUE(files::write_private(file(), "{ not json"));
    std::optional<fs::path> aside;
    // The load moves on with an empty history and reports through `aside` where the bad file went.
    SessionHistory history = SessionHistory::load(&aside);
    EXPECT_TRUE(history.sessions.empty());
    ASSERT_TRUE(aside);
    EXPECT_EQ(*files::read(*aside), "{ not json");
    EXPECT_TRUE(aside->filename().string().starts_with("stream-health.json.unreadable-"));
    ASSERT_TRUE(history.record(stream(1)));
    EXPECT_EQ(SessionHistory::load().sessions.size(), 1u);
    // The new record went to the usual name; the copy set aside still has its original bytes.
    EXPECT_EQ(*files::read(*aside), "{ not json");
}

TEST_F(HealthDir, TheTwentyFirstDropsTheOldestAndSetAsideMarksEveryMatch) {
    SessionHistory history;
    // The records end at 1 to 21. Saving the 21st pushes out the one ending at 1, in memory as
    // well as on disk, so the front is now 2.
    for (int i = 1; i <= 21; ++i) ASSERT_TRUE(history.record(stream(i)));
    EXPECT_EQ(SessionHistory::load().sessions.size(), 20u);
    EXPECT_EQ(history.sessions.front().ended, 2);

    // Makes a duplicate: positions 3 and 4 ended at 5 and 6, and now both say 6. One call with 6
    // must mark the two of them.
    history.sessions[3].ended = history.sessions[4].ended;
    ASSERT_TRUE(history.set_aside(history.sessions[4].ended));
    EXPECT_TRUE(history.sessions[3].set_aside);
    EXPECT_TRUE(history.sessions[4].set_aside);
    EXPECT_NE(files::read(file())->find("\"set_aside\": true"), std::string::npos);
    EXPECT_EQ(history.set_aside(999).error(), "that stream is no longer on file");

    // The count is of streams whose mark was cleared, not of streams kept: 2 of the 20 here, then
    // 0 when nothing is marked any more.
    auto counted = history.count_all_again();
    ASSERT_TRUE(counted);
    EXPECT_EQ(*counted, 2u);
    EXPECT_EQ(*history.count_all_again(), 0u);
    // Clearing removes the key from the file altogether, as false is never written out.
    EXPECT_EQ(files::read(file())->find("set_aside"), std::string::npos);
}

TEST_F(HealthDir, AFailedSaveRollsBackSetAsideButKeepsANewRecord) {
    SessionHistory history;
    ASSERT_TRUE(history.record(stream(7)));
    // The folder becomes a file: nothing can be written under it.
    fs::remove_all(dir_ / "sub");
    // With a plain file where the folder should be, creating the folder fails even for a user whom
    // permissions wouldn't stop.
    ASSERT_TRUE(files::write_private(dir_ / "sub", "x"));
    auto failed = history.set_aside(7);
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().starts_with("couldn't create ")) << failed.error();
    // The mark was undone in memory, so what the caller shows still agrees with what was last
    // saved.
    EXPECT_FALSE(history.sessions[0].set_aside);
    EXPECT_FALSE(history.record(stream(8)));
    // A new record is treated differently: record() reports the failure but keeps the stream
    // ending at 8 beside the one ending at 7, since dropping it would lose the figures of a stream
    // that did take place.
    EXPECT_EQ(history.sessions.size(), 2u);
}

TEST_F(HealthDir, ABlankFolderSettingFallsBackToTheDataFolder) {
    ::setenv("KORVANE_STREAM_HEALTH_DIR", "   ", 1);
    // Asks for the path without loading or saving, because this one lies outside the test's own
    // folder.
    auto path = stream_health::history_path();
    ASSERT_TRUE(path);
    EXPECT_EQ(path->filename(), "stream-health.json");
    EXPECT_EQ(path->parent_path().filename(), "korvane");
}

TEST(SessionRecordProperties, TroubleCpuFigureAndSeverity) {
    SessionRecord r;
    r.worst_render_pct = std::nan("");
    r.worst_encode_pct = 1.0;
    // The encode figure of 1.0 decides this. The NaN doesn't count as falling behind: with encode
    // at 0.5 and render still NaN, the next check finds no trouble.
    EXPECT_TRUE(r.fell_behind());
    r.worst_encode_pct = 0.5;
    EXPECT_FALSE(r.troubled());
    r.worst_congestion = 0.3f;  // no drop figure, no dips: congestion decides
    EXPECT_TRUE(r.upload_trouble());
    r.dips.push_back({Bottleneck::Upload, 50, 2, 0, 0});  // dips without lost frames: no trouble
    EXPECT_FALSE(r.upload_trouble());
    // A known drop figure outranks the dips: the same dip without lost frames is still there, yet
    // 2.0 makes it upload trouble.
    r.net_lost_pct = 2.0;
    EXPECT_TRUE(r.upload_trouble());
    r.worst_congestion = 0.6f;
    r.worst_render_pct = 0;  // a NaN would top everything in the total order
    EXPECT_NEAR(r.severity(), 2.0, 1e-6);  // the larger of the drop and congestion / 0.3
    EXPECT_FALSE(r.cpu_figure());
    // With no sustained figure, the baseline's first value, 40, is used; once sustained_cpu is
    // set, it takes precedence.
    r.baseline = stream_health::MachineBaseline{40, 50, 300};
    EXPECT_EQ(r.cpu_figure(), 40.0f);
    r.sustained_cpu = 55;
    EXPECT_EQ(r.cpu_figure(), 55.0f);
}

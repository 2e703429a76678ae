// korvane-dev's "scenario" with time passing frame by frame: a lower third hides after its time
// and comes back when it leaves, a row of clips steps on when OBS says a clip ended, and separate
// files arm the cameras on Program while OBS records, each line printed with its time, and the
// portrait picture follows Preview and Program while it is wanted.
#include "dev_tool/dev_tool_fixture.h"

#include <gtest/gtest.h>

#include <regex>

using namespace test_support;

namespace {

class ShowUpkeepCommand : public DevToolFixture<> {
protected:
    ProgramRun scenario(const std::string& script) {
        const auto file = dir / "scenario.json";
        write_file(file, script);
        return run({"scenario", file.string()});
    }
};

TEST_F(ShowUpkeepCommand, ALowerThirdHidesAfterItsTimeAndComesBackWhenItLeaves) {
    const auto ran = scenario(R"({
      "times": true,
      "rows": [{"name": "Names", "shots": [{"name": "Ann", "kind": "LowerThird", "auto_hide_secs": 5}]}],
      "steps": [{"stage": [0, 0]}, {"take": true}, {"advance_ms": 6000}, {"clear_row": 0}, {"advance_ms": 100}]})");
    ASSERT_EQ(ran.exit_code, 0) << ran.err << ran.out;
    std::smatch found;
    static const std::regex hide(R"(obs: \[t=(\d+\.\d{3})\] set_lower_third_opacity .+ 0\n)");
    ASSERT_TRUE(std::regex_search(ran.out, found, hide)) << ran.out;
    EXPECT_NEAR(std::stod(found[1]), 5.0, 0.1);
    static const std::regex back(R"(set_lower_third_opacity .+ 1\n)");
    const auto after_clear = ran.out.substr(ran.out.find("step 4:"));
    EXPECT_TRUE(std::regex_search(after_clear, back)) << after_clear;
}

TEST_F(ShowUpkeepCommand, AClipThatEndsPutsTheNextClipOfAnAutoAdvanceRowOnAir) {
    const auto ran = scenario(R"({
      "rows": [{"name": "Clips", "auto_advance": true, "advance_on_air": true,
                "shots": [{"name": "First", "kind": "Video", "source": "/m/1.mp4"},
                          {"name": "Second", "kind": "Video", "source": "/m/2.mp4"}]}],
      "steps": [{"stage": [0, 0]}, {"take": true}, {"advance_ms": 400}, {"event": {"TakeDone": null}},
                {"event": {"MediaEnded": [0, 0]}}, {"advance_ms": 400}, {"event": {"TakeDone": [0]}}]})");
    ASSERT_EQ(ran.exit_code, 0) << ran.err << ran.out;
    const auto last = ran.out.substr(ran.out.rfind("step 7:"));
    EXPECT_TRUE(has(last, "program Second")) << last;
}

TEST_F(ShowUpkeepCommand, SeparateFilesArmTheProgramCamerasWithSafeUniqueNames) {
    const auto ran = scenario(R"({
      "separate_files": true,
      "rows": [{"name": "One", "shots": [{"name": "A", "kind": "Camera", "source": "/dev/video0"}]},
               {"name": "Two", "shots": [{"name": "A", "kind": "Camera", "source": "/dev/video1"}]},
               {"name": "Three", "shots": [{"name": "a/b:c", "kind": "Camera", "source": "/dev/video2"}]}],
      "steps": [{"stage": [0, 0]}, {"stage": [1, 0]}, {"stage": [2, 0]}, {"take": true},
                {"event": {"TakeDone": null}}, {"record": true}, {"advance_ms": 600},
                {"clear_row": 2}, {"advance_ms": 600}, {"record": false}, {"advance_ms": 600}]})");
    ASSERT_EQ(ran.exit_code, 0) << ran.err << ran.out;
    EXPECT_TRUE(has(ran.out, "arm_iso \"A\" track 2")) << ran.out;
    EXPECT_TRUE(has(ran.out, "arm_iso \"A 2\" track 3")) << ran.out;
    EXPECT_TRUE(has(ran.out, "arm_iso \"a-b-c\" track 4")) << ran.out;
    const auto while_recording = ran.out.substr(ran.out.find("step 9:"), ran.out.find("step 10:") - ran.out.find("step 9:"));
    EXPECT_FALSE(has(while_recording, "disarm_isos")) << "a camera leaving during the recording keeps its file";
    const auto after = ran.out.substr(ran.out.find("step 11:"));
    EXPECT_TRUE(has(after, "disarm_isos")) << after;
    EXPECT_FALSE(has(after, "a-b-c")) << after;
}

TEST_F(ShowUpkeepCommand, ThePortraitPictureSendsEachSidesPlanWhenItChangesAndGoesWhenItIsOff) {
    const auto ran = scenario(R"({
      "times": true,
      "rows": [{"name": "Camera", "shots": [{"name": "Wide", "kind": "Camera", "source": "/dev/video0"},
                                            {"name": "Close", "kind": "Camera", "source": "/dev/video1"}]}],
      "steps": [{"stage": [0, 0]}, {"take": true}, {"event": {"TakeDone": null}}, {"portrait": true},
                {"advance_ms": 1200}, {"stage": [0, 1]}, {"advance_ms": 600}, {"portrait": false}, {"frame": true}]})");
    ASSERT_EQ(ran.exit_code, 0) << ran.err << ran.out;
    auto between = [&](const char* from, const char* to) {
        const auto a = ran.out.find(from), b = ran.out.find(to);
        return ran.out.substr(a, b == std::string::npos ? std::string::npos : b - a);
    };
    auto count = [](const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    };
    // Switched on: Preview's side (empty) first, then Program's, where the wide camera fills the
    // frame's width (at most 1.25× its size: bands above and below).
    const auto on = between("step 4:", "step 6:");
    EXPECT_EQ(count(on, "sync_portrait_scenes"), 2u) << "an unchanged show sends no plan again\n" << on;
    std::smatch found;
    static const std::regex two(R"(sync_portrait_scenes "(Korvane [AB]) · Portrait" 0 items\n)"
                                R"(.*sync_portrait_scenes "Korvane [AB] · Portrait" 1 items\n.* at 0,285 1080x1350 shows )");
    ASSERT_TRUE(std::regex_search(on, found, two)) << on;
    const std::string preview_side = found[1];
    // A shot staged in Preview changes Preview's plan only, sent within the next 500 ms.
    const auto staged = between("step 7:", "step 8:");
    EXPECT_EQ(count(staged, "sync_portrait_scenes"), 1u) << staged;
    EXPECT_TRUE(has(staged, "sync_portrait_scenes \"" + preview_side + " · Portrait\" 1 items")) << staged;
    static const std::regex sent(R"(\[t=(\d+\.\d{3})\] sync_portrait_scenes)");
    ASSERT_TRUE(std::regex_search(staged, found, sent)) << staged;
    EXPECT_LE(std::stod(found[1]), 1.2 + 0.5 + 0.05);
    // Off while nothing streams: both portrait scenes go, once.
    const auto off = ran.out.substr(ran.out.find("step 8:"));
    EXPECT_EQ(count(off, "remove scenes \"Korvane A · Portrait\", \"Korvane B · Portrait\""), 1u) << off;
}


// A song with its own fade-out, taken off by a TAKE at t=0.8: it stays on air through the TAKE,
// fades over 4 s, is taken off air 4 + 3 × (300 + 400) ms later and gets its volume back 0.7 s
// after that.
TEST_F(ShowUpkeepCommand, ASongWithAFadeOutFadesThroughTheTakeAndComesBackToItsLevel) {
    const auto ran = scenario(R"({
      "times": true,
      "transition": {"name": "Fade", "duration_ms": 300},
      "rows": [{"name": "Music", "shots": [{"name": "Theme", "kind": "Audio", "source": "/m/theme.mp3", "volume": 0.8,
                                            "fade_out_secs": 4},
                                           {"name": "Quiet", "kind": "Image"}]}],
      "steps": [{"stage": [0, 0]}, {"take": true}, {"advance_ms": 400}, {"event": {"TakeDone": null}},
                {"advance_ms": 400}, {"stage": [0, 1]}, {"take": true}, {"advance_ms": 8000}]})");
    ASSERT_EQ(ran.exit_code, 0) << ran.err << ran.out;
    const auto take = ran.out.substr(ran.out.find("step 7:"));
    EXPECT_TRUE(has(take, "[fade] layer 0: kept on air through the TAKE, to fade over 4 s")) << take;
    const auto after = ran.out.substr(ran.out.find("step 8:"));
    std::smatch found;
    static const std::regex off(R"(\[t=(\d+\.\d{3})\] log: \[fade\] layer 0: faded, taken off air)");
    ASSERT_TRUE(std::regex_search(after, found, off)) << after;
    const double taken_off = std::stod(found[1]);
    EXPECT_NEAR(taken_off - 0.8, 6.1, 0.1);
    static const std::regex back(R"(\[t=(\d+\.\d{3})\] set_volume .+ 0\.800\n)");
    ASSERT_TRUE(std::regex_search(after, found, back)) << after;
    EXPECT_NEAR(std::stod(found[1]) - taken_off, 0.7, 0.1);
}

}  // namespace

// korvane-dev's scenarios in Show mode: their transport, zoom and saved-file steps run what the
// window's keys and OBS's reports run.
#include "dev_tool/dev_tool_fixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

using namespace test_support;

namespace {

// A camera row and a three-slide show (no loop); cue Intro on air with both, cue Talk in Preview.
const std::string two_cue_rows = R"(
  "rows": [{"name": "Camera", "shots": ["Wide", "Close"]},
           {"name": "Slides", "shots": [{"name": "Deck", "kind": "SlideShow", "slides": ["/s/a.png", "/s/b.png", "/s/c.png"],
                                         "slide_secs": 5, "loops": false}]}],
  "transition": {"name": "Fade", "duration_ms": 300},
  "rundowns": [{"name": "Rundown 1", "cues": [{"name": "Intro", "picks": [{"shot": [0, 0]}, {"shot": [1, 0]}]},
                                              {"name": "Talk", "picks": [{"shot": [0, 1]}]}]}])";

class ShowPanelsCommand : public DevToolFixture<> {
protected:
    ProgramRun run(const std::string& script, std::vector<std::string> args) {
        const auto file = dir / "show.json";
        write_file(file, script);
        for (auto& arg : args)
            if (arg == "FILE") arg = file.string();
        return DevToolFixture::run(args);
    }
};

TEST_F(ShowPanelsCommand, SlideKeysStepTheShowOnAirWithoutATakeAndZoomStaysOnItsSide) {
    const std::string script = "{" + two_cue_rows + R"(,
      "steps": [{"stage": [1, 0]}, {"take": true}, {"advance_ms": 400}, {"event": {"TakeDone": null}},
                {"transport": "next_slide"}, {"advance_ms": 20000}, {"transport": "resume"}, {"advance_ms": 6000},
                {"zoom": [0, 0, "B", 1.5, 0.5, 0.5]}, {"zoom": [0, 0, "B", 1.5004, 0.5, 0.5]},
                {"transport": "hold"}]})";
    const auto ran = run(script, {"scenario", "FILE"});
    const auto& out = ran.out;
    const auto step = [&](int n) { return out.find(fmt::format("step {}:", n)); };
    ASSERT_NE(step(11), std::string::npos) << out << ran.err;
    // Next puts slide 2 up at once; 20 s later it still waits for the keys; Auto hands it back and
    // slide 3 follows after its own 5 s.
    const auto next = out.substr(step(5), step(6) - step(5));
    EXPECT_TRUE(has(next, "Deck → /s/b.png")) << next;
    EXPECT_EQ(out.substr(step(6), step(8) - step(6)).find("Deck →"), std::string::npos) << out.substr(step(6));
    EXPECT_TRUE(has(out.substr(step(8), step(9) - step(8)), "Deck → /s/c.png")) << out.substr(step(8));
    EXPECT_EQ(out.find("TAKE", step(5)), std::string::npos) << "no TAKE after the slide keys";
    // The zoom goes to Korvane B only; the same zoom again (within 0.001) sends nothing.
    EXPECT_TRUE(has(out.substr(step(9), step(10) - step(9)), "Wide in Korvane B (zoom A 1, B 1.5)")) << out.substr(step(9));
    EXPECT_EQ(out.substr(step(10), step(11) - step(10)).find("look of"), std::string::npos);
    // No scrolling words: Hold is refused with its reason.
    EXPECT_EQ(ran.exit_code, 1);
    EXPECT_TRUE(has(ran.err, "⏸ Hold is disabled: No scrolling words on air or in Preview.")) << ran.err;
}

TEST_F(ShowPanelsCommand, ASavedRecordingRescansOnlyInsideTheOpenShowsMediaFolder) {
    const auto media = (dir / "M").string();
    const std::string script = fmt::format(R"({{"media_folder": "{0}", "show": "Show 1", "rows": [{{"name": "Camera", "shots": ["Wide"]}}],
      "steps": [{{"event": {{"RecordingStopped": "{0}/Show 10/rec.mkv"}}}},
                {{"event": {{"RecordingStopped": "{0}/Show 1/rec.mkv"}}}},
                {{"event": {{"ReplaySaved": "{0}/Show 1/replay.mkv"}}}}]}})",
                                           media);
    const auto ran = run(script, {"scenario", "FILE"});
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    const auto& out = ran.out;
    const auto first = out.substr(out.find("step 1:"), out.find("step 2:") - out.find("step 1:"));
    EXPECT_TRUE(has(first, "Recording saved: " + media + "/Show 10/rec.mkv")) << first;
    EXPECT_FALSE(has(first, "rescan")) << "\"Show 10\" is not inside \"Show 1\"";
    const auto second = out.substr(out.find("step 2:"), out.find("step 3:") - out.find("step 2:"));
    EXPECT_TRUE(has(second, "Recording saved: " + media + "/Show 1/rec.mkv")) << second;
    EXPECT_TRUE(has(second, "library rescan of " + media + "/Show 1")) << second;
    const auto third = out.substr(out.find("step 3:"));
    EXPECT_TRUE(has(third, "Replay saved: " + media + "/Show 1/replay.mkv")) << third;
    EXPECT_TRUE(has(third, "library rescan")) << third;
}

}  // namespace

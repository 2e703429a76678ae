// korvane-dev's "ui live-audio-sources" from the real program: a scenario stages sounds on both
// sides, presses reach the window's buttons and print what went to OBS.
#include "dev_tool/dev_tool_fixture.h"

#include <gtest/gtest.h>

using namespace test_support;

namespace {

// Host and Bed taken to Program, Guest and Trailer staged in Preview.
const std::string staged_sounds = R"({
  "rows": [{"name": "Host", "shots": [{"name": "Host mic", "kind": "Audio", "source": "/media/host.wav"}]},
           {"name": "Music", "shots": [{"name": "Bed", "kind": "Audio", "source": "/media/bed.wav"}]},
           {"name": "Guest", "shots": [{"name": "Guest mic", "kind": "Audio", "source": "/media/guest.wav"}]},
           {"name": "Clip", "shots": [{"name": "Trailer", "kind": "Video", "source": "/media/trailer.mp4"}]}],
  "steps": [{"stage": [0, 0]}, {"stage": [1, 0]}, {"take": true}, {"advance_ms": 1000},
            {"event": {"TakeDone": null}}, {"stage": [2, 0]}, {"stage": [3, 0]}]})";

// Drives the live audio window with presses and checks what the command prints. Each test passes
// its presses to one helper, which writes the staged scenario to a file and puts the command and
// the scenario path in front of them. The tests then read the exit code, the output and the error
// text. Button labels carry side, row and shot, so they have to agree with the names in the
// scenario.
class LiveAudioCommand : public DevToolFixture<> {
protected:
    ProgramRun run(std::vector<std::string> args) {
        const auto file = dir / "scenario.json";
        write_file(file, staged_sounds);
        args.insert(args.begin(), {"ui", "live-audio-sources", "--scenario", file.string()});
        // The base class is named because a plain run(args) would find this same method again and
        // never return.
        return DevToolFixture::run(args);
    }
};

TEST_F(LiveAudioCommand, SoloAndCuePrintWhatReachesObsAndTheDumpShowsTheLitToggle) {
    const auto ran = run({"--press", "🔇 Solo · Program · Music: Bed", "--press", "🎧 Cue · Preview · Guest: Guest mic",
                          "--dump"});
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    // Solo on Bed silences the other Program sound: Host mic goes to true and Bed itself stays at
    // false.
    EXPECT_TRUE(has(ran.out, "— Host mic true\n")) << ran.out;
    EXPECT_TRUE(has(ran.out, "— Bed false\n")) << ran.out;
    EXPECT_FALSE(has(ran.out, "— Guest mic true") || has(ran.out, "— Trailer true")) << "Preview is left alone";
    EXPECT_TRUE(has(ran.out, "— Guest mic OBS_MONITORING_TYPE_NONE\n")) << ran.out;
    EXPECT_TRUE(has(ran.out, "text\tProgram · Host: Host mic 🔇\tenabled")) << ran.out;
    // Both presses belong to one run, so the closing dump has to show both toggles lit.
    EXPECT_TRUE(has(ran.out, "button\t🔇 Solo · Program · Music: Bed\tenabled\ton")) << ran.out;
    EXPECT_TRUE(has(ran.out, "button\t🎧 Cue · Preview · Guest: Guest mic\tenabled\ton")) << ran.out;
}

TEST_F(LiveAudioCommand, APressOfNoButtonIsRefused) {
    // The label follows the usual pattern but names a sound the scenario lacks.
    const auto ran = run({"--press", "🔇 Solo · Program · Nobody"});
    EXPECT_EQ(ran.exit_code, 1) << ran.err;
    EXPECT_TRUE(has(ran.err, "no button \"🔇 Solo · Program · Nobody\"")) << ran.err;
}

}  // namespace

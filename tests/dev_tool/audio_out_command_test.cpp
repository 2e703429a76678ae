// korvane-dev's "ui audio-out" from the real program: the tab over a scenario's show, compact in
// Build and full in Show, with the monitor row at its foot.
#include "dev_tool/dev_tool_fixture.h"

#include <gtest/gtest.h>

using namespace test_support;

namespace {

// Five rows with one video each, all staged before the single take, so five shots are on air at
// once. That is more than the three strips expected in Build.
const std::string five_rows = R"({
  "rows": [{"name": "A", "shots": [{"name": "a", "kind": "Video"}]}, {"name": "B", "shots": [{"name": "b", "kind": "Video"}]},
           {"name": "C", "shots": [{"name": "c", "kind": "Video"}]}, {"name": "D", "shots": [{"name": "d", "kind": "Video"}]},
           {"name": "E", "shots": [{"name": "e", "kind": "Video"}]}],
  "steps": [{"stage": [0, 0]}, {"stage": [1, 0]}, {"stage": [2, 0]}, {"stage": [3, 0]}, {"stage": [4, 0]}, {"take": true}]})";

class AudioOutCommand : public DevToolFixture<> {
protected:
    // Puts the fixed words and the scenario in front of the caller's arguments, so "--mode build
    // --dump" becomes "ui audio-out --scenario FILE --mode build --dump". The base is named in the
    // last call because a plain run would call this method again.
    ProgramRun run(std::vector<std::string> args) {
        const auto file = dir / "scenario.json";
        write_file(file, five_rows);
        args.insert(args.begin(), {"ui", "audio-out", "--scenario", file.string()});
        return DevToolFixture::run(args);
    }
};

TEST_F(AudioOutCommand, BuildShowsThreeStripsAndShowAllFiveBesideTheCardsAndTheMonitorRow) {
    // The same show is drawn in both modes, so the strip count, 3 or 5, depends on the mode alone.
    // The two bus cards and the monitor row must appear once in each.
    for (const auto& [mode, strips] : {std::pair{"build", 3u}, std::pair{"show", 5u}}) {
        const auto ran = run({"--mode", mode, "--dump"});
        ASSERT_EQ(ran.exit_code, 0) << ran.err;
        EXPECT_EQ(count(ran.out, "card\tstrip_"), strips) << mode << "\n" << ran.out;
        EXPECT_EQ(count(ran.out, "card\tbus_program"), 1u) << mode;
        EXPECT_EQ(count(ran.out, "card\tbus_preview"), 1u) << mode;
        EXPECT_EQ(count(ran.out, "combo\tmonitor_output_banner_pick\tenabled\tno monitor output"), 1u) << mode;
    }
}

TEST_F(AudioOutCommand, AnUnknownModeIsRefused) {
    // The scenario is good and the option is known, so the refusal can only concern the value,
    // which the message quotes back.
    const auto ran = run({"--mode", "stage"});
    EXPECT_EQ(ran.exit_code, 1);
    EXPECT_NE(ran.err.find("--mode is build or show, not \"stage\""), std::string::npos) << ran.err;
}

}  // namespace

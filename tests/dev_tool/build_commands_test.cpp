// korvane-dev's Build commands from the real program: scenario steps that fill one rows-panel
// request and ADD a part, with what Build says after each, and the cue Build panel's drawn items.
#include "dev_tool/dev_tool_fixture.h"

#include <gtest/gtest.h>

using namespace test_support;

namespace {

// A row group "Panel" whose part is the logo on its custom row, and a camera row.
const std::string panel_rows =
    R"("rows": [{"name": "Panel row", "number": 1},
                {"name": "Part 1", "group": "Show Custom", "number": 1, "shots": ["Logo"]},
                {"name": "Camera", "shots": ["Wide", "Close"]}],
       "groups": [{"name": "Panel", "row": 0, "parts": [{"part": "Custom", "shot": [1, 0]}]}])";

class BuildCommands : public DevToolFixture<> {
protected:
    // The rows text is a list of JSON members without outer braces, so the braces and the steps
    // are added here. Each call overwrites the same file, which lets a test call it in a loop. The
    // result is returned unchecked because some callers expect a failure.
    ProgramRun scenario(const std::string& steps) {
        const auto file = dir / "scenario.json";
        write_file(file, "{" + panel_rows + R"(, "steps": )" + steps + "}");
        return run({"scenario", file.string()});
    }
};

TEST_F(BuildCommands, AnOnAirGroupIsDeletedOnlyAfterItsRowIsTakenOffAir) {
    // The same delete is asked for twice. While the group is on air the first is answered with a
    // message and changes nothing; once row 0 is off air the second succeeds.
    const auto ran = scenario(R"([{"stage_group": "Panel"}, {"take": true},
        {"rows": {"group_action": {"delete_group": "Panel"}}},
        {"rows": {"take_row_off_air": 0}},
        {"rows": {"group_action": {"delete_group": "Panel"}}}])");
    // Build's refusal is an answer to the user and not a bad step, so the scenario runs to its end
    // with exit code 0.
    ASSERT_EQ(ran.exit_code, 0) << ran.out << ran.err;
    const auto refused = ran.out.find("\"Panel\" is on air. Take another group first, then delete it.");
    const auto taken = ran.out.find("⏹ G1: \"Panel\" taken off air.");
    const auto deleted = ran.out.find("Deleted the group \"Panel\".");
    // Each text must be found before the positions are compared: npos is the largest value, so a
    // missing last message would otherwise satisfy the order check.
    ASSERT_NE(refused, std::string::npos) << ran.out;
    ASSERT_NE(taken, std::string::npos) << ran.out;
    ASSERT_NE(deleted, std::string::npos) << ran.out;
    EXPECT_LT(refused, taken);
    EXPECT_LT(taken, deleted);
}

TEST_F(BuildCommands, StepsSayWhatBuildIsWaitingFor) {
    // Row 2 is the camera row, put on air by the first two steps. Its delete stays pending instead
    // of being carried out, so the later select can still reach shot [2, 1].
    const auto ran = scenario(R"([{"stage": [2, 0]}, {"take": true},
        {"rows": {"delete_layer": 2}},
        {"rows": {"add_to_row": 0}},
        {"select": [2, 1]},
        {"add_part": "Camera"}])");
    ASSERT_EQ(ran.exit_code, 0) << ran.out << ran.err;
    EXPECT_TRUE(has(ran.out, "pending delete: row 2")) << ran.out;
    EXPECT_TRUE(has(ran.out, "group chooser: row 0")) << ran.out;
    EXPECT_TRUE(has(ran.out, "selected: [2, 1]")) << ran.out;
}

TEST_F(BuildCommands, AShiftSelectTogglesAShotInTheExtraSelection) {
    // The plain select makes [2, 0] the main selection. The Shift steps then add [1, 0], add [2,
    // 1] and take [1, 0] out again, which leaves [2, 1] as the only extra.
    const auto ran = scenario(R"([{"select": [2, 0]}, {"select": [1, 0], "shift": true},
        {"select": [2, 1], "shift": true}, {"select": [1, 0], "shift": true}])");
    ASSERT_EQ(ran.exit_code, 0) << ran.out << ran.err;
    const auto step3 = ran.out.find("step 3:"), step4 = ran.out.find("step 4:");
    ASSERT_NE(step4, std::string::npos) << ran.out;
    // Cuts out the report of step 3 alone, and that of step 4 up to the end. Searching the whole
    // output would find [1, 0] from the earlier steps.
    const auto third = ran.out.substr(step3, step4 - step3), last = ran.out.substr(step4);
    EXPECT_TRUE(has(third, "selected: [2, 0]\n  also selected: [1, 0]\n  also selected: [2, 1]")) << third;
    EXPECT_FALSE(has(last, "also selected: [1, 0]")) << "a second Shift-click takes it out\n" << last;
    EXPECT_TRUE(has(last, "also selected: [2, 1]")) << last;
}

TEST_F(BuildCommands, BadBuildStepsAreRefusedWithAMessage) {
    struct Case {
        const char* step;
        const char* message;
    };
    // Each message is only the part that names the wrong value or the expected form. Deleting the
    // unknown group "Nope" is an error here, whereas deleting a group that is on air ends with
    // exit code 0.
    const Case cases[] = {
        {R"({"rows": {"no_such_request": 0}})", "no_such_request"},
        {R"({"rows": {"take_row_off_air": "first"}})", "first"},
        {R"({"rows": {"group_action": {"delete_group": "Nope"}}})", "Nope"},
        {R"({"rows": {"rename_layer": [2]}})", "[row, value]"},
        {R"({"add_part": "Hologram"})", "Hologram"},
        {R"({"take": true, "shift": true})", "\"shift\" goes with \"select\""},
    };
    for (const auto& c : cases) {
        // The bad step is the only one, so no earlier step can be the cause of the failure.
        const auto ran = scenario(std::string("[") + c.step + "]");
        EXPECT_EQ(ran.exit_code, 1) << c.step << "\n" << ran.out << ran.err;
        EXPECT_TRUE(has(ran.err, c.message)) << c.step << ": " << ran.err;
        EXPECT_FALSE(has(ran.err, "crash")) << c.step << ": " << ran.err;
    }
}

TEST_F(BuildCommands, TheEmptyCueBuildPanelDrawsItsIllustrationOnlyWhenThereIsRoom) {
    const auto tall = run({"ui", "cue-build-panel", "--size", "400x400", "--dump"});
    ASSERT_EQ(tall.exit_code, 0) << tall.err;
    EXPECT_TRUE(has(tall.out, "text\tNothing selected\tenabled")) << tall.out;
    EXPECT_TRUE(has(tall.out, "Click a part of the cue, or start its picture with a layout.")) << tall.out;
    EXPECT_TRUE(has(tall.out, "picture\tillustration")) << tall.out;

    // Only the height differs from the first run, 150 instead of 400, so the missing picture is
    // due to the lack of room while the text stays.
    const auto low = run({"ui", "cue-build-panel", "--size", "400x150", "--dump"});
    ASSERT_EQ(low.exit_code, 0) << low.err;
    EXPECT_TRUE(has(low.out, "Nothing selected")) << low.out;
    EXPECT_FALSE(has(low.out, "picture\tillustration")) << low.out;
}

TEST_F(BuildCommands, TheCueBuildPanelShowsTheSelectedShotAndRefusesBadArguments) {
    const auto file = dir / "scenario.json";
    write_file(file, "{" + panel_rows + R"(, "steps": []})");
    // "2,1" means row 2, shot 1, which is "Close" in the camera row; "2,0" would be "Wide".
    const auto shot = run({"ui", "cue-build-panel", "--scenario", file.string(), "--select", "2,1", "--dump"});
    ASSERT_EQ(shot.exit_code, 0) << shot.err;
    EXPECT_FALSE(has(shot.out, "Nothing selected")) << shot.out;
    EXPECT_TRUE(has(shot.out, "Close")) << shot.out;

    struct Case {
        std::vector<std::string> args;
        int exit_code;
        const char* message;
    };
    // Exit code 1 is for arguments that can be read but point at nothing, such as row 7 in a show
    // with rows 0 to 2. Code 2 goes with the usage text, for a size or an option that is not
    // understood.
    const Case cases[] = {
        {{"--scenario", file.string(), "--select", "7,0"}, 1, "no shot at 7,0"},
        {{"--scenario", (dir / "none.json").string()}, 1, "none.json"},
        {{"--size", "wide"}, 2, "usage"},
        {{"--colour"}, 2, "usage"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"ui", "cue-build-panel"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto ran = run(args);
        EXPECT_EQ(ran.exit_code, c.exit_code) << c.message << "\n" << ran.err;
        EXPECT_TRUE(has(ran.err, c.message)) << c.message << ": " << ran.err;
    }
}

}  // namespace

// Stands outside the unnamed namespace but can still use the fixture, because names in an unnamed
// namespace are visible in the rest of the same source file.
TEST_F(BuildCommands, TheWidgetsPreviewHoldsTheSideDockWithBothPanesAndTheDivider) {
    const auto ran = run({"ui", "widgets", "--dump"});
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    // The line end after the pane names makes the whole name count, so a longer name would not
    // match. The divider's text has none, so further digits may follow 0.45.
    EXPECT_TRUE(has(ran.out, "pane\tproperties\n")) << ran.out;
    EXPECT_TRUE(has(ran.out, "pane\tlibrary\n")) << ran.out;
    EXPECT_TRUE(has(ran.out, "divider\tdock divider\t0.45")) << ran.out;
    EXPECT_TRUE(has(ran.out, "Opacity")) << ran.out;
    EXPECT_TRUE(has(ran.out, "tile\tMain + five pictures\n")) << ran.out;
    EXPECT_TRUE(has(ran.out, "Result preview — what OBS will actually show")) << ran.out;
}

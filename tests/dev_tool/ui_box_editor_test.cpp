// korvane-dev ui box-editor and portrait-editor from the real program: drags and clicks over a
// fixture picture, printed after each, and the refusals of a bad fixture.
#include "dev_tool/dev_tool_fixture.h"

#include <gtest/gtest.h>

using namespace test_support;

namespace {

// Feeds JSON fixtures and simulated pointer actions to two korvane-dev panels, and compares the
// state they print with exact text. Most cases are rows of a table that go through one helper,
// which writes the fixture, runs the program and judges the output by the expected exit code. The
// crop and mask cases have a loop of their own, since they look at the last printed line alone.
// Positions and sizes are fractions of the picture, so 1.0 is its far edge.
struct UiCase {
    const char* what;
    std::string fixture;
    std::vector<std::string> actions;
    int exit_code;
    std::string out;  // the whole standard output, or for failures a part of standard error
};

class UiBoxEditor : public DevToolFixture<> {
protected:
    // Writes the case's fixture over the one before it, so a test can call this repeatedly in the
    // same folder. The program's arguments are ui, the panel, the fixture's path and then the
    // case's actions in their given order.
    void check(const UiCase& c, const char* panel = "box-editor") {
        const auto file = dir / "fixture.json";
        write_file(file, c.fixture);
        std::vector<std::string> argv = {"ui", panel, file.string()};
        argv.insert(argv.end(), c.actions.begin(), c.actions.end());
        auto run = DevToolFixture::run(argv);
        EXPECT_EQ(run.exit_code, c.exit_code) << c.what << "\nout:\n" << run.out << "err:\n" << run.err;
        // What c.out means depends on the expected code: for 0 it must equal the whole standard
        // output, otherwise it need only occur in standard error. The else belongs to this if,
        // although EXPECT_EQ is itself a macro with an if and else inside.
        if (c.exit_code == 0) EXPECT_EQ(run.out, c.out) << c.what;
        else EXPECT_NE(run.err.find(c.out), std::string::npos) << c.what << ": " << run.err;
    }
};

// The drags test limits. A starts at 0.65 and is 0.3 wide, so a drag of 0.2 stops at 0.70. In the
// group, B ends at 0.95 and has 0.05 left, so both boxes move by 0.05 and keep their distance.
// Dragging the lt corner far past the opposite one, at 0.6,0.6, leaves a box of 0.01 by 0.01, so
// its corner stops at 0.59.
TEST_F(UiBoxEditor, TheBoxEditorsCases) {
    const UiCase cases[] = {
        {"a body drag stops at the right edge",
         R"({"items":[{"name":"A","rect":[0.65,0.3,0.3,0.3],"source_size":[1920,1080]}],"selected":0})",
         {"--drag", "body:0.2,0"}, 0, "selected=0 mode=Place\nitem 0 \"A\" rect=0.7000,0.3000,0.3000,0.3000\n"},
        {"a group moves by what all can move",
         R"({"items":[{"name":"A","rect":[0.1,0.2,0.3,0.3]},{"name":"B","rect":[0.85,0.1,0.1,0.1]}],"multi":[1]})",
         {"--drag", "body:0.2,0"}, 0,
         "selected=0 mode=Place\nitem 0 \"A\" rect=0.1500,0.2000,0.3000,0.3000\n"
         "item 1 \"B\" rect=0.9000,0.1000,0.1000,0.1000\n"},
        {"lt past the bottom-right corner", R"({"items":[{"name":"A","rect":[0.2,0.2,0.4,0.4]}]})",
         {"--drag", "lt:2,2"}, 0, "selected=0 mode=Place\nitem 0 \"A\" rect=0.5900,0.5900,0.0100,0.0100\n"},
        {"a plain click on a place-locked box selects it in Crop mode",
         R"({"items":[{"name":"A","rect":[0,0,0.3,0.3]},)"
         R"({"name":"B","rect":[0.5,0.5,0.3,0.3],"place_locked":true,"source_size":[1920,1080]}]})",
         {"--click", "0.6,0.6"}, 0,
         "selected=1 mode=Crop\nitem 0 \"A\" rect=0.0000,0.0000,0.3000,0.3000\n"
         "item 1 \"B\" rect=0.5000,0.5000,0.3000,0.3000\nclear\ncrop 0.0000 0.0000 0.0000 0.0000\n"},
        {"shift-click toggles the other box's shot",
         R"({"items":[{"name":"A","rect":[0,0,0.3,0.3]},{"name":"B","rect":[0.5,0.5,0.3,0.3]}]})",
         {"--click", "0.6,0.6", "--shift"}, 0,
         "selected=0 mode=Place\nitem 0 \"A\" rect=0.0000,0.0000,0.3000,0.3000\n"
         "item 1 \"B\" rect=0.5000,0.5000,0.3000,0.3000\ntoggle=1\n"},
        {"a mask that is no shape", R"({"items":[{"name":"A","mask":"Square"}]})", {}, 1, "\"Square\" is no mask shape"},
        {"not JSON", "{", {}, 1, "not JSON"},
        {"multi names a missing item", R"({"items":[],"multi":[3]})", {}, 1, "names item 3"},
        {"a drag of nothing", R"({"items":[{"name":"A"}],"selected":4})", {"--drag", "body:0.1,0"}, 1,
         "is no drag of the selected box"},
    };
    // The clicks at 0.6,0.6 hit B, which covers 0.5 to 0.8. A plain click moves the selection to
    // it, while a shift-click leaves A selected and reports toggle=1. The refused rows exit with
    // 1, including a drag whose selected index, 4, has no item.
    for (const auto& c : cases) check(c);
}

TEST_F(UiBoxEditor, AMissingFixtureOrAWordForANumberIsRefused) {
    // Calls the program directly, because check would write a fixture first and this path must not
    // exist.
    auto run = run_program({built_program("korvane-dev"), "ui", "box-editor", (dir / "none.json").string()},
                           {{"KORVANE_LOG_DIR", dir.path().string()}});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("none.json"), std::string::npos) << run.err;
    // An action that can't be parsed is a usage error, 2, unlike a readable drag that finds no
    // box, which is 1.
    check({"a word where a number belongs", R"({"items":[{"name":"A"}]})", {"--drag", "body:x,0"}, 2, "usage"});
}

TEST_F(UiBoxEditor, CropAndMaskHandlesPrintWhatTheyChanged) {
    // The four crop numbers are left, right, top and bottom, so this picture starts with 0.1 cut
    // from its right. Dragging cl by 2 gives what left 1.0 and right 0.1 become when scaled by
    // 0.95/1.1: 0.8636 and 0.0864. Sliding the window moves the 0.1 from right to left and keeps
    // its width of 0.9.
    const std::string cropped =
        R"({"items":[{"name":"A","rect":[0.1,0.1,0.5,0.5],"source_size":[1920,1080],"crop":[0,0.1,0,0]}]})";
    // The mask line gives the turn in whole degrees and then the size, which the turns must leave
    // at 0.5. An angle 2.5 degrees from 45 snaps to it; one 3.6 away is rounded instead, 48.6 to
    // 49.
    const std::string masked =
        R"({"items":[{"name":"A","rect":[0.1,0.3,0.5,0.5],"can_mask":true,"mask":"Ellipse",)"
        R"("mask_fit":{"size":0.5}}]})";
    struct Case {
        const char* what;
        std::string fixture;
        std::vector<std::string> actions;
        std::string line;  // the last line printed
    } const cases[] = {
        {"cl by a quarter of the picture", cropped, {"--mode", "crop", "--drag", "cl:0.25,0"}, "crop 0.2500 0.1000 0.0000 0.0000"},
        {"cl past the far edge shares 0.95", cropped, {"--mode", "crop", "--drag", "cl:2,0"}, "crop 0.8636 0.0864 0.0000 0.0000"},
        // The pointer lands on whole pixels: a side moves by what the pixels give.
        {"crb moves two sides", cropped, {"--mode", "crop", "--drag", "crb:-0.1,-0.2"}, "crop 0.0000 0.2000 0.0000 0.1975"},
        {"the kept window slides to the edge", cropped, {"--mode", "crop", "--drag", "move:1,0"}, "crop 0.1000 0.0000 0.0000 0.0000"},
        {"a turn 2.5 past 45 snaps to 45", masked, {"--mode", "mask", "--drag", "turn:@47.5"}, "mask 45 0.5000"},
        {"a turn 3.6 past 45 stays on its degree", masked, {"--mode", "mask", "--drag", "turn:@48.6"}, "mask 49 0.5000"},
        {"straight down is 180", masked, {"--mode", "mask", "--drag", "turn:@180"}, "mask 180 0.5000"},
        {"the size dot grows it", masked, {"--mode", "mask", "--drag", "size:0.05,0.05"}, "mask 0 0.5994"},
    };
    for (const auto& c : cases) {
        const auto file = dir / "fixture.json";
        write_file(file, c.fixture);
        std::vector<std::string> argv = {"ui", "box-editor", file.string()};
        argv.insert(argv.end(), c.actions.begin(), c.actions.end());
        auto run = DevToolFixture::run(argv);
        EXPECT_EQ(run.exit_code, 0) << c.what << "\n" << run.err;
        EXPECT_TRUE(run.out.ends_with(c.line + "\n")) << c.what << "\nout:\n" << run.out;
    }
    // Which handles exist depends on the mode: cl works in the crop cases above but is nothing to
    // drag here.
    check({"a crop handle in Mask mode is refused", masked, {"--mode", "mask", "--drag", "cl:0.1,0"}, 1,
           "is no drag of the selected box"});
    check({"an unknown mode", masked, {"--mode", "squash"}, 2, "usage"});
}

TEST_F(UiBoxEditor, ThePortraitEditorsDragsAndTheirClamps) {
    // Tiles are given by their min and max corners, so a move must shift both by the same amount:
    // Host stays 0.4 by 0.3.
    const std::string tiles =
        R"({"tiles":[{"part":"Host","min":[0.1,0.1],"max":[0.5,0.4]},)"
        R"({"part":"Guest 2","min":[0.5,0.5],"max":[0.9,0.8],"fit":1,"pan_travel":[0.2,0]}]})";
    // After the echoed drag come five lines, with the change on the third and its commit on the
    // fourth. The move by -0.5 stops at 0, and the resize stops at 0.06 by 0.03 with the min
    // corner fixed. Guest 2 has a pan travel of 0.2, so dragging its picture by 0.1 gives a pan of
    // 0.5, while the move handle shifts the tile itself. With tile 1 picked, a drag on tile 0
    // gives five times nothing.
    const UiCase cases[] = {
        {"a move stops at the edge", tiles, {"--drag", "part:0:-0.5,0"}, 0,
         "drag part:0:-0.5,0\nnothing\nnothing\nplace tile=0 min=0.0000,0.1000 max=0.4000,0.4000 dragged\ncommitted\nnothing\n"},
        {"a resize keeps its minimum", tiles, {"--drag", "size:0:-1,-1"}, 0,
         "drag size:0:-1,-1\nnothing\nnothing\nplace tile=0 min=0.1000,0.1000 max=0.1600,0.1300 dragged\ncommitted\nnothing\n"},
        {"a picture that fills its box pans", tiles, {"--drag", "part:1:0.1,0"}, 0,
         "drag part:1:0.1,0\nnothing\nnothing\npan tile=1 pan=0.5000,0.0000 dragged\ncommitted\nnothing\n"},
        {"its grip still moves it", tiles, {"--drag", "move:1:-0.1,0"}, 0,
         "drag move:1:-0.1,0\nnothing\nnothing\nplace tile=1 min=0.4000,0.5000 max=0.8000,0.8000 dragged\ncommitted\nnothing\n"},
        {"with a part picked, another does nothing",
         R"({"picked":1,"tiles":[{"part":"Host","min":[0.1,0.1],"max":[0.5,0.4]},)"
         R"({"part":"Guest 2","min":[0.5,0.5],"max":[0.9,0.8]}]})",
         {"--drag", "part:0:0.1,0"}, 0, "drag part:0:0.1,0\nnothing\nnothing\nnothing\nnothing\nnothing\n"},
        {"an unknown part", R"({"tiles":[{"part":"Crowd"}]})", {}, 1, "\"Crowd\" is no part"},
    };
    for (const auto& c : cases) check(c, "portrait-editor");
}

}  // namespace
